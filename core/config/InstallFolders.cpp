// The base folder and the installation's folders inside it.
#include "core/config/InstallFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <chrono>

namespace {

// Guards only the override path below; callers hold it just long enough to read or replace that
// text, never while building a folder path.
QMutex& AppPathLock()
{
    static QMutex lock;
    return lock;
}

// Empty means no override is set; otherwise it holds an absolute folder already ending in '/', as
// SetAppPath stores it.
QString& AppPathOverride()
{
    static QString path;
    return path;
}

// Normalises a folder to '/' separators with exactly one trailing slash, e.g. "/opt/app/../dorv"
// gives "/opt/dorv/", so the fixed subfolder names can simply be appended.
QString WithSlash(const QString& folder)
{
    QString path = QDir::fromNativeSeparators(QDir::cleanPath(folder));
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// mkpath also creates missing parent folders and reports true when the folder already exists.
bool MakeFolder(const QString& path)
{
    return QDir().mkpath(path);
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

// A name counts as taken when it was handed out earlier in this run or a file or folder of that
// name exists on disk.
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

// The folder is read before the lock is taken; the lock then spans the check and the insert, so
// two threads never receive the same name.
QString NewContentFileName(const QString& extension)
{
    const QString folder = InstallFolders::ProjectPath();
    QMutexLocker locker(&ReservedLock());
    // Starts at the current tick and counts up until a free name turns up, e.g. with qb5000.rtf
    // reserved and tick 5000 the result is qb5001.rtf.
    for (quint64 tick = TickCount();; ++tick) {
        const QString path = folder + QStringLiteral("qb") + QString::number(tick) + extension;
        if (!IsTaken(path)) {
            ReservedNames().insert(path);
            return path;
        }
    }
}

} // namespace

QString InstallFolders::AppPath()
{
    {
        QMutexLocker locker(&AppPathLock());
        // An override set by SetAppPath wins over both program-path answers below.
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
    // A relative folder is made absolute against the working folder at the time of this call, not
    // when AppPath is later asked.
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
    // The path is returned whether or not the folder could be made; the MakeFolder result is not
    // checked here.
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

QString InstallFolders::DefaultProjectFileName()
{
    return ProjectPath() + QStringLiteral("Dorvessa.pvz");
}

QString InstallFolders::NewRtfFileName()
{
    return NewContentFileName(QStringLiteral(".rtf"));
}

QString InstallFolders::NewGridFileName()
{
    return NewContentFileName(QStringLiteral(".cgr"));
}

QString InstallFolders::CopyFileName(const QString& sourceFileName)
{
    const QString folder = ProjectPath();
    // Only the source's file name is kept; its folder is dropped, so the copy always lands in
    // Project/.
    const QString fileName = QFileInfo(QDir::fromNativeSeparators(sourceFileName)).fileName();
    QMutexLocker locker(&ReservedLock());
    QString candidate = folder + fileName;
    if (!IsTaken(candidate)) {
        ReservedNames().insert(candidate);
        return candidate;
    }
    // The extension keeps its dot: a.rtf gives a.1.rtf, a.2.rtf ...
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A name without a dot keeps all of it as the base and gets ".1", ".2" appended; "x.tar.gz"
    // gives "x.tar.1.gz", splitting at the last dot only.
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
