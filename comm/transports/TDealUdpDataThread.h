// The UDP transport's receive side. Every UDP socket lives on one socket thread shared by all
// UDP transports (started with the first, ended with the program), so a transport made for a
// single frame costs a socket, not a thread. Sends and receives happen on that thread: the
// exchange's thread hands it each datagram and waits on the reply event, while datagrams from
// the frame's peer go straight to the frame parser.
#pragma once

#include <QHostAddress>
#include <QString>

#include <atomic>
#include <functional>

class QUdpSocket;

class TDealUdpDataThread
{
public:
    // Received bytes; the answer 0 means a reply was accepted and nothing more is delivered.
    using DataCallback = std::function<int(const QByteArray&)>;
    // The socket failed while receiving.
    using ErrorCallback = std::function<void(const QString&)>;

    TDealUdpDataThread(DataCallback onData, ErrorCallback onError);
    ~TDealUdpDataThread();

    TDealUdpDataThread(const TDealUdpDataThread&) = delete;
    TDealUdpDataThread& operator=(const TDealUdpDataThread&) = delete;

    // Makes the socket on the socket thread and binds it to a free local port; false with the
    // reason.
    bool StartAndBind(QString& error);

    // Sends one datagram and from then on takes replies only from `to`:`port`, or, for a
    // broadcast, from the first sender that answers. Datagrams that came before the first send
    // are dropped. False with the socket's error text when the datagram did not leave.
    bool SendDatagram(const QByteArray& datagram, const QHostAddress& to, quint16 port,
                      bool broadcast, QString& error);

    // Stops delivering and closes the socket; nothing reaches the callbacks afterwards.
    void Stop();

    quint16 LocalPort() const { return mLocalPort; }

private:
    void ReadPending();
    bool FromPeer(const QHostAddress& sender, quint16 senderPort);

    DataCallback mOnData;
    ErrorCallback mOnError;
    QUdpSocket* mSocket = nullptr; // made, used and deleted on the socket thread
    quint16 mLocalPort = 0;
    std::atomic<bool> mStopRequested{false};

    // Touched only on the socket thread.
    bool mArmed = false;
    bool mBroadcast = false;
    bool mPeerKnown = false;
    bool mReplyTaken = false;
    QHostAddress mPeer;
    quint16 mPeerPort = 0;
};
