// The UDP transport's socket and receive side, on the exchange's own thread.
#include "comm/transports/TDealUdpDataThread.h"

#include "comm/transports/LinkTiming.h"
#include "core/buffers/BufferFactory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <vector>

namespace {

QString SystemErrorText(int error)
{
    return QString::fromLocal8Bit(::strerror(error));
}

// The local ports the program's latest exchanges listened on, oldest first. The system hands
// out a random free port, so without this a new socket could take the port an exchange closed
// a moment ago, and a late reply to that exchange would reach it.
class RecentPorts
{
public:
    bool Contains(quint16 port) const
    {
        QMutexLocker lock(&mLock);
        return std::find(mPorts.begin(), mPorts.end(), port) != mPorts.end();
    }
    void Add(quint16 port)
    {
        QMutexLocker lock(&mLock);
        mPorts.push_back(port);
        if (mPorts.size() > std::size_t(TDealUdpDataThread::kRecentPorts))
            mPorts.pop_front();
    }

private:
    mutable QMutex mLock;
    std::deque<quint16> mPorts;
};

RecentPorts& Recent()
{
    static RecentPorts recent;
    return recent;
}

quint16 BoundPort(int socket)
{
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return 0;
    return ntohs(local.sin_port);
}

// A blocking socket bound to a free local port, or -1 with errno set. A blocking socket, so that
// the wait sleeps in its receive; every call that must not wait says so (MSG_DONTWAIT), and a
// waiting receive gives up after one slice.
int BoundSocket()
{
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return -1;
    const timeval slice{0, TDealUdpDataThread::kSliceMs * 1000};
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = 0; // any free port
    if (::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &slice, sizeof slice) != 0 ||
        ::bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        const int error = errno;
        ::close(socket);
        errno = error;
        return -1;
    }
    return socket;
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
    // A port met again is held while the next is bound, so the system cannot give it back at
    // once; a few tries find a fresh one however many of the recent ports are still free.
    constexpr int kTries = 16;
    std::vector<int> refused;
    int socket = -1;
    quint16 port = 0;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        socket = BoundSocket();
        if (socket < 0) {
            error = SystemErrorText(errno);
            break;
        }
        port = BoundPort(socket);
        if (port != 0 && !Recent().Contains(port))
            break;
        if (attempt + 1 == kTries)
            break; // out of tries: the last one serves, as a socket with no such care would
        refused.push_back(socket);
        socket = -1;
    }
    for (const int held : refused)
        ::close(held);
    if (socket < 0)
        return false;
    Recent().Add(port);
    mSocket = socket;
    mLocalPort = port;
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
        // Whatever came before the frame left is no answer to it (a stray datagram to the new
        // port, a second card's reply to an earlier broadcast).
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

void TDealUdpDataThread::Stop()
{
    mOnData = nullptr;
    mOnError = nullptr;
    if (mSocket >= 0)
        ::close(mSocket);
    mSocket = -1;
    mLocalPort = 0;
}
