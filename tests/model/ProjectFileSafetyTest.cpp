// The project file as the user's: files that are no project are refused without a byte written,
// a file or folder marked read-only is never saved over, a file another program put in place of
// the open one is noticed, failures say why, and paths with a NUL are never taken for the
// project's own.
#include "model/project/TProjectHandler.h"

#include "core/config/TSystemConfigHandler.h"
#include "core/database/EDatabaseError.h"
#include "model/regions/TRtfRegion.h"
#include "platform/files/FileIdentity.h"
#include "tests/core/ProjectDatabaseFixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>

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
              QStringLiteral(u"保存工程失败！\r\n>>") + QDir::toNativeSeparators(mFolder.Path()) +
                  QDir::separator() + QStringLiteral(u"\r\n工程文件是只读的。"));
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

    // Gone: saving it again writes over nobody's file.
    dm.SetDatabaseFile(QString());
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_FALSE(handler.ChangedOnDisk(file));
}

TEST_F(ProjectFileSafetyTest, APathWithANulIsNeverInsideTheProject)
{
    TempFolder base;
    ASSERT_TRUE(base.IsValid());
    TSystemConfigHandler::SetAppPath(base.Path());
    ASSERT_TRUE(TSystemConfigHandler::CreateFolders());
    const QString project = TSystemConfigHandler::GetProjectPath();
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
    TSystemConfigHandler::SetAppPath(QString());
}
