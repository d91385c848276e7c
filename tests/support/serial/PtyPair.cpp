// socat-made pseudo-terminal pairs.
#include "tests/support/serial/PtyPair.h"

#include <QDeadlineTimer>
#include <QFileInfo>


namespace {
// Bounds socat's start, the wait for both ends, and the wait after a kill.
constexpr int kStartTimeoutMs = 10000;
}

PtyPair::PtyPair()
{
    const auto end = [this](const QString& link) {
        return QStringLiteral("pty,raw,echo=0,link=") + link;
    };
    mProcess.setProgram(QStringLiteral("socat"));
    // "-d -d" makes socat log the notice line waited for below; each end is a raw pseudo-terminal
    // without echo, reached through a link at the given path.
    mProcess.setArguments({QStringLiteral("-d"), QStringLiteral("-d"), end(PortA()), end(PortB())});
    mProcess.setProcessChannelMode(QProcess::SeparateChannels);
    mProcess.start();
    if (!mProcess.waitForStarted(kStartTimeoutMs)) {
        mErrorText = QStringLiteral("socat did not start: ") + mProcess.errorString();
        return;
    }
    // socat reports "starting data transfer loop" once both ends exist.
    QByteArray diagnostics;
    const QDeadlineTimer deadline(kStartTimeoutMs);
    // Reads stderr in 100 ms slices; success needs both the notice and both links on disk. If
    // socat exits first the loop stops, and the collected diagnostics become the error text.
    while (!deadline.hasExpired()) {
        mProcess.waitForReadyRead(100);
        diagnostics += mProcess.readAllStandardError();
        if (diagnostics.contains("starting data transfer loop") && QFileInfo::exists(PortA()) &&
            QFileInfo::exists(PortB())) {
            mValid = true;
            return;
        }
        if (mProcess.state() == QProcess::NotRunning)
            break;
    }
    mErrorText = QString::fromLocal8Bit(diagnostics);
}

PtyPair::~PtyPair()
{
    Kill();
}

void PtyPair::Kill()
{
    // Nothing is done when socat never started or has already ended, so the destructor may call
    // Kill again.
    if (mProcess.state() == QProcess::NotRunning)
        return;
    mProcess.kill(); // SIGKILL to socat's own process id
    mProcess.waitForFinished(kStartTimeoutMs);
}
