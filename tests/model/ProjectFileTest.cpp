// Programs, screens and the project file: defaults, content area, card-model limits, overlap,
// and saves that are all or nothing.
#include "model/project/RegionFactory.h"
#include "model/project/TLedFactory.h"
#include "model/project/TProgramInfo.h"
#include "model/project/TProjectHandler.h"
#include "core/database/DbQuery.h"
#include "core/database/EDatabaseError.h"
#include "core/database/ScratchDatabase.h"
#include "core/helpers/NowSource.h"
#include "model/regions/TClockRegionInfo.h"
#include "model/regions/TFlashTextRegionInfo.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TTempretureRegionInfo.h"
#include "model/regions/TTextRegionInfo.h"
#include "model/regions/TTimingRegionInfo.h"
#include "model/regions/TWatchRegionInfo.h"
#include "tests/core/ProjectDatabaseFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int CountRows(const QString& table)
{
    DbQuery query(dm.Connection(), QStringLiteral("select count(*) as N from ") + table);
    return query.Next() ? query.Int(QStringLiteral("N")) : -1;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The save's temporary files (and their side files) beside a project file.
QStringList TempFilesBeside(const QString& file)
{
    const QFileInfo info(file);
    const QString prefix = QStringLiteral(".") + info.fileName() + QStringLiteral(".");
    QStringList found;
    for (const QString& name :
         QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (name.startsWith(prefix) && name.contains(QStringLiteral(".tmp")))
            found.append(name);
    }
    return found;
}

// A clock region whose rows cannot be written: a row writer failing half way through a save.
class FailingRegion : public TClockRegionInfo
{
public:
    FailingRegion() : TClockRegionInfo(nullptr, 32, 128, nullptr) {}
    void SaveTo(int) const override { throw EDatabaseError(QStringLiteral("disk full")); }
};

TRegionInfo* AddRegion(TProgramInfo& program, int type, int x, int y, int w, int h)
{
    std::unique_ptr<TRegionInfo> region = RegionFactory::Create(type, nullptr, 32, 128);
    TRegionInfo* raw = region.get();
    program.Regions().Add(std::move(region));
    raw->BaseInfo()->SetX(x);
    raw->BaseInfo()->SetY(y);
    raw->BaseInfo()->SetWidth(w);
    raw->BaseInfo()->SetHeight(h);
    raw->BaseInfo()->SetName(QStringLiteral("R%1").arg(type));
    return raw;
}

TLedFactory* AddScreen(TLedFactoryList& screens, const QString& name, int programs)
{
    auto screen = std::make_unique<TLedFactory>();
    screen->Settings().SetName(name);
    screen->Settings().SetWidth(128);
    screen->Settings().SetHeight(32);
    for (int p = 0; p < programs; ++p) {
        auto program = std::make_unique<TProgramInfo>(nullptr, 32, 128);
        program->SetName(name + QStringLiteral("/P%1").arg(p));
        program->SetHeartInterval(100 + p);
        screen->Programs().Add(std::move(program));
    }
    TLedFactory* raw = screen.get();
    screens.Add(std::move(screen));
    return raw;
}

// Every region kind the factory makes, in an order that is not the type order.
constexpr int kKinds[] = {rtTempreture, rtText, rtPicture, rtClock, rtWatch, rtTiming};

} // namespace

class ProjectFileTest : public ProjectDatabaseTest
{};

TEST_F(ProjectFileTest, ProgramDefaultsWeekDaysAndContentRect)
{
    // The play dates start at the program clock's second and last one day.
    const NowSource::FixedScope now(QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7, 500)));
    TProgramInfo program(nullptr, 32, 128);
    EXPECT_EQ(program.StartDateTime(), QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7)));
    EXPECT_EQ(program.EndDateTime(), QDateTime(QDate(2026, 12, 17), QTime(9, 41, 7)));
    EXPECT_EQ(program.GetPlayWeekDays(), 127);
    EXPECT_EQ(program.HeartInterval(), 600);
    program.SetPlayWeekDays(255);
    EXPECT_EQ(program.GetPlayWeekDays(), 127);

    program.SetZoom(2);
    program.SetSize(128, 32);
    EXPECT_EQ(program.CanvasWidth(), 256);
    EXPECT_EQ(program.GetContentRect(), (TRegionBounds{0, 0, 127, 31}));
    program.FlashBorder()->SetStyleIndex(18); // a pattern 3 pixels high
    program.FlashBorder()->SetEnabled(true);
    ASSERT_EQ(program.FlashBorder()->GetWidth(), 3);
    EXPECT_EQ(program.GetContentRect(), (TRegionBounds{3, 3, 124, 28}));
}

