// The simulated control card's behaviour: strict checks of every request, replies, faults.
#include "tests/support/card/SimulatedCard.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRegularExpression>

namespace simcard {

namespace {

// Nanoseconds since the first call in the process. Only differences between readings mean
// anything, as in the request timing checks.
qint64 SteadyNs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.nsecsElapsed();
}

// The address orders of the wire: requests to a card, colony requests and every reply.
constexpr const char* kSystem = "0001";
// A request to the card carries A = kSystem and B = kCard. Replies and colony requests carry the
// reverse.
constexpr const char* kCard = "0000";

// File packet codes run from 0 to 10 and colony codes from 80 to 87. Every other code is a card
// command.
bool IsFileType(int code) { return code >= 0 && code <= 10; }
bool IsColonyCode(int code) { return code >= 80 && code <= 87; }

bool Matches(const QByteArray& body, const char* pattern)
{
    // The pattern is compiled on each call. Both sides are read as Latin-1, so every byte maps to
    // one character.
    const QRegularExpression re(QString::fromLatin1(pattern));
    return re.match(QString::fromLatin1(body)).hasMatch();
}

// Checksum of an altered frame made right again, so that only the intended fault remains.
QByteArray Reseal(QByteArray frame)
{
    // Drops the two old checksum digits and appends the sum of what remains, end marker included.
    frame.chop(2);
    return frame + SumText(frame);
}

} // namespace

// Defaults a test sees without configuring anything: the card and GPRS query answers, the colony
// password and a two-card colony list.
SimulatedCard::SimulatedCard()
    : mCardInfoText("PMA2,V3,D1048576,d1,w2,b3,T4,I5,i6,S123456789012345,W1024,H128,c3,g5,"),
      mGprsStatusText("PMA2,W1024,H128,B1,t2,A3,D4,"),
      mColonyPassword("colony"), mColonyCardList("0001,MA2,1;0002,MA2,0;")
{
}

void SimulatedCard::SetReplyBody(int code, const QByteArray& body)
{
    QMutexLocker lock(&mLock);
    mReplyBodies.insert(code, body);
}

void SimulatedCard::SetReplyCodeOffset(int offset)
{
    QMutexLocker lock(&mLock);
    mReplyCodeOffset = offset;
}

void SimulatedCard::SetReplyCode(int requestCode, int replyCode)
{
    QMutexLocker lock(&mLock);
    mReplyCodes.insert(requestCode, replyCode);
}

void SimulatedCard::SetCardInfoText(const QByteArray& text)
{
    QMutexLocker lock(&mLock);
    mCardInfoText = text;
}

void SimulatedCard::SetGprsStatusText(const QByteArray& text)
{
    QMutexLocker lock(&mLock);
    mGprsStatusText = text;
}

void SimulatedCard::SetConfigurationFile(const QByteArray& file)
{
    QMutexLocker lock(&mLock);
    mConfigurationFile = file;
}

void SimulatedCard::SetColonyPassword(const QByteArray& password)
{
    QMutexLocker lock(&mLock);
    mColonyPassword = password;
}

void SimulatedCard::SetColonyCardList(const QByteArray& list)
{
    QMutexLocker lock(&mLock);
    mColonyCardList = list;
}

void SimulatedCard::SetSilent(bool silent)
{
    QMutexLocker lock(&mLock);
    mSilent = silent;
}

void SimulatedCard::QueueFault(const Fault& fault)
{
    QMutexLocker lock(&mLock);
    mFaults.push_back(fault);
}

// A fault of just this kind: no delay, two parts for Split, the default stray bytes and no intact
// reply after it.
void SimulatedCard::QueueFault(FaultKind kind)
{
    Fault fault;
    fault.kind = kind;
    QueueFault(fault);
}

void SimulatedCard::SetEveryReplyFault(FaultKind kind)
{
    Fault fault;
    fault.kind = kind;
    SetEveryReplyFault(fault);
}

void SimulatedCard::SetEveryReplyFault(const Fault& fault)
{
    QMutexLocker lock(&mLock);
    mEveryReplyFault = fault;
}

// Only the general queue is emptied. Faults queued per code and the every-reply fault stay.
void SimulatedCard::ClearFaults()
{
    QMutexLocker lock(&mLock);
    mFaults.clear();
}

void SimulatedCard::QueueFaultFor(int code, const Fault& fault)
{
    QMutexLocker lock(&mLock);
    mCodeFaults[code].push_back(fault);
}

