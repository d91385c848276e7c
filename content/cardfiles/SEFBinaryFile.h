// The scan extension file ("SEF"): the extended scan data of a scan-tool set, copied from the
// set's own .SEF file from its offset 10 on.
#pragma once

#include "core/cardfiles/BinaryFileBase.h"

#include <QString>

class TMonitorInfo;

class SEFBinaryFile : public BinaryFileBase
{
public:
    // The set file's bytes as read once: the body is taken from them, so its length and its
    // content agree. A file shorter than its 10-byte header is refused naming it.
    SEFBinaryFile(TMonitorInfo* monitor, const QString& fileName, QByteArray setFile);
    // Reads the set file (see ScanSetFiles::ReadSetFile).
    SEFBinaryFile(TMonitorInfo* monitor, const QString& fileName);

    TMonitorInfo* Monitor() const { return mMonitor; }
    const QString& FileName() const { return mFileName; }

    // Reads nothing.
    void ReadBody(IBuffer&) override {}

protected:
    void WriteBody(IBuffer& buffer) override;

private:
    TMonitorInfo* mMonitor;
    QString mFileName;
    QByteArray mSetFile;
};
