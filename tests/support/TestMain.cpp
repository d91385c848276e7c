// The main of every test executable: a QApplication on the offscreen platform, then GoogleTest.
// The office runs of one test program share one user profile, made by the first run and
// removed at the end, so only the first start pays for a fresh profile.
// A run whose cases passed but some were skipped (a tool or program missing) ends with 77, which
// ctest shows as skipped; under CI (CI=true), where every tool is installed, a skip is a failure,
// unless its reason starts with "machine:": what the machine itself lacks (FUSE access, a kind of
// processor), which no package installs, stays a skip there too.
// Every case runs under a watchdog, and so does all the program does around the cases (its
// start, the environments' and each suite's set-up and tear-down, its end): a case or a step
// still running past its limit is named on stderr with the stack of the test thread, and the
// program aborts, so a hang costs its limit and not ctest's time-out of the whole suite. The
// watchdog is there for hangs, never for slowness: its limits (CaseLimits.h) are fixed.
// DORVESSA_CASE_LIMIT_SECONDS sets every limit (0: no watchdog, for a debugger).
#include "platform/office/OfficeConverter.h"
#include "tests/support/CaseLimits.h"
#include "ui/RegisterProgramKinds.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#else
#include <execinfo.h>
#endif

namespace {

constexpr int kSkippedExitCode = 77;
constexpr char kMachineSkip[] = "machine:";

// The limit DORVESSA_CASE_LIMIT_SECONDS sets for everything, or -1 when it is not set.
int LimitFromEnvironment()
{
    const QByteArray every = qgetenv("DORVESSA_CASE_LIMIT_SECONDS");
    return every.isEmpty() ? -1 : every.toInt();
}

void WriteText(const char* text)
{
    const std::size_t length = std::strlen(text);
    for (std::size_t done = 0; done < length;) {
        const ssize_t n = ::write(STDERR_FILENO, text + done, length - done);
        if (n <= 0)
            return;
        done += std::size_t(n);
    }
}

// Runs on the test thread, sent there by the watchdog: its stack is the hang's.
void PrintStackAndAbort(int)
{
    WriteText("the stack of the test thread:\n");
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_print_stack_trace();
#else
    void* frames[128];
    backtrace_symbols_fd(frames, backtrace(frames, 128), STDERR_FILENO);
#endif
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

// Always armed, from the program's start to its end, with what the test thread is doing and
// that step's limit: each event of the run arms the step it begins.
class CaseWatchdog : public ::testing::EmptyTestEventListener
{
public:
    explicit CaseWatchdog(std::string program)
        : mTestThread(pthread_self()), mProgram(std::move(program)), mEvery(LimitFromEnvironment())
    {
        std::signal(SIGUSR2, PrintStackAndAbort);
        Arm("the test program's start", kOrdinaryLimitSeconds);
        mThread = std::thread([this] { Watch(); });
    }

    ~CaseWatchdog() override
    {
        {
            const std::lock_guard<std::mutex> lock(mLock);
            mStop = true;
        }
        mChanged.notify_all();
        mThread.join();
    }

    void OnEnvironmentsSetUpStart(const ::testing::UnitTest&) override
    {
        Arm("the environments' set-up", kOrdinaryLimitSeconds);
    }

    void OnTestSuiteStart(const ::testing::TestSuite& suite) override
    {
        Arm(std::string(suite.name()) + "'s set-up", kOrdinaryLimitSeconds);
    }

    void OnTestStart(const ::testing::TestInfo& info) override
    {
        const std::string name = std::string(info.test_suite_name()) + '.' + info.name();
        Arm(name, CaseLimitSeconds(mProgram, name));
    }

    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        Arm(std::string(info.test_suite_name()) + " after " + info.name() +
                " (the next case's start or the suite's tear-down)",
            kOrdinaryLimitSeconds);
    }

    void OnTestSuiteEnd(const ::testing::TestSuite& suite) override
    {
        Arm(std::string("the run after ") + suite.name(), kOrdinaryLimitSeconds);
    }

    void OnEnvironmentsTearDownStart(const ::testing::UnitTest&) override
    {
        Arm("the environments' tear-down", kOrdinaryLimitSeconds);
    }

    void OnTestProgramEnd(const ::testing::UnitTest&) override
    {
        Arm("the test program's end", kOrdinaryLimitSeconds);
    }

private:
    void Arm(std::string what, int seconds)
    {
        if (mEvery >= 0)
            seconds = mEvery;
        {
            const std::lock_guard<std::mutex> lock(mLock);
            mName = std::move(what);
            mSeconds = seconds;
            mArmed = seconds > 0;
            mDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        }
        mChanged.notify_all();
    }

    void Watch()
    {
        std::unique_lock<std::mutex> lock(mLock);
        while (!mStop) {
            if (!mArmed) {
                mChanged.wait(lock);
                continue;
            }
            if (mChanged.wait_until(lock, mDeadline) == std::cv_status::no_timeout ||
                !mArmed || std::chrono::steady_clock::now() < mDeadline)
                continue;
            std::fflush(stdout);
            std::fprintf(stderr, "\nwatchdog: %s is still running after its limit of %d s: it "
                                 "fails, and the program ends here\n",
                         mName.c_str(), mSeconds);
            std::fflush(stderr);
            // The stack is printed by the test thread itself; should it never get there, the
            // program ends all the same.
            pthread_kill(mTestThread, SIGUSR2);
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::seconds(20));
            WriteText("watchdog: the test thread did not print its stack\n");
            std::signal(SIGABRT, SIG_DFL);
            std::abort();
        }
    }

