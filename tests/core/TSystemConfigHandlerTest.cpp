// Folders, content-file names and version text on a temporary base folder.
#include "core/config/TSystemConfigHandler.h"

#include "core/Version.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

namespace {

class TSystemConfigHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mBase.IsValid());
        TSystemConfigHandler::SetAppPath(mBase.Path());
        mApp = mBase.Path() + QLatin1Char('/');
    }
    void TearDown() override { TSystemConfigHandler::SetAppPath(QString()); }

    void Touch(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    }

    TempFolder mBase;
    QString mApp;
};

} // namespace

TEST_F(TSystemConfigHandlerTest, FoldersLieInsideTheBaseFolder)
{
    EXPECT_EQ(TSystemConfigHandler::GetAppPath(), mApp);
    EXPECT_EQ(TSystemConfigHandler::GetProjectPath(), mApp + QStringLiteral("Project/"));
    EXPECT_EQ(TSystemConfigHandler::GetConfigPath(), mApp + QStringLiteral("config/"));
    EXPECT_EQ(TSystemConfigHandler::GetBinPath(), mApp + QStringLiteral("bin/"));
    EXPECT_EQ(TSystemConfigHandler::GetLanguagesPath(), mApp + QStringLiteral("Languages/"));
    EXPECT_EQ(TSystemConfigHandler::GetLogsPath(), mApp + QStringLiteral("logs/"));
    EXPECT_EQ(TSystemConfigHandler::GetPelvarPath(), mApp + QStringLiteral("Pelvar/"));
    EXPECT_EQ(TSystemConfigHandler::GetDefaultProjectFileName(),
              mApp + QStringLiteral("Project/Dorvessa.pvz"));
    // Answering a folder creates nothing, except temp/.
    EXPECT_FALSE(QFileInfo::exists(mApp + QStringLiteral("Project")));
    EXPECT_FALSE(QFileInfo::exists(mApp + QStringLiteral("config")));
}

