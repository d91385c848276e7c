// The simulated control card reachable over UDP on the loopback network. It runs on a thread
// of its own, so it answers while the test's thread waits inside an exchange. It listens on
// 127.0.0.1 only (plus, when asked, the loopback broadcast address 127.255.255.255 on the same
// port, so a broadcast search can be tested without touching a real network). Another loopback
// address can be chosen for it, and for the foreign address it answers from when told to.
#pragma once

#include "tests/support/card/SimulatedCard.h"

#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QString>

#include <memory>

class QThread;

namespace simcard {

class UdpCardWorker;

class SimulatedUdpCard
{
public:
    SimulatedUdpCard();
    ~SimulatedUdpCard();

    SimulatedUdpCard(const SimulatedUdpCard&) = delete;
    SimulatedUdpCard& operator=(const SimulatedUdpCard&) = delete;

    // Binds the sockets and starts answering. `listenBroadcast` adds 127.255.255.255 on the
    // card's port. False (with the reason) when a socket cannot be bound.
    bool Start(bool listenBroadcast = false, QString* error = nullptr);
    // The address the card listens on (127.0.0.1) and the one a FromOtherAddress reply leaves
    // from (127.0.0.2); both on the loopback network. Take effect at the next Start.
    void SetAddresses(const QHostAddress& listen, const QHostAddress& other);
    void Stop();
    // The port the next Start listens on; 0 (the default) takes any free one.
    void SetListenPort(quint16 port) { mListenPort = port; }

    SimulatedCard& Card() { return mCard; }
    // The port each datagram the card received came from, in order; ClearSenderPorts forgets
    // them. Tells whether a run of frames went over one socket.
    QList<quint16> SenderPorts() const;
    void ClearSenderPorts();
    QHostAddress Address() const { return mListen; }
    quint16 Port() const { return mPort; }
    static QHostAddress BroadcastAddress()
    {
        return QHostAddress(QStringLiteral("127.255.255.255"));
    }

private:
    SimulatedCard mCard;
    mutable QMutex mSendersLock;
    QList<quint16> mSenderPorts;
    std::unique_ptr<QThread> mThread;
    UdpCardWorker* mWorker = nullptr; // lives on mThread
    quint16 mPort = 0;
    QHostAddress mListen{QHostAddress::LocalHost};
    QHostAddress mOther{QStringLiteral("127.0.0.2")};
    quint16 mListenPort = 0;
};

} // namespace simcard
