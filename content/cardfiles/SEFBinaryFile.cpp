// The scan extension file.
#include "content/cardfiles/SEFBinaryFile.h"

#include "content/cardfiles/ScanSetFiles.h"
#include "core/Exception.h"
#include "core/language/TLanguageHandler.h"

SEFBinaryFile::SEFBinaryFile(TMonitorInfo* monitor, const QString& fileName, QByteArray setFile)
    : BinaryFileBase(QByteArrayLiteral("SEF")), mMonitor(monitor), mFileName(fileName),
      mSetFile(std::move(setFile))
{
    // The check comes before SetContentSize, so the body length below is never negative. A
    // 1034-byte set file gives a 1024-byte body.
    if (mSetFile.size() < kHeaderSize)
        throw Exception(
            TLanguageHandler::Current().GetMessageFmt(
                QStringLiteral("Comm.ScanFileTooShort"),
                QStringLiteral(u"扫描方式文件 %s 的长度不对（%s 字节，应为至少 %s 字节）。"),
                {fileName, QString::number(mSetFile.size()), QString::number(kHeaderSize)}),
            QStringLiteral("scan extension file too short"));
    SetContentSize(mSetFile.size() - kHeaderSize);
}

// Reads with the 10-byte header as the minimum length, so a short file is already refused there,
// naming the file.
SEFBinaryFile::SEFBinaryFile(TMonitorInfo* monitor, const QString& fileName)
    : SEFBinaryFile(monitor, fileName, ScanSetFiles::ReadSetFile(fileName, kHeaderSize, false))
{}

void SEFBinaryFile::WriteBody(IBuffer& buffer)
{
    // Copies from offset 10 to the end, exactly the content size set in the constructor.
    buffer.PutBytes(mSetFile, kHeaderSize, mSetFile.size() - kHeaderSize);
}
