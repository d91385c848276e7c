// An office run kept apart from the program: under the network filter a child can neither reach
// into another process (trace it, read or write its memory, copy its descriptors), nor does any
// run start with a descriptor the program left inheritable; the program is closed to other
// processes of the user once a run has started.
#include "platform/office/NoNetworkFilter.h"
#include "platform/office/OfficeConverter.h"
#include "platform/office/OfficeRunIsolation.h"

#include "tests/support/StandInProgram.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <array>
#include <cerrno>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

constexpr int kCalls = 6;
// Not looked at: the answer depends on whether the program was made undumpable earlier.
constexpr int kAny = -1;
// The call succeeded.
constexpr int kOk = 0;
// The same on every processor the filter knows; older headers do not name them.
constexpr long kPidfdOpen = 434;
constexpr long kPidfdGetfd = 438;

// A word of the test program the children try to read.
volatile long gSecret = 0x5eC12e7;

// Each call's errno, or 0 when it succeeded, on one line: ptrace of the parent (peeking needs
// a stopped tracee, so without the filter the kernel says "no such process" and nothing is
// stopped either way), process_vm_readv of the parent and of itself, process_vm_writev of
// itself, pidfd_open of the parent, pidfd_getfd (refused before its pidfd is looked at).
constexpr char kReachOut[] =
    "import ctypes, os, sys\n"
    "libc = ctypes.CDLL(None, use_errno=True)\n"
    "ptrace, readv, writev, pidfd_open, pidfd_getfd, peek, secret = map(int, sys.argv[1:8])\n"
    "class iovec(ctypes.Structure):\n"
    "    _fields_ = [('base', ctypes.c_void_p), ('len', ctypes.c_size_t)]\n"
    "def call(*args):\n"
    "    ctypes.set_errno(0)\n"
    "    result = libc.syscall(*[ctypes.c_long(a) for a in args])\n"
    "    return 0 if result >= 0 else ctypes.get_errno()\n"
    "word, copy = ctypes.c_long(0), ctypes.c_long(0)\n"
    "here, there = iovec(ctypes.addressof(word), 8), iovec(ctypes.addressof(copy), 8)\n"
    "theirs = iovec(secret, 8)\n"
    "parent = os.getppid()\n"
    "answers = [call(ptrace, peek, parent, secret, 0),\n"
    "           call(readv, parent, ctypes.addressof(here), 1, ctypes.addressof(theirs), 1, 0),\n"
    "           call(readv, os.getpid(), ctypes.addressof(there), 1, ctypes.addressof(here), 1, "
    "0),\n"
    "           call(writev, os.getpid(), ctypes.addressof(here), 1, ctypes.addressof(there), 1, "
    "0)]\n"
    "ctypes.set_errno(0)\n"
    "pidfd = libc.syscall(ctypes.c_long(pidfd_open), ctypes.c_long(parent), ctypes.c_long(0))\n"
    "answers.append(0 if pidfd >= 0 else ctypes.get_errno())\n"
    "answers.append(call(pidfd_getfd, pidfd if pidfd >= 0 else -1, 0, 0))\n"
    "print(' '.join(map(str, answers)))\n";

} // namespace

TEST(OfficeRunIsolationTest, AFilteredChildReachesIntoNoOtherProcess)
{
    if (!NoNetworkFilter::Supported())
        GTEST_SKIP() << "machine: no filter for this kind of processor";
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "no python3 to make the calls with";
    struct Case
    {
        const char* what;
        bool filtered;
        std::array<int, kCalls> expected;
    };
    const Case cases[] = {
        {"unfiltered", false, {ESRCH, kAny, kOk, kOk, kOk, kAny}},
        {"filtered", true, {EPERM, EPERM, EPERM, EPERM, EPERM, EPERM}},
    };
    QStringList arguments = {QStringLiteral("-c"), QString::fromLatin1(kReachOut)};
    for (const long number :
         {long(SYS_ptrace), long(SYS_process_vm_readv), long(SYS_process_vm_writev), kPidfdOpen,
          kPidfdGetfd, long(PTRACE_PEEKDATA), long(quintptr(&gSecret))})
        arguments << QString::number(number);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QProcess child;
        child.setProgram(python);
        child.setArguments(arguments);
        if (c.filtered)
            child.setChildProcessModifier([] {
                if (!NoNetworkFilter::Apply())
                    ::_exit(3);
            });
        child.start();
        ASSERT_TRUE(child.waitForFinished(30000));
        ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        const QStringList answers =
            QString::fromLatin1(child.readAllStandardOutput()).simplified().split(u' ');
        ASSERT_EQ(answers.size(), kCalls);
        for (int i = 0; i < kCalls; ++i) {
            SCOPED_TRACE(i);
            if (c.expected[i] != kAny) {
                EXPECT_EQ(answers[i].toInt(), c.expected[i]);
            }
        }
    }
}

