// The relay link's client: a worker thread owns the socket, the callers' threads wait on the
// link's state.
#include "platform/gprslink/GprsRelayClient.h"

#include "platform/gprslink/GprsRelayWire.h"
#include "platform/threads/BoundedCall.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QQueue>
#include <QTcpSocket>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <thread>

namespace {
// Queued bytes above which Send asks the caller to try again.
constexpr qint64 kMaxPendingBytes = 64 * 1024;
std::atomic<int> gStopLimitMs{GprsRelayClient::kStopLimitMs};
} // namespace

class GprsRelayClient::Link
{
public:
    enum class State
    {
        Idle,
        Connecting,
        Ready,
        Failed,
        Closed
    };

    Link()
    {
        mThread.setObjectName(QStringLiteral("GPRS relay link"));
        mWorker.moveToThread(&mThread);
        mThread.start();
    }

    ~Link() { Close(StopLimitMs()); }

    bool Connect(const QString& host, quint16 port, int timeoutMs)
    {
        {
            QMutexLocker lock(&mMutex);
            if (mState != State::Idle)
                return false;
            mState = State::Connecting;
        }
        QMetaObject::invokeMethod(
            &mWorker, [this, host, port] { StartSocket(host, port); }, Qt::QueuedConnection);

        QMutexLocker lock(&mMutex);
        const QDeadlineTimer deadline(timeoutMs);
        while (mState == State::Connecting) {
            if (!mChanged.wait(&mMutex, deadline))
                break;
        }
        return mState == State::Ready;
    }

    int Authenticate(const QString& account, const QString& password, int timeoutMs)
    {
        const QByteArray accountBytes = account.toUtf8();
        if (accountBytes.size() > GprsRelayWire::kMaxAccountSize)
            return 1;
        const QByteArray key = password.toUtf8();
        const QByteArray clientNonce = GprsRelayWire::MakeNonce();
        QByteArray serverNonce;
        {
            QMutexLocker lock(&mMutex);
            if (mState != State::Ready)
                return -1;
            serverNonce = mServerNonce;
            mAuthAnswer.clear();
        }
        const QByteArray proof =
            GprsRelayWire::ClientProof(key, serverNonce, clientNonce, accountBytes);
        Write(GprsRelayWire::Record(GprsRelayWire::kAuth, clientNonce + proof + accountBytes));

        QByteArray answer;
        {
            QMutexLocker lock(&mMutex);
            const QDeadlineTimer deadline(timeoutMs);
            while (mAuthAnswer.isEmpty() && mState == State::Ready) {
                if (!mChanged.wait(&mMutex, deadline))
                    break;
            }
            answer = mAuthAnswer;
        }
        if (answer.isEmpty())
            return -1;
        if (answer.at(0) != GprsRelayWire::kAccepted)
            return 1;
        // The relay proves in turn that it holds the same password, so a stranger who
        // answers in its place cannot take the screen's frames.
        const QByteArray expected =
            GprsRelayWire::RelayProof(key, serverNonce, clientNonce, accountBytes);
        return GprsRelayWire::SameBytes(answer.mid(1), expected) ? 0 : 1;
    }

    int Send(const QByteArray& message)
    {
        if (message.size() != kMessageSize)
            return -1;
        {
            QMutexLocker lock(&mMutex);
            if (mState != State::Ready)
                return -1;
        }
        if (mPending.load() > kMaxPendingBytes)
            return 0;
        Write(GprsRelayWire::Record(GprsRelayWire::kMessage, message));
        return kMessageSize;
    }

    int Receive(QByteArray& message, int waitMs)
    {
        QMutexLocker lock(&mMutex);
        const QDeadlineTimer deadline(waitMs);
        while (mIncoming.isEmpty() && mState == State::Ready) {
            if (!mChanged.wait(&mMutex, deadline))
                break;
        }
        // Messages that arrived before the link failed are still handed out.
        if (!mIncoming.isEmpty()) {
            message = mIncoming.dequeue();
            return static_cast<int>(message.size());
        }
        return mState == State::Ready ? 0 : -1;
    }

