// The main of every test executable: a QApplication on the offscreen platform, then GoogleTest.
// The office runs of one test program share one user profile, made by the first run and
// removed at the end, so only the first start pays for a fresh profile.
#include "platform/office/OfficeConverter.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir officeProfile(QDir::tempPath() + QStringLiteral("/dorvessa-test-office-XXXXXX"));
    if (officeProfile.isValid())
        OfficeConverter::SetProfileFolder(officeProfile.filePath(QStringLiteral("profile")));
    const int failed = RUN_ALL_TESTS();
    OfficeConverter::SetProfileFolder(QString());
    return failed;
}