void SimulatedCard::SetReplyBodyAt(int code, int occurrence, const QByteArray& body)
{
    QMutexLocker lock(&mLock);
    mBodiesAt.insert({code, occurrence}, body);
}

// Called with the lock held, once for each request that gets a reply body, before Shape. The count
// therefore also rises for replies a fault later drops. The per-code fault goes to the front of
// the general queue, so Shape takes it before any fault queued earlier with QueueFault.
void SimulatedCard::ApplyCodeRules(int code, QByteArray& body)
{
    const int occurrence = ++mAnswered[code];
    const auto at = mBodiesAt.constFind({code, occurrence});
    if (at != mBodiesAt.constEnd())
        body = at.value();
    auto faults = mCodeFaults.find(code);
    if (faults != mCodeFaults.end() && !faults->empty()) {
        mFaults.push_front(faults->front());
        faults->pop_front();
    }
}

// A copy taken under the lock, so callers can read it while the front end keeps receiving.
QList<ReceivedRequest> SimulatedCard::Requests() const
{
    QMutexLocker lock(&mLock);
    return mRequests;
}

// Works on a copy of the records without holding the lock.
QStringList SimulatedCard::RequestSequence() const
{
    QStringList seen;
    QByteArray previous;
    for (const ReceivedRequest& r : Requests()) {
        const CardFrame& f = r.frame;
        if (f.raw == previous)
            continue;
        previous = f.raw;
        // A file packet body starts with a 16-byte NUL-padded name and a four-byte little-endian
        // offset. The bytes 00 04 00 00 read as 1024.
        if (f.code <= 10) {
            const QByteArray name = f.body.left(16);
            const auto byteAt = [&](int i) { return quint32(quint8(f.body.at(i))); };
            const quint32 offset =
                byteAt(16) | byteAt(17) << 8 | byteAt(18) << 16 | byteAt(19) << 24;
            seen << QStringLiteral("%1:%2@%3")
                        .arg(f.code)
                        .arg(QString::fromLatin1(name.left(name.indexOf('\0'))))
                        .arg(offset);
        } else {
            seen << QStringLiteral("%1 %2").arg(f.code).arg(QString::fromLatin1(f.body));
        }
    }
    return seen;
}

int SimulatedCard::RequestCount() const
{
    QMutexLocker lock(&mLock);
    return int(mRequests.size());
}

int SimulatedCard::RequestCount(int code) const
{
    QMutexLocker lock(&mLock);
    int count = 0;
    for (const ReceivedRequest& request : mRequests)
        if (request.frame.code == code)
            ++count;
    return count;
}

// Stream problems come first. Then come each request's problems, tagged with the request's index
// in the record and its code.
QStringList SimulatedCard::Problems() const
{
    QMutexLocker lock(&mLock);
    QStringList all = mStreamProblems;
    for (qsizetype i = 0; i < mRequests.size(); ++i)
        for (const QString& problem : mRequests[i].problems)
            all << QStringLiteral("request %1 (code %2): %3")
                       .arg(i)
                       .arg(mRequests[i].frame.code)
                       .arg(problem);
    return all;
}

// An unknown name yields an empty array here and false from FileComplete.
QByteArray SimulatedCard::ReceivedFile(const QString& name) const
{
    QMutexLocker lock(&mLock);
    return mFiles.value(name).bytes;
}

bool SimulatedCard::FileComplete(const QString& name) const
{
    QMutexLocker lock(&mLock);
    return mFiles.value(name).complete;
}

// The wait releases the lock while asleep. The loop rechecks the count after every wake, and on
// timeout the count is read once more before giving up.
bool SimulatedCard::WaitForRequests(int count, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&mLock);
    while (mRequests.size() < count)
        if (!mRequestArrived.wait(&mLock, deadline))
            return mRequests.size() >= count;
    return true;
}

// Forgets what was received and the per-code answer counts. Configuration, faults, held replies
// and bytes pending in the reader are kept.
void SimulatedCard::ClearRecords()
{
    QMutexLocker lock(&mLock);
    mRequests.clear();
    mStreamProblems.clear();
    mFiles.clear();
    mAnswered.clear();
}

