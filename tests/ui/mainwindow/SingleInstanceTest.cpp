// One running copy per user: a second copy of the real program, started while the lock is
// held, ends at once with exit code 0 and shows nothing.
#include "ui/mainwindow/SingleInstance.h"

#include "tests/support/TempFolder.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// Points the user's runtime folder at a folder of the test's own for the guard's life.
class RuntimeFolder
{
public:
    RuntimeFolder() : mOld(qgetenv("XDG_RUNTIME_DIR"))
    {
        QFile::setPermissions(mFolder.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", mFolder.Path().toLocal8Bit());
    }
    ~RuntimeFolder()
    {
        if (mOld.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", mOld);
    }
    QString Path() const { return mFolder.Path(); }

private:
    QByteArray mOld;
    TempFolder mFolder;
};

} // namespace

TEST(SingleInstance, TheLockIsNamedAfterTheMutexAndHeldOnce)
{
    RuntimeFolder runtime;
    EXPECT_EQ(SingleInstance::LockFileName(), runtime.Path() + QStringLiteral("/QB_ZELNOR_2012.lock"));
    SingleInstance first;
    ASSERT_TRUE(first.TryAcquire());
    SingleInstance second;
    EXPECT_FALSE(second.TryAcquire());
}

TEST(SingleInstance, ASecondCopyOfTheProgramEndsSilently)
{
    const QString program = QStringLiteral(DORVESSA_PROGRAM);
    if (!QFile::exists(program))
        GTEST_SKIP() << "the program is not built";
    RuntimeFolder runtime;
    SingleInstance first;
    ASSERT_TRUE(first.TryAcquire());

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.Path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    second.start(program, {});
    ASSERT_TRUE(second.waitForStarted(30000));
    // Generous: the sanitizer build starts slowly on a loaded machine.
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
}
