// Serial front end of the simulated control card.
#include "tests/support/serial/SimulatedSerialCard.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QThread>
#include <QTimer>

#include <deque>
#include <map>
#include <thread>

namespace simcard {

namespace {
// Reply bytes go to the line in blocks of this size when paced, as a UART's FIFO would.
constexpr int kPacedBlock = 16;
// A timer fires on a whole millisecond and often later; what is due sooner than this is waited
// for by the card's thread itself instead, so the line keeps its rate.
constexpr double kPreciseSleepMs = 2.0;
// A sleep of the system ends up to a few tenths of a millisecond late on a busy machine, which
// would stretch every reply beyond its line time: the last stretch before a due time is spun
// (yielding the processor) rather than slept.
constexpr double kSpinMs = 0.4;
} // namespace

// Owns the device; every member runs on the card's thread.
class SerialCardWorker : public QObject
{
public:
    SerialCardWorker(SimulatedCard& card, int baudRate) : mCard(card), mBaudRate(baudRate)
    {
        mClock.start();
        mTick = new QTimer(this);
        mTick->setSingleShot(true);
        mTick->setTimerType(Qt::PreciseTimer);
        connect(mTick, &QTimer::timeout, this, [this] { RunDue(); });
    }

    bool Open(const QString& device, QString& error)
    {
        mPort = new QSerialPort(this);
        mPort->setPortName(device);
        if (mBaudRate > 0)
            mPort->setBaudRate(mBaudRate);
        if (!mPort->open(QIODevice::ReadWrite)) {
            error = mPort->errorString();
            return false;
        }
        mPort->clear();
        connect(mPort, &QSerialPort::readyRead, this, [this] { Read(); });
        return true;
    }

    void Close()
    {
        mTick->stop();
        mQueue.clear();
        if (mPort)
            mPort->close();
    }

private:
    struct Due
    {
        double atMs = 0;
        bool toCard = false; // bytes for the card, else bytes for the line
        QByteArray bytes;
    };

    // Milliseconds the line needs for `count` bytes.
    double LineMs(qsizetype count) const
    {
        return mBaudRate > 0 ? double(count) * 10.0 * 1000.0 / mBaudRate : 0.0;
    }

    void Read()
    {
        const QByteArray bytes = mPort->readAll();
        if (bytes.isEmpty())
            return;
        // The device hands over bytes at once; on a real line the last of them arrives
        // only after the line time of all of them, counted from when the line fell idle.
        mInboundFreeMs = std::max(mInboundFreeMs, NowMs()) + LineMs(bytes.size());
        Schedule(Due{mInboundFreeMs, true, bytes});
    }

    void Schedule(Due due)
    {
        // Kept in time order; items due at the same moment keep their order.
        auto at = mQueue.end();
        while (at != mQueue.begin() && std::prev(at)->atMs > due.atMs)
            --at;
        mQueue.insert(at, std::move(due));
        Arm();
    }

    double NowMs() const { return double(mClock.nsecsElapsed()) / 1e6; }

    void WaitUntil(double atMs) const
    {
        const double sleepMs = atMs - NowMs() - kSpinMs;
        if (sleepMs > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(qint64(sleepMs * 1000.0)));
        while (NowMs() < atMs)
            std::this_thread::yield();
    }

    void Arm()
    {
        if (mQueue.empty())
            return;
        // Woken a little early; RunDue sleeps the rest precisely.
        const double waitMs = mQueue.front().atMs - NowMs() - kPreciseSleepMs;
        mTick->start(int(std::max(0.0, waitMs)));
    }

    void RunDue()
    {
        for (;;) {
            if (mQueue.empty())
                break;
            const double waitMs = mQueue.front().atMs - NowMs();
            if (waitMs > kPreciseSleepMs)
                break;
            if (waitMs > 0)
                WaitUntil(mQueue.front().atMs);
            Due due = std::move(mQueue.front());
            mQueue.pop_front();
            if (due.toCard)
                Answer(mCard.Receive(due.bytes));
            else if (mPort && mPort->isOpen()) {
                mPort->write(due.bytes);
                mPort->flush();
            }
        }
        Arm();
    }

    // A line carries one frame after another, never two at once. Each chunk's delay counts
    // from the end of the chunk before it in the same answer (so a reply split with a delay
    // arrives as pieces that far apart), and the first's from now; a chunk goes at the first
    // time from then on that the line is free for all of its bytes. A delayed chunk (a slow
    // answer, a late copy) therefore does not hold back an answer made after it that is due
    // sooner, as a card's own transmitter would not.
    void Answer(const QList<ReplyChunk>& chunks)
    {
        double previousEnd = NowMs();
        for (const ReplyChunk& chunk : chunks) {
            const double lineMs = LineMs(chunk.bytes.size());
            double at = PlaceOnLine(previousEnd + chunk.delayMs, lineMs);
            previousEnd = at + lineMs;
            const qsizetype block = mBaudRate > 0 ? kPacedBlock : chunk.bytes.size();
            for (qsizetype offset = 0; offset < chunk.bytes.size(); offset += block) {
                const QByteArray piece = chunk.bytes.mid(offset, block);
                at += LineMs(piece.size());
                Schedule(Due{at, false, piece});
            }
        }
    }

    // The earliest start from `desiredMs` on at which the outbound line is free for
    // `durationMs`; that time is then taken.
    double PlaceOnLine(double desiredMs, double durationMs)
    {
        const double now = NowMs();
        while (!mOutboundBusy.empty() && mOutboundBusy.begin()->second < now)
            mOutboundBusy.erase(mOutboundBusy.begin());
        double start = std::max(desiredMs, now);
        for (const auto& [busyFrom, busyUntil] : mOutboundBusy) {
            if (busyUntil <= start)
                continue;
            if (busyFrom >= start + durationMs)
                break;
            start = busyUntil;
        }
        mOutboundBusy.emplace(start, start + durationMs);
        return start;
    }

    SimulatedCard& mCard;
    const int mBaudRate;
    QSerialPort* mPort = nullptr;
    QElapsedTimer mClock;
    QTimer* mTick = nullptr;
    std::deque<Due> mQueue;
    double mInboundFreeMs = 0;
    // When the outbound line is taken: start -> end, in milliseconds of mClock.
    std::multimap<double, double> mOutboundBusy;
};

SimulatedSerialCard::SimulatedSerialCard() = default;

SimulatedSerialCard::~SimulatedSerialCard()
{
    Stop();
}

bool SimulatedSerialCard::Start(const QString& device, QString* error)
{
    Stop();
    mThread = std::make_unique<QThread>();
    mThread->setObjectName(QStringLiteral("simulated serial card"));
    mWorker = new SerialCardWorker(mCard, mBaudRate);
    mWorker->moveToThread(mThread.get());
    mThread->start();
    bool opened = false;
    QString reason;
    QMetaObject::invokeMethod(
        mWorker, [&] { opened = mWorker->Open(device, reason); }, Qt::BlockingQueuedConnection);
    if (!opened) {
        if (error)
            *error = reason;
        Stop();
    }
    return opened;
}

void SimulatedSerialCard::Stop()
{
    if (!mThread)
        return;
    QMetaObject::invokeMethod(
        mWorker, [this] { mWorker->Close(); }, Qt::BlockingQueuedConnection);
    // Deleted on its own thread as that thread finishes.
    mWorker->deleteLater();
    mWorker = nullptr;
    mThread->quit();
    mThread->wait();
    mThread.reset();
}

} // namespace simcard
