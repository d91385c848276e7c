// The UDP transport's receive side. Every UDP socket lives on one socket thread shared by all
// UDP transports (started with the first, ended with the program), so a transport made for a
// single frame costs a socket, not a thread. Sends and receives happen on that thread: the
// exchange's thread hands it each datagram and waits on the reply event, while datagrams from
// the frame's peer go straight to the frame parser.
//
// Every wait on the socket thread is bounded (kWaitLimitMs): a socket thread that no longer
// serves (the program is ending, or it is stuck) makes binding and sending fail and closing
// give up, with a line in the log, instead of hanging the exchange.
#pragma once

#include <QHostAddress>
#include <QString>

#include <functional>
#include <memory>

class QObject;
class QUdpSocket;

class TDealUdpDataThread
{
public:
    // Received bytes; the answer 0 means a reply was accepted and nothing more is delivered.
    using DataCallback = std::function<int(const QByteArray&)>;
    // The socket failed while receiving.
    using ErrorCallback = std::function<void(const QString&)>;

    // How long binding, sending and closing wait for the socket thread.
    static constexpr int kWaitLimitMs = 5000;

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

    // Stops delivering and closes the socket; nothing reaches the callbacks afterwards, even
    // when the socket thread did not answer in time (the socket is then closed whenever it
    // next serves). False when it did not.
    bool Stop();

    quint16 LocalPort() const { return mLocalPort; }

    // For tests: the wait limit (0 or less restores kWaitLimitMs), and an object living on the
    // socket thread, with which a test can hold that thread up.
    static void SetWaitLimitMs(int milliseconds);
    static QObject* SocketThreadContext();

private:
    struct Channel;

    std::shared_ptr<Channel> mChannel;
    QUdpSocket* mSocket = nullptr; // the transport's handle; the socket lives on its thread
    quint16 mLocalPort = 0;
};
