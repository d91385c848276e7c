// A GPRS relay service on 127.0.0.1 for tests: it speaks the relay protocol of
// docs/gprs-relay-protocol.md on its own thread and routes relay messages to a table of
// terminals, each online (answering through a responder), not existing, offline or busy.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>

#include <functional>

class QTcpServer;

namespace simcard {
class SimulatedCard;
}

class FakeGprsRelay
{
public:
    enum class TerminalState { Online, NotExists, Offline, Busy };

    // The reply frame of an online terminal to a request frame; empty for no reply.
    using FrameResponder = std::function<QByteArray(const QByteArray& frame)>;
    // Whole relay messages sent back for a received message, for replies a terminal would
    // never make (other ids, odd types, broken lengths).
    using RawResponder = std::function<QList<QByteArray>(const QByteArray& message)>;

    // Listens on 127.0.0.1 at a free port.
    FakeGprsRelay();
    ~FakeGprsRelay();

    FakeGprsRelay(const FakeGprsRelay&) = delete;
    FakeGprsRelay& operator=(const FakeGprsRelay&) = delete;

    quint16 Port() const { return mPort; }

    // From now on a client must log in with this account before it may send.
    void RequireLogin(const QString& account, const QString& password);

    void AddTerminal(const QString& deviceId, TerminalState state,
                     FrameResponder responder = FrameResponder());
    void AddRawTerminal(const QString& deviceId, RawResponder responder);
    // An online terminal whose modem is wired to a simulated card (not owned; it must outlive
    // the relay). The card's replies, with their delays, go back as data messages.
    void AttachCard(const QString& deviceId, simcard::SimulatedCard& card);

    // Relay messages sent to every new connection right after the greeting, before the
    // client has sent anything (stale replies a relay still holds for a device).
    void SetGreetingMessages(const QList<QByteArray>& messages);

    // Connections held open right now.
    int OpenConnections() const;
    // Everything the clients sent, in order of arrival.
    QByteArray BytesFromClients() const;
    // Relay messages received from clients.
    QList<QByteArray> MessagesFromClients() const;

private:
    struct Terminal
    {
        TerminalState state = TerminalState::NotExists;
        FrameResponder frameResponder;
        RawResponder rawResponder;
        simcard::SimulatedCard* card = nullptr;
    };
    struct Session;

    void Listen();
    void Accept();
    void Read(Session* session);
    bool Handle(Session* session, quint8 kind, const QByteArray& body);
    void Route(Session* session, const QByteArray& message);
    void Drop(Session* session);

    QThread mThread;
    QObject mWorker; // lives in mThread
    QTcpServer* mServer = nullptr;
    quint16 mPort = 0;

    mutable QMutex mMutex; // guards everything below
    QHash<QString, Terminal> mTerminals;
    QString mAccount;
    QString mPassword;
    bool mLoginRequired = false;
    QList<QByteArray> mGreetingMessages;
    int mOpenConnections = 0;
    QByteArray mBytesFromClients;
    QList<QByteArray> mMessagesFromClients;
};