    const pthread_t mTestThread;
    const std::string mProgram;
    const int mEvery;
    std::mutex mLock;
    std::condition_variable mChanged;
    std::thread mThread;
    std::string mName;
    int mSeconds = 0;
    bool mArmed = false;
    bool mStop = false;
    std::chrono::steady_clock::time_point mDeadline;
};

// Whether a skipped case's reason names a tool that scripts/setup installs, not the machine.
bool AToolWasMissing()
{
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestResult& result = *suite.GetTestInfo(t)->result();
            if (!result.Skipped())
                continue;
            for (int p = 0; p < result.total_part_count(); ++p) {
                const ::testing::TestPartResult& part = result.GetTestPartResult(p);
                if (part.skipped() && std::string_view(part.message()).rfind(kMachineSkip, 0) != 0)
                    return true;
            }
        }
    }
    return false;
}

// The names of the cases that were skipped, with their reasons.
void PrintSkipped(const char* heading)
{
    std::fprintf(stderr, "%s\n", heading);
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& info = *suite.GetTestInfo(t);
            if (!info.result()->Skipped())
                continue;
            std::string reason;
            for (int p = 0; p < info.result()->total_part_count(); ++p)
                if (info.result()->GetTestPartResult(p).skipped())
                    reason = info.result()->GetTestPartResult(p).message();
            std::fprintf(stderr, "  %s.%s: %s\n", suite.name(), info.name(), reason.c_str());
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // gtest owns the listener; it watches from here on, the application's start included.
    CaseWatchdog* watchdog = new CaseWatchdog(argv[0]);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(watchdog);
    // As in the program: the kinds made by name and by type code are registered, and an
    // unreadable language file is reported in a warning box.
    RegisterProgramKinds();
    QTemporaryDir officeProfile(QDir::tempPath() + QStringLiteral("/dorvessa-test-office-XXXXXX"));
    if (officeProfile.isValid())
        OfficeConverter::SetProfileFolder(officeProfile.filePath(QStringLiteral("profile")));
    const int failed = RUN_ALL_TESTS();
    OfficeConverter::SetProfileFolder(QString());
    if (failed != 0)
        return failed;
    if (::testing::UnitTest::GetInstance()->skipped_test_count() > 0) {
        if (qEnvironmentVariable("CI") == QLatin1String("true") && AToolWasMissing()) {
            PrintSkipped(
                "skipped under CI, where scripts/setup installs every tool the tests need:");
            return 1;
        }
        PrintSkipped("skipped:");
        return kSkippedExitCode;
    }
    return 0;
}
