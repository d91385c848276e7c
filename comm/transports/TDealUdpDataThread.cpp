// The UDP transport's socket and receive side, on the exchange's own thread.
#include "comm/transports/TDealUdpDataThread.h"

#include "comm/transports/LinkTiming.h"
#include "core/buffers/BufferFactory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

QString SystemErrorText(int error)
{
    return QString::fromLocal8Bit(::strerror(error));
}

} // namespace

TDealUdpDataThread::TDealUdpDataThread(DataCallback onData, ErrorCallback onError)
    : mOnData(std::move(onData)), mOnError(std::move(onError))
{}

TDealUdpDataThread::~TDealUdpDataThread()
{
    Stop();
}

bool TDealUdpDataThread::StartAndBind(QString& error)
{
    if (mSocket >= 0)
        return true;
    // A blocking socket, so that the wait sleeps in its receive; every call that must not wait
    // says so (MSG_DONTWAIT), and a waiting receive gives up after one slice.
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        error = SystemErrorText(errno);
        return false;
    }
    const timeval slice{0, kSliceMs * 1000};
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = 0; // any free port
    if (::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &slice, sizeof slice) != 0 ||
        ::bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        error = SystemErrorText(errno);
        ::close(socket);
        return false;
    }
    mSocket = socket;
    return true;
}

quint16 TDealUdpDataThread::LocalPort() const
{
    if (mSocket < 0)
        return 0;
    if (mLocalPort == 0) {
        sockaddr_in local{};
        socklen_t length = sizeof local;
        if (::getsockname(mSocket, reinterpret_cast<sockaddr*>(&local), &length) == 0)
            mLocalPort = ntohs(local.sin_port);
    }
    return mLocalPort;
}

bool TDealUdpDataThread::SendDatagram(const QByteArray& datagram, const QHostAddress& to,
                                      quint16 port, bool broadcast, QString& error)
{
    if (mSocket < 0) {
        error = QStringLiteral("UDP socket is not open");
        return false;
    }
    bool isIPv4 = false;
    const quint32 address = to.toIPv4Address(&isIPv4);
    if (!isIPv4) {
        error = QStringLiteral("%1 is not an IPv4 address").arg(to.toString());
        return false;
    }
    if (broadcast && !mBroadcastEnabled) {
        const int on = 1;
        if (::setsockopt(mSocket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
            error = SystemErrorText(errno);
            return false;
        }
        mBroadcastEnabled = true;
    }
    if (!mArmed) {
        // Whatever came before the frame left is no answer to it: within a run a reply the
        // card sent twice, a second card's reply to a broadcast.
        while (::recv(mSocket, nullptr, 0, MSG_DONTWAIT) >= 0) {
        }
        mArmed = true;
        mPeerKnown = !broadcast;
        mPeer = Endpoint{address, port};
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(address);
    target.sin_port = htons(port);
    ssize_t sent = -1;
    do {
        sent = ::sendto(mSocket, datagram.constData(), size_t(datagram.size()), MSG_DONTWAIT,
                        reinterpret_cast<const sockaddr*>(&target), sizeof target);
    } while (sent < 0 && errno == EINTR);
    if (sent == datagram.size())
        return true;
    error = sent < 0 ? SystemErrorText(errno) : QStringLiteral("The datagram was cut short");
    return false;
}

void TDealUdpDataThread::ReadPending()
{
    // Before the first send nothing can be an answer; that send drops what came.
    if (!mArmed)
        return;
    while (ReceiveOne(false)) {
    }
}

bool TDealUdpDataThread::ReceiveOne(bool wait)
{
    // A datagram longer than the receive buffer is cut to it.
    char buffer[BufferFactory::GetDefaultReceiveSize()];
    while (mSocket >= 0 && !mReplyTaken) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t count = ::recvfrom(mSocket, buffer, sizeof buffer, wait ? 0 : MSG_DONTWAIT,
                                         reinterpret_cast<sockaddr*>(&from), &length);
        if (count < 0) {
            const int error = errno;
            if (error == EINTR || error == ECONNREFUSED)
                continue; // a refusal of an earlier datagram; the card may answer a resend
            if (error != EAGAIN && error != EWOULDBLOCK)
                Failed(SystemErrorText(error));
            return false;
        }
        if (from.sin_family != AF_INET)
            return true;
        if (!FromPeer(Endpoint{ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)}) || !mOnData)
            return true;
        if (mOnData(QByteArray(buffer, qsizetype(count))) == 0)
            mReplyTaken = true;
        return true;
    }
    return false;
}

bool TDealUdpDataThread::FromPeer(const Endpoint& sender)
{
    // A broadcast reaches every device of the segment, so no sender is told apart by its
    // address: the frame check decides, and a neighbour's datagram that is no reply does not
    // shut the card's reply out.
    if (mAnySender || !mPeerKnown)
        return true;
    return sender.port == mPeer.port && sender.address == mPeer.address;
}

void TDealUdpDataThread::Failed(const QString& text)
{
    if (!mReplyTaken && mOnError)
        mOnError(text);
}

bool TDealUdpDataThread::Wait(qint64 deadlineMs, const StopCheck& stop)
{
    QElapsedTimer clock;
    clock.start();
    qint64 eventsAt = 0; // when the thread's events were last delivered
    for (;;) {
        if (stop())
            return true;
        const qint64 now = clock.elapsed();
        const qint64 left = deadlineMs - LinkTiming::NowMs();
        if (left <= 0) {
            ReadPending(); // a datagram that came as the time ran out still counts
            return stop();
        }
        if (now - eventsAt >= kSliceMs) {
            // Deliver what has arrived for this thread (queued calls, timers, its other
            // sockets) once a slice; a reply that comes sooner needs no pass at all.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            eventsAt = clock.elapsed();
            if (stop())
                return true;
        }
        const int slice = int(qMin<qint64>(left, kSliceMs));
        if (mSocket < 0) {
            QThread::msleep(ulong(slice));
            continue;
        }
        // Wakes as soon as a datagram is there: asleep in the receive itself, one call per
        // datagram; near the end of the wait on the socket's readiness, which the slice times
        // to the millisecond.
        if (left > kReceiveSliceLimitMs) {
            ReceiveOne(true);
            continue;
        }
        pollfd watch{mSocket, POLLIN, 0};
        if (::poll(&watch, 1, slice) > 0)
            ReadPending();
    }
}

void TDealUdpDataThread::Detach()
{
    mOnData = nullptr;
    mOnError = nullptr;
}

void TDealUdpDataThread::Rearm(DataCallback onData, ErrorCallback onError)
{
    mOnData = std::move(onData);
    mOnError = std::move(onError);
    mAnySender = false;
    // The first send drops whatever came since the last exchange.
    mArmed = false;
    mPeerKnown = false;
    mReplyTaken = false;
    mPeer = Endpoint{};
}

void TDealUdpDataThread::Stop()
{
    mOnData = nullptr;
    mOnError = nullptr;
    if (mSocket >= 0)
        ::close(mSocket);
    mSocket = -1;
    mLocalPort = 0;
}
