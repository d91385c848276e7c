// The system steps of the atomic save: a file created only under a free name, the exclusive
// lock that tells a running save's temporary file from one a dead save left, the rename over
// the old file, and the failures a save reports told apart.
#include "platform/files/FileHandle.h"

#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

#include <utility>

namespace {

QByteArray Read(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<missing>");
    return file.readAll();
}

void Write(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(FileHandleTest, CreateNewRefusesATakenNameAndLeavesItsFileAlone)
{
    TempFolder folder;
    const QString name = folder.File(QStringLiteral("taken"));
    Write(name, "old");
    FileError error;
    const FileHandle file = FileHandle::CreateNew(name, &error);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(error.What, FileError::Kind::Exists);
    EXPECT_FALSE(error.Text.isEmpty());
    EXPECT_EQ(Read(name), QByteArray("old"));
}

TEST(FileHandleTest, FailuresAreToldApart)
{
    TempFolder folder;
    const QString missing = folder.File(QStringLiteral("no-such-folder/file"));
    struct Case
    {
        const char* what;
        FileHandle (*open)(const QString&, FileError*);
    };
    const Case cases[] = {
        {"create new", [](const QString& p, FileError* e) { return FileHandle::CreateNew(p, e); }},
        {"open to read",
         [](const QString& p, FileError* e) { return FileHandle::OpenToRead(p, e); }},
        {"open file to sync",
         [](const QString& p, FileError* e) { return FileHandle::OpenToSync(p, false, e); }},
        {"open folder to sync",
         [](const QString& p, FileError* e) { return FileHandle::OpenToSync(p, true, e); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileError error;
        const FileHandle file = c.open(missing, &error);
        EXPECT_FALSE(file.IsOpen());
        // A missing folder is neither a full disk nor a refusal: the save says it failed.
        EXPECT_EQ(error.What, FileError::Kind::Other);
        EXPECT_TRUE(error.Failed());
    }
    // A file opened to sync that is a folder, and a folder to sync that is a file.
    Write(folder.File(QStringLiteral("plain")), "x");
    FileError error;
    EXPECT_FALSE(
        FileHandle::OpenToSync(folder.File(QStringLiteral("plain")), true, &error).IsOpen());
    EXPECT_TRUE(error.Failed());
    error = {};
    EXPECT_FALSE(FileHandle::OpenToSync(folder.Path(), false, &error).IsOpen());
    EXPECT_TRUE(error.Failed());
}

TEST(FileHandleTest, SyncsAFileAndItsFolder)
{
    TempFolder folder;
    const QString name = folder.File(QStringLiteral("data"));
    FileError error;
    FileHandle created = FileHandle::CreateNew(name, &error);
    ASSERT_TRUE(created.IsOpen()) << error.Text.toStdString();
    created.Close();
    EXPECT_FALSE(created.IsOpen());
    FileHandle file = FileHandle::OpenToSync(name, false, &error);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_FALSE(file.Sync().Failed());
    FileHandle dir = FileHandle::OpenToSync(folder.Path(), true, &error);
    ASSERT_TRUE(dir.IsOpen());
    EXPECT_FALSE(dir.Sync().Failed());
    // A closed handle cannot have synced anything.
    dir.Close();
    EXPECT_TRUE(dir.Sync().Failed());
}

TEST(FileHandleTest, TheLockIsHeldUntilItsHandleCloses)
{
    TempFolder folder;
    const QString name = folder.File(QStringLiteral(".p.pvz.0123456789abcdef.tmp"));
    FileError error;
    FileHandle holder = FileHandle::CreateNew(name, &error);
    ASSERT_TRUE(holder.IsOpen());
    ASSERT_TRUE(holder.TryLockExclusive());

    FileHandle other = FileHandle::OpenToRead(name, &error);
    ASSERT_TRUE(other.IsOpen());
    EXPECT_FALSE(other.TryLockExclusive());
    // Moving the handle moves the lock with it.
    FileHandle moved = std::move(holder);
    EXPECT_FALSE(holder.IsOpen());
    EXPECT_FALSE(other.TryLockExclusive());
    moved.Close();
    EXPECT_TRUE(other.TryLockExclusive());
    EXPECT_FALSE(FileHandle().TryLockExclusive());
}

TEST(FileHandleTest, RenameOverReplacesTheOldFileWhole)
{
    TempFolder folder;
    const QString from = folder.File(QStringLiteral("new.tmp"));
    const QString to = folder.File(QStringLiteral("project.pvz"));
    Write(from, "new project");
    Write(to, "old");
    EXPECT_FALSE(RenameOver(from, to).Failed());
    EXPECT_EQ(Read(to), QByteArray("new project"));
    EXPECT_FALSE(QFile::exists(from));

    // A source that is gone leaves the file in place untouched.
    const FileError error = RenameOver(from, to);
    EXPECT_EQ(error.What, FileError::Kind::Other);
    EXPECT_FALSE(error.Text.isEmpty());
    EXPECT_EQ(Read(to), QByteArray("new project"));
}

// The file a save replaces when the path it is given is a symbolic link: the one the last link
// names, in its folder's real path.
TEST(FileHandleTest, FinalTargetFollowsLinksToTheFileTheyName)
{
    TempFolder folder;
    const QString root = QFileInfo(folder.Path()).canonicalFilePath();
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("a")));
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("b")));
    Write(root + QStringLiteral("/b/real.pvz"), "project");
    const auto link = [&](const char* target, const char* at) {
        return ::symlink(
                   target,
                   QFile::encodeName(root + QLatin1Char('/') + QLatin1String(at)).constData()) == 0;
    };
    ASSERT_TRUE(link("real.pvz", "b/same-folder.pvz"));
    ASSERT_TRUE(link(QFile::encodeName(root + QStringLiteral("/b/real.pvz")).constData(),
                     "a/absolute.pvz"));
    ASSERT_TRUE(link("../b/real.pvz", "a/up.pvz"));
    ASSERT_TRUE(link("../b/same-folder.pvz", "a/to-a-link.pvz"));
    ASSERT_TRUE(link("b", "folder-link"));
    ASSERT_TRUE(link("../folder-link/real.pvz", "a/through-a-folder-link.pvz"));
    ASSERT_TRUE(link("gone.pvz", "a/dangling.pvz"));
    ASSERT_TRUE(link("../missing/gone.pvz", "a/dangling-folder.pvz"));
    ASSERT_TRUE(link("loop2.pvz", "a/loop1.pvz"));
    ASSERT_TRUE(link("loop1.pvz", "a/loop2.pvz"));

