// The UDP transport's socket thread.
#include "comm/transports/TDealUdpDataThread.h"

#include "core/buffers/BufferFactory.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

TDealUdpDataThread::TDealUdpDataThread(DataCallback onData, ErrorCallback onError)
    : mOnData(std::move(onData)), mOnError(std::move(onError))
{
    setObjectName(QStringLiteral("TDealUdpDataThread"));
}

TDealUdpDataThread::~TDealUdpDataThread()
{
    Stop();
}

bool TDealUdpDataThread::StartAndBind(QString& error)
{
    start();
    mBound.acquire(); // run() releases it once the socket is bound or has failed
    if (mSocket == nullptr) {
        error = mBindError;
        wait();
        return false;
    }
    return true;
}

void TDealUdpDataThread::run()
{
    QUdpSocket socket;
    socket.setReadBufferSize(BufferFactory::GetDefaultReceiveSize());
    if (!socket.bind(QHostAddress(QHostAddress::AnyIPv4), 0)) {
        mBindError = socket.errorString();
        mBound.release();
        return;
    }
    connect(&socket, &QUdpSocket::readyRead, &socket, [this] { ReadPending(); });
    connect(&socket, &QUdpSocket::errorOccurred, &socket, [this, &socket] {
        // Closing at the end of the exchange is no receive failure.
        if (!mStopRequested.load() && !mReplyTaken)
            mOnError(socket.errorString());
    });
    mLocalPort = socket.localPort();
    mSocket = &socket;
    mBound.release();
    exec();
    mSocket = nullptr;
}

bool TDealUdpDataThread::SendDatagram(const QByteArray& datagram, const QHostAddress& to,
                                      quint16 port, bool broadcast, QString& error)
{
    if (mSocket == nullptr || !isRunning()) {
        error = QStringLiteral("UDP socket is not open");
        return false;
    }
    bool sent = false;
    QUdpSocket* socket = mSocket.load();
    QMetaObject::invokeMethod(
        socket,
        [&] {
            if (!mArmed) {
                // Whatever came before the frame left is no answer to it.
                while (socket->hasPendingDatagrams())
                    socket->receiveDatagram(0);
                mArmed = true;
                mBroadcast = broadcast;
                mPeerKnown = !broadcast;
                mPeer = to;
                mPeerPort = port;
            }
            sent = socket->writeDatagram(datagram, to, port) == datagram.size();
            if (!sent)
                error = socket->errorString();
        },
        Qt::BlockingQueuedConnection);
    return sent;
}

void TDealUdpDataThread::Stop()
{
    mStopRequested.store(true);
    quit();
    wait();
}

void TDealUdpDataThread::ReadPending()
{
    QUdpSocket* socket = mSocket.load();
    while (socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket->receiveDatagram();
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
    return senderPort == mPeerPort &&
           sender.isEqual(mPeer, QHostAddress::ConvertV4MappedToIPv4);
}
