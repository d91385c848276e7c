// The installation's folders and the names of new and copied content files, on a temporary base
// folder.
#include "core/config/InstallFolders.h"

#include "tests/support/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Fixture that points InstallFolders at a fresh temporary folder for each test and puts the base
// path back afterwards.
class InstallFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // No test may run if the temporary folder could not be made, since every path below is
        // built on it.
        ASSERT_TRUE(mBase.IsValid());
        InstallFolders::SetAppPath(mBase.Path());
        // mApp keeps a trailing slash because every folder InstallFolders answers ends in '/', so
        // a test can append a name directly.
        mApp = mBase.Path() + QLatin1Char('/');
    }
    // An empty path restores the default base, the program's folder (see
    // BaseFolderDefaultsToTheProgramFolder), so later tests never see this test's temporary
    // folder.
    void TearDown() override { InstallFolders::SetAppPath(QString()); }

    // Creates an empty file at path; a failure stops the calling test and reports the path.
    void Touch(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    }

    TempFolder mBase;
    QString mApp;
};

} // namespace

TEST_F(InstallFoldersTest, FoldersLieInsideTheBaseFolder)
{
    EXPECT_EQ(InstallFolders::AppPath(), mApp);
    EXPECT_EQ(InstallFolders::ProjectPath(), mApp + QStringLiteral("Project/"));
    EXPECT_EQ(InstallFolders::ConfigPath(), mApp + QStringLiteral("config/"));
    EXPECT_EQ(InstallFolders::BinPath(), mApp + QStringLiteral("bin/"));
    EXPECT_EQ(InstallFolders::LanguagesPath(), mApp + QStringLiteral("Languages/"));
    EXPECT_EQ(InstallFolders::LogsPath(), mApp + QStringLiteral("logs/"));
    EXPECT_EQ(InstallFolders::PelvarPath(), mApp + QStringLiteral("Pelvar/"));
    EXPECT_EQ(InstallFolders::DefaultProjectFileName(),
              mApp + QStringLiteral("Project/Dorvessa.pvz"));
    // Answering a folder creates nothing, except temp/.
    EXPECT_FALSE(QFileInfo::exists(mApp + QStringLiteral("Project")));
    // Checked after all the queries above, so any of them creating its folder would fail here.
    EXPECT_FALSE(QFileInfo::exists(mApp + QStringLiteral("config")));
}

