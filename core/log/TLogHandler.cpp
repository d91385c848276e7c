// The diagnostic log file and its line format.
#include "core/log/TLogHandler.h"

#include "core/config/InstallFolders.h"
#include "core/helpers/NowSource.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>

#include <memory>

namespace {

// Lines end with CR LF, as in the log files of every installation.
const char kLineEnd[] = "\r\n";

QMutex& ProgramLogLock()
{
    static QMutex lock;
    return lock;
}

std::unique_ptr<TLogHandler>& ProgramLog()
{
    static std::unique_ptr<TLogHandler> log;
    return log;
}

} // namespace

TLogHandler::TLogHandler(const QString& baseFolder, const QDate& startDate)
{
    QString folder = QDir::fromNativeSeparators(baseFolder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    folder += QStringLiteral("logs/");
    const QDate date = startDate.isValid() ? startDate : NowSource::Now().date();
    mFileName = folder + date.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder))
        return;
    mFile.setFileName(mFileName);
    // Unbuffered append: each line reaches the file in one write, at its end.
    if (!mFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        mFile.setFileName(QString());
}

TLogHandler::~TLogHandler()
{
    QMutexLocker locker(&mLock);
    mFile.close();
}

void TLogHandler::Start()
{
    QMutexLocker locker(&ProgramLogLock());
    if (!ProgramLog())
        ProgramLog() = std::make_unique<TLogHandler>(InstallFolders::AppPath());
}

void TLogHandler::Stop()
{
    QMutexLocker locker(&ProgramLogLock());
    ProgramLog().reset();
}

void TLogHandler::Log(const QString& text)
{
    QMutexLocker locker(&ProgramLogLock());
    if (ProgramLog())
        ProgramLog()->WriteLine(text);
}

void TLogHandler::LogText(const QString& text)
{
    Log(text);
}

void TLogHandler::LogBytes(const void* data, int count)
{
    WriteHex(data, count);
}

void TLogHandler::LogBytes(const QByteArray& data)
{
    WriteHex(data.constData(), static_cast<int>(data.size()));
}

void TLogHandler::WriteHex(const void* data, int count)
{
    // Every exchange with a card passes here: with no log open, no hex text is made.
    QMutexLocker locker(&ProgramLogLock());
    if (ProgramLog() && ProgramLog()->IsOpen())
        ProgramLog()->WriteLine(HexText(data, count));
}

QString TLogHandler::HexText(const void* data, int count)
{
    if (!data || count <= 0)
        return QString();
    const QByteArray bytes = QByteArray::fromRawData(static_cast<const char*>(data), count);
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

void TLogHandler::WriteLine(const QString& text)
{
    QMutexLocker locker(&mLock);
    if (!mFile.isOpen())
        return;
    QByteArray line =
        NowSource::Now().toString(QStringLiteral("[yyyy-MM-dd hh:mm:ss.zzz]")).toUtf8();
    line += text.toUtf8();
    line += kLineEnd;
    // A failed write loses the line and nothing else.
    mFile.write(line);
}
