// Test support for the project database: a temporary folder, the service pointed at a new
// project file in it, keyed files made by hand, and the independent `sqlcipher` shell.
#pragma once

#include "core/database/DbConnection.h"
#include "core/database/Tdm.h"
#include "core/security/ProjectKey.h"

#include "tests/support/TempFolder.h"

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

class ProjectDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mFolder.IsValid());
        dm.SetDatabaseFile(QString());
    }
    void TearDown() override { dm.SetDatabaseFile(QString()); }

    QString FilePath(const QString& name = QStringLiteral("project.pvz")) const
    {
        return mFolder.File(name);
    }

    // Opens a new project file through the service.
    void OpenNewProject(const QString& name = QStringLiteral("project.pvz"))
    {
        dm.SetDatabaseFile(FilePath(name));
        ASSERT_TRUE(dm.Connected());
    }

    // Writes a file keyed with `key` (the project key when empty) holding the given script.
    static void MakeKeyedFile(const QString& path, const QString& script,
                              QByteArray key = QByteArray())
    {
        if (key.isEmpty())
            key = ProjectKey::Build();
        DbConnection connection;
        connection.Open(path, key);
        connection.ExecuteScript(script);
    }

    // Runs statements in the `sqlcipher` shell on the file, keyed with `key` (the project key
    // when empty), and answers what it printed. The key travels on standard input.
    static QString RunShell(const QString& path, const QString& statements,
                            QByteArray key = QByteArray())
    {
        if (key.isEmpty())
            key = ProjectKey::Build();
        QProcess shell;
        shell.start(QStringLiteral("sqlcipher"), {QStringLiteral("-batch"), path});
        if (!shell.waitForStarted(10000))
            return QStringLiteral("<sqlcipher shell did not start>");
        QByteArray input = "PRAGMA key = '" + key.replace('\'', "''") + "';\n";
        input += statements.toUtf8() + "\n.quit\n";
        shell.write(input);
        shell.closeWriteChannel();
        shell.waitForFinished(30000);
        return QString::fromUtf8(shell.readAllStandardOutput()) +
               QString::fromUtf8(shell.readAllStandardError());
    }

    TempFolder mFolder;
};
