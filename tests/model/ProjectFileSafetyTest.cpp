// The project file as the user's: files that are no project are refused without a byte written,
// a file or folder marked read-only is never saved over, a file another program put in place of
// the open one or rewrote is noticed, a link to the project stays a link, failures say why, and
// paths with a NUL are never taken for the project's own.
#include "model/project/TProjectHandler.h"

#include "core/config/InstallFolders.h"
#include "core/database/EDatabaseError.h"
#include "model/regions/TRtfRegion.h"
#include "platform/files/FileIdentity.h"
#include "tests/core/ProjectDatabaseFixture.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void AddNamedScreen(TLedFactoryList& screens, const QString& name)
{
    auto screen = std::make_unique<TLedFactory>();
    screen->Settings().SetName(name);
    screens.Add(std::move(screen));
}

// The message of the exception the call raises; empty when it raises none.
template <typename Call> QString FailureOf(Call call)
{
    try {
        call();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

// The screens' names stored in a project file, read by a handler of its own.
QStringList ScreenNames(const QString& file)
{
    TLedFactoryList screens;
    TProjectHandler().OpenProject(screens, file, {});
    dm.SetDatabaseFile(QString());
    QStringList names;
    for (const TLedFactory* screen : screens)
        names << screen->Settings().Name();
    return names;
}

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QString ReadLink(const QString& path)
{
    char text[4096];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), text, sizeof text);
    return length < 0 ? QString() : QFile::decodeName(QByteArray(text, length));
}

// Sets or clears attribute flags of a file (chattr's FS_APPEND_FL, FS_IMMUTABLE_FL); false, with
// the system's reason, where the file system or the process may not.
bool SetFileFlag(const QString& path, int flag, bool on, QString* why)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    const bool done =
        fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
        (flags = on ? (flags | flag) : (flags & ~flag), ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (!done && why)
        *why = QString::fromLocal8Bit(std::strerror(errno));
    if (fd >= 0)
        ::close(fd);
    return done;
}

// The system stamps a change with a clock that moves in ticks of a few milliseconds: a change in
// the tick of the one before would carry the same time. Waits until the clock has passed `ns`.
void WaitForTheClockToPass(std::int64_t ns)
{
    for (;;) {
        timespec now = {};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec > ns)
            return;
        QThread::msleep(1);
    }
}

constexpr QFileDevice::Permissions kReadOnly =
    QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions kReadOnlyFolder =
    kReadOnly | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions kWritable = kReadOnly | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kWritableFolder = kReadOnlyFolder | QFileDevice::WriteOwner;

} // namespace

class ProjectFileSafetyTest : public ProjectDatabaseTest
{
protected:
    // A project file of the given screens, written by a handler of its own.
    QString WriteProject(const QString& name, const QStringList& screenNames)
    {
        TLedFactoryList screens;
        for (const QString& screen : screenNames)
            AddNamedScreen(screens, screen);
        const QString file = FilePath(name);
        TProjectHandler().SaveProject(screens, file);
        dm.SetDatabaseFile(QString());
        return file;
    }
};

