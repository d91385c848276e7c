// The test programs' watchdog: which limit each case gets, and that a hang around the cases (a
// suite's set-up or tear-down, an environment) is named and ends its program like a hang in a
// case. The hangs are those of WatchdogProbe below, run in a copy of this program.
#include "tests/support/CaseLimits.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <vector>

namespace {

constexpr char kProbeVariable[] = "DORVESSA_WATCHDOG_PROBE";

// Blocks the test thread for good when the probe names this step; the watchdog's signal ends it.
void HangAt(const char* step)
{
    if (qEnvironmentVariable(kProbeVariable) != QLatin1String(step))
        return;
    for (;;)
        ::pause();
}

class ProbeEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { HangAt("environment"); }
};

// Registered before the run, as an environment must be; it does nothing unless probed.
::testing::Environment* const kProbeEnvironment =
    ::testing::AddGlobalTestEnvironment(new ProbeEnvironment);

} // namespace

class WatchdogProbe : public ::testing::Test
{
public:
    static void SetUpTestSuite() { HangAt("set-up"); }
    static void TearDownTestSuite() { HangAt("tear-down"); }
};

// The probed program runs this case alone; in the suite it passes and nothing hangs.
TEST_F(WatchdogProbe, RunsBetweenTheSuitesSetUpAndTearDown)
{
    SUCCEED();
}

TEST(CaseLimitsTest, JourneysOfficeRunsAndKilledSavesGetTheLongLimit)
{
    struct Case
    {
        const char* program;
        const char* name;
        int seconds;
    };
    const Case cases[] = {
        // Every case of the journeys program, whatever its suite is called.
        {"/build/tests/journeys_tests", "Journey.FirstStart", kLongLimitSeconds},
        {"/build/tests/journeys_tests", "CardJourney.SendToTheCard", kLongLimitSeconds},
        {"/build/tests/journeys_tests", "LinkJourney.Any", kLongLimitSeconds},
        {"/build/tests/journeys_tests", "ColonyJourney.Any", kLongLimitSeconds},
        {"journeys_tests", "AnyNewTour.Any", kLongLimitSeconds},
        {"/build/tests/platform_tests", "WordOfficeTest.Converts", kLongLimitSeconds},
        {"/build/tests/model_tests", "ProjectFileTest.SaveKilledAtEachStep", kLongLimitSeconds},
        {"/build/tests/model_tests", "ProjectFileTest.SavesWhole", kOrdinaryLimitSeconds},
        {"/build/tests/ui_tests", "Journey.NotAJourneyOutsideItsProgram", kOrdinaryLimitSeconds},
        {"/build/tests/journeys_tests_old", "Journey.Any", kOrdinaryLimitSeconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + ' ' + c.name);
        EXPECT_EQ(CaseLimitSeconds(c.program, c.name), c.seconds);
    }
    // A hang is named by the watchdog before ctest (600 s a suite) ends the program unnamed.
    EXPECT_LT(kLongLimitSeconds, 600);
    EXPECT_LT(kOrdinaryLimitSeconds, kLongLimitSeconds);
}

TEST(CaseLimitsTest, AHangAroundTheCasesIsNamedAndEndsTheProgram)
{
    struct Case
    {
        const char* step;
        const char* named;
    };
    const Case cases[] = {
        {"environment", "watchdog: the environments' set-up is still running"},
        {"set-up", "watchdog: WatchdogProbe's set-up is still running"},
        {"tear-down", "watchdog: WatchdogProbe after RunsBetweenTheSuitesSetUpAndTearDown"},
    };
    // The three run at once. A limit of 20 s is many times the program's start before the
    // run (which the watchdog watches too), so only the probed step can reach it.
    std::vector<std::unique_ptr<QProcess>> probes;
    for (const Case& c : cases) {
        auto probe = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kProbeVariable), QString::fromLatin1(c.step));
        environment.insert(QStringLiteral("DORVESSA_CASE_LIMIT_SECONDS"), QStringLiteral("20"));
        probe->setProcessEnvironment(environment);
        probe->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=WatchdogProbe.*")});
        probes.push_back(std::move(probe));
    }
    for (std::size_t i = 0; i < probes.size(); ++i) {
        SCOPED_TRACE(cases[i].step);
        QProcess& probe = *probes[i];
        ASSERT_TRUE(probe.waitForStarted(60000));
        // The probe ends after its limit; a program whose step is not watched never does.
        if (!probe.waitForFinished(200000)) {
            probe.kill();
            probe.waitForFinished();
            FAIL() << "the hang was never ended";
        }
        const QString errors = QString::fromLocal8Bit(probe.readAllStandardError());
        EXPECT_TRUE(probe.exitStatus() == QProcess::CrashExit || probe.exitCode() != 0);
        EXPECT_TRUE(errors.contains(QLatin1String(cases[i].named))) << errors.toStdString();
        EXPECT_TRUE(errors.contains(QLatin1String("the stack of the test thread")));
    }
}
