// The fake relay service.
#include "tests/support/relay/FakeGprsRelay.h"

#include "tests/support/relay/RelayWireReference.h"
#include "tests/support/card/SimulatedCard.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

// Per-connection state: buffer holds received bytes that do not yet form a whole record, nonce is
// the relay's random nonce sent in the hello, and loggedIn is set by a successful auth record.
struct FakeGprsRelay::Session
{
    QTcpSocket* socket = nullptr;
    QByteArray buffer;
    QByteArray nonce;
    bool loggedIn = false;
};


// mWorker is a plain QObject moved to the relay thread as the context for invoked calls; Listen
// runs there and the constructor blocks on it, so the server lives on that thread and Port() is
// valid once construction returns.
FakeGprsRelay::FakeGprsRelay()
{
    mThread.setObjectName(QStringLiteral("fake GPRS relay"));
    mWorker.moveToThread(&mThread);
    mThread.start();
    QMetaObject::invokeMethod(&mWorker, [this] { Listen(); }, Qt::BlockingQueuedConnection);
}

// Aborts every socket and deletes the server on the relay thread, where they live, before that
// thread is stopped.
FakeGprsRelay::~FakeGprsRelay()
{
    QMetaObject::invokeMethod(
        &mWorker,
        [this] {
            const auto sockets = mServer->findChildren<QTcpSocket*>();
            for (QTcpSocket* socket : sockets)
                socket->abort();
            delete mServer; // its sessions' sockets are its children
            mServer = nullptr;
        },
        Qt::BlockingQueuedConnection);
    mThread.quit();
    mThread.wait();
}

void FakeGprsRelay::Listen()
{
    mServer = new QTcpServer;
    // Port 0 lets the OS pick a free port, which serverPort() then reports.
    mServer->listen(QHostAddress::LocalHost, 0);
    mPort = mServer->serverPort();
    QObject::connect(mServer, &QTcpServer::newConnection, mServer, [this] { Accept(); });
}

void FakeGprsRelay::Accept()
{
    while (QTcpSocket* socket = mServer->nextPendingConnection()) {
        // Parenting to the server lets the destructor find the socket with findChildren and delete
        // it along with the server.
        socket->setParent(mServer);
        auto session = std::make_shared<Session>();
        session->socket = socket;
        // A fresh nonce for each connection, so each proof is bound to its own session.
        session->nonce = relayref::RandomNonce();
        {
            QMutexLocker lock(&mMutex);
            ++mOpenConnections;
        }
        // The session lives as long as the socket's connections hold it.
        QObject::connect(socket, &QTcpSocket::readyRead, socket,
                         [this, session] { Read(session.get()); });
        // The counter drops when the peer hangs up; deleteLater then frees the socket outside its
        // own signal.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            {
                QMutexLocker lock(&mMutex);
                --mOpenConnections;
            }
            socket->deleteLater();
        });
        QByteArray greeting =
            relayref::Record(relayref::kHello, relayref::HelloBody(session->nonce));
        {
            QMutexLocker lock(&mMutex);
            for (const QByteArray& message : mGreetingMessages)
                greeting += relayref::Record(relayref::kMessage, message);
        }
        // One write, so the messages are there as soon as the greeting is.
        socket->write(greeting);
    }
}

void FakeGprsRelay::Read(Session* session)
{
    // Every byte is recorded before parsing, so tests also see bytes the relay then rejects.
    const QByteArray bytes = session->socket->readAll();
    {
        QMutexLocker lock(&mMutex);
        mBytesFromClients += bytes;
    }
    session->buffer += bytes;
    quint8 kind = 0;
    QByteArray body;
    // Takes whole records off the buffer until only a partial one is left; an invalid header, or a
    // record Handle refuses, aborts the connection.
    for (;;) {
        const relayref::Take parsed = relayref::TakeRecord(session->buffer, kind, body);
        if (parsed == relayref::Take::NeedMore)
            return;
        if (parsed == relayref::Take::Invalid || !Handle(session, kind, body)) {
            Drop(session);
            return;
        }
    }
}

// Returns false for anything that should drop the connection; a wrong login is answered, not
// dropped.
bool FakeGprsRelay::Handle(Session* session, quint8 kind, const QByteArray& body)
{
    if (kind == relayref::kAuth) {
        // An auth body is the client's 32-byte nonce, its 32-byte proof and then the account
        // bytes, so a body under 64 bytes is refused.
        constexpr int kFixed = relayref::kNonceSize + relayref::kProofSize;
        if (body.size() < kFixed)
            return false;
        const QByteArray clientNonce = body.left(relayref::kNonceSize);
        const QByteArray proof = body.mid(relayref::kNonceSize, relayref::kProofSize);
        const QByteArray account = body.mid(kFixed);
        QString expectedAccount;
        QString password;
        {
            QMutexLocker lock(&mMutex);
            expectedAccount = mAccount;
            password = mPassword;
        }
        const QByteArray expected =
            relayref::ClientProof(password, session->nonce, clientNonce, account);
        if (account != expectedAccount.toUtf8() || !relayref::SameBytes(proof, expected)) {
            // Result byte 1 means refused; disconnectFromHost lets the result go out before
            // closing, and returning true keeps Read from aborting, which would discard it.
            session->socket->write(relayref::Record(relayref::kAuthResult, QByteArray(1, char(1))));
            session->socket->disconnectFromHost();
            return true;
        }
        session->loggedIn = true;
        // Result byte 0, then the relay's own proof over the same nonces and account, so the
        // client can check that the relay knows the password too.
        session->socket->write(relayref::Record(
            relayref::kAuthResult,
            QByteArray(1, char(0)) +
                relayref::RelayProof(password, session->nonce, clientNonce, account)));
        return true;
    }
    // A hello or auth-result record from a client, or a message body of any size but 1528, drops
    // the connection.
    if (kind != relayref::kMessage || body.size() != relayref::kMessageSize)
        return false;
    {
        QMutexLocker lock(&mMutex);
        // With login required, a message sent before a successful auth drops the connection and is
        // not recorded.
        if (mLoginRequired && !session->loggedIn)
            return false;
        mMessagesFromClients.append(body);
    }
    Route(session, body);
    return true;
}

