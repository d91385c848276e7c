// The scan-configuration tool started for real from the name configs.xml gives it: a name with
// a folder that is not whole is found from the installation folder, whatever folder the program
// runs in, and the tool runs in its own folder.
#include "ui/mainwindow/TScanTool.h"

#include "core/config/InstallFolders.h"
#include "tests/support/StandInProgram.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

namespace {

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(TScanToolTest, AToolNamedWithAFolderIsFoundFromTheInstallationFolder)
{
    struct Case
    {
        const char* program; // as configs.xml gives it; "@" stands for the installation folder
        const char* folder;  // the tool's folder inside the installation
    };
    const Case cases[] = {
        {"tools/scan", "tools"},
        {"tools/sub folder/scan", "tools/sub folder"},
        {"./tools/../tools/scan", "tools"},
        {"@tools/scan", "tools"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        TempFolder installation;
        InstallFolders::SetAppPath(installation.Path());
        const QString folder = installation.File(QString::fromUtf8(c.folder));
        ASSERT_TRUE(QDir().mkpath(folder));
        // The tool writes the folder it runs in and its arguments, one a line.
        const QString tool = folder + QStringLiteral("/scan");
        const QString record = folder + QStringLiteral("/started.txt");
        ASSERT_TRUE(WriteStandInProgram(
            tool, QByteArrayLiteral("#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; "
                                    "done; } > started.part\nmv started.part started.txt\n")));
        QString program = QString::fromUtf8(c.program);
        program.replace(QStringLiteral("@"), InstallFolders::AppPath());
        const QString configs = installation.File(QStringLiteral("configs.xml"));
        WriteBytes(configs, "<ConfigsInfo><SystemParams><ScanTool><Program>" + program.toUtf8() +
                                "</Program><Argument>--sets</Argument></ScanTool></SystemParams>"
                                "</ConfigsInfo>");

        const TScanTool scanTool = TScanTool::Load(configs);
        ASSERT_EQ(scanTool.Program(), program);
        EXPECT_EQ(QFileInfo(scanTool.ProgramPath()).canonicalFilePath(),
                  QFileInfo(tool).canonicalFilePath());
        ASSERT_TRUE(scanTool.Start(42));
        QElapsedTimer timer;
        timer.start();
        while (!QFileInfo::exists(record) && timer.elapsed() < 20000)
            QThread::msleep(10);
        const QStringList lines =
            QString::fromUtf8(ReadBytes(record)).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 3) << lines.join(u'|').toStdString();
        EXPECT_EQ(QFileInfo(lines[0]).canonicalFilePath(), QFileInfo(folder).canonicalFilePath());
        EXPECT_EQ(lines[1], QStringLiteral("--sets"));
        EXPECT_EQ(lines[2], QStringLiteral("42"));
    }
    InstallFolders::SetAppPath(QString());
}