// Runs on the front end's thread. Every complete frame in the new bytes is recorded, checked and
// answered in order under the lock. The callbacks run only after the lock is released, so a
// handler may call back into the card without deadlocking on the mutex.
QList<ReplyChunk> SimulatedCard::Receive(const QByteArray& bytes, int peer)
{
    QMutexLocker lock(&mLock);
    QList<ReplyChunk> out;
    int unanswered = 0;
    QList<CardFrame> answered;
    mReader.Append(bytes);
    CardFrame frame;
    for (;;) {
        QStringList streamProblems;
        const bool got = mReader.Next(frame, streamProblems);
        // Appended even when no frame came, so noise left in the reader is still reported.
        mStreamProblems << streamProblems;
        if (!got)
            break;

        // The request is recorded and waiters are woken before the card decides whether to answer,
        // so a refused request still counts.
        ReceivedRequest request{frame, CheckRequest(frame), SteadyNs()};
        mRequests << request;
        mRequestArrived.wakeAll();

        // A late reply held for the previous request goes out when this one arrives.
        out << mHeld;
        mHeld.clear();

        QByteArray body;
        // A request that failed the strict check gets no reply at all, as with a silent card.
        if (mSilent || !request.problems.isEmpty() || !AnswerBody(frame, body)) {
            ++unanswered;
            continue;
        }
        ApplyCodeRules(frame.code, body);
        // A per-code reply code wins. Otherwise the offset is added, so request 54 with the
        // default offset is answered as 5054.
        const int replyCode = mReplyCodes.value(frame.code, frame.code + mReplyCodeOffset);
        const QByteArray reply = WriteFrame(kCard, kSystem, replyCode, body);
        const QList<ReplyChunk> answer = Shape(reply, replyCode, body, peer);
        // A dropped or held reply leaves the request unanswered for the callbacks.
        if (answer.isEmpty())
            ++unanswered;
        else
            answered << frame;
        out << answer;
    }
    // Copies are taken under the lock, so a handler replaced during the calls does not change this
    // round.
    const std::function<void()> onUnanswered = mOnUnanswered;
    const std::function<void(const CardFrame&)> onAnswered = mOnAnswered;
    lock.unlock();
    // One call per unanswered request, made before the answered callbacks. The replies leave only
    // after this function returns.
    for (int i = 0; i < unanswered && onUnanswered; ++i)
        onUnanswered();
    for (const CardFrame& request : answered) {
        if (onAnswered)
            onAnswered(request);
    }
    return out;
}

void SimulatedCard::SetOnAnswered(std::function<void(const CardFrame& request)> handler)
{
    QMutexLocker lock(&mLock);
    mOnAnswered = std::move(handler);
}

void SimulatedCard::SetOnUnanswered(std::function<void()> handler)
{
    QMutexLocker lock(&mLock);
    mOnUnanswered = std::move(handler);
}

// Makes two kinds of check: the address order the code requires, and the body each known code must
// carry. Each failure adds a line to the result; an empty list means the request is well-formed.
QStringList SimulatedCard::CheckRequest(const CardFrame& frame)
{
    QStringList problems;
    const bool cardOrder = frame.addressA == kSystem && frame.addressB == kCard;
    const bool colonyOrder = frame.addressA == kCard && frame.addressB == kSystem;
    // Colony codes need the reply order, file packets may use either order, and everything else
    // needs the card order.
    if (IsColonyCode(frame.code)) {
        if (!colonyOrder)
            problems << QStringLiteral("colony request not in colony address order");
    } else if (IsFileType(frame.code)) {
        if (!cardOrder && !colonyOrder)
            problems << QStringLiteral("file packet with an unknown address pair");
    } else if (!cardOrder) {
        problems << QStringLiteral("card request not in card address order");
    }

    const QByteArray& body = frame.body;
    switch (frame.code) {
    // Display settings accept one of four forms: a switch such as "S1"; a level such as "l0,L15,";
    // a date and time such as "D2014-3-5-3,T9:5:7," without leading zeros; or an N and F schedule
    // pair. Each schedule is 1 followed by thirteen 0/1 flags and a zero-padded date and time.
    case 50:
        if (!Matches(body, "^S[01]$") && !Matches(body, "^l[01],L[0-9]+,$") &&
            !Matches(body, "^D[0-9]{4}-[1-9][0-9]?-[1-9][0-9]?-[0-6],"
                           "T(0|[1-9][0-9]?):(0|[1-9][0-9]?):(0|[1-9][0-9]?),$") &&
            !Matches(body, "^N1-([01]-){13}[0-9]{4}(-[0-9]{2}){5},"
                           "F1-([01]-){13}[0-9]{4}(-[0-9]{2}){5},$"))
            problems << QStringLiteral("display body not understood: ") + QString::fromLatin1(body);
        break;
    case 51:
        if (body != "D,T,S,l,L,N,F,")
            problems << QStringLiteral("display query body: ") + QString::fromLatin1(body);
        break;
    case 52:
        if (body != "SAVE_DISPLAY_PARA")
            problems << QStringLiteral("save display body: ") + QString::fromLatin1(body);
        break;
    case 54:
        if (body != "P,V,D,d,w,b,T,I,i,S,W,H,c,g," && body != "P,W,H,B,t,A,D,")
            problems << QStringLiteral("card query body: ") + QString::fromLatin1(body);
        break;
    case 20:
        if (body != "CLEAR_CONTENT")
            problems << QStringLiteral("clear body: ") + QString::fromLatin1(body);
        break;
    case 21:
        if (body != "SAVE_CONTENT")
            problems << QStringLiteral("save body: ") + QString::fromLatin1(body);
        break;
    // Colony login and card list requests carry the password between a leading P and a trailing
    // comma, which AnswerBody cuts out.
    case 82:
    case 84:
        if (!body.startsWith('P') || !body.endsWith(','))
            problems << QStringLiteral("colony body: ") + QString::fromUtf8(body);
        break;
    default:
        // Only codes not handled above reach here. File packets go to CheckFilePacket, and any
        // other code is unknown.
        if (IsFileType(frame.code))
            problems << CheckFilePacket(frame);
        else
            problems << QStringLiteral("no card knows the code %1").arg(frame.code);
        break;
    }
    return problems;
}