    bool IsConnected() const
    {
        QMutexLocker lock(&mMutex);
        return mState == State::Ready;
    }

    bool Overflowed() const
    {
        QMutexLocker lock(&mMutex);
        return mOverflowed;
    }

    // False when the link's thread did not stop in time; the link must then not be freed.
    bool Close(int limitMs)
    {
        {
            QMutexLocker lock(&mMutex);
            if (mState == State::Closed)
                return mStopped;
            mState = State::Closed;
            mIncoming.clear();
            mChanged.wakeAll();
        }
        const auto dropSocket = [this] {
            if (mSocket) {
                mSocket->abort();
                delete mSocket;
                mSocket = nullptr;
            }
        };
        if (!BoundedCall::Run(&mWorker, dropSocket, limitMs)) {
            // The thread does not serve now: it drops the socket and ends when it serves again.
            QMetaObject::invokeMethod(
                &mWorker,
                [this, dropSocket] {
                    dropSocket();
                    mThread.quit();
                },
                Qt::QueuedConnection);
            return false;
        }
        mThread.quit();
        mStopped = mThread.wait(QDeadlineTimer(limitMs));
        return mStopped;
    }

    // Waits for the link's thread to end, however long that takes.
    void WaitStopped() { mThread.wait(); }

    QObject* Context() { return &mWorker; }

private:
    // Worker thread from here on.
    void StartSocket(const QString& host, quint16 port)
    {
        mSocket = new QTcpSocket;
        QObject::connect(mSocket, &QTcpSocket::connected, mSocket,
                         [this] { mSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
        QObject::connect(mSocket, &QTcpSocket::readyRead, mSocket, [this] { ReadRecords(); });
        QObject::connect(mSocket, &QAbstractSocket::errorOccurred, mSocket,
                         [this](QAbstractSocket::SocketError) { Fail(); });
        QObject::connect(mSocket, &QAbstractSocket::disconnected, mSocket, [this] { Fail(); });
        QObject::connect(mSocket, &QIODevice::bytesWritten, mSocket,
                         [this](qint64 count) { mPending -= count; });
        mSocket->connectToHost(host, port);
    }

    void Write(const QByteArray& record)
    {
        mPending += record.size();
        QMetaObject::invokeMethod(
            &mWorker,
            [this, record] {
                if (mSocket && mSocket->state() == QAbstractSocket::ConnectedState)
                    mSocket->write(record);
                else
                    mPending -= record.size();
            },
            Qt::QueuedConnection);
    }

    void ReadRecords()
    {
        mBuffer += mSocket->readAll();
        bool refused = false;
        {
            // Every record of one read is taken before a waiting caller runs on: the messages
            // that came with the greeting are queued by the time the connection counts as made.
            QMutexLocker lock(&mMutex);
            GprsRelayWire::RecordView record;
            for (;;) {
                const GprsRelayWire::ParseResult parsed =
                    GprsRelayWire::TakeRecord(mBuffer, record);
                if (parsed == GprsRelayWire::ParseResult::NeedMore)
                    break;
                if (parsed == GprsRelayWire::ParseResult::Invalid || !Accept(record)) {
                    refused = true;
                    break;
                }
            }
        }
        if (refused) {
            // A peer that does not speak the relay protocol: drop the connection.
            mSocket->abort();
            Fail();
        }
    }

    // Called with mMutex held.
    bool Accept(const GprsRelayWire::RecordView& record)
    {
        if (mState == State::Connecting) {
            QByteArray nonce;
            if (record.kind != GprsRelayWire::kHello ||
                !GprsRelayWire::ParseHello(record.body, nonce))
                return false;
            mServerNonce = nonce;
            mState = State::Ready;
            mChanged.wakeAll();
            return true;
        }
        if (mState != State::Ready)
            return true;
        switch (record.kind) {
        case GprsRelayWire::kAuthResult:
            if (!GprsRelayWire::IsValidAuthResult(record.body))
                return false;
            mAuthAnswer = record.body;
            break;
        case GprsRelayWire::kMessage:
            if (record.body.size() != kMessageSize)
                return false;
            if (mIncoming.size() >= kMaxQueuedMessages) {
                // A relay that floods faster than the exchange reads: fail the link rather
                // than grow without end.
                mIncoming.clear();
                mOverflowed = true;
                return false;
            }
            mIncoming.enqueue(record.body);
            break;
        default:
            return false;
        }
        mChanged.wakeAll();
        return true;
    }

    void Fail()
    {
        QMutexLocker lock(&mMutex);
        if (mState == State::Closed || mState == State::Failed)
            return;
        mState = State::Failed;
        mChanged.wakeAll();
    }

    mutable QMutex mMutex;
    QWaitCondition mChanged;
    State mState = State::Idle;
    QByteArray mServerNonce;
    QByteArray mAuthAnswer;
    QQueue<QByteArray> mIncoming;
    bool mOverflowed = false;
    bool mStopped = false;
    std::atomic<qint64> mPending{0};

    QThread mThread;
    QObject mWorker; // lives in mThread; runs the socket's work
    QTcpSocket* mSocket = nullptr;
    QByteArray mBuffer;
};

GprsRelayClient::GprsRelayClient() = default;

GprsRelayClient::~GprsRelayClient()
{
    Close();
}

bool GprsRelayClient::Connect(const QString& host, quint16 port, int timeoutMs)
{
    // A fresh link for every connection; the one before is closed first.
    Close();
    auto link = std::make_shared<Link>();
    {
        QMutexLocker lock(&mLinkMutex);
        mLink = link;
    }
    if (link->Connect(host, port, timeoutMs))
        return true;
    Close();
    return false;
}

std::shared_ptr<GprsRelayClient::Link> GprsRelayClient::CurrentLink() const
{
    QMutexLocker lock(&mLinkMutex);
    return mLink;
}

int GprsRelayClient::Authenticate(const QString& account, const QString& password, int timeoutMs)
{
    const auto link = CurrentLink();
    return link ? link->Authenticate(account, password, timeoutMs) : -1;
}

int GprsRelayClient::Send(const QByteArray& message)
{
    const auto link = CurrentLink();
    return link ? link->Send(message) : -1;
}

int GprsRelayClient::Receive(QByteArray& message, int waitMs)
{
    const auto link = CurrentLink();
    return link ? link->Receive(message, waitMs) : -1;
}

bool GprsRelayClient::IsConnected() const
{
    const auto link = CurrentLink();
    return link && link->IsConnected();
}

bool GprsRelayClient::Overflowed() const
{
    const auto link = CurrentLink();
    return link && link->Overflowed();
}

bool GprsRelayClient::Close()
{
    std::shared_ptr<Link> link;
    {
        QMutexLocker lock(&mLinkMutex);
        link = std::move(mLink);
    }
    if (!link)
        return true;
    if (link->Close(StopLimitMs()))
        return true; // freed by whoever lets go of it last
    // Its thread still runs: freeing the link would pull it from under that thread. A reaper
    // holds it until the thread has ended.
    std::thread([link = std::move(link)] { link->WaitStopped(); }).detach();
    return false;
}

QObject* GprsRelayClient::ThreadContext() const
{
    const auto link = CurrentLink();
    return link ? link->Context() : nullptr;
}

void GprsRelayClient::SetStopLimitMs(int milliseconds)
{
    gStopLimitMs.store(milliseconds > 0 ? milliseconds : kStopLimitMs);
}

int GprsRelayClient::StopLimitMs()
{
    return gStopLimitMs.load();
}
