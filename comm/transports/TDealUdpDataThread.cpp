// The UDP transport's socket and receive side, on the exchange's own thread.
#include "comm/transports/TDealUdpDataThread.h"

#include "comm/transports/LinkTiming.h"
#include "core/buffers/BufferFactory.h"
#include "platform/net/UdpSocket.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>

#include <algorithm>
#include <deque>
#include <vector>

namespace {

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
    std::vector<UdpSocket::Handle> refused;
    UdpSocket::Handle socket = UdpSocket::kNone;
    quint16 port = 0;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        // Blocking, so that the wait sleeps in its receive; every call that must not wait says
        // so, and a waiting receive gives up after one slice.
        socket = UdpSocket::OpenBound(kSliceMs, error);
        if (socket == UdpSocket::kNone)
            break;
        port = UdpSocket::LocalPort(socket);
        if (port != 0 && !Recent().Contains(port))
            break;
        if (attempt + 1 == kTries)
            break; // out of tries: the last one serves, as a socket with no such care would
        refused.push_back(socket);
        socket = UdpSocket::kNone;
    }
    for (const UdpSocket::Handle held : refused)
        UdpSocket::Close(held);
    if (socket == UdpSocket::kNone)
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
    if (mLocalPort == 0)
        mLocalPort = UdpSocket::LocalPort(mSocket);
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
        if (!UdpSocket::EnableBroadcast(mSocket, error))
            return false;
        mBroadcastEnabled = true;
    }
    if (!mArmed) {
        // Whatever came before the frame left is no answer to it (a stray datagram to the new
        // port, a second card's reply to an earlier broadcast).
        UdpSocket::DropPending(mSocket);
        mArmed = true;
        mPeerKnown = !broadcast;
        mPeer = Endpoint{address, port};
    }
    return UdpSocket::SendTo(mSocket, datagram, address, port, error);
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
    if (mSocket < 0 || mReplyTaken)
        return false;
    int count = 0;
    quint32 address = 0;
    quint16 port = 0;
    QString error;
    switch (UdpSocket::Receive(mSocket, buffer, int(sizeof buffer), wait, count, address, port,
                               error)) {
    case UdpSocket::Received::Nothing:
        return false;
    case UdpSocket::Received::Failed:
        Failed(error);
        return false;
    case UdpSocket::Received::OtherFamily:
        return true;
    case UdpSocket::Received::Datagram:
        break;
    }
    if (!FromPeer(Endpoint{address, port}) || !mOnData)
        return true;
    if (mOnData(QByteArray(buffer, qsizetype(count))) == 0)
        mReplyTaken = true;
    return true;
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
        if (UdpSocket::WaitReadable(mSocket, slice))
            ReadPending();
    }
}

void TDealUdpDataThread::Stop()
{
    mOnData = nullptr;
    mOnError = nullptr;
    if (mSocket >= 0)
        UdpSocket::Close(mSocket);
    mSocket = -1;
    mLocalPort = 0;
}
