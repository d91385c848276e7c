// The client side of the GPRS relay link: one TCP connection to a relay service, an optional
// login by challenge and response (the password never crosses the wire), and the exchange of
// fixed-size relay messages. The wire protocol is described in docs/gprs-relay-protocol.md.
#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <memory>

class QObject;

class GprsRelayClient
{
public:
    // Every relay message is this many bytes; the client does not look inside them.
    static constexpr int kMessageSize = 1528;
    // Received messages kept until they are taken; one more fails the link (a relay that
    // floods would otherwise grow the client without end).
    static constexpr int kMaxQueuedMessages = 256;
    // How long closing waits for the link's thread to stop.
    static constexpr int kStopLimitMs = 5000;

    GprsRelayClient();
    // Closes the connection.
    ~GprsRelayClient();

    GprsRelayClient(const GprsRelayClient&) = delete;
    GprsRelayClient& operator=(const GprsRelayClient&) = delete;

    // Connects and waits for the relay's greeting; false when the relay cannot be reached,
    // does not greet within the time or greets in a way this client does not speak.
    bool Connect(const QString& host, quint16 port, int timeoutMs);

    // Logs in: 0 accepted, 1 refused (wrong account or password, or a relay that could not
    // prove it knows the password), -1 the connection failed or the relay did not answer.
    int Authenticate(const QString& account, const QString& password, int timeoutMs);

    // Queues one message of kMessageSize bytes: > 0 queued, 0 too much is still waiting to go
    // out (try again), < 0 the connection has failed (close it and connect again).
    int Send(const QByteArray& message);

    // Takes the next message, waiting up to `waitMs` for one: > 0 a message, 0 none arrived,
    // < 0 the connection has failed or was closed. Callable from another thread than Send.
    int Receive(QByteArray& message, int waitMs);

    bool IsConnected() const;
    // True when the link failed because more than kMaxQueuedMessages were waiting.
    bool Overflowed() const;

    // Ends the connection; callers blocked in Receive return < 0. Idempotent. False when the
    // link's thread did not stop within the stop limit: the link is then freed once that
    // thread has ended, and the client is free for a new connection at once.
    bool Close();

    // How long Close waits (kStopLimitMs; 0 or less restores it), and an object living on the
    // link's thread, with which a test can hold that thread up (none without a connection).
    static void SetStopLimitMs(int milliseconds);
    static int StopLimitMs();
    QObject* ThreadContext() const;

private:
    class Link;
    // The current link. A caller blocked in Receive holds its own reference, so a Close from
    // another thread wakes it and the link lives until that caller has returned.
    std::shared_ptr<Link> CurrentLink() const;

    mutable QMutex mLinkMutex;
    std::shared_ptr<Link> mLink;
};
