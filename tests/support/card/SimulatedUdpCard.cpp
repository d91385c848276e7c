// UDP front end of the simulated control card.
#include "tests/support/card/SimulatedUdpCard.h"

#include <QNetworkDatagram>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

#include <functional>

namespace simcard {

// Owns the sockets; every member runs on the card's thread.
class UdpCardWorker : public QObject
{
public:
    // Stores the card and a callback given the sender port of each received datagram; the callback
    // runs on the worker's thread, so whatever it touches must be locked by its owner.
    UdpCardWorker(SimulatedCard& card, std::function<void(quint16)> onSender)
        : mCard(card), mOnSender(std::move(onSender))
    {}

    // Must run on the worker's thread, because every socket is made a child of the worker. It
    // stops at the first socket that cannot be bound and leaves that socket's error text in
    // `error`; sockets already made stay children of the worker and go with it.
    bool Bind(quint16 port, bool listenBroadcast, const QHostAddress& listen,
              const QHostAddress& other, QString& error)
    {
        mMain = new QUdpSocket(this);
        if (!mMain->bind(listen, port)) {
            error = mMain->errorString();
            return false;
        }
        connect(mMain, &QUdpSocket::readyRead, this, [this] { ReadFrom(mMain); });
        if (listenBroadcast) {
            mBroadcast = new QUdpSocket(this);
            // The broadcast socket binds to the port the main socket actually got, so with port 0
            // it shares the port the OS chose; the share and reuse flags let two sockets hold that
            // one port.
            if (!mBroadcast->bind(SimulatedUdpCard::BroadcastAddress(), mMain->localPort(),
                                  QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
                error = mBroadcast->errorString();
                return false;
            }
            connect(mBroadcast, &QUdpSocket::readyRead, this, [this] { ReadFrom(mBroadcast); });
        }
        // Both reply sockets take any free port: mOtherPort answers from the listen address on
        // another port, mOtherAddress from the other address.
        mOtherPort = new QUdpSocket(this);
        mOtherPort->bind(listen, 0);
        mOtherAddress = new QUdpSocket(this);
        if (!mOtherAddress->bind(other, 0)) {
            error = mOtherAddress->errorString();
            return false;
        }
        return true;
    }

    quint16 Port() const { return mMain->localPort(); }

private:
    struct Peer
    {
        QHostAddress address;
        quint16 port;
    };

    // Drains every pending datagram. Each datagram appends a new Peer even when the same sender
    // wrote before, so the card sees peer 0 for the first datagram, 1 for the second, and so on; a
    // reply chunk names that index to reach its sender.
    void ReadFrom(QUdpSocket* socket)
    {
        while (socket->hasPendingDatagrams()) {
            const QNetworkDatagram datagram = socket->receiveDatagram();
            mPeers.push_back(Peer{datagram.senderAddress(), quint16(datagram.senderPort())});
            mOnSender(quint16(datagram.senderPort()));
            const int peer = int(mPeers.size()) - 1;
            for (const ReplyChunk& chunk : mCard.Receive(datagram.data(), peer)) {
                // Chunks without a delay go out at once, in order; delayed ones are scheduled on
                // this thread with the worker as context, so no timer fires once the worker is
                // gone.
                if (chunk.delayMs <= 0)
                    SendChunk(chunk);
                else
                    QTimer::singleShot(chunk.delayMs, this, [this, chunk] { SendChunk(chunk); });
            }
        }
    }

    void SendChunk(const ReplyChunk& chunk)
    {
        // A chunk naming a peer index that no datagram produced is dropped without sending.
        if (chunk.peer < 0 || chunk.peer >= int(mPeers.size()))
            return;
        const Peer& to = mPeers[chunk.peer];
        // Picks the sending socket by the chunk's source; any other source leaves from the main
        // socket, including replies to datagrams that came in on the broadcast socket.
        QUdpSocket* from = chunk.source == ReplySource::OtherAddress ? mOtherAddress
                           : chunk.source == ReplySource::OtherPort  ? mOtherPort
                                                                     : mMain;
        from->writeDatagram(chunk.bytes, to.address, to.port);
    }

    SimulatedCard& mCard;
    std::function<void(quint16)> mOnSender;
    QUdpSocket* mMain = nullptr;
    QUdpSocket* mBroadcast = nullptr;
    QUdpSocket* mOtherPort = nullptr;
    QUdpSocket* mOtherAddress = nullptr;
    std::vector<Peer> mPeers;
};

SimulatedUdpCard::SimulatedUdpCard() = default;

SimulatedUdpCard::~SimulatedUdpCard()
{
    Stop();
}

// Stops first, so a second Start begins with a fresh thread and worker. The worker is built here
// and then moved to the new thread; after that only its thread touches it.
bool SimulatedUdpCard::Start(bool listenBroadcast, QString* error)
{
    Stop();
    mThread = std::make_unique<QThread>();
    mThread->setObjectName(QStringLiteral("SimulatedUdpCard"));
    mWorker = new UdpCardWorker(mCard, [this](quint16 port) {
        QMutexLocker lock(&mSendersLock);
        mSenderPorts << port;
    });
    mWorker->moveToThread(mThread.get());
    QObject::connect(mThread.get(), &QThread::finished, mWorker, &QObject::deleteLater);
    mThread->start();

    bool bound = false;
    QString reason;
    // Runs Bind on the worker's thread and blocks until it is done, so capturing locals by
    // reference holds and mPort is set before Start returns.
    QMetaObject::invokeMethod(
        mWorker,
        [&] {
            bound = mWorker->Bind(mListenPort, listenBroadcast, mListen, mOther, reason);
            mPort = bound ? mWorker->Port() : 0;
        },
        Qt::BlockingQueuedConnection);
    if (!bound) {
        if (error)
            *error = reason;
        // Tearing down after a failed bind leaves mThread null and mPort 0, the same state as
        // after Stop.
        Stop();
    }
    return bound;
}

QList<quint16> SimulatedUdpCard::SenderPorts() const
{
    QMutexLocker lock(&mSendersLock);
    return mSenderPorts;
}

void SimulatedUdpCard::ClearSenderPorts()
{
    QMutexLocker lock(&mSendersLock);
    mSenderPorts.clear();
}

void SimulatedUdpCard::SetAddresses(const QHostAddress& listen, const QHostAddress& other)
{
    mListen = listen;
    mOther = other;
}

void SimulatedUdpCard::Stop()
{
    // Returns at once when not started, so Stop may run repeatedly and again from the destructor.
    if (!mThread)
        return;
    // quit ends the thread's event loop; wait blocks until the thread has finished, before its
    // object is destroyed.
    mThread->quit();
    mThread->wait();
    mThread.reset();
    mWorker = nullptr; // deleted by the finished signal's deleteLater
    mPort = 0;
}

} // namespace simcard
