// The main of every test executable: a QApplication on the offscreen platform, then GoogleTest.
// The office runs of one test program share one user profile, made by the first run and
// removed at the end, so only the first start pays for a fresh profile.
// A run whose cases passed but some were skipped (a tool or program missing) ends with 77, which
// ctest shows as skipped; under CI (CI=true), where every tool is installed, a skip is a failure,
// unless its reason starts with "machine:": what the machine itself lacks (FUSE access, a kind of
// processor), which no package installs, stays a skip there too.
// Every case runs under a watchdog: a case still running past its limit (kCaseLimits) is named
// on stderr with the stack of the test thread, and the program aborts, so a hang costs its limit
// and not ctest's time-out of the whole suite. DORVESSA_CASE_LIMIT_SECONDS sets every limit
// (0: no watchdog, for a debugger).
#include "platform/office/OfficeConverter.h"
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
#include <fnmatch.h>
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

// How long a case may run, by its full name (a glob); the first match counts. A case that
// passes takes a few seconds at most, under the sanitizers on a loaded machine; those below
// legitimately run longer: they start the office, kill saves at every step, or drive the whole
// main window.
struct CaseLimit
{
    const char* pattern;
    int seconds;
};
constexpr CaseLimit kCaseLimits[] = {
    {"*Office*.*", 240},
    {"ProjectFileTest.*Killed*", 240},
    {"Journey.*", 180},
    {"*", 45},
};

int CaseLimitSeconds(const std::string& name)
{
    const QByteArray every = qgetenv("DORVESSA_CASE_LIMIT_SECONDS");
    if (!every.isEmpty())
        return every.toInt();
    for (const CaseLimit& limit : kCaseLimits) {
        if (fnmatch(limit.pattern, name.c_str(), 0) == 0)
            return limit.seconds;
    }
    return 0;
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

// Armed at the start of every case with the case's limit, disarmed at its end.
class CaseWatchdog : public ::testing::EmptyTestEventListener
{
public:
    CaseWatchdog() : mTestThread(pthread_self())
    {
        std::signal(SIGUSR2, PrintStackAndAbort);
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

    void OnTestStart(const ::testing::TestInfo& info) override
    {
        const std::string name = std::string(info.test_suite_name()) + '.' + info.name();
        const int seconds = CaseLimitSeconds(name);
        {
            const std::lock_guard<std::mutex> lock(mLock);
            mName = name;
            mSeconds = seconds;
            mArmed = seconds > 0;
            mDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        }
        mChanged.notify_all();
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        {
            const std::lock_guard<std::mutex> lock(mLock);
            mArmed = false;
        }
        mChanged.notify_all();
    }

private:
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
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // gtest owns the listener and deletes it after the run.
    ::testing::UnitTest::GetInstance()->listeners().Append(new CaseWatchdog);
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
