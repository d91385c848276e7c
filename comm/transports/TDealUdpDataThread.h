// The UDP transport's socket and receive side. The socket belongs to the thread that runs the
// exchange, which also receives: while it waits for a reply it sleeps in the socket's own receive,
// so a datagram from the card wakes it directly and goes to the frame parser on that same thread.
// No other thread is involved, and the socket is a plain system socket without an event notifier:
// an exchange costs the card's round trip, the making and closing of its socket, and three system
// calls (the socket emptied of what came before the frame, the send, the receive). The wait runs
// in short slices, between which the thread's own events are delivered and a cancel from another
// thread is seen.
//
// Create, use and destroy it on one thread.
#pragma once

#include "platform/net/UdpSocket.h"

#include <QHostAddress>
#include <QString>

#include <functional>

class TDealUdpDataThread
{
public:
    // Received bytes; the answer 0 means a reply was accepted and nothing more is delivered.
    using DataCallback = std::function<int(const QByteArray&)>;
    // The socket failed while receiving.
    using ErrorCallback = std::function<void(const QString&)>;
    // Asked between slices of a wait: true ends the wait (a reply was taken, or a cancel came).
    using StopCheck = std::function<bool()>;

    // The longest sleep on the socket between two looks at the thread's events and at StopCheck.
    static constexpr int kSliceMs = 1;
    // A sleep in the socket's receive is timed by the system's own tick, which may make a slice
    // of kSliceMs last up to two ticks (8 ms at 250 ticks a second, 20 ms at 100). Such a sleep
    // is taken while more than this is left of the wait; its end is watched more closely.
    static constexpr int kReceiveSliceLimitMs = 25;

    TDealUdpDataThread(DataCallback onData, ErrorCallback onError);
    ~TDealUdpDataThread();

    TDealUdpDataThread(const TDealUdpDataThread&) = delete;
    TDealUdpDataThread& operator=(const TDealUdpDataThread&) = delete;

    // Makes the socket and binds it to a free local port; false with the reason. The port is
    // none of the last kRecentPorts this program's exchanges listened on: a late reply to one
    // of them, still on its way to that port, then finds it closed rather than this exchange
    // listening there.
    bool StartAndBind(QString& error);

    static constexpr int kRecentPorts = 1024;

    // Takes replies from whichever address and port they come from, leaving the frame check
    // alone to tell a reply: for a link whose card answers from an address of its own that
    // the frame was not sent to. Set before the first send.
    void SetAnySender(bool anySender) { mAnySender = anySender; }

    // Sends one datagram and from then on takes replies only from `to`:`port`; for a broadcast
    // (and with SetAnySender) from any sender, since whichever card answers is the one the
    // exchange talks to. Datagrams that came before the first send are dropped. False with the
    // socket's error text when the datagram did not leave.
    bool SendDatagram(const QByteArray& datagram, const QHostAddress& to, quint16 port,
                      bool broadcast, QString& error);

    // Hands what has arrived to the callbacks without waiting.
    void ReadPending();

    // Receives until `stop` answers true (true is returned) or the link clock
    // (LinkTiming::NowMs) reaches `deadlineMs` (false; a deadline already passed gives one
    // look). Between slices the calling thread's events are delivered. Datagrams that arrive
    // just as the time runs out are still taken.
    bool Wait(qint64 deadlineMs, const StopCheck& stop);

    // Closes the socket; nothing reaches the callbacks afterwards. Datagrams still on their way
    // are dropped with it.
    void Stop();

    bool IsOpen() const { return mSocket >= 0; }
    // The local port the socket is bound to; 0 when it is not open.
    quint16 LocalPort() const;

private:
    // The socket's address (IPv4, host order) and port of a sender or destination.
    struct Endpoint
    {
        quint32 address = 0;
        quint16 port = 0;
    };

    // Takes one datagram to the callbacks; with `wait`, sleeps for it up to one slice. False
    // when none came (or the socket failed, or is closed).
    bool ReceiveOne(bool wait);
    bool FromPeer(const Endpoint& sender);
    void Failed(const QString& text);

    DataCallback mOnData;
    ErrorCallback mOnError;
    UdpSocket::Handle mSocket = UdpSocket::kNone;
    mutable quint16 mLocalPort = 0;
    bool mBroadcastEnabled = false;

    bool mAnySender = false;
    bool mArmed = false; // the first datagram has left
    bool mPeerKnown = false;
    bool mReplyTaken = false;
    Endpoint mPeer;
};