TEST_F(ProjectFileSafetyTest, FilesThatAreNoProjectAreRefusedWithTheReasonAndNotWritten)
{
    const QString notProject = QStringLiteral(u"该文件不是工程文件。");
    const QString notProjectOrDamaged = QStringLiteral(u"该文件不是工程文件，或已损坏。");
    struct Case
    {
        const char* name;
        QByteArray bytes; // a folder when null
        QString reason;
    };
    const Case cases[] = {
        {"empty", QByteArray(""), notProject},
        {"a folder", QByteArray(), notProject},
        {"shorter than a salt", QByteArray("SQLite"), notProjectOrDamaged},
        {"text", QByteArray(4096, 'x'), notProjectOrDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = FilePath(QString::fromLatin1(c.name) + QStringLiteral(".pvz"));
        if (c.bytes.isNull())
            ASSERT_TRUE(QDir().mkpath(file));
        else
            WriteAll(file, c.bytes);
        const FileIdentity before = FileIdentity::Of(file);
        TProjectHandler handler;
        TLedFactoryList screens;
        const QString message = FailureOf([&] { handler.OpenProject(screens, file, {}); });
        EXPECT_EQ(message, QStringLiteral(u"打开工程失败！\r\n") + c.reason);
        dm.SetDatabaseFile(QString());
        if (!c.bytes.isNull()) {
            EXPECT_EQ(ReadAll(file), c.bytes);
            EXPECT_EQ(FileIdentity::Of(file), before);
        }
        // No side file or schema was made beside it.
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-journal")));
        EXPECT_TRUE(handler.SaveBlocked(file));
    }

    // A project damaged on one page at a time: it opens, or fails saying why, and is never
    // written. A page the key is proved on cannot be told from a file of another program; a
    // page of the screens' rows can.
    QStringList names;
    for (int i = 0; i < 6; ++i)
        names.append(QStringLiteral("S%1").arg(i));
    const QByteArray good = ReadAll(WriteProject(QStringLiteral("good.pvz"), names));
    constexpr int kPage = 1024;
    ASSERT_EQ(good.size() % kPage, 0);
    int damaged = 0;
    for (int page = 0; page < good.size() / kPage; ++page) {
        SCOPED_TRACE(page);
        QByteArray bytes = good;
        for (qsizetype i = page * kPage + 100; i < page * kPage + 200; ++i)
            bytes[i] = char(bytes[i] ^ 0x5A);
        const QString file = FilePath(QStringLiteral("damaged%1.pvz").arg(page));
        WriteAll(file, bytes);
        TProjectHandler handler;
        TLedFactoryList screens;
        const QString message = FailureOf([&] { handler.OpenProject(screens, file, {}); });
        dm.SetDatabaseFile(QString());
        EXPECT_EQ(ReadAll(file), bytes);
        if (message.isEmpty())
            continue;
        damaged += message == QStringLiteral(u"打开工程失败！\r\n工程文件已损坏。");
        EXPECT_TRUE(message == QStringLiteral(u"打开工程失败！\r\n工程文件已损坏。") ||
                    message == QStringLiteral(u"打开工程失败！\r\n") + notProjectOrDamaged)
            << message.toStdString();
    }
    EXPECT_GT(damaged, 0);
}

TEST_F(ProjectFileSafetyTest, AReadOnlyFileOrFolderIsNeverSavedOver)
{
    // The permission bits decide, so the rule holds also for a user the system lets write
    // anyway (the tests run as root).
    const QString file = WriteProject(QStringLiteral("kept.pvz"), {QStringLiteral("Old")});
    const QByteArray before = ReadAll(file);
    TLedFactoryList screens;
    AddNamedScreen(screens, QStringLiteral("New"));
    TProjectHandler handler;

    ASSERT_TRUE(QFile::setPermissions(file, kReadOnly));
    EXPECT_TRUE(TProjectHandler::IsReadOnly(file));
    TLedFactoryList opened;
    handler.OpenProject(opened, file, {});
    ASSERT_EQ(opened.Count(), 1);
    EXPECT_EQ(FailureOf([&] { handler.SaveProject(screens, file); }),
              QStringLiteral(u"保存工程失败！\r\n>>") +
                  QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()) +
                  QStringLiteral(u"\r\n工程文件是只读的。"));
    dm.SetDatabaseFile(QString());
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_EQ(QFileInfo(file).permissions() & ~QFileDevice::Permissions(0x0700), kReadOnly);

    // Writable again, in a folder marked read-only: refused, the file as it was.
    ASSERT_TRUE(QFile::setPermissions(file, kWritable));
    EXPECT_FALSE(TProjectHandler::IsReadOnly(file));
    ASSERT_TRUE(QFile::setPermissions(mFolder.Path(), kReadOnlyFolder));
    const QString message = FailureOf([&] { handler.SaveProject(screens, file); });
    ASSERT_TRUE(QFile::setPermissions(mFolder.Path(), kWritableFolder));
    EXPECT_TRUE(message.endsWith(QStringLiteral(u"\r\n文件夹是只读的。"))) << message.toStdString();
    dm.SetDatabaseFile(QString());
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_EQ(QDir(mFolder.Path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // And once nothing marks it, it is saved.
    EXPECT_TRUE(FailureOf([&] { handler.SaveProject(screens, file); }).isEmpty());
    EXPECT_NE(ReadAll(file), before);
}

TEST_F(ProjectFileSafetyTest, AFailedSaveSaysWhy)
{
    const QString file = WriteProject(QStringLiteral("p.pvz"), {QStringLiteral("Old")});
    const QByteArray before = ReadAll(file);
    TLedFactoryList screens;
    AddNamedScreen(screens, QStringLiteral("New"));
    struct Case
    {
        const char* step;
        const char* error; // SQLite's or the system's text
        const char16_t* reason;
    };
    const Case cases[] = {
        {"write", "database or disk is full", u"磁盘已满。"},
        {"write", "attempt to write a readonly database", u"文件夹是只读的。"},
        {"write", "disk I/O error", u"写入工程文件时出错。"},
        {"sync", "no space left on device", u"磁盘已满。"},
        {"rename", "input/output error", u"写入工程文件时出错。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.step) + ": " + c.error);
        TProjectHandler handler;
        handler.SetFaultHook([&c](const char* at) {
            if (qstrcmp(at, c.step) == 0)
                throw EDatabaseError(QString::fromLatin1(c.error));
        });
        const QString message = FailureOf([&] { handler.SaveProject(screens, file); });
        EXPECT_TRUE(message.startsWith(QStringLiteral(u"保存工程失败！\r\n>>")));
        EXPECT_TRUE(message.endsWith(QStringLiteral("\r\n") + QString::fromUtf16(c.reason)))
            << message.toStdString();
        dm.SetDatabaseFile(QString());
        EXPECT_EQ(ReadAll(file), before);
    }

    // A name so long that no temporary file fits beside it.
    const QString longName = FilePath(QString(251, QLatin1Char('n')) + QStringLiteral(".pvz"));
    const QString message = FailureOf([&] { TProjectHandler().SaveProject(screens, longName); });
    EXPECT_TRUE(message.endsWith(QStringLiteral(u"\r\n无法在文件夹中建立临时文件。")))
        << message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(longName));
}

TEST_F(ProjectFileSafetyTest, AFileReplacedOrRewrittenSinceItWasOpenedOrSavedIsNoticed)
{
    const QString file = WriteProject(QStringLiteral("mine.pvz"), {QStringLiteral("Mine")});
    const QString theirs = WriteProject(QStringLiteral("theirs.pvz"), {QStringLiteral("Theirs")});
    TProjectHandler handler;
    TLedFactoryList screens;
    handler.OpenProject(screens, file, {});
    EXPECT_FALSE(handler.ChangedOnDisk(file));
    // Only the file last opened or saved is watched.
    EXPECT_FALSE(handler.ChangedOnDisk(theirs));

    // A copy tool or a sync client: the other file renamed over it.
    ASSERT_EQ(
        std::rename(QFile::encodeName(theirs).constData(), QFile::encodeName(file).constData()), 0);
    EXPECT_TRUE(handler.ChangedOnDisk(file));
    // Saved over (the user said so): it is this program's file again.
    handler.SaveProject(screens, file);
    EXPECT_FALSE(handler.ChangedOnDisk(file));

    // Rewritten in place: same file, other length.
    {
        QFile same(file);
        ASSERT_TRUE(same.open(QIODevice::Append));
        same.write(QByteArray(1024, '\0'));
    }
    EXPECT_TRUE(handler.ChangedOnDisk(file));
    handler.Remember(file);
    EXPECT_FALSE(handler.ChangedOnDisk(file));

    // Rewritten in place by a program that puts the size and the time of the last write back:
    // another project of the same size. Only the inode's change time, which no program can set
    // back, tells it.
    dm.SetDatabaseFile(QString());
    ASSERT_TRUE(FailureOf([&] { handler.SaveProject(screens, file); }).isEmpty());
    dm.SetDatabaseFile(QString());
    const QByteArray other =
        ReadAll(WriteProject(QStringLiteral("same-size.pvz"), {QStringLiteral("Nine")}));
    const FileIdentity known = FileIdentity::Of(file);
    ASSERT_FALSE(handler.ChangedOnDisk(file));
    ASSERT_EQ(other.size(), known.Size);
    ASSERT_NE(other, ReadAll(file));
    WaitForTheClockToPass(known.ChangedNs);
    {
        QFile same(file);
        ASSERT_TRUE(same.open(QIODevice::ReadWrite));
        ASSERT_EQ(same.write(other), other.size());
    }
    const timespec times[2] = {
        {0, UTIME_OMIT},
        {time_t(known.ModifiedNs / 1000000000), long(known.ModifiedNs % 1000000000)}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    const FileIdentity rewritten = FileIdentity::Of(file);
    EXPECT_EQ(rewritten.Inode, known.Inode);
    EXPECT_EQ(rewritten.Size, known.Size);
    EXPECT_EQ(rewritten.ModifiedNs, known.ModifiedNs);
    EXPECT_TRUE(handler.ChangedOnDisk(file));
    EXPECT_EQ(ScreenNames(file), QStringList{QStringLiteral("Nine")});
    handler.Remember(file);
    EXPECT_FALSE(handler.ChangedOnDisk(file));

    // Gone: saving it again writes over nobody's file.
    dm.SetDatabaseFile(QString());
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_FALSE(handler.ChangedOnDisk(file));
}

TEST_F(ProjectFileSafetyTest, APathWithANulIsNeverInsideTheProject)
{
    TempFolder base;
    ASSERT_TRUE(base.IsValid());
    InstallFolders::SetAppPath(base.Path());
    ASSERT_TRUE(InstallFolders::CreateFolders());
    const QString project = InstallFolders::ProjectPath();
    const QChar nul(0);
    struct Case
    {
        QString path;
        bool inside;
    };
    const Case cases[] = {
        {project + QStringLiteral("a/b.png"), true},
        // The system stops at the NUL: "..", which is outside, is the path it would reach.
        {project + QStringLiteral("..") + nul + QStringLiteral("./a/"), false},
        {project + QStringLiteral("a") + nul + QStringLiteral("/../../../outside/evil"), false},
        {project + QStringLiteral("q") + nul, false},
        {QString(nul) + project + QStringLiteral("a.png"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.path).replace(nul, QStringLiteral("\\0")).toStdString());
        EXPECT_EQ(ProjectPaths::IsInsideProject(c.path), c.inside);
    }
    InstallFolders::SetAppPath(QString());
}

// Saved through a symbolic link, or a link to a link, the project replaces the file the last
// link names, from a temporary file in that file's folder; the links stay as they were.
TEST_F(ProjectFileSafetyTest, SavedThroughALinkTheFileItNamesIsReplacedAndTheLinkStays)
{
    struct Link
    {
        const char* at;
        const char* target; // "@" stands for the case's folder
    };
    struct Case
    {
        const char* name;
        const char* real;
        std::vector<Link> links;
    };
    const Case cases[] = {
        {"a link beside its file", "real.pvz", {{"link.pvz", "real.pvz"}}},
        {"an absolute link to another folder",
         "other/real.pvz",
         {{"link.pvz", "@/other/real.pvz"}}},
        {"a link to a link, each relative to its own folder",
         "other/real.pvz",
         {{"link.pvz", "mid/mid.pvz"}, {"mid/mid.pvz", "../other/real.pvz"}}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString base =
            QFileInfo(FilePath(QStringLiteral("case%1").arg(index++))).absoluteFilePath();
        ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/mid")));
        const QString real = base + QLatin1Char('/') + QLatin1String(c.real);
        {
            TLedFactoryList old;
            AddNamedScreen(old, QStringLiteral("Old"));
            TProjectHandler().SaveProject(old, real);
            dm.SetDatabaseFile(QString());
        }
        for (const Link& link : c.links) {
            const QString target = QString::fromLatin1(link.target).replace(QLatin1Char('@'), base);
            ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                                QFile::encodeName(base + QLatin1Char('/') + QLatin1String(link.at))
                                    .constData()),
                      0);
        }
        const QString link = base + QStringLiteral("/link.pvz");
        const QStringList linkFolderBefore = FilesIn(base);
        const QStringList realFolderBefore = FilesIn(QFileInfo(real).absolutePath());

        TProjectHandler handler;
        TLedFactoryList screens;
        handler.OpenProject(screens, link, {});
        ASSERT_EQ(screens.Count(), 1);
        screens.Clear();
        AddNamedScreen(screens, QStringLiteral("New"));
        EXPECT_TRUE(FailureOf([&] { handler.SaveProject(screens, link); }).isEmpty());
        EXPECT_FALSE(handler.ChangedOnDisk(link));
        dm.SetDatabaseFile(QString());

        for (const Link& each : c.links) {
            const QString at = base + QLatin1Char('/') + QLatin1String(each.at);
            EXPECT_TRUE(QFileInfo(at).isSymLink()) << each.at;
            EXPECT_EQ(ReadLink(at),
                      QString::fromLatin1(each.target).replace(QLatin1Char('@'), base));
        }
        EXPECT_EQ(ScreenNames(real), QStringList{QStringLiteral("New")});
        EXPECT_EQ(ScreenNames(link), QStringList{QStringLiteral("New")});
        // No temporary or side file is left in either folder.
        EXPECT_EQ(FilesIn(base), linkFolderBefore);
        EXPECT_EQ(FilesIn(QFileInfo(real).absolutePath()), realFolderBefore);
    }
}

// A link whose file is missing, or whose links go round in a loop, names no file to replace:
// the save is refused saying so, and nothing is made where the link points.
TEST_F(ProjectFileSafetyTest, ALinkThatNamesNoFileIsRefused)
{
    ASSERT_EQ(::symlink("gone/gone.pvz",
                        QFile::encodeName(FilePath(QStringLiteral("dangling.pvz"))).constData()),
              0);
    ASSERT_EQ(::symlink("loop2.pvz",
                        QFile::encodeName(FilePath(QStringLiteral("loop1.pvz"))).constData()),
              0);
    ASSERT_EQ(::symlink("loop1.pvz",
                        QFile::encodeName(FilePath(QStringLiteral("loop2.pvz"))).constData()),
              0);
    const QStringList before = FilesIn(mFolder.Path());
    TLedFactoryList screens;
    AddNamedScreen(screens, QStringLiteral("New"));
    for (const char* name : {"dangling.pvz", "loop1.pvz"}) {
        SCOPED_TRACE(name);
        const QString link = FilePath(QLatin1String(name));
        EXPECT_EQ(FailureOf([&] { TProjectHandler().SaveProject(screens, link); }),
                  QStringLiteral(u"保存工程失败！\r\n>>") +
                      QDir::toNativeSeparators(mFolder.Path()) + QDir::separator() +
                      QStringLiteral(u"\r\n工程文件是一个链接，它指向的文件不存在。"));
        EXPECT_EQ(FilesIn(mFolder.Path()), before);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    }
}

// A file marked append-only cannot be replaced, whatever the folder allows: the save says that
// the file may not be replaced, not that the folder is read-only, and leaves it as it was. One
// marked immutable is refused as read-only before anything is written.
TEST_F(ProjectFileSafetyTest, AFileMarkedAppendOnlyOrImmutableIsNeverReplaced)
{
    struct Case
    {
        const char* name;
        int flag;
        const char16_t* reason;
        bool namesFile; // the message names the file that refused, else its folder
    };
    const Case cases[] = {
        {"append-only", FS_APPEND_FL,
         u"系统不允许替换工程文件（它可能被标记为只能追加或不可更改）。", false},
        {"immutable", FS_IMMUTABLE_FL, u"工程文件是只读的。", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = WriteProject(QString::fromLatin1(c.name) + QStringLiteral(".pvz"),
                                          {QStringLiteral("Old")});
        const QByteArray before = ReadAll(file);
        const QStringList folderBefore = FilesIn(mFolder.Path());
        QString why;
        if (!SetFileFlag(file, c.flag, true, &why))
            GTEST_SKIP() << "the file system or this process cannot mark a file " << c.name << ": "
                         << why.toStdString();
        struct Unmark
        {
            QString path;
            int flag;
            ~Unmark() { SetFileFlag(path, flag, false, nullptr); }
        } unmark{file, c.flag};

        TLedFactoryList screens;
        AddNamedScreen(screens, QStringLiteral("New"));
        TProjectHandler handler;
        const QString shown =
            c.namesFile ? QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())
                        : QDir::toNativeSeparators(mFolder.Path()) + QDir::separator();
        EXPECT_EQ(FailureOf([&] { handler.SaveProject(screens, file); }),
                  QStringLiteral(u"保存工程失败！\r\n>>") + shown + QStringLiteral("\r\n") +
                      QString::fromUtf16(c.reason));
        dm.SetDatabaseFile(QString());
        EXPECT_EQ(ReadAll(file), before);
        EXPECT_EQ(FilesIn(mFolder.Path()), folderBefore);

        // Unmarked, it is saved.
        ASSERT_TRUE(SetFileFlag(file, c.flag, false, &why)) << why.toStdString();
        EXPECT_TRUE(FailureOf([&] { handler.SaveProject(screens, file); }).isEmpty());
        dm.SetDatabaseFile(QString());
        EXPECT_EQ(ScreenNames(file), QStringList{QStringLiteral("New")});
    }
}