TEST_F(ProjectFileTest, ProgramWithoutRegionsWritesThreeRowsAndWeekDaysLoadLow7Bits)
{
    OpenNewProject();
    TProgramInfo program(nullptr, 32, 128);
    program.SaveTo(1, 1);
    EXPECT_EQ(CountRows(QStringLiteral("ProgramInfo")), 1);
    EXPECT_EQ(CountRows(QStringLiteral("FlashBorderInfo")), 1);
    EXPECT_EQ(CountRows(QStringLiteral("ProgramParams")), 1);
    EXPECT_EQ(CountRows(QStringLiteral("RegionInfo")), 0);
    dm.ExecSQL(QStringLiteral("update ProgramParams set PlayWeekDays = 255"));
    TProgramInfo loaded(nullptr, 32, 128);
    loaded.LoadFrom(1);
    EXPECT_EQ(loaded.GetPlayWeekDays(), 127);
}

TEST_F(ProjectFileTest, CardModelLimits)
{
    TLedFactoryList screens;
    TLedFactory* screen = AddScreen(screens, QStringLiteral("A"), 4);
    TCardModelInfo model;
    model.MaxPrograms = 4;
    model.MaxRegions = 2;
    model.MaxClock = 1;
    EXPECT_TRUE(screen->ExceedsProgramLimit(model, 1));
    EXPECT_FALSE(screen->ExceedsProgramLimit(model, 0));
    TProgramInfo& program = *screen->Programs().GetItem(0);
    AddRegion(program, rtClock, 0, 0, 10, 10);
    int limit = -5;
    EXPECT_TRUE(TLedFactory::ExceedsRegionTypeLimit(model, program, rtClock, limit, 1));
    EXPECT_EQ(limit, 1);
    limit = -5;
    EXPECT_FALSE(TLedFactory::ExceedsRegionTypeLimit(model, program, 7, limit, 1));
    EXPECT_EQ(limit, -5);
    EXPECT_FALSE(TLedFactory::ExceedsRegionLimit(model, program, 1));
    EXPECT_TRUE(TLedFactory::ExceedsRegionLimit(model, program, 2));

    const TCardModelInfo none;
    EXPECT_TRUE(screen->ExceedsProgramLimit(none, 1));
    EXPECT_TRUE(TLedFactory::ExceedsRegionLimit(none, program, 1));
    for (int type = 0; type <= 6; ++type)
        EXPECT_TRUE(TLedFactory::ExceedsRegionTypeLimit(none, program, type, limit, 1)) << type;
}

TEST_F(ProjectFileTest, OverlapAndCurrentProgram)
{
    struct Case
    {
        int x2, y2;
        bool overlaps;
    };
    for (const Case c : {Case{10, 0, false}, Case{9, 9, true}, Case{0, 10, false}}) {
        TLedFactoryList screens;
        TLedFactory* screen = AddScreen(screens, QStringLiteral("A"), 1);
        TProgramInfo& program = *screen->Programs().GetItem(0);
        AddRegion(program, rtClock, 0, 0, 10, 10);
        AddRegion(program, rtClock, c.x2, c.y2, 10, 10);
        QString message;
        TCardModelInfo model;
        EXPECT_EQ(screen->CheckRegionOverlap(model, message), !c.overlaps) << c.x2 << c.y2;
        EXPECT_EQ(message.contains(QStringLiteral("A/P0")), c.overlaps);
        model.AllowOverlap = true;
        EXPECT_TRUE(screen->CheckRegionOverlap(model, message));
    }
    TLedFactoryList screens;
    TLedFactory* screen = AddScreen(screens, QStringLiteral("B"), 2);
    screen->SetCurrentProgramIndex(5);
    EXPECT_EQ(screen->GetCurrentProgram(), screen->Programs().GetItem(0));
}

TEST_F(ProjectFileTest, EmptyListGivesSchemaAndMissingFoldersAreMade)
{
    TLedFactoryList screens;
    const QString file = FilePath(QStringLiteral("a/b/empty.pvz"));
    GetProjectHandler().SaveProject(screens, file);
    ASSERT_TRUE(dm.Connected());
    EXPECT_EQ(CountRows(QStringLiteral("ScreenInfo")), 0);
    EXPECT_EQ(CountRows(QStringLiteral("HardwareSetting")), 1);
    TLedFactoryList opened;
    GetProjectHandler().OpenProject(opened, file, {});
    EXPECT_EQ(opened.Count(), 0);
    EXPECT_EQ(RunShell(file, QStringLiteral("select count(*) from HardwareSetting;")).trimmed(),
              QStringLiteral("1"));
}

