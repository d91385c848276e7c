// The UDP transport's socket thread. It owns the socket, so sends and receives happen on one
// thread: the exchange's thread hands it each datagram to send and waits on the reply event,
// while received datagrams from the frame's peer go straight to the frame parser.
#pragma once

#include <QHostAddress>
#include <QSemaphore>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>

class QUdpSocket;

class TDealUdpDataThread : public QThread
{
public:
    // Received bytes; the answer 0 means a reply was accepted and nothing more is delivered.
    using DataCallback = std::function<int(const QByteArray&)>;
    // The socket failed while receiving.
    using ErrorCallback = std::function<void(const QString&)>;

    TDealUdpDataThread(DataCallback onData, ErrorCallback onError);
    ~TDealUdpDataThread() override;

    // Starts the thread and binds its socket to a free local port; false with the reason.
    bool StartAndBind(QString& error);

    // Sends one datagram and from then on takes replies only from `peer`:`peerPort`, or, for
    // a broadcast, from the first sender that answers. Datagrams that came before the first
    // send are dropped. False with the socket's error text when the datagram did not leave.
    bool SendDatagram(const QByteArray& datagram, const QHostAddress& to, quint16 port,
                      bool broadcast, QString& error);

    // Stops the thread and closes the socket.
    void Stop();

    quint16 LocalPort() const { return mLocalPort; }

protected:
    void run() override;

private:
    void ReadPending();
    bool FromPeer(const QHostAddress& sender, quint16 senderPort);

    DataCallback mOnData;
    ErrorCallback mOnError;
    std::atomic<QUdpSocket*> mSocket{nullptr}; // lives on this thread
    quint16 mLocalPort = 0;
    QString mBindError;
    QSemaphore mBound;
    std::atomic<bool> mStopRequested{false};

    // Touched only on this thread.
    bool mArmed = false;
    bool mBroadcast = false;
    bool mPeerKnown = false;
    bool mReplyTaken = false;
    QHostAddress mPeer;
    quint16 mPeerPort = 0;
};