    const QString real = root + QStringLiteral("/b/real.pvz");
    struct Case
    {
        const char* path;
        QString target; // empty: BrokenLink
    };
    const Case cases[] = {
        {"b/real.pvz", real},
        {"a/new.pvz", root + QStringLiteral("/a/new.pvz")},
        {"b/same-folder.pvz", real},
        {"a/absolute.pvz", real},
        {"a/up.pvz", real},
        {"a/to-a-link.pvz", real},
        {"a/through-a-folder-link.pvz", real},
        {"a/dangling.pvz", {}},
        {"a/dangling-folder.pvz", {}},
        {"a/loop1.pvz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        QString target;
        const FileError error =
            FinalTarget(root + QLatin1Char('/') + QLatin1String(c.path), target);
        if (c.target.isEmpty()) {
            EXPECT_EQ(error.What, FileError::Kind::BrokenLink);
            EXPECT_FALSE(error.Text.isEmpty());
        } else {
            EXPECT_FALSE(error.Failed()) << error.Text.toStdString();
            EXPECT_EQ(target, c.target);
        }
    }
    // With a NUL the system would stop there and follow the link before it.
    QString target;
    EXPECT_TRUE(
        FinalTarget(root + QStringLiteral("/b/same-folder.pvz") + QChar(0) + QStringLiteral("/x"),
                    target)
            .Failed());
}

} // namespace
