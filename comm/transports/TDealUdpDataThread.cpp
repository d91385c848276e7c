// The UDP transport's receive side on the shared socket thread.
#include "comm/transports/TDealUdpDataThread.h"

#include "core/buffers/BufferFactory.h"

#include <QMutex>
#include <QNetworkDatagram>
#include <QThread>
#include <QUdpSocket>

#include <memory>

namespace {

// The one thread on which every UDP socket of the transports lives. It runs an event loop
// from the first UDP transport until the program ends.
class SocketThread
{
public:
    static QObject* Anchor()
    {
        static SocketThread instance;
        return instance.mAnchor.get();
    }

    ~SocketThread()
    {
        mThread.quit();
        mThread.wait();
        mAnchor.reset(); // its thread has ended: deleting it here is safe
    }

private:
    SocketThread() : mAnchor(std::make_unique<QObject>())
    {
        mThread.setObjectName(QStringLiteral("TDealUdpDataThread"));
        mAnchor->moveToThread(&mThread);
        mThread.start();
    }

    QThread mThread;
    std::unique_ptr<QObject> mAnchor; // a context object living on the thread
};

} // namespace

TDealUdpDataThread::TDealUdpDataThread(DataCallback onData, ErrorCallback onError)
    : mOnData(std::move(onData)), mOnError(std::move(onError))
{
}

TDealUdpDataThread::~TDealUdpDataThread()
{
    Stop();
}

bool TDealUdpDataThread::StartAndBind(QString& error)
{
    if (mSocket != nullptr)
        return true;
    bool bound = false;
    QMetaObject::invokeMethod(
        SocketThread::Anchor(),
        [&] {
            auto socket = std::make_unique<QUdpSocket>();
            socket->setReadBufferSize(BufferFactory::GetDefaultReceiveSize());
            if (!socket->bind(QHostAddress(QHostAddress::AnyIPv4), 0)) {
                error = socket->errorString();
                return;
            }
            QUdpSocket* raw = socket.get();
            QObject::connect(raw, &QUdpSocket::readyRead, raw, [this] { ReadPending(); });
            QObject::connect(raw, &QUdpSocket::errorOccurred, raw, [this, raw] {
                // Closing at the end of the exchange is no receive failure.
                if (!mStopRequested.load() && !mReplyTaken)
                    mOnError(raw->errorString());
            });
            mLocalPort = raw->localPort();
            mSocket = socket.release();
            bound = true;
        },
        Qt::BlockingQueuedConnection);
    return bound;
}

bool TDealUdpDataThread::SendDatagram(const QByteArray& datagram, const QHostAddress& to,
                                      quint16 port, bool broadcast, QString& error)
{
    if (mSocket == nullptr) {
        error = QStringLiteral("UDP socket is not open");
        return false;
    }
    bool sent = false;
    QMetaObject::invokeMethod(
        mSocket,
        [&] {
            if (!mArmed) {
                // Whatever came before the frame left is no answer to it.
                while (mSocket->hasPendingDatagrams())
                    mSocket->receiveDatagram(0);
                mArmed = true;
                mBroadcast = broadcast;
                mPeerKnown = !broadcast;
                mPeer = to;
                mPeerPort = port;
            }
            sent = mSocket->writeDatagram(datagram, to, port) == datagram.size();
            if (!sent)
                error = mSocket->errorString();
        },
        Qt::BlockingQueuedConnection);
    return sent;
}

void TDealUdpDataThread::Stop()
{
    if (mSocket == nullptr)
        return;
    mStopRequested.store(true);
    QUdpSocket* socket = mSocket;
    // The socket is closed and deleted on its own thread; after this returns no delivery can
    // reach the callbacks.
    QMetaObject::invokeMethod(
        socket, [socket] { delete socket; }, Qt::BlockingQueuedConnection);
    mSocket = nullptr;
    mLocalPort = 0;
}

void TDealUdpDataThread::ReadPending()
{
    while (mSocket != nullptr && mSocket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = mSocket->receiveDatagram();
        if (!mArmed || mReplyTaken || mStopRequested.load())
            continue;
        if (!FromPeer(datagram.senderAddress(), quint16(datagram.senderPort())))
            continue;
        if (mOnData(datagram.data()) == 0)
            mReplyTaken = true;
    }
}

bool TDealUdpDataThread::FromPeer(const QHostAddress& sender, quint16 senderPort)
{
    if (!mPeerKnown) {
        // A broadcast: the card that answers first is the one the exchange talks to.
        mPeer = sender;
        mPeerPort = senderPort;
        mPeerKnown = true;
        return true;
    }
    return senderPort == mPeerPort && sender.isEqual(mPeer, QHostAddress::ConvertV4MappedToIPv4);
}
