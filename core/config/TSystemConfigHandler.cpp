// Folders, content-file names, version and status posting of the installation.
#include "core/config/TSystemConfigHandler.h"

#include "core/Version.h"
#include "core/config/InstallFolders.h"
#include "core/helpers/StatusPoster.h"
#include "core/language/TLanguageHandler.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <chrono>

namespace {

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
        const QString path = folder + QStringLiteral("qb") + QString::number(tick) + extension;
        if (!IsTaken(path)) {
            ReservedNames().insert(path);
            return path;
        }
    }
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
    return InstallFolders::AppPath();
}

void TSystemConfigHandler::SetAppPath(const QString& folder)
{
    InstallFolders::SetAppPath(folder);
}

QString TSystemConfigHandler::GetProjectPath()
{
    return InstallFolders::ProjectPath();
}

QString TSystemConfigHandler::GetConfigPath()
{
    return InstallFolders::ConfigPath();
}

QString TSystemConfigHandler::GetBinPath()
{
    return InstallFolders::BinPath();
}

QString TSystemConfigHandler::GetLanguagesPath()
{
    return InstallFolders::LanguagesPath();
}

QString TSystemConfigHandler::GetLogsPath()
{
    return InstallFolders::LogsPath();
}

QString TSystemConfigHandler::GetPelvarPath()
{
    return InstallFolders::PelvarPath();
}

QString TSystemConfigHandler::GetTempPath()
{
    return InstallFolders::TempPath();
}

bool TSystemConfigHandler::CreateFolders()
{
    return InstallFolders::CreateFolders();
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
    StatusPoster::Post(code);
}