TEST_F(ProjectFileTest, RoundTripKeepsOrderSettingsAndIds)
{
    TLedFactoryList screens;
    for (int s = 0; s < 3; ++s) {
        TLedFactory* screen = AddScreen(screens, QStringLiteral("S%1").arg(s), 3);
        for (TProgramInfo* program : screen->Programs())
            for (int type : kKinds)
                AddRegion(*program, type, type * 2, type, 20, 10);
    }
    screens.GetItem(1)->Settings().SetCardId(QStringLiteral("123"));
    screens.GetItem(2)->Programs().GetItem(1)->SetPlayMode(2);
    const QString file = FilePath();
    GetProjectHandler().SaveProject(screens, file);
    const QString firstIds =
        RunShell(file, QStringLiteral("select ID, ScreenId from ProgramInfo order by ID;"));
    GetProjectHandler().SaveProject(screens, file);
    EXPECT_EQ(RunShell(file, QStringLiteral("select ID, ScreenId from ProgramInfo order by ID;")),
              firstIds);

    TLedFactoryList opened;
    GetProjectHandler().OpenProject(opened, file, {});
    ASSERT_EQ(opened.Count(), 3);
    for (int s = 0; s < 3; ++s) {
        const TLedFactory* screen = opened.GetItem(s);
        EXPECT_EQ(screen->Settings().Name(), QStringLiteral("S%1").arg(s));
        ASSERT_EQ(screen->Programs().Count(), 3);
        for (int p = 0; p < 3; ++p) {
            const TProgramInfo* program = screen->Programs().GetItem(p);
            EXPECT_EQ(program->Name(), QStringLiteral("S%1/P%2").arg(s).arg(p));
            EXPECT_EQ(program->HeartInterval(), 100 + p);
            ASSERT_EQ(program->Regions().Count(), int(std::size(kKinds)));
            for (int i = 0; i < int(std::size(kKinds)); ++i) {
                const int r = kKinds[i];
                const TRegionInfo* region = program->Regions().GetItem(i);
                EXPECT_EQ(region->RegionType(), r);
                EXPECT_EQ(region->GetRect(), QRect(r * 2, r, 20, 10));
                EXPECT_EQ(region->Name(), QStringLiteral("R%1").arg(r));
            }
        }
    }
    EXPECT_EQ(opened.GetItem(1)->Settings().CardId(), QStringLiteral("123"));
    EXPECT_EQ(opened.GetItem(2)->Programs().GetItem(1)->PlayMode(), 2);
}