// A file packet body is a 16-byte NUL-padded name, a four-byte little-endian offset, then data.
// Packets must continue each file exactly where it ends, and an empty data part marks the end.
// Code 1 only asks for the configuration file and records nothing.
QStringList SimulatedCard::CheckFilePacket(const CardFrame& frame)
{
    const QByteArray& body = frame.body;
    if (body.size() < 20)
        return {QStringLiteral("file packet shorter than its 20-byte header")};

    const QByteArray nameField = body.left(16);
    const qsizetype nul = nameField.indexOf('\0');
    const QByteArray name = nul < 0 ? nameField : nameField.left(nul);
    QStringList problems;
    if (name.isEmpty())
        problems << QStringLiteral("file packet without a name");
    if (nul >= 0)
        for (qsizetype i = nul; i < 16; ++i)
            if (nameField[i] != '\0')
                problems << QStringLiteral("name field not padded with NUL bytes");
    const auto byteAt = [&](int i) { return quint32(static_cast<unsigned char>(body[i])); };
    const quint32 offset = byteAt(16) | (byteAt(17) << 8) | (byteAt(18) << 16) | (byteAt(19) << 24);
    const QByteArray data = body.mid(20);
    const QString fileName = QString::fromLatin1(name);

    if (frame.code == 1) {
        if (name != "ALL_R.SCF" || offset != 0 || !data.isEmpty())
            problems << QStringLiteral("configuration request must be ALL_R.SCF at 0 without data");
        return problems;
    }

    // The entry is made on first use and holds the bytes accepted so far.
    FileState& file = mFiles[fileName];
    const qsizetype size = file.bytes.size();
    // A sender that lost the acknowledgement sends the same last packet again.
    const bool repeat = data.isEmpty()
                            ? file.complete && offset == quint32(size)
                            : offset + quint32(data.size()) == quint32(size) &&
                                  file.bytes.mid(offset) == data;
    // A resend is accepted silently. With 300 bytes stored, a packet at offset 200 carrying the
    // same last 100 bytes changes nothing. An empty end packet at 300 after completion is likewise
    // ignored.
    if (repeat)
        return problems;
    // Data at offset 0 that is not a resend starts the file over, so a sender may restart a
    // transfer.
    if (offset == 0 && !data.isEmpty())
        file = FileState{};
    if (file.complete)
        problems << QStringLiteral("packet after the end of ") + fileName;
    // A packet at any offset other than the current size is reported and not stored. Only a packet
    // at exactly that size is appended or ends the file.
    if (offset != quint32(file.bytes.size()))
        problems << QStringLiteral("offset %1 of %2, expected %3")
                        .arg(offset)
                        .arg(fileName)
                        .arg(file.bytes.size());
    else if (data.isEmpty())
        file.complete = true;
    else
        file.bytes += data;
    return problems;
}

