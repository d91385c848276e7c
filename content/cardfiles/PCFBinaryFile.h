// The program file ("s_p%d.pcf"): the names of a program's region files and the program's
// flash border. The names are returned for the owner of the region objects to store.
#pragma once

#include "core/cardfiles/BinaryFileBase.h"

#include <QString>
#include <QStringList>

#include <memory>

class BinaryMatrixInfo;

class PCFBinaryFile : public BinaryFileBase
{
public:
    static QString RegionFileName(int program, int region)
    {
        return QStringLiteral("p%1_r%2.acf").arg(program).arg(region);
    }

    // The program's index in the screen's program list, the number of all its regions (empty
    // ones too) and the program's result (its border; owned). Without a result the program
    // has no border.
    PCFBinaryFile(int programIndex, int regionCount, std::unique_ptr<BinaryMatrixInfo> matrix);
    ~PCFBinaryFile() override;

    // The region file names, region j at j.
    QStringList RegionFileNames() const;
    const BinaryMatrixInfo* Matrix() const { return mMatrix.get(); }

    // Not read back: raises "NotImplemented".
    void ReadBody(IBuffer&) override;

protected:
    void WriteBody(IBuffer& buffer) override;

private:
    int mProgramIndex;
    int mRegionCount;
    std::unique_ptr<BinaryMatrixInfo> mMatrix;
};

