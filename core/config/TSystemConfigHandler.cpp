// Folders, content-file names, version and status posting of the installation.
#include "core/config/TSystemConfigHandler.h"

#include "core/Version.h"
#include "core/language/TLanguageHandler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <chrono>

namespace {

QMutex& AppPathLock()
{
    static QMutex lock;
    return lock;
}

QString& AppPathOverride()
{
    static QString path;
    return path;
}

QString WithSlash(const QString& folder)
{
    QString path = QDir::fromNativeSeparators(QDir::cleanPath(folder));
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// Names handed out during this run: a caller may ask for a second name before it has
// written the file of the first.
QMutex& ReservedLock()
{
    static QMutex lock;
    return lock;
}

QSet<QString>& ReservedNames()
{
    static QSet<QString> names;
    return names;
}

bool IsTaken(const QString& path)
{
    return ReservedNames().contains(path) || QFileInfo::exists(path);
}

// The millisecond tick count: time since an arbitrary start, steady across clock changes.
quint64 TickCount()
{
    using namespace std::chrono;
    return static_cast<quint64>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

QString NewContentFileName(const QString& extension)
{
    const QString folder = TSystemConfigHandler::GetProjectPath();
    QMutexLocker locker(&ReservedLock());
    for (quint64 tick = TickCount();; ++tick) {
        const QString path =
            folder + QStringLiteral("qb") + QString::number(tick) + extension;
        if (!IsTaken(path)) {
            ReservedNames().insert(path);
            return path;
        }
    }
}

bool MakeFolder(const QString& path)
{
    return QDir().mkpath(path);
}

struct StatusReceiver
{
    QMutex lock;
    QObject* receiver = nullptr;
    QMetaObject::Connection destroyed;
};

StatusReceiver& Status()
{
    static StatusReceiver status;
    return status;
}

} // namespace

TSystemConfigHandler::TSystemConfigHandler()
{
    RegisterInstance(this);
}

TSystemConfigHandler::~TSystemConfigHandler()
{
    UnregisterInstance(this);
}

QString TSystemConfigHandler::GetAppPath()
{
    {
        QMutexLocker locker(&AppPathLock());
        if (!AppPathOverride().isEmpty())
            return AppPathOverride();
    }
    // Without the application object there is no program path to ask for (code that runs
    // before main, a bare tool); the working folder stands in.
    if (!QCoreApplication::instance())
        return WithSlash(QDir::currentPath());
    return WithSlash(QCoreApplication::applicationDirPath());
}

void TSystemConfigHandler::SetAppPath(const QString& folder)
{
    QMutexLocker locker(&AppPathLock());
    AppPathOverride() = folder.isEmpty() ? QString() : WithSlash(QDir(folder).absolutePath());
}

QString TSystemConfigHandler::GetProjectPath()
{
    return GetAppPath() + QStringLiteral("Project/");
}

QString TSystemConfigHandler::GetConfigPath()
{
    return GetAppPath() + QStringLiteral("config/");
}

QString TSystemConfigHandler::GetBinPath()
{
    return GetAppPath() + QStringLiteral("bin/");
}

QString TSystemConfigHandler::GetLanguagesPath()
{
    return GetAppPath() + QStringLiteral("Languages/");
}

QString TSystemConfigHandler::GetLogsPath()
{
    return GetAppPath() + QStringLiteral("logs/");
}

QString TSystemConfigHandler::GetPelvarPath()
{
    return GetAppPath() + QStringLiteral("Pelvar/");
}

QString TSystemConfigHandler::GetTempPath()
{
    const QString path = GetAppPath() + QStringLiteral("temp/");
    if (!QFileInfo(path).isDir())
        MakeFolder(path);
    return path;
}

bool TSystemConfigHandler::CreateFolders()
{
    bool ok = true;
    for (const QString& path : {GetProjectPath(), GetBinPath()}) {
        if (!QFileInfo(path).isDir())
            ok = MakeFolder(path) && ok;
    }
    return ok;
}

QString TSystemConfigHandler::GetDefaultProjectFileName()
{
    return GetProjectPath() + QStringLiteral("Dorvessa.pvz");
}

QString TSystemConfigHandler::NewRtfFileName()
{
    return NewContentFileName(QStringLiteral(".rtf"));
}

QString TSystemConfigHandler::NewGridFileName()
{
    return NewContentFileName(QStringLiteral(".cgr"));
}

QString TSystemConfigHandler::GetCopyFileName(const QString& sourceFileName)
{
    const QString folder = GetProjectPath();
    const QString fileName = QFileInfo(QDir::fromNativeSeparators(sourceFileName)).fileName();
    QMutexLocker locker(&ReservedLock());
    QString candidate = folder + fileName;
    if (!IsTaken(candidate)) {
        ReservedNames().insert(candidate);
        return candidate;
    }
    // The extension keeps its dot: a.rtf gives a.1.rtf, a.2.rtf ...
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    const QString extension = dot < 0 ? QString() : fileName.mid(dot);
    for (int n = 1;; ++n) {
        candidate = folder + base + QLatin1Char('.') + QString::number(n) + extension;
        if (!IsTaken(candidate)) {
            ReservedNames().insert(candidate);
            return candidate;
        }
    }
}

QString TSystemConfigHandler::GetProjectFileFilter()
{
    // Only the description is translated; Qt's dialogs take "description(patterns)".
    return TLanguageHandler::Current().ReadValue(QStringLiteral("TMainForm"),
                                                 QStringLiteral("dlgSave.Project.Filter"),
                                                 QString::fromUtf8("Dorvessa工程文件")) +
           QStringLiteral("(*.pvz)");
}

QString TSystemConfigHandler::GetFileVersion()
{
    return QStringLiteral(DORVESSA_VERSION_TEXT);
}

void TSystemConfigHandler::PostStatus(int code)
{
    StatusReceiver& status = Status();
    QMutexLocker locker(&status.lock);
    if (status.receiver)
        QCoreApplication::postEvent(status.receiver, new TStatusEvent(code));
}

void TSystemConfigHandler::SetStatusReceiver(QObject* receiver)
{
    StatusReceiver& status = Status();
    QMutexLocker locker(&status.lock);
    if (status.receiver)
        QObject::disconnect(status.destroyed);
    status.receiver = receiver;
    if (receiver) {
        // Runs on the receiver's thread at the start of its destruction, before any further
        // event could be posted to it.
        status.destroyed = QObject::connect(
            receiver, &QObject::destroyed, [receiver] {
                StatusReceiver& s = Status();
                QMutexLocker l(&s.lock);
                if (s.receiver == receiver)
                    s.receiver = nullptr;
            });
    }
}
