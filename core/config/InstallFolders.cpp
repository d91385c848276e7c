// The base folder and the installation's folders inside it.
#include "core/config/InstallFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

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

bool MakeFolder(const QString& path)
{
    return QDir().mkpath(path);
}

} // namespace

QString InstallFolders::AppPath()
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

void InstallFolders::SetAppPath(const QString& folder)
{
    QMutexLocker locker(&AppPathLock());
    AppPathOverride() = folder.isEmpty() ? QString() : WithSlash(QDir(folder).absolutePath());
}

QString InstallFolders::ProjectPath()
{
    return AppPath() + QStringLiteral("Project/");
}

QString InstallFolders::ConfigPath()
{
    return AppPath() + QStringLiteral("config/");
}

QString InstallFolders::BinPath()
{
    return AppPath() + QStringLiteral("bin/");
}

QString InstallFolders::LanguagesPath()
{
    return AppPath() + QStringLiteral("Languages/");
}

QString InstallFolders::LogsPath()
{
    return AppPath() + QStringLiteral("logs/");
}

QString InstallFolders::PelvarPath()
{
    return AppPath() + QStringLiteral("Pelvar/");
}

QString InstallFolders::TempPath()
{
    const QString path = AppPath() + QStringLiteral("temp/");
    if (!QFileInfo(path).isDir())
        MakeFolder(path);
    return path;
}

bool InstallFolders::CreateFolders()
{
    bool ok = true;
    for (const QString& path : {ProjectPath(), BinPath()}) {
        if (!QFileInfo(path).isDir())
            ok = MakeFolder(path) && ok;
    }
    return ok;
}
