// The simulated control card reachable over UDP on the loopback network. It runs on a thread
// of its own, so it answers while the test's thread waits inside an exchange. It listens on
// 127.0.0.1 only (plus, when asked, the loopback broadcast address 127.255.255.255 on the same
// port, so a broadcast search can be tested without touching a real network).
#pragma once

#include "tests/support/card/SimulatedCard.h"

#include <QHostAddress>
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
    void Stop();

    SimulatedCard& Card() { return mCard; }
    QHostAddress Address() const { return QHostAddress(QHostAddress::LocalHost); }
    quint16 Port() const { return mPort; }
    static QHostAddress BroadcastAddress() { return QHostAddress(QStringLiteral("127.255.255.255")); }

private:
    SimulatedCard mCard;
    std::unique_ptr<QThread> mThread;
    UdpCardWorker* mWorker = nullptr; // lives on mThread
    quint16 mPort = 0;
};

} // namespace simcard