TEST_F(ProjectFileTest, NonProjectFileFailsToOpenAndIsNotSavedOver)
{
    const QString file = FilePath(QStringLiteral("notes.pvz"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    TProjectHandler handler;
    TLedFactoryList screens;
    try {
        handler.OpenProject(screens, file, {});
        FAIL() << "opened";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral(u"打开工程失败！\r\n该文件不是工程文件，或已损坏。"));
    }
    EXPECT_TRUE(handler.SaveBlocked(file));
    EXPECT_THROW(handler.SaveProject(screens, file), Exception);
    EXPECT_EQ(ReadAll(file), QByteArray(4096, 'x'));
}

TEST_F(ProjectFileTest, FailedSaveKeepsTheOldFileByteForByte)
{
    TLedFactoryList screens;
    AddScreen(screens, QStringLiteral("Old"), 2);
    const QString file = FilePath();
    TProjectHandler handler;
    handler.SaveProject(screens, file);
    dm.SetDatabaseFile(QString());
    const QByteArray before = ReadAll(file);

    const auto expectFailureKeepsFile = [&](const char* what) {
        try {
            handler.SaveProject(screens, file);
            ADD_FAILURE() << what << ": saved";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral(u"保存工程失败！"))) << what;
            EXPECT_TRUE(e.Message().contains(QStringLiteral("\r\n>>"))) << what;
        }
        dm.SetDatabaseFile(QString());
        EXPECT_EQ(ReadAll(file), before) << what;
        // No temporary file or journal is left beside it.
        EXPECT_EQ(QDir(mFolder.Path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << what;
    };

    // A row writer raising in the middle of the second screen.
    TLedFactory* screen = AddScreen(screens, QStringLiteral("New"), 1);
    screen->Programs().GetItem(0)->Regions().Add(std::make_unique<FailingRegion>());
    expectFailureKeepsFile("row writer");
    screens.Remove(screen);

    // The disk failing after the commit: while syncing or replacing the file.
    AddScreen(screens, QStringLiteral("Other"), 1);
    for (const char* step : {"sync", "rename"}) {
        handler.SetFaultHook([step](const char* at) {
            if (qstrcmp(step, at) == 0)
                throw EDatabaseError(QStringLiteral("no space left on device"));
        });
        expectFailureKeepsFile(step);
    }
    handler.SetFaultHook({});
    handler.SaveProject(screens, file);
    EXPECT_NE(ReadAll(file), before);
}

// Once the new file has replaced the old one the save has happened: a folder that cannot be
// synced afterwards is no failed save (which would keep the screens holding files it names).
TEST_F(ProjectFileTest, AFolderThatCannotBeSyncedAfterTheRenameStillSaves)
{
    TLedFactoryList screens;
    AddScreen(screens, QStringLiteral("Old"), 1);
    const QString file = FilePath();
    TProjectHandler handler;
    handler.SaveProject(screens, file);
    AddScreen(screens, QStringLiteral("New"), 2);
    bool reached = false;
    handler.SetFaultHook([&reached](const char* at) {
        if (qstrcmp(at, "folder sync") == 0) {
            reached = true;
            throw EDatabaseError(QStringLiteral("input/output error"));
        }
    });
    EXPECT_NO_THROW(handler.SaveProject(screens, file));
    handler.SetFaultHook({});
    EXPECT_TRUE(reached);
    dm.SetDatabaseFile(QString());
    TLedFactoryList read;
    handler.OpenProject(read, file, {});
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.GetItem(1)->Settings().Name(), QStringLiteral("New"));
    // Nothing but the project is left in the folder.
    EXPECT_EQ(QDir(mFolder.Path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(ProjectFileTest, CloneLeavesNoPhantomScreenOrProgram)
{
    TLedFactoryList screens;
    TLedFactory* screen = AddScreen(screens, QStringLiteral("A"), 2);
    AddRegion(*screen->Programs().GetItem(0), rtClock, 1, 2, 30, 10);
    const QString file = FilePath();
    GetProjectHandler().SaveProject(screens, file);

    std::unique_ptr<TLedFactory> copy = screen->Clone();
    ASSERT_EQ(copy->Programs().Count(), 2);
    EXPECT_EQ(copy->Programs().GetItem(1)->Name(), QStringLiteral("A/P1"));
    EXPECT_EQ(copy->Programs().GetItem(0)->Regions().GetItem(0)->GetRect(), QRect(1, 2, 30, 10));
    std::unique_ptr<TProgramInfo> programCopy = screen->Programs().GetItem(1)->Clone();
    EXPECT_EQ(programCopy->HeartInterval(), 101);
    copy.reset();
    programCopy.reset();

    TLedFactoryList opened;
    GetProjectHandler().OpenProject(opened, file, {});
    ASSERT_EQ(opened.Count(), 1);
    EXPECT_EQ(opened.GetItem(0)->Programs().Count(), 2);
}

namespace {

void MakeGeneration(TLedFactoryList& screens, int generation)
{
    const QString tag = QStringLiteral("G%1").arg(generation);
    for (int s = 0; s < 1 + generation % 3; ++s) {
        TLedFactory* screen = AddScreen(screens, tag, 2);
        AddRegion(*screen->Programs().GetItem(0), rtClock, 0, 0, 10, 10);
    }
}

ino_t InodeOf(const QString& file)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(file).constData(), &info) == 0 ? info.st_ino : 0;
}

// The file opens and holds one whole generation; the tag of that generation.
QString ExpectOneWholeGeneration(const QString& file, int k)
{
    TLedFactoryList opened;
    EXPECT_NO_THROW(GetProjectHandler().OpenProject(opened, file, {})) << k;
    dm.SetDatabaseFile(QString());
    if (opened.Count() < 1) {
        ADD_FAILURE() << "no screen after kill " << k;
        return QString();
    }
    const QString tag = opened.GetItem(0)->Settings().Name();
    EXPECT_EQ(opened.Count(), 1 + tag.mid(1).toInt() % 3) << k;
    for (const TLedFactory* screen : opened) {
        EXPECT_EQ(screen->Settings().Name(), tag) << k;
        EXPECT_EQ(screen->Programs().Count(), 2) << k;
        if (screen->Programs().Count() > 0) {
            EXPECT_EQ(screen->Programs().GetItem(0)->Regions().Count(), 1) << k;
        }
    }
    return tag;
}

// Forks a child that saves generations 1, 2, ... of the project in a loop; the hook runs in
// the child at each step of every save.
pid_t StartSavingChild(const QString& file, const TProjectHandler::FaultHook& hook)
{
    const pid_t child = ::fork();
    if (child == 0) {
        GetProjectHandler().SetFaultHook(hook);
        for (int generation = 1;; ++generation) {
            TLedFactoryList screens;
            MakeGeneration(screens, generation);
            try {
                GetProjectHandler().SaveProject(screens, file);
            } catch (...) {
                ::_exit(3);
            }
        }
    }
    return child;
}

} // namespace

// A save killed at each of its steps (between two screens' rows, after the commit before the
// sync, before the rename) leaves the old project whole and at most a temporary file, which
// the next save removes.
TEST_F(ProjectFileTest, SaveKilledAtEachStepKeepsTheOldProject)
{
    const QString file = FilePath();
    {
        TLedFactoryList screens;
        MakeGeneration(screens, 0);
        GetProjectHandler().SaveProject(screens, file);
    }
    dm.SetDatabaseFile(QString());
    struct Case
    {
        const char* step;
        int occurrence; // the step's n-th call in the child's first save (several screens write)
    };
    // Generation 1 has two screens: "write" runs once before each.
    const Case cases[] = {{"write", 1}, {"write", 2}, {"sync", 1}, {"rename", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " #" << c.occurrence);
        const QByteArray before = ReadAll(file);
        int seen = 0;
        const pid_t child = StartSavingChild(file, [&c, &seen](const char* at) {
            if (qstrcmp(at, c.step) == 0 && ++seen == c.occurrence)
                ::raise(SIGKILL);
        });
        ASSERT_GE(child, 0);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";
        EXPECT_EQ(ReadAll(file), before) << "the old project, byte for byte";
        EXPECT_EQ(ExpectOneWholeGeneration(file, 0), QStringLiteral("G0"));
        EXPECT_FALSE(TempFilesBeside(file).isEmpty()) << "the killed save's temporary file";
        // The next save clears what the killed save left beside the project.
        TLedFactoryList screens;
        MakeGeneration(screens, 0);
        GetProjectHandler().SaveProject(screens, file);
        dm.SetDatabaseFile(QString());
        EXPECT_EQ(TempFilesBeside(file), QStringList());
    }
}

// A child process saves a changing project in a loop and is killed at random moments: after
// every kill the file opens and holds one whole generation of the project, never a mix.
TEST_F(ProjectFileTest, SaveSurvivesBeingKilledAtAnyMoment)
{
    const QString file = FilePath();
    {
        TLedFactoryList screens;
        MakeGeneration(screens, 0);
        GetProjectHandler().SaveProject(screens, file);
    }
    dm.SetDatabaseFile(QString());

    // Kills spread from before a save's first row to after its rename: the moments are drawn
    // over three times what a child takes from its start to its first finished save, measured
    // here under the machine's load of the moment (a fork of this process can take longer than
    // the save itself). 20 kills by default; a long run by hand sets DORVESSA_CRASH_KILLS (and
    // DORVESSA_CRASH_SECONDS, 30 s by default, the most it may take once 6 kills are made).
    qint64 saveUs = 0;
    {
        const ino_t before = InodeOf(file);
        QElapsedTimer saveTime;
        saveTime.start();
        const pid_t child = StartSavingChild(file, {});
        ASSERT_GE(child, 0);
        while (InodeOf(file) == before && saveTime.elapsed() < 20000)
            ::usleep(200);
        saveUs = saveTime.nsecsElapsed() / 1000;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // A whole save here clears what the measured child may have left.
        TLedFactoryList screens;
        MakeGeneration(screens, 1);
        GetProjectHandler().SaveProject(screens, file);
        dm.SetDatabaseFile(QString());
    }
    const int killWindowUs = int(std::clamp<qint64>(saveUs * 3, 20000, 3000000));
    std::mt19937 random(20261215);
    bool set = false;
    const int limitSeconds = qEnvironmentVariableIntValue("DORVESSA_CRASH_SECONDS", &set);
    const qint64 limitMs = set && limitSeconds > 0 ? qint64(limitSeconds) * 1000 : 30000;
    const int wantedKills = qEnvironmentVariableIntValue("DORVESSA_CRASH_KILLS", &set);
    const int maxKills = set && wantedKills > 0 ? wantedKills : 20;
    QElapsedTimer run;
    run.start();
    int kills = 0;
    int killsInsideASave = 0;  // a temporary file was left: the kill landed inside a save
    int killsAfterACommit = 0; // the file is a new one: a save of the child had finished
    for (int k = 0; k < maxKills && (k < 6 || run.elapsed() < limitMs); ++k, ++kills) {
        const ino_t before = InodeOf(file);
        const pid_t child = StartSavingChild(file, {});
        ASSERT_GE(child, 0);
        // Every third kill waits for the child's first finished save and strikes its next one,
        // so kills land after a commit however slow the machine is at the moment; the others
        // fall anywhere in the window.
        if (k % 3 == 2) {
            QElapsedTimer wait;
            wait.start();
            while (InodeOf(file) == before && wait.elapsed() < 60000)
                ::usleep(200);
            ::usleep(useconds_t(std::uniform_int_distribution<int>(0, killWindowUs / 3)(random)));
        } else {
            ::usleep(useconds_t(std::uniform_int_distribution<int>(0, killWindowUs)(random)));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";

        ExpectOneWholeGeneration(file, k);
        if (!TempFilesBeside(file).isEmpty())
            ++killsInsideASave;
        if (InodeOf(file) != before)
            ++killsAfterACommit;
        if (k % 10 == 0) {
            EXPECT_EQ(RunShell(file, QStringLiteral("pragma integrity_check;")).trimmed(),
                      QStringLiteral("ok"))
                << k;
        }
    }
    RecordProperty("kills", kills);
    RecordProperty("kills_inside_a_save", killsInsideASave);
    RecordProperty("kills_after_a_commit", killsAfterACommit);
    RecordProperty("save_us", int(saveUs));
    // The kills must have landed where it matters, not all before the first row.
    EXPECT_GT(killsInsideASave, 0);
    EXPECT_GT(killsAfterACommit, 0);

    // The next save clears what the killed saves left beside the project.
    {
        TLedFactoryList screens;
        MakeGeneration(screens, 0);
        GetProjectHandler().SaveProject(screens, file);
    }
    EXPECT_EQ(TempFilesBeside(file), QStringList());
}

// A temporary file no save holds is removed by the next save, with its side files; one a
// running save holds locked is left alone.
TEST_F(ProjectFileTest, NextSaveRemovesTemporaryFilesOfDeadSavesOnly)
{
    const QString file = FilePath();
    const QFileInfo info(file);
    const QString prefix = info.absolutePath() + QStringLiteral("/.") + info.fileName();
    const QString dead = prefix + QStringLiteral(".00000000000000aa.tmp");
    const QString running = prefix + QStringLiteral(".00000000000000bb.tmp");
    const QString orphanSide = prefix + QStringLiteral(".00000000000000cc.tmp-journal");
    const QString unrelated =
        info.absolutePath() + QStringLiteral("/.other.db.00000000000000dd.tmp");
    for (const QString& name :
         {dead, dead + QStringLiteral("-journal"), running, orphanSide, unrelated}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write("left");
    }
    const int held = ::open(QFile::encodeName(running).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    TLedFactoryList screens;
    AddScreen(screens, QStringLiteral("S"), 1);
    GetProjectHandler().SaveProject(screens, file);
    ::close(held);

    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_FALSE(QFileInfo::exists(dead + QStringLiteral("-journal")));
    EXPECT_FALSE(QFileInfo::exists(orphanSide));
    EXPECT_TRUE(QFileInfo::exists(running));
    EXPECT_TRUE(QFileInfo::exists(unrelated));
    EXPECT_EQ(TempFilesBeside(file), QStringList{QFileInfo(running).fileName()});
}

namespace {

// What an open built, field by field: every row the screens write (into a scratch database,
// so nothing touches the project file), each column with its storage class, and what a region
// holds beside its rows (its place on the program, its content bounds, its border's width).
QString Fingerprint(TLedFactoryList& screens)
{
    QString text;
    for (const TLedFactory* screen : screens)
        for (const TProgramInfo* program : screen->Programs()) {
            text += QStringLiteral("program %1: canvas %2x%3\n")
                        .arg(program->Name())
                        .arg(program->CanvasWidth())
                        .arg(program->CanvasHeight());
            for (const TRegionInfo* region : program->Regions()) {
                const QRect rect = region->GetRect();
                const TRegionBounds bounds = region->Bounds();
                text += QStringLiteral("  region %1 type %2 at %3,%4 %5x%6 bounds %7,%8,%9,%10 "
                                       "border %11\n")
                            .arg(region->Name())
                            .arg(region->RegionType())
                            .arg(rect.x())
                            .arg(rect.y())
                            .arg(rect.width())
                            .arg(rect.height())
                            .arg(bounds.Left)
                            .arg(bounds.Top)
                            .arg(bounds.Right)
                            .arg(bounds.Bottom)
                            .arg(region->GetFlashBorder()->GetWidth());
            }
        }
    ScratchDatabase scratch(dm);
    dm.StartTransaction();
    {
        DbBatch batch(dm.Connection());
        for (const TLedFactory* screen : screens)
            screen->SaveTo(dm.GetNextId(QStringLiteral("ScreenInfo")));
    }
    dm.Commit();
    for (const QString& table : Tdm::TableNames()) {
        if (table == QStringLiteral("HardwareSetting"))
            continue;
        DbQuery query(dm.Connection(),
                      QStringLiteral("select * from [%1] order by rowid").arg(table));
        DbQuery columns(dm.Connection(), QStringLiteral("PRAGMA table_info([%1])").arg(table));
        QStringList names;
        while (columns.Next())
            names.append(columns.Text(QStringLiteral("name")));
        while (query.Next()) {
            text += table + QLatin1Char(':');
            for (const QString& name : names) {
                // A password is stored sealed under a new nonce by every save.
                const bool sealed = name == QStringLiteral("Password");
                text += QLatin1Char(' ') + name + QLatin1Char('=') +
                        (query.IsNull(name) ? QStringLiteral("NULL")
                         : sealed           ? QStringLiteral("<sealed>")
                                            : query.Text(name));
            }
            text += QLatin1Char('\n');
        }
    }
    return text;
}

// Opens the file once reading whole tables and once looking every row up on its own: both
// build the same screens, or fail with the same message. Answers the fingerprint, or the
// message of the failure.
QString OpenBothWays(const QString& file)
{
    // Programs whose rows are missing start at the program clock's time.
    const NowSource::FixedScope now(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    QString results[2];
    for (int wholeTables = 0; wholeTables < 2; ++wholeTables) {
        TProjectHandler handler;
        handler.SetReadWholeTables(wholeTables == 1);
        TLedFactoryList screens;
        QString& result = results[wholeTables];
        try {
            handler.OpenProject(screens, file, {});
        } catch (const Exception& e) {
            result = QStringLiteral("failed: ") + e.Message() + QLatin1Char('\n');
            EXPECT_TRUE(handler.SaveBlocked(file));
        }
        dm.SetDatabaseFile(QString());
        result += Fingerprint(screens);
    }
    EXPECT_EQ(results[1].toStdString(), results[0].toStdString());
    return results[1];
}

// A project of several screens and programs holding every region kind, with values that are
// not the defaults.
void MakeFullProject(TLedFactoryList& screens)
{
    const NowSource::FixedScope now(QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7)));
    for (int s = 0; s < 3; ++s) {
        TLedFactory* screen = AddScreen(screens, QStringLiteral("S%1").arg(s), 2 + s % 2);
        screen->Settings().SetCardId(QStringLiteral("%1").arg(700 + s));
        int p = 0;
        for (TProgramInfo* program : screen->Programs()) {
            program->SetPlayMode(std::uint8_t(1 + p % 2));
            program->SetEndDateTime(QDateTime(QDate(2027, 1, 1 + p), QTime(8, 0)));
            program->FlashBorder()->SetStyleIndex(18);
            program->FlashBorder()->SetEnabled(p % 2 == 1);
            for (int type : kKinds) {
                TRegionInfo* region = AddRegion(*program, type, 2 + p, 1 + s, 30 + type, 12);
                region->DisplayInfo()->SetSpeed(3 + type);
                region->DisplayInfo()->SetDelay(10 * s + p);
                region->GetFlashBorder()->SetStyleIndex(type + p);
                region->GetFlashBorder()->SetEnabled(type % 2 == 0);
                if (auto* text = dynamic_cast<TTextRegionInfo*>(region))
                    text->SetRtf(QStringLiteral("{\\rtf1 S%1 P%2}").arg(s).arg(p));
                if (auto* picture = dynamic_cast<TPictureRegionInfo*>(region)) {
                    picture->AddRtfRegion(rtfPicture, QStringLiteral("a%1.png").arg(p), false,
                                          false);
                    picture->AddRtfRegion(rtfPicture, QStringLiteral("b%1.png").arg(s), false,
                                          false);
                }
                if (auto* clock = dynamic_cast<TClockRegionInfo*>(region)) {
                    clock->SetMultiLine(p % 2 == 0);
                    clock->SetDateFormat(QStringLiteral("yyyy/MM/dd"));
                    clock->SetWeekColor(0x00ff00u + quint32(s));
                }
                if (auto* watch = dynamic_cast<TWatchRegionInfo*>(region))
                    watch->SetDrawMinuteHand(3, 0x0000ffu);
                if (auto* timing = dynamic_cast<TTimingRegionInfo*>(region)) {
                    timing->SetDestDateTime(QDateTime(QDate(2030, 5, 6), QTime(7, 8, 9)));
                    timing->SetTwoLine(true);
                }
                if (auto* tempreture = dynamic_cast<TTempretureRegionInfo*>(region)) {
                    tempreture->SetDelt(-1.5);
                    tempreture->SetText(QStringLiteral(u"温度"));
                }
            }
            if (p == 1) {
                auto flash = std::make_unique<TFlashTextRegionInfo>(nullptr, 32, 128, nullptr);
                flash->SetText(QStringLiteral("flash %1").arg(s));
                // A new region has no border strip until its pattern is chosen.
                flash->GetFlashBorder()->SetStyleIndex(4);
                TRegionInfo* raw = flash.get();
                program->Regions().Add(std::move(flash));
                raw->BaseInfo()->SetX(40);
                raw->BaseInfo()->SetY(4);
                raw->BaseInfo()->SetWidth(50);
                raw->BaseInfo()->SetHeight(20);
                raw->BaseInfo()->SetName(QStringLiteral("flash"));
            }
            ++p;
        }
    }
}

} // namespace

// A project of several screens, programs and regions of every kind opens as it was saved:
// every row the reopened project writes holds what the original wrote, field by field.
TEST_F(ProjectFileTest, ReopenedProjectWritesWhatTheOriginalWrote)
{
    TLedFactoryList screens;
    MakeFullProject(screens);
    const QString file = FilePath();
    GetProjectHandler().SaveProject(screens, file);
    dm.SetDatabaseFile(QString());
    const QString original = Fingerprint(screens);
    const QStringList expected = original.split(QLatin1Char('\n'));

    const QString opened = OpenBothWays(file);
    const QStringList lines = opened.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].toStdString(), expected[i].toStdString()) << "line " << i;
    for (const char* table :
         {"TextRegionParams:", "PictureRegionParams:", "ClockRegionParams:", "WatchRegionParams:",
          "TimingRegionParams:", "FlashTextRegionParams:", "TempretureRegionParams:"})
        EXPECT_TRUE(opened.contains(QLatin1String(table))) << table;
}

