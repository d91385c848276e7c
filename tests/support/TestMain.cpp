// The main of every test executable: a QApplication on the offscreen platform, then GoogleTest.
// The office runs of one test program share one user profile, made by the first run and
// removed at the end, so only the first start pays for a fresh profile.
// A run whose cases passed but some were skipped (a tool or program missing) ends with 77, which
// ctest shows as skipped; under CI (CI=true), where every tool is installed, a skip is a failure,
// unless its reason starts with "machine:": what the machine itself lacks (FUSE access, a kind of
// processor), which no package installs, stays a skip there too.
#include "platform/office/OfficeConverter.h"
#include "ui/RegisterProgramKinds.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <string_view>

namespace {

constexpr int kSkippedExitCode = 77;
constexpr char kMachineSkip[] = "machine:";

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
