// The UDP transport's receive side on the shared socket thread.
#include "comm/transports/TDealUdpDataThread.h"

#include "core/buffers/BufferFactory.h"
#include "core/log/TLogHandler.h"
#include "platform/threads/BoundedCall.h"

#include <QMutex>
#include <QNetworkDatagram>
#include <QThread>
#include <QUdpSocket>

#include <atomic>

namespace {

std::atomic<int> gWaitLimitMs{TDealUdpDataThread::kWaitLimitMs};

// The one thread on which every UDP socket of the transports lives. It runs an event loop
// from the first UDP transport until the program ends.
class SocketThread
{
public:
    static QObject* Anchor()
    {
        static SocketThread instance;
        return instance.mAnchor;
    }

    ~SocketThread()
    {
        mThread->quit();
        if (!mThread->wait(gWaitLimitMs.load())) {
            // A thread that does not end cannot be destroyed: it is left to the end of the
            // process, with its context object.
            qWarning("The UDP socket thread did not stop within %d ms", gWaitLimitMs.load());
            return;
        }
        delete mAnchor; // its thread has ended: deleting it here is safe
        delete mThread;
    }

private:
    SocketThread() : mThread(new QThread), mAnchor(new QObject)
    {
        mThread->setObjectName(QStringLiteral("TDealUdpDataThread"));
        mAnchor->moveToThread(mThread);
        mThread->start();
    }

    QThread* mThread;
    QObject* mAnchor; // a context object living on the thread
};

} // namespace

// What the socket thread shares with the transport. It outlives the transport when closing
// timed out, so a late datagram finds a closed channel instead of a freed transport.
struct TDealUdpDataThread::Channel
{
    // Guards the callbacks and `closed`; held while a datagram is delivered.
    QMutex lock;
    DataCallback onData;
    ErrorCallback onError;
    bool closed = false;

    QUdpSocket* socket = nullptr; // made, used and deleted on the socket thread

    // Touched only on the socket thread.
    bool armed = false;
    bool broadcast = false;
    bool peerKnown = false;
    bool replyTaken = false;
    QHostAddress peer;
    quint16 peerPort = 0;

    void ReadPending()
    {
        while (socket != nullptr && socket->hasPendingDatagrams()) {
            const QNetworkDatagram datagram = socket->receiveDatagram();
            if (!armed || replyTaken)
                continue;
            if (!FromPeer(datagram.senderAddress(), quint16(datagram.senderPort())))
                continue;
            QMutexLocker guard(&lock);
            if (closed)
                continue;
            if (onData(datagram.data()) == 0)
                replyTaken = true;
        }
    }

    bool FromPeer(const QHostAddress& sender, quint16 senderPort)
    {
        if (!peerKnown) {
            // A broadcast: the card that answers first is the one the exchange talks to.
            peer = sender;
            peerPort = senderPort;
            peerKnown = true;
            return true;
        }
        return senderPort == peerPort && sender.isEqual(peer, QHostAddress::ConvertV4MappedToIPv4);
    }

    void Failed(const QString& text)
    {
        QMutexLocker guard(&lock);
        // Closing at the end of the exchange is no receive failure.
        if (!closed && !replyTaken)
            onError(text);
    }
};

TDealUdpDataThread::TDealUdpDataThread(DataCallback onData, ErrorCallback onError)
    : mChannel(std::make_shared<Channel>())
{
    mChannel->onData = std::move(onData);
    mChannel->onError = std::move(onError);
}

TDealUdpDataThread::~TDealUdpDataThread()
{
    Stop();
}

void TDealUdpDataThread::SetWaitLimitMs(int milliseconds)
{
    gWaitLimitMs.store(milliseconds > 0 ? milliseconds : kWaitLimitMs);
}

QObject* TDealUdpDataThread::SocketThreadContext()
{
    return SocketThread::Anchor();
}

bool TDealUdpDataThread::StartAndBind(QString& error)
{
    if (mSocket != nullptr)
        return true;
    std::shared_ptr<Channel> channel = mChannel;
    QUdpSocket* made = nullptr;
    bool bound = false;
    QString reason;
    quint16 localPort = 0;
    const bool served = BoundedCall::Run(
        SocketThread::Anchor(),
        [&] {
            auto socket = std::make_unique<QUdpSocket>();
            socket->setReadBufferSize(BufferFactory::GetDefaultReceiveSize());
            if (!socket->bind(QHostAddress(QHostAddress::AnyIPv4), 0)) {
                reason = socket->errorString();
                return;
            }
            QUdpSocket* raw = socket.get();
            QObject::connect(raw, &QUdpSocket::readyRead, raw,
                             [channel] { channel->ReadPending(); });
            QObject::connect(raw, &QUdpSocket::errorOccurred, raw,
                             [channel, raw] { channel->Failed(raw->errorString()); });
            localPort = raw->localPort();
            channel->socket = socket.release();
            made = raw;
            bound = true;
        },
        gWaitLimitMs.load());
    if (!served) {
        error = QStringLiteral("The UDP socket thread did not answer within %1 ms")
                    .arg(gWaitLimitMs.load());
        TLogHandler::Log(error);
        return false;
    }
    if (!bound) {
        error = reason;
        return false;
    }
    mSocket = made;
    mLocalPort = localPort;
    return true;
}

bool TDealUdpDataThread::SendDatagram(const QByteArray& datagram, const QHostAddress& to,
                                      quint16 port, bool broadcast, QString& error)
{
    QUdpSocket* socket = mSocket;
    if (socket == nullptr) {
        error = QStringLiteral("UDP socket is not open");
        return false;
    }
    Channel* channel = mChannel.get();
    bool sent = false;
    QString reason;
    const bool served = BoundedCall::Run(
        socket,
        [&] {
            if (!channel->armed) {
                // Whatever came before the frame left is no answer to it.
                while (socket->hasPendingDatagrams())
                    socket->receiveDatagram(0);
                channel->armed = true;
                channel->broadcast = broadcast;
                channel->peerKnown = !broadcast;
                channel->peer = to;
                channel->peerPort = port;
            }
            sent = socket->writeDatagram(datagram, to, port) == datagram.size();
            if (!sent)
                reason = socket->errorString();
        },
        gWaitLimitMs.load());
    if (!served) {
        error = QStringLiteral("The UDP socket thread did not send within %1 ms")
                    .arg(gWaitLimitMs.load());
        TLogHandler::Log(error);
        return false;
    }
    if (!sent)
        error = reason;
    return sent;
}

bool TDealUdpDataThread::Stop()
{
    QUdpSocket* socket = mSocket;
    if (socket == nullptr)
        return true;
    {
        // After this no delivery reaches the callbacks, whatever the socket thread does.
        QMutexLocker guard(&mChannel->lock);
        mChannel->closed = true;
        mChannel->onData = nullptr;
        mChannel->onError = nullptr;
    }
    mSocket = nullptr;
    mLocalPort = 0;
    // The socket is closed and deleted on its own thread; the channel lives on in the
    // socket's connections until then.
    Channel* channel = mChannel.get();
    const auto close = [channel, socket] {
        channel->socket = nullptr;
        delete socket;
    };
    if (BoundedCall::Run(socket, close, gWaitLimitMs.load()))
        return true;
    TLogHandler::Log(QStringLiteral("The UDP socket was not closed within %1 ms; it is closed "
                                    "when the socket thread serves again.")
                         .arg(gWaitLimitMs.load()));
    QMetaObject::invokeMethod(
        socket, [keep = mChannel, close] { close(); }, Qt::QueuedConnection);
    return false;
}