// Damaged and hostile files open as they always have: rows naming parents that are not there,
// ids that stand twice, values of the wrong kind, missing tables and columns, a cut-off file.
// Reading whole tables builds exactly what looking every row up builds, or fails the same way.
TEST_F(ProjectFileTest, HostileFilesOpenAsEveryRowLookedUpOnItsOwn)
{
    const QString base = FilePath(QStringLiteral("base.pvz"));
    {
        TLedFactoryList screens;
        MakeFullProject(screens);
        GetProjectHandler().SaveProject(screens, base);
        dm.SetDatabaseFile(QString());
    }
    struct Case
    {
        const char* what;
        const char* script;  // run on a copy of the project; empty: none
        double keepFraction; // below 1: the copy is cut to that part of its size
    };
    const Case cases[] = {
        {"missing parents",
         "update RegionInfo set ProgramId = 9999 where ID = 2;"
         "update ProgramInfo set ScreenId = 77 where ID = 3;"
         "update RegionInfo set RegionParamId = 5555 where ID = 4;"
         "update RegionParams set BaseInfoId = 999, DisplayInfoId = 998, FlashBorderId = 997 "
         "where ID = 5;"
         "update RegionParams set RegionParamId = 4242 where ID = 6;"
         "update RegionParams set RegionParamId = 4343 where Type = 1;"
         "update ProgramInfo set ProgramParamId = 31337, FlashBorderId = 8888 where ID = 4;",
         1.0},
        {"shared and repeated ids",
         "update RegionInfo set RegionParamId = 1 where ID in (7, 8);"
         "update ProgramInfo set ScreenId = 1 where ID = 5;"
         "create table Copy as select * from RegionBaseInfo;"
         "insert into Copy select * from RegionBaseInfo where ID = 3;"
         "update Copy set Name = 'second' where rowid = (select max(rowid) from Copy);"
         "drop table RegionBaseInfo;"
         "alter table Copy rename to RegionBaseInfo;"
         "create table P as select * from ProgramInfo;"
         "insert into P select * from ProgramInfo where ScreenId = 2;"
         "drop table ProgramInfo;"
         "alter table P rename to ProgramInfo;",
         1.0},
        {"values of the wrong kind",
         "update RegionBaseInfo set X = 'left' where ID = 1;"
         "update RegionBaseInfo set Y = 2.75, Width = x'00ff' where ID = 2;"
         "update ClockRegionParams set FontSize = 'big' where ID = 1;"
         "update ProgramParams set StartDateTime = 'yesterday' where ID = 1;"
         "update ProgramParams set HeartInterval = 1e30 where ID = 2;"
         "update RegionInfo set ProgramId = 1.0 where ID = 9;"
         "update RegionInfo set ProgramId = 2.5 where ID = 10;"
         "update RegionInfo set ProgramId = 'one' where ID = 11;"
         "update RegionInfo set Type = 'clock' where ID = 12;"
         "update ProgramInfo set ScreenId = null where ID = 6;"
         "update FlashBorderInfo set StyleIndex = 1e30, Direction = -4 where ID = 3;"
         "update RegionDisplayInfo set Speed = 4294967296 where ID = 2;"
         "update TempretureRegionParams set Delt = 'warm';"
         "update PictureRegionParams set PictureRegionListId = 1.0 where ID = 2;",
         1.0},
        {"missing tables and columns",
         "drop table WatchRegionParams;"
         "drop table ProgramParams;"
         "create table D as select ID, ModeIndex, Style, ClearMode, Speed from RegionDisplayInfo;"
         "drop table RegionDisplayInfo;"
         "alter table D rename to RegionDisplayInfo;",
         1.0},
        {"cut off at two thirds", "", 0.66},
        {"cut off at a third", "", 0.33},
        {"cut off near the end", "", 0.95},
        {"cut off at five sixths", "", 0.85},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = FilePath(QStringLiteral("hostile%1.pvz").arg(index++));
        ASSERT_TRUE(QFile::copy(base, file));
        if (*c.script) {
            DbConnection connection;
            connection.Open(file, ProjectKey::Build());
            connection.ExecuteScript(QString::fromUtf8(c.script));
        }
        if (c.keepFraction < 1.0) {
            QFile cut(file);
            ASSERT_TRUE(cut.resize(qint64(double(cut.size()) * c.keepFraction)));
        }
        const QString opened = OpenBothWays(file);
        RecordProperty(c.what, opened.section(QLatin1Char('\n'), 0, 0).toStdString());
    }
}
