// The network filter of office runs, applied to a real child process: local sockets still
// open, every other family is refused, and the filter passes to the programs the child starts.
#include "platform/office/NoNetworkFilter.h"

#include "tests/support/TempFolder.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

#include <gtest/gtest.h>

TEST(NoNetworkFilterTest, AFilteredChildOpensOnlyLocalSockets)
{
    if (!NoNetworkFilter::Supported())
        GTEST_SKIP() << "machine: no filter for this kind of processor";
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "no python3 to try sockets with";
    // Each family in turn: "ok", or the error's number; then the same from a second Python
    // the first one starts.
    TempFolder folder;
    const QString script = folder.File(QStringLiteral("sockets.py"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "import socket, subprocess, sys\n"
            "def tryit(family, kind):\n"
            "    try:\n"
            "        socket.socket(family, kind).close()\n"
            "        return 'ok'\n"
            "    except OSError as e:\n"
            "        return str(e.errno)\n"
            "print(' '.join(tryit(f, k) for f, k in [\n"
            "    (socket.AF_UNIX, socket.SOCK_STREAM), (socket.AF_INET, socket.SOCK_STREAM),\n"
            "    (socket.AF_INET, socket.SOCK_DGRAM), (socket.AF_INET6, socket.SOCK_STREAM),\n"
            "    (socket.AF_NETLINK, socket.SOCK_RAW), (socket.AF_PACKET, socket.SOCK_DGRAM)]))\n"
            "sys.stdout.flush()\n"
            "if len(sys.argv) < 2:\n"
            "    subprocess.run([sys.executable, sys.argv[0], 'again'], check=True)\n");
    }
    struct Case
    {
        const char* what;
        bool filtered;
        const char* expected; // AF_UNIX, INET stream, INET datagram, INET6, netlink, packet
    };
    const Case cases[] = {
        {"unfiltered", false, nullptr},
        {"filtered", true, "ok 13 13 13 13 13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QProcess child;
        child.setProgram(python);
        child.setArguments({script});
        if (c.filtered)
            child.setChildProcessModifier([] {
                if (!NoNetworkFilter::Apply())
                    ::_exit(3);
            });
        child.start();
        ASSERT_TRUE(child.waitForFinished(30000));
        ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        const QStringList lines = QString::fromUtf8(child.readAllStandardOutput())
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        if (!c.expected) {
            // Without the filter the machine gives at least local and IPv4 sockets.
            EXPECT_TRUE(lines[0].startsWith(QStringLiteral("ok ok ok"))) << lines[0].toStdString();
            continue;
        }
        ASSERT_EQ(lines.size(), 2);
        for (const QString& line : lines)
            EXPECT_EQ(line, QString::fromLatin1(c.expected));
    }
}