TEST_F(TSystemConfigHandlerTest, BaseFolderDefaultsToTheProgramFolder)
{
    TSystemConfigHandler::SetAppPath(QString());
    EXPECT_EQ(TSystemConfigHandler::GetAppPath(),
              QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

TEST_F(TSystemConfigHandlerTest, TempFolderIsMadeOnEveryCallWhenMissing)
{
    const QString temp = TSystemConfigHandler::GetTempPath();
    EXPECT_EQ(temp, mApp + QStringLiteral("temp/"));
    EXPECT_TRUE(QFileInfo(temp).isDir());
    ASSERT_TRUE(QDir(temp).removeRecursively());
    TSystemConfigHandler::GetTempPath();
    EXPECT_TRUE(QFileInfo(temp).isDir());
}

TEST_F(TSystemConfigHandlerTest, CreateFoldersMakesProjectAndBinOnly)
{
    EXPECT_TRUE(TSystemConfigHandler::CreateFolders());
    EXPECT_TRUE(QFileInfo(mApp + QStringLiteral("Project")).isDir());
    EXPECT_TRUE(QFileInfo(mApp + QStringLiteral("bin")).isDir());
    EXPECT_FALSE(QFileInfo::exists(mApp + QStringLiteral("config")));
    EXPECT_FALSE(QFileInfo::exists(mApp + QStringLiteral("Pelvar")));
    // A second run finds them.
    EXPECT_TRUE(TSystemConfigHandler::CreateFolders());
}

TEST_F(TSystemConfigHandlerTest, NewContentNamesAreQbTickCountAndTheirExtension)
{
    ASSERT_TRUE(TSystemConfigHandler::CreateFolders());
    struct Case
    {
        QString (*make)();
        const char* extension;
    };
    const Case cases[] = {{&TSystemConfigHandler::NewRtfFileName, ".rtf"},
                          {&TSystemConfigHandler::NewGridFileName, ".cgr"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        const QString name = c.make();
        const QFileInfo info(name);
        EXPECT_EQ(info.path() + QLatin1Char('/'), TSystemConfigHandler::GetProjectPath());
        EXPECT_TRUE(name.endsWith(QLatin1String(c.extension)));
        const QString number = info.completeBaseName().mid(2);
        EXPECT_TRUE(info.fileName().startsWith(QLatin1String("qb")));
        bool isNumber = false;
        number.toULongLong(&isNumber);
        EXPECT_TRUE(isNumber) << number.toStdString();
    }
}

TEST_F(TSystemConfigHandlerTest, NewNamesDifferWhetherOrNotTheFirstWasWritten)
{
    ASSERT_TRUE(TSystemConfigHandler::CreateFolders());
    QSet<QString> names;
    for (int i = 0; i < 50; ++i) {
        const QString name = TSystemConfigHandler::NewRtfFileName();
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        EXPECT_FALSE(QFileInfo::exists(name));
        names.insert(name);
        if (i % 2 == 0)
            Touch(name);
    }
}

TEST_F(TSystemConfigHandlerTest, NewNameSkipsAFileThatAlreadyExists)
{
    ASSERT_TRUE(TSystemConfigHandler::CreateFolders());
    // Occupy the names of the coming milliseconds; the name handed out must be past them.
    const QString probe = TSystemConfigHandler::NewGridFileName();
    const quint64 tick = QFileInfo(probe).completeBaseName().mid(2).toULongLong();
    for (quint64 t = tick + 1; t < tick + 500; ++t)
        Touch(TSystemConfigHandler::GetProjectPath() + QStringLiteral("qb%1.cgr").arg(t));
    const QString name = TSystemConfigHandler::NewGridFileName();
    EXPECT_GE(QFileInfo(name).completeBaseName().mid(2).toULongLong(), tick + 500);
    EXPECT_FALSE(QFileInfo::exists(name));
}

TEST_F(TSystemConfigHandlerTest, CopyNameKeepsAFreeNameEvenFromAnotherFolder)
{
    ASSERT_TRUE(TSystemConfigHandler::CreateFolders());
    const QString source = mApp + QStringLiteral("elsewhere/notice.rtf");
    EXPECT_EQ(TSystemConfigHandler::GetCopyFileName(source),
              mApp + QStringLiteral("Project/notice.rtf"));
}

TEST_F(TSystemConfigHandlerTest, CopyNameCountsUpWithOneDotBeforeTheExtension)
{
    ASSERT_TRUE(TSystemConfigHandler::CreateFolders());
    const QString project = TSystemConfigHandler::GetProjectPath();
    struct Case
    {
        const char* taken[3];
        const char* source;
        const char* expected;
    };
    const Case cases[] = {
        {{"a.rtf", nullptr, nullptr}, "a.rtf", "a.1.rtf"},
        {{"b.rtf", "b.1.rtf", "b.2.rtf"}, "b.rtf", "b.3.rtf"},
        {{"c.d.cgr", nullptr, nullptr}, "c.d.cgr", "c.d.1.cgr"},
        {{"plain", nullptr, nullptr}, "plain", "plain.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        for (const char* taken : c.taken) {
            if (taken)
                Touch(project + QLatin1String(taken));
        }
        EXPECT_EQ(TSystemConfigHandler::GetCopyFileName(project + QLatin1String(c.source)),
                  project + QLatin1String(c.expected));
    }
}

TEST_F(TSystemConfigHandlerTest, CopyNamesHandedOutBeforeWritingNeverCoincide)
{
    ASSERT_TRUE(TSystemConfigHandler::CreateFolders());
    const QString first = TSystemConfigHandler::GetCopyFileName(QStringLiteral("/x/logo.rtf"));
    const QString second = TSystemConfigHandler::GetCopyFileName(QStringLiteral("/y/logo.rtf"));
    EXPECT_EQ(first, mApp + QStringLiteral("Project/logo.rtf"));
    EXPECT_EQ(second, mApp + QStringLiteral("Project/logo.1.rtf"));
}

TEST_F(TSystemConfigHandlerTest, VersionTextIsTheBuildsVersion)
{
    EXPECT_EQ(TSystemConfigHandler::GetFileVersion(), QStringLiteral(DORVESSA_VERSION_TEXT));
    EXPECT_FALSE(TSystemConfigHandler::GetFileVersion().isEmpty());
}

TEST_F(TSystemConfigHandlerTest, FixedValues)
{
    EXPECT_EQ(TSystemConfigHandler::GetMaxFontSize(), 500);
    EXPECT_EQ(TSystemConfigHandler::GetBackgroundColor(), 0u);
}