TEST(OfficeRunIsolationTest, AChildStartsWithoutTheProgramsInheritableDescriptors)
{
    // Descriptors a library might leave without close-on-exec: a socket, one far up the
    // table, and one that is close-on-exec already.
    int pair[2] = {-1, -1};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    const int far = ::dup2(pair[1], 1000);
    ASSERT_EQ(far, 1000);
    const int marked = ::fcntl(pair[0], F_DUPFD_CLOEXEC, 0);
    ASSERT_GE(marked, 0);
    const int open[] = {pair[0], pair[1], far, marked};
    QStringList numbers;
    for (const int fd : open)
        numbers << QString::number(fd);
    struct Case
    {
        const char* what;
        bool isolated;
        const char* expected;
    };
    const Case cases[] = {
        {"as started", false, "open open open closed\n"},
        {"isolated", true, "closed closed closed closed\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QProcess child;
        child.setProgram(QStringLiteral("/bin/sh"));
        child.setArguments({QStringLiteral("-c"),
                            QStringLiteral("for n in %1; do if [ -e /proc/$$/fd/$n ]; then "
                                           "printf 'open '; else printf 'closed '; fi; done; "
                                           "echo")
                                .arg(numbers.join(QLatin1Char(' ')))});
        if (c.isolated)
            child.setChildProcessModifier([] {
                if (!OfficeRunIsolation::CloseInheritedDescriptors())
                    ::_exit(3);
            });
        child.start();
        ASSERT_TRUE(child.waitForFinished(30000));
        ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        QByteArray said = child.readAllStandardOutput();
        said.replace(" \n", "\n");
        EXPECT_EQ(said.toStdString(), c.expected);
    }
    // The start of a program that cannot be run is still reported: the starter's own pipe
    // outlived the marking.
    QProcess missing;
    missing.setProgram(QStringLiteral("/nonexistent/program"));
    missing.setChildProcessModifier([] {
        if (!OfficeRunIsolation::CloseInheritedDescriptors())
            ::_exit(3);
    });
    missing.start();
    EXPECT_FALSE(missing.waitForStarted(30000));
    EXPECT_EQ(missing.error(), QProcess::FailedToStart);
    for (const int fd : open)
        ::close(fd);
}

// The run itself, with a stand-in office whose "python" records which of the program's
// descriptors it was handed, under every guard the system gives.
TEST(OfficeRunIsolationTest, AnOfficeRunGetsNoneOfTheProgramsDescriptorsAndClosesTheProgram)
{
    TempFolder folder;
    const auto write = [&](const QString& name, const QByteArray& text) {
        ASSERT_TRUE(WriteStandInProgram(folder.File(name), text));
    };
    int pair[2] = {-1, -1};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    write(QStringLiteral("soffice"), "#!/bin/sh\nexit 1\n");
    write(QStringLiteral("python"),
          QStringLiteral("#!/bin/sh\n"
                         "if [ \"$1\" = \"-c\" ]; then exit 0; fi\n"
                         "for n in %1 %2; do if [ -e /proc/$$/fd/$n ]; then printf 'open '; "
                         "else printf 'closed '; fi; done > \"$(dirname \"$5\")/fds.txt\"\n"
                         "exit 1\n")
              .arg(pair[0])
              .arg(pair[1])
              .toUtf8());
    write(QStringLiteral("a.docx"), "not a document");
    OfficeConverter::SetOfficeProgram(folder.File(QStringLiteral("soffice")));
    struct RestoreGuards
    {
        ~RestoreGuards()
        {
            OfficeConverter::LimitNetworkGuard(OfficeNetworkGuard::Namespace);
            OfficeConverter::SetOfficeProgram(QString());
        }
    } restore;
    const OfficeNetworkGuard strongest = OfficeConverter::NetworkGuard();
    for (const OfficeNetworkGuard guard :
         {OfficeNetworkGuard::Namespace, OfficeNetworkGuard::SocketFilter,
          OfficeNetworkGuard::None}) {
        if (guard < strongest)
            continue;
        SCOPED_TRACE(testing::Message() << "guard " << int(guard));
        OfficeConverter::LimitNetworkGuard(guard);
        const QString work = folder.File(QStringLiteral("work%1").arg(int(guard)));
        ASSERT_TRUE(QDir().mkpath(work));
        OfficeConverter converter;
        const OfficeConversionResult result =
            converter.ConvertToPdf(folder.File(QStringLiteral("a.docx")), OfficeDocumentKind::Word,
                                   QSizeF(225, 112), work);
        EXPECT_EQ(result.error, OfficeConversionError::Failed);
        QFile fds(work + QStringLiteral("/fds.txt"));
        ASSERT_TRUE(fds.open(QIODevice::ReadOnly));
        EXPECT_EQ(fds.readAll().toStdString(), "closed closed ");
        EXPECT_EQ(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
    }
    ::close(pair[0]);
    ::close(pair[1]);
}