TEST_F(InstallFoldersTest, BaseFolderDefaultsToTheProgramFolder)
{
    InstallFolders::SetAppPath(QString());
    EXPECT_EQ(InstallFolders::AppPath(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

TEST_F(InstallFoldersTest, TempFolderIsMadeOnEveryCallWhenMissing)
{
    const QString temp = InstallFolders::TempPath();
    EXPECT_EQ(temp, mApp + QStringLiteral("temp/"));
    EXPECT_TRUE(QFileInfo(temp).isDir());
    // Removing the folder after the first call shows the second call creates it again rather than
    // relying on an earlier result.
    ASSERT_TRUE(QDir(temp).removeRecursively());
    InstallFolders::TempPath();
    EXPECT_TRUE(QFileInfo(temp).isDir());
}

TEST_F(InstallFoldersTest, CreateFoldersMakesProjectAndBinOnly)
{
    EXPECT_TRUE(InstallFolders::CreateFolders());
    EXPECT_TRUE(QFileInfo(mApp + QStringLiteral("Project")).isDir());
    EXPECT_TRUE(QFileInfo(mApp + QStringLiteral("bin")).isDir());
    EXPECT_FALSE(QFileInfo::exists(mApp + QStringLiteral("config")));
    EXPECT_FALSE(QFileInfo::exists(mApp + QStringLiteral("Pelvar")));
    // A second run finds them.
    EXPECT_TRUE(InstallFolders::CreateFolders());
}

TEST_F(InstallFoldersTest, NewContentNamesAreQbTickCountAndTheirExtension)
{
    ASSERT_TRUE(InstallFolders::CreateFolders());
    struct Case
    {
        // A plain function pointer can hold the name makers because they are static and take no
        // arguments.
        QString (*make)();
        const char* extension;
    };
    const Case cases[] = {{&InstallFolders::NewRtfFileName, ".rtf"},
                          {&InstallFolders::NewGridFileName, ".cgr"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        const QString name = c.make();
        const QFileInfo info(name);
        // QFileInfo::path() drops the trailing slash, so it is put back before comparing with
        // ProjectPath().
        EXPECT_EQ(info.path() + QLatin1Char('/'), InstallFolders::ProjectPath());
        EXPECT_TRUE(name.endsWith(QLatin1String(c.extension)));
        // mid(2) drops the "qb" prefix; for example "qb123456.rtf" has complete base name
        // "qb123456" and leaves "123456", which toULongLong must accept.
        const QString number = info.completeBaseName().mid(2);
        EXPECT_TRUE(info.fileName().startsWith(QLatin1String("qb")));
        bool isNumber = false;
        number.toULongLong(&isNumber);
        EXPECT_TRUE(isNumber) << number.toStdString();
    }
}

TEST_F(InstallFoldersTest, NewNamesDifferWhetherOrNotTheFirstWasWritten)
{
    ASSERT_TRUE(InstallFolders::CreateFolders());
    QSet<QString> names;
    // Fifty names are asked for in quick succession, so several fall in the same millisecond and
    // must still differ.
    for (int i = 0; i < 50; ++i) {
        const QString name = InstallFolders::NewRtfFileName();
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        EXPECT_FALSE(QFileInfo::exists(name));
        names.insert(name);
        // Only even rounds (0, 2, 4, ...) write their name, so uniqueness cannot come only from
        // checking which files exist.
        if (i % 2 == 0)
            Touch(name);
    }
}

TEST_F(InstallFoldersTest, NewNameSkipsAFileThatAlreadyExists)
{
    ASSERT_TRUE(InstallFolders::CreateFolders());
    // Occupy the names of the coming milliseconds; the name handed out must be past them.
    const QString probe = InstallFolders::NewGridFileName();
    // The probe name is not written; its number is the tick the following names start from.
    const quint64 tick = QFileInfo(probe).completeBaseName().mid(2).toULongLong();
    // Writes the 499 files tick+1 through tick+499, so any free name found next must carry at
    // least tick+500.
    for (quint64 t = tick + 1; t < tick + 500; ++t)
        Touch(InstallFolders::ProjectPath() + QStringLiteral("qb%1.cgr").arg(t));
    const QString name = InstallFolders::NewGridFileName();
    EXPECT_GE(QFileInfo(name).completeBaseName().mid(2).toULongLong(), tick + 500);
    EXPECT_FALSE(QFileInfo::exists(name));
}

TEST_F(InstallFoldersTest, CopyNameKeepsAFreeNameEvenFromAnotherFolder)
{
    ASSERT_TRUE(InstallFolders::CreateFolders());
    const QString source = mApp + QStringLiteral("elsewhere/notice.rtf");
    // The source's folder does not have to exist; only its file name is kept and placed in
    // Project/.
    EXPECT_EQ(InstallFolders::CopyFileName(source), mApp + QStringLiteral("Project/notice.rtf"));
}

TEST_F(InstallFoldersTest, CopyNameCountsUpWithOneDotBeforeTheExtension)
{
    ASSERT_TRUE(InstallFolders::CreateFolders());
    const QString project = InstallFolders::ProjectPath();
    struct Case
    {
        const char* taken[3];
        const char* source;
        const char* expected;
    };
    // The counter goes before the last extension: "c.d.cgr" becomes "c.d.1.cgr", and a name
    // without an extension gets ".1" appended. Each case uses its own base name, so files left by
    // earlier cases do not affect later ones.
    const Case cases[] = {
        {{"a.rtf", nullptr, nullptr}, "a.rtf", "a.1.rtf"},
        {{"b.rtf", "b.1.rtf", "b.2.rtf"}, "b.rtf", "b.3.rtf"},
        {{"c.d.cgr", nullptr, nullptr}, "c.d.cgr", "c.d.1.cgr"},
        {{"plain", nullptr, nullptr}, "plain", "plain.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        for (const char* taken : c.taken) {
            // Null entries only fill the fixed three-slot array.
            if (taken)
                Touch(project + QLatin1String(taken));
        }
        EXPECT_EQ(InstallFolders::CopyFileName(project + QLatin1String(c.source)),
                  project + QLatin1String(c.expected));
    }
}

TEST_F(InstallFoldersTest, CopyNamesHandedOutBeforeWritingNeverCoincide)
{
    ASSERT_TRUE(InstallFolders::CreateFolders());
    // Neither name is written to disk, so the second call must take the first hand-out into
    // account to answer "logo.1.rtf".
    const QString first = InstallFolders::CopyFileName(QStringLiteral("/x/logo.rtf"));
    const QString second = InstallFolders::CopyFileName(QStringLiteral("/y/logo.rtf"));
    EXPECT_EQ(first, mApp + QStringLiteral("Project/logo.rtf"));
    EXPECT_EQ(second, mApp + QStringLiteral("Project/logo.1.rtf"));
}
