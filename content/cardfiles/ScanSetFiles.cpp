// The scan tool's set files.
#include "content/cardfiles/ScanSetFiles.h"

#include "core/Exception.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/settings/TMonitorInfo.h"
#include "core/language/TLanguageHandler.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

void ScanSetFiles::CheckSetName(const QString& name)
{
    // A ".." anywhere is refused, even inside a name such as "a..b", and an empty name is refused
    // too.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QStringLiteral("..")))
        throw Exception(TLanguageHandler::Current().GetMessageFmt(
                            QStringLiteral("Comm.InvalidScanSetName"),
                            QStringLiteral(u"扫描方式名称“%s”无效，不能用作文件名。"), {name}),
                        QStringLiteral("scan set name refused"));
}

QByteArray ScanSetFiles::ReadSetFile(const QString& fileName, qint64 minSize, bool exactSize)
{
    QFile file(fileName);
    // A file that cannot be opened raises with Qt's error text as the detail.
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(TLanguageHandler::Current().GetMessageFmt(
                            QStringLiteral("Comm.ScanFileUnreadable"),
                            QStringLiteral(u"无法读取扫描方式文件 %s。"), {fileName}),
                        file.errorString());
    // One byte more than allowed is enough to tell a file that is too long; a file of any
    // length is read to its size (asking for a large buffer up front costs more than the read).
    constexpr qint64 kMaxSetFileBytes = 64 * 1024 * 1024;
    // A sequential device reports no usable size, so it is read up to the 64 MiB cap.
    const qint64 whole = file.isSequential() ? kMaxSetFileBytes : file.size();
    // With exactSize, one byte past minSize is asked for: for 78, a 79-byte read shows the file is
    // too long. Otherwise the file is read up to its size, capped at 64 MiB; bytes beyond the cap
    // are not read and raise nothing.
    const qint64 want = exactSize ? minSize + 1 : std::min(whole, kMaxSetFileBytes);
    const QByteArray bytes = file.read(std::max<qint64>(want, 0));
    // The message reports the file's size on disk rather than the bytes read, so a too-long
    // 100-byte file shows 100, not 79.
    if (bytes.size() < minSize || (exactSize && bytes.size() != minSize))
        throw Exception(
            exactSize
                ? TLanguageHandler::Current().GetMessageFmt(
                      QStringLiteral("Comm.ScanFileWrongLength"),
                      QStringLiteral(u"扫描方式文件 %s 的长度不对（%s 字节，应为 %s 字节）。"),
                      {fileName, QString::number(QFileInfo(fileName).size()),
                       QString::number(minSize)})
                : TLanguageHandler::Current().GetMessageFmt(
                      QStringLiteral("Comm.ScanFileTooShort"),
                      QStringLiteral(u"扫描方式文件 %s 的长度不对（%s 字节，应为至少 %s 字节）。"),
                      {fileName, QString::number(QFileInfo(fileName).size()),
                       QString::number(minSize)}),
            QStringLiteral("scan set file of wrong length"));
    return bytes;
}

QByteArray ScanSetFiles::ReadScf(const TSystemConfigHandler& handler, int index,
                                 QString* fileName)
{
    // The index must lie in the installation's list before its name is checked and its file name
    // built.
    if (index < 0 || index >= handler.ScanSets().size())
        throw Exception(
            TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.ScanSetNotFound"),
                                                   QStringLiteral(u"找不到显示屏的扫描方式。")),
            QStringLiteral("scan set index %1").arg(index));
    CheckSetName(handler.ScanSets().at(index).Name);
    const QString name = handler.GetScanSetScfFileName(index);
    // The name is optional and is set before the read, so it holds the file's name even when the
    // read raises.
    if (fileName)
        *fileName = name;
    // Exactly 78 bytes, the same length SCFBinaryFile::SetScanSetFile requires.
    return ReadSetFile(name, 78, true);
}

QString ScanSetFiles::SefFileName(const TSystemConfigHandler& handler, int index)
{
    if (index < 0 || index >= handler.ScanSets().size())
        throw Exception(
            TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.ScanSetNotFound"),
                                                   QStringLiteral(u"找不到显示屏的扫描方式。")),
            QStringLiteral("scan set index %1").arg(index));
    CheckSetName(handler.ScanSets().at(index).Name);
    // Only builds the name; the file is neither opened nor checked here.
    return handler.GetScanSetSefFileName(index);
}

bool ScanSetFiles::HasScanExtension(const TMonitorInfo& monitor,
                                    const TSystemConfigHandler& handler)
{
    if (monitor.ScanSetIndex() < 0 || monitor.ScanSet().Index < 0)
        return false;
    // The file must exist as a regular file. An out-of-range index or a refused name raises from
    // SefFileName instead of returning false.
    return QFileInfo(SefFileName(handler, monitor.ScanSetIndex())).isFile();
}
