// The scan extension file.
#include "content/cardfiles/SEFBinaryFile.h"

#include "content/cardfiles/ScanSetFiles.h"
#include "core/Exception.h"

SEFBinaryFile::SEFBinaryFile(TMonitorInfo* monitor, const QString& fileName, QByteArray setFile)
    : BinaryFileBase(QByteArrayLiteral("SEF")), mMonitor(monitor), mFileName(fileName),
      mSetFile(std::move(setFile))
{
    if (mSetFile.size() < kHeaderSize)
        throw Exception(QStringLiteral("扫描方式文件 %1 的长度不对（%2 字节，应为至少 10 字节）。")
                            .arg(fileName)
                            .arg(mSetFile.size()),
                        QStringLiteral("scan extension file too short"));
    SetContentSize(mSetFile.size() - kHeaderSize);
}

SEFBinaryFile::SEFBinaryFile(TMonitorInfo* monitor, const QString& fileName)
    : SEFBinaryFile(monitor, fileName, ScanSetFiles::ReadSetFile(fileName, kHeaderSize, false))
{}

void SEFBinaryFile::WriteBody(IBuffer& buffer)
{
    buffer.PutBytes(mSetFile, kHeaderSize, mSetFile.size() - kHeaderSize);
}