void FakeGprsRelay::Route(Session* session, const QByteArray& message)
{
    // A message whose payload length is above the maximum gets no reply.
    const auto fields = relayref::UnpackMessage(message);
    if (!fields)
        return;
    Terminal terminal;
    {
        QMutexLocker lock(&mMutex);
        // An unknown device id yields a default Terminal in state NotExists, so it is answered
        // with status 1. Working on a copy lets the responders run without the mutex held.
        terminal = mTerminals.value(fields->deviceId);
    }
    QTcpSocket* socket = session->socket;
    const auto send = [socket](const QByteArray& reply) {
        socket->write(relayref::Record(relayref::kMessage, reply));
    };
    // A raw responder bypasses the state and type checks below; its messages are sent exactly as
    // returned.
    if (terminal.rawResponder) {
        for (const QByteArray& reply : terminal.rawResponder(message))
            send(reply);
        return;
    }
    // NotExists, Offline and Busy answer with status 1, 2 and 3 in a status message for the same
    // device id.
    switch (terminal.state) {
    case TerminalState::NotExists:
        send(relayref::StatusMessage(fields->deviceId, 1));
        return;
    case TerminalState::Offline:
        send(relayref::StatusMessage(fields->deviceId, 2));
        return;
    case TerminalState::Busy:
        send(relayref::StatusMessage(fields->deviceId, 3));
        return;
    case TerminalState::Online:
        break;
    }
    // An online terminal answers data messages only; other types get nothing.
    if (fields->type != relayref::kTypeData)
        return;
    if (terminal.card) {
        // Every chunk of the card's reply becomes one data message, sent after its delay.
        QPointer<QTcpSocket> guarded(socket);
        const QString id = fields->deviceId;
        for (const simcard::ReplyChunk& chunk : terminal.card->Receive(fields->payload)) {
            const QByteArray reply = relayref::DataMessage(id, chunk.bytes);
            if (chunk.delayMs <= 0)
                send(reply);
            else
                QTimer::singleShot(chunk.delayMs, socket, [guarded, reply] {
                    if (guarded)
                        guarded->write(relayref::Record(relayref::kMessage, reply));
                });
        }
        return;
    }
    if (!terminal.frameResponder)
        return;
    // An empty reply from the frame responder means the terminal stays silent.
    const QByteArray reply = terminal.frameResponder(fields->payload);
    if (!reply.isEmpty())
        send(relayref::DataMessage(fields->deviceId, reply));
}

void FakeGprsRelay::Drop(Session* session)
{
    // abort drops the connection at once and discards unsent data.
    session->socket->abort();
}

// Applies to messages arriving from now on, including those on connections already open.
void FakeGprsRelay::RequireLogin(const QString& account, const QString& password)
{
    QMutexLocker lock(&mMutex);
    mAccount = account;
    mPassword = password;
    mLoginRequired = true;
}

// Inserting replaces any terminal with the same id, so the last Add or Attach call for an id wins.
void FakeGprsRelay::AddTerminal(const QString& deviceId, TerminalState state,
                                FrameResponder responder)
{
    QMutexLocker lock(&mMutex);
    mTerminals.insert(deviceId, Terminal{state, std::move(responder), RawResponder(), nullptr});
}

void FakeGprsRelay::AddRawTerminal(const QString& deviceId, RawResponder responder)
{
    QMutexLocker lock(&mMutex);
    mTerminals.insert(deviceId, Terminal{TerminalState::Online, FrameResponder(),
                                         std::move(responder), nullptr});
}

void FakeGprsRelay::AttachCard(const QString& deviceId, simcard::SimulatedCard& card)
{
    QMutexLocker lock(&mMutex);
    mTerminals.insert(deviceId,
                      Terminal{TerminalState::Online, FrameResponder(), RawResponder(), &card});
}

void FakeGprsRelay::SetGreetingMessages(const QList<QByteArray>& messages)
{
    QMutexLocker lock(&mMutex);
    mGreetingMessages = messages;
}

int FakeGprsRelay::OpenConnections() const
{
    QMutexLocker lock(&mMutex);
    return mOpenConnections;
}

QByteArray FakeGprsRelay::BytesFromClients() const
{
    QMutexLocker lock(&mMutex);
    return mBytesFromClients;
}

QList<QByteArray> FakeGprsRelay::MessagesFromClients() const
{
    QMutexLocker lock(&mMutex);
    return mMessagesFromClients;
}
