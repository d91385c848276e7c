// One run of the office per document: Python drives it through its bridge (the driver script
// ships inside the program), and the run is one process group so a time-out ends all of it.
#include "platform/office/OfficeConverter.h"

#include "platform/office/NoNetworkFilter.h"
#include "platform/office/OfficeRunIsolation.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <chrono>
#include <cmath>
#include <csignal>
#include <map>
#include <mutex>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

static void InitOfficeResources()
{
    Q_INIT_RESOURCE(office);
}

namespace {

constexpr int kPollMs = 50;
constexpr int kProbeTimeoutMs = 15'000;
// How long a run waits for its killed driver to end before it gives up on it: killed with its
// whole process group it ends at once, but the wait never hangs on one that does not.
constexpr int kKilledWaitMs = 5'000;
// The exit code of a run's child that could not get its network filter.
constexpr int kNoFilterExit = 121;
// The exit code of a run's child that could not shed the program's descriptors.
constexpr int kInheritedDescriptorsExit = 122;

QMutex& Lock()
{
    static QMutex mutex;
    return mutex;
}

QString& SetProgram()
{
    static QString path;
    return path;
}

// 1/100 mm, the office's unit, from points.
int HundredthsOfMm(double points)
{
    return int(std::lround(points * 2540.0 / 72.0));
}

bool PythonHasBridge(const QString& python)
{
    static QMutex mutex;
    static std::map<QString, bool> known;
    QMutexLocker locker(&mutex);
    const auto it = known.find(python);
    if (it != known.end())
        return it->second;
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import uno")});
    bool ok = probe.waitForFinished(kProbeTimeoutMs) &&
              probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    if (probe.state() != QProcess::NotRunning) {
        probe.kill();
        probe.waitForFinished();
        ok = false;
    }
    known[python] = ok;
    return ok;
}

// Ends the run's whole process group: the driver, the office launcher and the office.
void KillGroup(qint64 pid)
{
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
}

// Copies the document for the office. Only a regular file is copied (a FIFO, a device or a
// folder would block the copy or never end), and by a child process of its own group under the
// run's time-out and cancel, so a stalled network mount cannot block the conversion, nor the
// destruction of what waits for it, for ever.
OfficeConversionError CopyDocument(const QString& source, const QString& target, int timeoutMs,
                                   const std::atomic<bool>* cancel, QString& detail)
{
    QProcess copier;
    copier.setProgram(QStringLiteral("/bin/sh"));
    copier.setArguments({QStringLiteral("-c"),
                         QStringLiteral("test -f \"$1\" || exit 3; exec cat -- \"$1\" > \"$2\""),
                         QStringLiteral("sh"), source, target});
    copier.setStandardInputFile(QProcess::nullDevice());
    copier.setStandardOutputFile(QProcess::nullDevice());
    copier.setChildProcessModifier([] { ::setsid(); });
    QElapsedTimer clock;
    clock.start();
    copier.start();
    if (!copier.waitForStarted(kProbeTimeoutMs)) {
        detail = QStringLiteral("the document could not be copied: ") + copier.errorString();
        return OfficeConversionError::Failed;
    }
    const qint64 pid = copier.processId();
    OfficeConversionError ended = OfficeConversionError::None;
    while (!copier.waitForFinished(kPollMs)) {
        if (copier.state() == QProcess::NotRunning)
            break;
        if (cancel && cancel->load())
            ended = OfficeConversionError::Cancelled;
        else if (clock.elapsed() > timeoutMs)
            ended = OfficeConversionError::TimedOut;
        if (ended != OfficeConversionError::None) {
            KillGroup(pid);
            copier.waitForFinished(kProbeTimeoutMs);
            break;
        }
    }
    switch (ended) {
    case OfficeConversionError::TimedOut:
        detail = QStringLiteral("reading %1 took longer than %2 ms").arg(source).arg(timeoutMs);
        return ended;
    case OfficeConversionError::Cancelled:
        detail = QStringLiteral("cancelled");
        return ended;
    default:
        break;
    }
    if (copier.exitStatus() != QProcess::NormalExit || copier.exitCode() != 0) {
        detail = copier.exitCode() == 3
                     ? QStringLiteral("not a regular file: ") + source
                     : QStringLiteral("the document could not be read: ") + source;
        return OfficeConversionError::Failed;
    }
    return OfficeConversionError::None;
}

// The socket the office's bridge listens on, named by the pipe (the office's own rule); in a
// namespace of its own the office may run as user 0.
QStringList PipeSockets(const QString& pipe)
{
    QStringList sockets;
    for (const uid_t uid : {::getuid(), uid_t(0)}) {
        const QString name = QStringLiteral("OSL_PIPE_%1_%2").arg(uid).arg(pipe);
        sockets << QStringLiteral("/tmp/") + name << QStringLiteral("/var/tmp/") + name;
    }
    return sockets;
}

// The command that starts a program without network access: in a network namespace of its own
// (only its own loopback, which is down), as root or, where the system lets users make one,
// as a user namespace's root. Empty where the system allows neither.
QStringList NoNetworkPrefix()
{
    static const QStringList prefix = [] {
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (unshare.isEmpty())
            return QStringList();
        const QList<QStringList> choices = {
            {QStringLiteral("--net")},
            {QStringLiteral("--net"), QStringLiteral("--map-root-user")}};
        for (const QStringList& options : choices) {
            QProcess probe;
            probe.start(unshare,
                        options + QStringList{QStringLiteral("--"), QStringLiteral("true")});
            const bool ok = probe.waitForFinished(kProbeTimeoutMs) &&
                            probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
            if (probe.state() != QProcess::NotRunning) {
                probe.kill();
                probe.waitForFinished();
            }
            if (ok)
                return QStringList{unshare} + options + QStringList{QStringLiteral("--")};
        }
        return QStringList();
    }();
    return prefix;
}

// Whether the socket filter can be applied here: tried once on a child that does nothing else.
bool FilterWorks()
{
    static const bool works = [] {
        if (!NoNetworkFilter::Supported())
            return false;
        QProcess probe;
        probe.setProgram(QStringLiteral("/bin/sh"));
        probe.setArguments({QStringLiteral("-c"), QStringLiteral("exit 0")});
        probe.setChildProcessModifier([] {
            if (!NoNetworkFilter::Apply())
                ::_exit(3);
        });
        probe.start();
        const bool ok = probe.waitForFinished(kProbeTimeoutMs) &&
                        probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
        if (probe.state() != QProcess::NotRunning) {
            probe.kill();
            probe.waitForFinished();
        }
        return ok;
    }();
    return works;
}

std::atomic<OfficeNetworkGuard>& GuardLimit()
{
    static std::atomic<OfficeNetworkGuard> limit{OfficeNetworkGuard::Namespace};
    return limit;
}

// A port on this machine that refuses every connection: a socket bound to it, held for the
// program's life and never listening, so nothing else can take the port. The office's proxies
// point there. 1 (a port no service uses) where no socket can be bound.
int ClosedLocalPort()
{
    static const int port = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return 1;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof(address);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ::close(fd);
            return 1;
        }
        return int(ntohs(address.sin_port));
    }();
    return port;
}

