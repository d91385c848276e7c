// The simulated control card: the part that does not care how bytes travel. A front end (UDP,
// a pseudo-terminal, a relay) hands it the bytes that came in and sends the reply chunks it
// gives back, honouring each chunk's delay and target. Thread-safe: the front end runs on its
// own thread while a test configures the card and reads what it received.
#pragma once

#include "tests/support/card/SimCardFrame.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

#include <deque>
#include <functional>

namespace simcard {

// What the card does wrong with one reply. Faults are queued and each is used up by the next
// request the card answers; requests without a queued fault are answered properly.
enum class FaultKind {
    None,
    Drop,             // no reply at all
    Delay,            // the reply leaves after `delayMs`
    Duplicate,        // the reply is sent twice, the copy `delayMs` after the first
    Split,            // the reply is cut into `parts` chunks (datagrams), sent in order
    BadChecksum,      // checksum digits that do not match
    WrongAddressPair, // the request's own address order "0001" "0000"
    InvalidCode,      // a code no card uses (0006)
    BadLengthDigits,  // a length field that is not four digits ("00A2")
    BadEndMarker,     // "QBX" in place of "QBE"
    StrayBytes,       // `stray` bytes in front of the reply, in the same chunk
    LateForPrevious,  // held back, then sent to this request's sender when the next one arrives
    FromOtherAddress, // sent from another loopback address (127.0.0.2 unless the front end
                      // is given another)
    FromOtherPort,    // sent from another socket of the card's own address
};

struct Fault
{
    FaultKind kind = FaultKind::None;
    int delayMs = 0;
    int parts = 2;
    QByteArray stray = QByteArrayLiteral("\x00\x7F#garbage");
    // For the corrupting kinds and the foreign senders: send the intact reply right after.
    bool thenGood = false;
};

enum class ReplySource { Card, OtherAddress, OtherPort };

// One piece of bytes to send.
struct ReplyChunk
{
    QByteArray bytes;
    int delayMs = 0;
    ReplySource source = ReplySource::Card;
    // The front end's tag of the sender that receives the chunk (given with the request).
    int peer = 0;
};

struct ReceivedRequest
{
    CardFrame frame;
    QStringList problems; // what the strict check found wrong with this request
    qint64 receivedAtNs = 0; // when the card completed it, on a steady clock
};

class SimulatedCard
{
public:
    SimulatedCard();

    // Bytes that arrived from the link; answers the reply chunks for every frame completed.
    // `peer` is the front end's tag of the sender, handed back on the chunks that answer it.
    QList<ReplyChunk> Receive(const QByteArray& bytes, int peer = 0);

    // --- configuration --------------------------------------------------------------------
    // Reply body for a request code (status commands answer "0" unless told otherwise).
    void SetReplyBody(int code, const QByteArray& body);
    void SetStatus(int code, int status) { SetReplyBody(code, QByteArray::number(status)); }
    // Code of a reply = request code + offset (5000 by default; 0 answers with the same code).
    void SetReplyCodeOffset(int offset);
    // The code the card answers every request of `requestCode` with, in place of the offset's.
    void SetReplyCode(int requestCode, int replyCode);
    // Reply of the card query (54 with the card fields) and of the GPRS status query.
    void SetCardInfoText(const QByteArray& text);
    void SetGprsStatusText(const QByteArray& text);
    // The card's configuration file, answered to the request for "ALL_R.SCF".
    void SetConfigurationFile(const QByteArray& file);
    // Colony server behaviour: the password it accepts and the card list it answers.
    void SetColonyPassword(const QByteArray& password);
    void SetColonyCardList(const QByteArray& list);
    // A silent card answers nothing (it still records what it received).
    void SetSilent(bool silent);
    // Called for every request the card leaves unanswered for now (silent, dropped, held back
    // for the next request, or refused), on the front end's thread, once the request is
    // recorded. A test moves the link clock there, so the wait for the answer ends at once
    // instead of after its real time.
    void SetOnUnanswered(std::function<void()> handler);
    // Called for every request the card answers, on the front end's thread, after the card
    // acted on it and before its reply leaves: what the other side does there happens while
    // the answer is on its way.
    void SetOnAnswered(std::function<void(const CardFrame& request)> handler);
    void QueueFault(const Fault& fault);
    void QueueFault(FaultKind kind);
    // A fault for every reply that has no queued fault of its own (a card that garbles all it
    // sends); FaultKind::None, the default, answers those properly.
    void SetEveryReplyFault(FaultKind kind);
    void SetEveryReplyFault(const Fault& fault);
    // Forgets faults not used up yet.
    void ClearFaults();
    // A fault used up by the next request of that code only; it goes before the general queue.
    void QueueFaultFor(int code, const Fault& fault);
    // The body answered to the `occurrence`-th request of `code` (counting from 1).
    void SetReplyBodyAt(int code, int occurrence, const QByteArray& body);

    // --- what the card saw ----------------------------------------------------------------
    QList<ReceivedRequest> Requests() const;
    // Codes and text bodies of the requests, file packets as "<code>:<name>@<offset>"; a resend
    // of the same frame (a slow machine) counts once.
    QStringList RequestSequence() const;
    int RequestCount() const;
    int RequestCount(int code) const;
    // Every strict-check failure, of frames and of bytes outside frames.
    QStringList Problems() const;
    // A file received through file packets: its bytes so far, and whether its end packet came.
    QByteArray ReceivedFile(const QString& name) const;
    bool FileComplete(const QString& name) const;
    // Blocks until the card has received `count` requests in total (or the time is up).
    bool WaitForRequests(int count, int timeoutMs) const;
    void ClearRecords();

private:
    struct FileState
    {
        QByteArray bytes;
        bool complete = false;
    };

    QStringList CheckRequest(const CardFrame& frame);
    QStringList CheckFilePacket(const CardFrame& frame);
    bool AnswerBody(const CardFrame& frame, QByteArray& body) const;
    QList<ReplyChunk> Shape(const QByteArray& reply, int replyCode, const QByteArray& body,
                            int peer);

    mutable QMutex mLock;
    mutable QWaitCondition mRequestArrived;
    CardFrameReader mReader;
    QList<ReceivedRequest> mRequests;
    QStringList mStreamProblems;
    QHash<QString, FileState> mFiles;
    QHash<int, QByteArray> mReplyBodies;
    std::deque<Fault> mFaults;
    QList<ReplyChunk> mHeld; // replies held back by LateForPrevious
    int mReplyCodeOffset = 5000;
    QHash<int, int> mReplyCodes;
    QByteArray mCardInfoText;
    QByteArray mGprsStatusText;
    QByteArray mConfigurationFile;
    QByteArray mColonyPassword;
    QByteArray mColonyCardList;
    bool mSilent = false;
    Fault mEveryReplyFault;
    std::function<void()> mOnUnanswered;
    std::function<void(const CardFrame&)> mOnAnswered;
    // Faults and bodies aimed at one code, and how many requests of each code were answered.
    void ApplyCodeRules(int code, QByteArray& body);
    QHash<int, std::deque<Fault>> mCodeFaults;
    QHash<QPair<int, int>, QByteArray> mBodiesAt;
    QHash<int, int> mAnswered;
};

} // namespace simcard
