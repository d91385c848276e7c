// The simulated card's frame reader and writer.
#include "tests/support/card/SimCardFrame.h"

namespace simcard {

namespace {

// Frame start and end markers. The reader searches for kHead to find its place again after noise.
const QByteArray kHead("QBB");
const QByteArray kTail("QBE");
// The header offsets follow from this: address A at 3, address B at 7, code at 11 and length at
// 15.
constexpr int kHeaderBytes = 19; // "QBB" + four fields of four digits
constexpr int kTrailerBytes = 5; // "QBE" + two checksum digits

// Only exactly four ASCII digits pass. A sign, a space or a shorter field makes the header
// malformed.
bool AllDigits(const QByteArray& field)
{
    if (field.size() != 4)
        return false;
    for (char c : field)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Decimal value of a field AllDigits already accepted: "0042" gives 42.
int DigitsValue(const QByteArray& field)
{
    int value = 0;
    for (char c : field)
        value = value * 10 + (c - '0');
    return value;
}

// Fills the digits from the right end, zero-padded: 42 becomes "0042".
QByteArray FourDigits(int value)
{
    QByteArray text(4, '0');
    for (int i = 3; i >= 0; --i) {
        text[i] = char('0' + value % 10);
        value /= 10;
    }
    return text;
}

} // namespace

// Adds every byte as unsigned and keeps only the low eight bits through the two masks. For
// example, "AB" sums to 131, which is 0x83 and is written "83".
QByteArray SumText(const QByteArray& bytes)
{
    unsigned sum = 0;
    for (char c : bytes)
        sum += static_cast<unsigned char>(c);
    static const char digits[] = "0123456789ABCDEF";
    QByteArray text(2, '0');
    text[0] = digits[(sum >> 4) & 0xF];
    text[1] = digits[sum & 0xF];
    return text;
}

QByteArray WriteFrame(const char* addressA, const char* addressB, int code,
                      const QByteArray& body)
{
    QByteArray frame = kHead;
    frame += addressA;
    frame += addressB;
    frame += FourDigits(code);
    frame += FourDigits(int(body.size()));
    frame += body;
    frame += kTail;
    // The checksum covers everything written so far, end marker included, matching the check in
    // Next.
    frame += SumText(frame);
    return frame;
}

// Loops until a valid frame is taken or the buffer cannot yield one. Each rejected candidate
// removes bytes first, so every pass makes progress.
bool CardFrameReader::Next(CardFrame& frame, QStringList& problems)
{
    for (;;) {
        const qsizetype start = mPending.indexOf(kHead);
        if (start < 0) {
            // Keep a possible partial "QB" at the end; everything before it is noise.
            const qsizetype keep = mPending.endsWith("QB") ? 2 : (mPending.endsWith('Q') ? 1 : 0);
            if (mPending.size() > keep) {
                problems << QStringLiteral("%1 byte(s) outside any frame").arg(mPending.size() - keep);
                mPending = mPending.right(keep);
            }
            return false;
        }
        if (start > 0) {
            problems << QStringLiteral("%1 stray byte(s) before a frame").arg(start);
            mPending.remove(0, start);
        }
        // A header split across reads stays pending, already aligned to "QBB".
        if (mPending.size() < kHeaderBytes)
            return false;

        const QByteArray a = mPending.mid(3, 4);
        const QByteArray b = mPending.mid(7, 4);
        const QByteArray code = mPending.mid(11, 4);
        const QByteArray length = mPending.mid(15, 4);
        if (!AllDigits(a) || !AllDigits(b) || !AllDigits(code) || !AllDigits(length)) {
            problems << QStringLiteral("header fields are not four digits each: %1")
                            .arg(QString::fromLatin1(mPending.left(kHeaderBytes)));
            // Drops only the marker, so a real frame that starts inside the bad header is still
            // found on the next pass.
            mPending.remove(0, 3);
            continue;
        }
        const int n = DigitsValue(length);
        const int total = kHeaderBytes + n + kTrailerBytes;
        if (mPending.size() < total)
            return false;

        const QByteArray whole = mPending.left(total);
        if (whole.mid(kHeaderBytes + n, 3) != kTail) {
            problems << QStringLiteral("no end marker after a body of %1 byte(s)").arg(n);
            // The declared length is not trusted here. Rescanning from after the marker finds any
            // frame that follows.
            mPending.remove(0, 3);
            continue;
        }
        const QByteArray expected = SumText(whole.left(total - 2));
        if (whole.right(2) != expected) {
            problems << QStringLiteral("checksum %1, expected %2")
                            .arg(QString::fromLatin1(whole.right(2)), QString::fromLatin1(expected));
            // The structure was sound, so the whole frame is discarded rather than rescanned.
            mPending.remove(0, total);
            continue;
        }
        frame.addressA = a;
        frame.addressB = b;
        frame.code = DigitsValue(code);
        frame.body = whole.mid(kHeaderBytes, n);
        frame.raw = whole;
        mPending.remove(0, total);
        return true;
    }
}

} // namespace simcard