// The one run of the office at a time.
std::timed_mutex& OneRun()
{
    static std::timed_mutex mutex;
    return mutex;
}

QString LastLine(const QByteArray& output)
{
    const QStringList lines =
        QString::fromLocal8Bit(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

} // namespace

QString& SharedProfile()
{
    static QString folder;
    return folder;
}

QString OfficeConverter::ProfileFolder()
{
    QMutexLocker locker(&Lock());
    return SharedProfile();
}

void OfficeConverter::SetProfileFolder(const QString& folder)
{
    QMutexLocker locker(&Lock());
    SharedProfile() = folder;
}

QString OfficeConverter::OfficeProgram()
{
    {
        QMutexLocker locker(&Lock());
        if (!SetProgram().isEmpty())
            return QFileInfo(SetProgram()).isExecutable() ? SetProgram() : QString();
    }
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

void OfficeConverter::SetOfficeProgram(const QString& path)
{
    QMutexLocker locker(&Lock());
    SetProgram() = path;
}

QString OfficeConverter::PythonProgram()
{
    QStringList candidates;
    const QString office = OfficeProgram();
    if (!office.isEmpty()) {
        // An office that brings its own Python keeps its bridge there.
        const QString folder = QFileInfo(QFileInfo(office).canonicalFilePath()).absolutePath();
        candidates << folder + QStringLiteral("/python");
    }
    candidates << QStringLiteral("/usr/bin/python3")
               << QStandardPaths::findExecutable(QStringLiteral("python3"));
    for (const QString& candidate : candidates) {
        if (!candidate.isEmpty() && QFileInfo(candidate).isExecutable() &&
            PythonHasBridge(candidate))
            return candidate;
    }
    return QString();
}

OfficeNetworkGuard OfficeConverter::NetworkGuard()
{
    const OfficeNetworkGuard limit = GuardLimit().load();
    if (limit == OfficeNetworkGuard::Namespace && !NoNetworkPrefix().isEmpty())
        return OfficeNetworkGuard::Namespace;
    if (limit != OfficeNetworkGuard::None && FilterWorks())
        return OfficeNetworkGuard::SocketFilter;
    return OfficeNetworkGuard::None;
}

void OfficeConverter::LimitNetworkGuard(OfficeNetworkGuard strongest)
{
    GuardLimit() = strongest;
}

bool OfficeConverter::IsAvailable(QString* reason)
{
    QString why;
    if (OfficeProgram().isEmpty())
        why = QStringLiteral("no office program (soffice) was found");
    else if (PythonProgram().isEmpty())
        why = QStringLiteral("no Python with the office's bridge module (uno) was found");
    if (reason)
        *reason = why;
    return why.isEmpty();
}

OfficeConversionResult OfficeConverter::ConvertToPdf(const QString& sourceFile,
                                                     OfficeDocumentKind kind, QSizeF pageSizePoints,
                                                     const QString& workFolder,
                                                     const std::atomic<bool>* cancel)
{
    QString mode;
    switch (kind) {
    case OfficeDocumentKind::Word:
        mode = QStringLiteral("word");
        break;
    case OfficeDocumentKind::Html:
        mode = QStringLiteral("html");
        break;
    case OfficeDocumentKind::Excel:
        mode = QStringLiteral("excel");
        break;
    }
    return Run(mode, sourceFile, QDir(workFolder).filePath(QStringLiteral("pages.pdf")),
               pageSizePoints, workFolder, cancel);
}

OfficeConversionResult OfficeConverter::ConvertToTabText(const QString& sourceFile,
                                                         const QString& workFolder,
                                                         const std::atomic<bool>* cancel)
{
    return Run(QStringLiteral("text"), sourceFile,
               QDir(workFolder).filePath(QStringLiteral("sheet.txt")), QSizeF(), workFolder,
               cancel);
}

OfficeConversionResult OfficeConverter::ConvertToRtf(const QString& sourceFile,
                                                     const QString& workFolder,
                                                     const std::atomic<bool>* cancel)
{
    return Run(QStringLiteral("rtf"), sourceFile,
               QDir(workFolder).filePath(QStringLiteral("document-text.rtf")), QSizeF(), workFolder,
               cancel);
}

OfficeConversionResult OfficeConverter::Run(const QString& mode, const QString& sourceFile,
                                            const QString& targetFile, QSizeF pageSizePoints,
                                            const QString& workFolder,
                                            const std::atomic<bool>* cancel)
{
    OfficeConversionResult result;
    const auto fail = [&](OfficeConversionError error, const QString& detail) {
        result.error = error;
        result.detail = detail;
        result.outputFile.clear();
        return result;
    };

    const QString office = OfficeProgram();
    const QString python = office.isEmpty() ? QString() : PythonProgram();
    if (office.isEmpty() || python.isEmpty()) {
        QString reason;
        IsAvailable(&reason);
        return fail(OfficeConversionError::NotInstalled, reason);
    }
    const QDir work(workFolder);
    if (!QFileInfo(workFolder).isDir())
        return fail(OfficeConversionError::Failed, QStringLiteral("no work folder"));

    // The office works on a copy: the user's file is never opened for writing, and no lock
    // file appears beside it.
    const QString suffix = QFileInfo(sourceFile).suffix().toLower();
    const QString copy = work.filePath(QStringLiteral("document") +
                                       (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix));
    QFile::remove(copy);
    {
        QString detail;
        const OfficeConversionError copied =
            CopyDocument(sourceFile, copy, mTimeoutMs, cancel, detail);
        if (copied != OfficeConversionError::None)
            return fail(copied, detail);
    }

    InitOfficeResources();
    const QString script = work.filePath(QStringLiteral("OfficeDocument.py"));
    QFile::remove(script);
    if (!QFile::copy(QStringLiteral(":/platform/office/OfficeDocument.py"), script))
        return fail(OfficeConversionError::Failed, QStringLiteral("the office driver is missing"));

    // One office run at a time: each one starts a whole office, and two would only slow each
    // other down. The wait for the turn is bounded by the runs ahead (each by its time-out)
    // and ends at once on a cancel; the time-out counts from the start of this run.
    std::unique_lock<std::timed_mutex> turn(OneRun(), std::defer_lock);
    while (!turn.try_lock_for(std::chrono::milliseconds(kPollMs))) {
        if (cancel && cancel->load())
            return fail(OfficeConversionError::Cancelled,
                        QStringLiteral("cancelled while waiting for the office"));
    }
    if (cancel && cancel->load())
        return fail(OfficeConversionError::Cancelled, QStringLiteral("cancelled"));

    QFile::remove(targetFile);
    // The office's own temporary files go to the run's private folder, removed with it; the
    // bridge's pipe is named here so what a killed office leaves of it can be removed too.
    const QString temp = work.filePath(QStringLiteral("tmp"));
    QDir().mkpath(temp);
    static std::atomic<int> runs{0};
    const QString pipe =
        QStringLiteral("dorvessa_office_%1_%2").arg(::getpid()).arg(runs.fetch_add(1));
    const QString shared = ProfileFolder();
    const QString profile = shared.isEmpty() ? work.filePath(QStringLiteral("profile")) : shared;
    const QStringList arguments = {
        script,
        office,
        profile,
        mode,
        copy,
        targetFile,
        QString::number(HundredthsOfMm(pageSizePoints.width())),
        QString::number(HundredthsOfMm(pageSizePoints.height())),
        pipe,
        QString::number(ClosedLocalPort()),
    };

    // A document may link pictures, style sheets and other files on the network; no
    // conversion may fetch them. The driver also tells the office to block external links and
    // to reach the network only through a closed port here, which is all there is where the
    // system gives neither a namespace nor a filter.
    QProcess process;
    const OfficeNetworkGuard guard = NetworkGuard();
    if (guard == OfficeNetworkGuard::Namespace) {
        const QStringList isolated = NoNetworkPrefix();
        process.setProgram(isolated.first());
        process.setArguments(isolated.mid(1) + QStringList{python} + arguments);
    } else {
        process.setProgram(python);
        process.setArguments(arguments);
    }
    process.setWorkingDirectory(workFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    // A private home inside the work folder: the office creates its configuration and cache
    // folders under the home, and the user's own stay untouched.
    const QString home = work.filePath(QStringLiteral("home"));
    if (!QDir().mkpath(home))
        return fail(OfficeConversionError::Failed, QStringLiteral("no home for the office run"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temp);
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state"));
    process.setProcessEnvironment(environment);
    // Its own process group, so the time-out reaches every process the run started. A child
    // that cannot get the filter it was meant to run under ends before it starts anything.
    // Whatever network guard it runs under, a socket the office is handed or takes from the
    // program would still reach the network: the child starts with none of the program's
    // descriptors, and the program is closed to other processes of the user before the run.
    const bool filtered = guard == OfficeNetworkGuard::SocketFilter;
    process.setChildProcessModifier([filtered] {
        ::setsid();
        if (!OfficeRunIsolation::CloseInheritedDescriptors())
            ::_exit(kInheritedDescriptorsExit);
        if (filtered && !NoNetworkFilter::Apply())
            ::_exit(kNoFilterExit);
    });
    if (!OfficeRunIsolation::MakeProgramUndumpable())
        return fail(OfficeConversionError::Failed,
                    QStringLiteral("the program could not be closed to the office"));

    QElapsedTimer clock;
    clock.start();
    process.start();
    if (!process.waitForStarted(kProbeTimeoutMs))
        return fail(OfficeConversionError::Failed,
                    QStringLiteral("the office driver did not start: ") + process.errorString());
    const qint64 pid = process.processId();

    OfficeConversionError ended = OfficeConversionError::None;
    QString stuck;
    while (!process.waitForFinished(kPollMs)) {
        if (process.state() == QProcess::NotRunning)
            break;
        if (cancel && cancel->load()) {
            ended = OfficeConversionError::Cancelled;
        } else if (clock.elapsed() > mTimeoutMs) {
            ended = OfficeConversionError::TimedOut;
        }
        if (ended != OfficeConversionError::None) {
            KillGroup(pid);
            if (!process.waitForFinished(kKilledWaitMs))
                stuck = QStringLiteral("; its driver had not ended %1 ms after being killed")
                            .arg(kKilledWaitMs);
            break;
        }
    }
    // Whatever the driver left behind goes with it.
    KillGroup(pid);
    for (const QString& socket : PipeSockets(pipe))
        QFile::remove(socket);

    if (ended == OfficeConversionError::TimedOut)
        return fail(ended,
                    QStringLiteral("the office did not finish within %1 ms").arg(mTimeoutMs) +
                        stuck);
    if (ended == OfficeConversionError::Cancelled)
        return fail(ended, QStringLiteral("cancelled") + stuck);
    const QString said = LastLine(process.readAllStandardError());
    if (filtered && process.exitStatus() == QProcess::NormalExit &&
        process.exitCode() == kNoFilterExit && said.isEmpty())
        return fail(OfficeConversionError::Failed,
                    QStringLiteral("the office could not be kept off the network"));
    if (process.exitStatus() == QProcess::NormalExit &&
        process.exitCode() == kInheritedDescriptorsExit && said.isEmpty())
        return fail(OfficeConversionError::Failed,
                    QStringLiteral("the office could not be started without the program's "
                                   "open files"));
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return fail(
            OfficeConversionError::Failed,
            said.isEmpty()
                ? QStringLiteral("the office driver ended with code %1").arg(process.exitCode())
                : said);
    if (!QFileInfo(targetFile).isFile())
        return fail(OfficeConversionError::Failed,
                    said.isEmpty() ? QStringLiteral("the office wrote nothing") : said);
    result.outputFile = targetFile;
    result.detail = said;
    return result;
}
