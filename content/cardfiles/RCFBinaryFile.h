// The content container ("RCF"): every content file of one screen in build order (the
// catalogue, then per program its program file, its animated background and its region files),
// held as complete card files with their names. Over a link each member is sent under its name;
// on a USB drive the container is one file: a directory (u16 n; n x (u32 absolute offset,
// 16-byte name)) followed by the members.
#pragma once

#include "content/cardfiles/CCFBinaryFile.h"
#include "content/matrices/MatrixType.h"
#include "core/cardfiles/BinaryFileBase.h"
#include "core/cardfiles/CardFileKinds.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ACFBinaryFile;
class BinaryMatrixInfo;
class DynamicBinaryMatrixInfo;

// What the container needs of one region: its type, the empty mark, and how its result is made
// (null: no result, the region is left out).
struct ContentRegion
{
    int Type = 0;
    bool Empty = false;
    std::function<std::unique_ptr<BinaryMatrixInfo>()> MakeResult;
};

// What the container needs of one program.
struct ContentProgram
{
    ProgramPlayValues Play;
    // The program's result (its border); may be unset for a program without border.
    std::function<std::unique_ptr<BinaryMatrixInfo>()> MakeProgramResult;
    bool EnabledDynamicBackground = false;
    std::function<std::unique_ptr<DynamicBinaryMatrixInfo>()> MakeBackground;
    QList<ContentRegion> Regions;
};

// The word orders a build makes: one set in the given order, or both (the USB export).
struct WordOrders
{
    bool BothWordOrders = false;
    // With one set: the order of its words.
    bool BigEndianWords = false;
};

// The names the build chose, for the owners of the program and region objects to store.
struct ContentFileNames
{
    QString CatalogueName;
    QStringList PcfFileNames;
    QStringList BcfFileNames;
    // Per program, one name per region (empty regions too).
    QList<QStringList> RegionFileNames;
};

class RCFBinaryFile : public BinaryFileBase
{
public:
    // The container files of a USB drive: words most significant byte first, and least first.
    static QString BigEndianFileName() { return CardFileKinds::kContent.UsbFileName(); }
    static QString LittleEndianFileName() { return CardFileKinds::kContent.UsbCopyFileName(); }

    // The matrix kind of a region type; raises "不支持的区域类型。" for a type the card lacks.
    static MatrixType MatrixTypeOf(int regionType);
    // The content file of a region type for its result (not owned); raises
    // "不支持的区域类型。" for a type the card lacks.
    static std::unique_ptr<ACFBinaryFile> MakeContentFile(int regionType,
                                                          const BinaryMatrixInfo* result);

    // Builds every member; any error of a result or a file ends the build with that error.
    RCFBinaryFile(const QList<ContentProgram>& programs, WordOrders orders);

    const QList<QByteArray>& Members() const { return mMembers; }
    // The other word order (little-endian words) when both are built, else empty.
    const QList<QByteArray>& SecondMembers() const { return mSecondMembers; }
    const QStringList& Names() const { return mNames; }
    const ContentFileNames& FileNames() const { return mFileNames; }
    bool BothWordOrders() const { return mOrders.BothWordOrders; }
    bool UseSecondMembers() const { return mUseSecondMembers; }
    // Writes SecondMembers instead of Members; only with both word orders built.
    void SetUseSecondMembers(bool use) { mUseSecondMembers = use; }
    // The container file for a USB drive in one word order (both orders must be built).
    QByteArray MakeContainer(bool bigEndianWords);

    // The bytes of all members, each with its own header, without the container's own header
    // and directory.
    qint64 GetContentSize() const;

    // Not read back: raises "NotImplemented".
    void ReadBody(IBuffer&) override;

protected:
    void WriteBody(IBuffer& buffer) override;

private:
    void AddMember(const QString& name, BinaryFileBase& file);
    const QList<QByteArray>& Written() const;

    WordOrders mOrders;
    QList<QByteArray> mMembers;
    QList<QByteArray> mSecondMembers;
    QStringList mNames;
    bool mUseSecondMembers = false;
    ContentFileNames mFileNames;
};
