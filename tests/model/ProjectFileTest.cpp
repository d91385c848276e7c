// Programs, screens and the project file: defaults, content area, card-model limits, overlap,
// and saves that are all or nothing.
#include "model/project/RegionFactory.h"
#include "model/project/TLedFactory.h"
#include "model/project/TProgramInfo.h"
#include "model/project/TProjectHandler.h"
#include "core/database/DbQuery.h"
#include "core/database/EDatabaseError.h"
#include "core/helpers/NowSource.h"
#include "model/regions/TClockRegionInfo.h"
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
    for (const QString& name : QDir(info.absolutePath())
                                   .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (name.startsWith(prefix) && name.contains(QStringLiteral(".tmp")))
            found.append(name);
    }
    return found;
}

// A clock region whose rows cannot be written: a row writer failing half way through a save.
class FailingRegion : public TClockRegionInfo
{
public:
    FailingRegion() : TClockRegionInfo(nullptr, 32, 128, nullptr, nullptr) {}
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
    GetProjectHandler().OpenProject(opened, file);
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
    GetProjectHandler().OpenProject(opened, file);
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
        handler.OpenProject(screens, file);
        FAIL() << "opened";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral(u"打开工程失败！"));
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
    handler.OpenProject(read, file);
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
    GetProjectHandler().OpenProject(opened, file);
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

ino_t FileIdentity(const QString& file)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(file).constData(), &info) == 0 ? info.st_ino : 0;
}

// The file opens and holds one whole generation; the tag of that generation.
QString ExpectOneWholeGeneration(const QString& file, int k)
{
    TLedFactoryList opened;
    EXPECT_NO_THROW(GetProjectHandler().OpenProject(opened, file)) << k;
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
    // over three saves' time, measured here. 20 kills by default; a long run by hand sets
    // DORVESSA_CRASH_KILLS (and DORVESSA_CRASH_SECONDS, 30 s by default, the most it may take
    // once 6 kills are made).
    QElapsedTimer saveTime;
    saveTime.start();
    {
        TLedFactoryList screens;
        MakeGeneration(screens, 1);
        GetProjectHandler().SaveProject(screens, file);
    }
    dm.SetDatabaseFile(QString());
    const qint64 saveUs = saveTime.nsecsElapsed() / 1000;
    const int killWindowUs = int(std::clamp<qint64>(saveUs * 3, 20000, 1500000));
    std::mt19937 random(20261215);
    bool set = false;
    const int limitSeconds = qEnvironmentVariableIntValue("DORVESSA_CRASH_SECONDS", &set);
    const qint64 limitMs = set && limitSeconds > 0 ? qint64(limitSeconds) * 1000 : 30000;
    const int wantedKills = qEnvironmentVariableIntValue("DORVESSA_CRASH_KILLS", &set);
    const int maxKills = set && wantedKills > 0 ? wantedKills : 20;
    QElapsedTimer run;
    run.start();
    int kills = 0;
    int killsInsideASave = 0;   // a temporary file was left: the kill landed inside a save
    int killsAfterACommit = 0;  // the file is a new one: a save of the child had finished
    for (int k = 0; k < maxKills && (k < 6 || run.elapsed() < limitMs); ++k, ++kills) {
        const ino_t before = FileIdentity(file);
        const pid_t child = StartSavingChild(file, {});
        ASSERT_GE(child, 0);
        ::usleep(useconds_t(std::uniform_int_distribution<int>(0, killWindowUs)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";

        ExpectOneWholeGeneration(file, k);
        if (!TempFilesBeside(file).isEmpty())
            ++killsInsideASave;
        if (FileIdentity(file) != before)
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
    const QString unrelated = info.absolutePath() + QStringLiteral("/.other.db.00000000000000dd.tmp");
    for (const QString& name : {dead, dead + QStringLiteral("-journal"), running, orphanSide,
                                unrelated}) {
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