// A body set with SetReplyBody replaces the built-in answer for any code, including the queries
// below.
bool SimulatedCard::AnswerBody(const CardFrame& frame, QByteArray& body) const
{
    if (mReplyBodies.contains(frame.code)) {
        body = mReplyBodies.value(frame.code);
        return true;
    }
    // The colony password sits between the first and last body bytes: "Pcolony," gives "colony".
    const QByteArray password = frame.body.mid(1, frame.body.size() - 2);
    switch (frame.code) {
    case 51:
        body = "D2014-3-5,T9:5:7,S1,l0,L15,"
               "N1-1-1-1-1-1-1-1-1-1-1-1-1-1-2014-03-05-08-00-00,"
               "F1-1-1-1-1-1-1-1-1-1-1-1-1-1-2014-03-05-22-00-00,";
        return true;
    case 54:
        // The GPRS field list gets the GPRS text, and any other body gets the card information.
        body = frame.body == "P,W,H,B,t,A,D," ? mGprsStatusText : mCardInfoText;
        return true;
    case 84:
        body = password == mColonyPassword ? "R0," : "R1,";
        return true;
    case 82:
        // A wrong password gets an empty card list.
        body = password == mColonyPassword ? mColonyCardList : QByteArray();
        return true;
    case 1:
        body = mConfigurationFile;
        return true;
    default:
        // Commands without a built-in answer report status "0".
        body = "0";
        return true;
    }
}

// Turns one correct reply into the chunks to send, under the lock Receive holds. The fault at the
// front of the queue is used up first. Without one, the every-reply fault applies, which is
// FaultKind::None by default. Each chunk carries the requester's peer tag.
QList<ReplyChunk> SimulatedCard::Shape(const QByteArray& reply, int replyCode,
                                       const QByteArray& body, int peer)
{
    Fault fault = mEveryReplyFault;
    if (!mFaults.empty()) {
        fault = mFaults.front();
        mFaults.pop_front();
    }
    const auto chunk = [&](const QByteArray& bytes, int delayMs = 0,
                           ReplySource source = ReplySource::Card) {
        return ReplyChunk{bytes, delayMs, source, peer};
    };
    QList<ReplyChunk> out;
    QByteArray bad;
    switch (fault.kind) {
    case FaultKind::None:
        return {chunk(reply)};
    case FaultKind::Drop:
        return {};
    case FaultKind::Delay:
        return {chunk(reply, fault.delayMs)};
    case FaultKind::Duplicate:
        return {chunk(reply), chunk(reply, fault.delayMs)};
    case FaultKind::Split: {
        // A parts value below 1 counts as 1. The step rounds up, so a 30-byte reply in 4 parts
        // goes out as 8, 8, 8 and 6 bytes, each with the same delay.
        const int parts = qMax(1, fault.parts);
        const qsizetype step = (reply.size() + parts - 1) / parts;
        for (qsizetype at = 0; at < reply.size(); at += step)
            out << chunk(reply.mid(at, step), fault.delayMs);
        return out;
    }
    case FaultKind::LateForPrevious:
        // Kept in mHeld and sent by Receive before the answer to the next request, still tagged
        // with this request's peer.
        mHeld << chunk(reply);
        return {};
    case FaultKind::FromOtherAddress:
    case FaultKind::FromOtherPort:
        out << chunk(reply, 0,
                     fault.kind == FaultKind::FromOtherAddress ? ReplySource::OtherAddress
                                                               : ReplySource::OtherPort);
        if (fault.thenGood)
            out << chunk(reply, fault.delayMs);
        return out;
    case FaultKind::BadChecksum:
        bad = reply;
        // Flips the last checksum digit between '0' and '1', so it never matches the value it had.
        bad[bad.size() - 1] = bad[bad.size() - 1] == '0' ? '1' : '0';
        break;
    case FaultKind::WrongAddressPair:
        // A correct frame, but in the request's address order.
        bad = WriteFrame(kSystem, kCard, replyCode, body);
        break;
    case FaultKind::InvalidCode:
        // Code 6 in the reply order.
        bad = WriteFrame(kCard, kSystem, 6, body);
        break;
    case FaultKind::BadLengthDigits:
        bad = reply;
        // The length field starts at byte 15. Resealing leaves the length as the only fault.
        bad.replace(15, 4, "00A2");
        bad = Reseal(bad);
        break;
    case FaultKind::BadEndMarker:
        bad = reply;
        // size - 3 is the E of the end marker, which comes just before the two checksum digits.
        bad[bad.size() - 3] = 'X';
        bad = Reseal(bad);
        break;
    case FaultKind::StrayBytes:
        // The stray bytes share a chunk with the reply, and no intact copy follows, whatever
        // thenGood says.
        return {chunk(fault.stray + reply)};
    }
    // The corrupted reply goes first. With thenGood set, the intact reply follows after delayMs.
    out << chunk(bad);
    if (fault.thenGood)
        out << chunk(reply, fault.delayMs);
    return out;
}

} // namespace simcard
