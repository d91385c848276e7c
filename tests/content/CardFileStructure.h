// A reader of the card files written from the format tables alone, apart from the writers:
// it checks what every file must satisfy (header, lengths, fixed fields, value ranges) and is
// run on every card file a test makes. Golden files are read from annotated hex fixtures.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

#include <gtest/gtest.h>

namespace CardFileStructure {

// Reads a little-endian 16-bit value, low byte at `at` and high byte at `at + 1`. For example, the
// bytes 34 12 give 0x1234. There is no range check, so both bytes must lie inside `bytes`.
inline int U16(const QByteArray& bytes, int at)
{
    return quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8);
}

// Joins two little-endian halves with the low half first. For example, the bytes 10 00 02 00 give
// 0x00020010, which is 131088. The result is returned as qint64 so that values up to 0xFFFFFFFF
// stay non-negative and compare directly with file sizes.
inline qint64 U32(const QByteArray& bytes, int at)
{
    return qint64(U16(bytes, at)) | (qint64(U16(bytes, at + 2)) << 16);
}

// Returns true when none of the `count` bytes from `from` is zero-valued, inverted: true only if
// every one is zero. A `count` of 0 gives true.
inline bool AllZero(const QByteArray& bytes, int from, int count)
{
    for (int i = from; i < from + count; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

using Problem = std::function<void(const QString&)>;

// This is declared ahead of its definition because CheckContainer calls Check on each member it
// holds, and the definition comes later.
inline QStringList Check(const QByteArray& file, const QByteArray& signature);

// A 16-byte name: ends in a zero byte.
inline void CheckName16(const QByteArray& file, int at, const Problem& problem)
{
    // A name that would run past the end is reported rather than read. Only the sixteenth byte is
    // tested, so earlier bytes may hold anything, earlier zeros included.
    if (at + 16 > file.size() || file[at + 15] != 0)
        problem(QStringLiteral("name at %1 does not end in a zero byte").arg(at));
}

// An absolute offset field: inside the file (the end of the file allowed) and not before `from`.
inline qint64 CheckOffset(const QByteArray& file, int at, qint64 from, const char* what,
                          const Problem& problem)
{
    // Offsets count from the start of the whole file, not from the body.
    const qint64 offset = U32(file, at);
    // An offset equal to the file size passes, so a section that is empty and sits at the very end
    // is accepted.
    if (offset < from || offset > file.size())
        problem(QStringLiteral("%1 offset %2 at %3 outside %4..%5")
                    .arg(QString::fromLatin1(what))
                    .arg(offset)
                    .arg(at)
                    .arg(from)
                    .arg(file.size()));
    // The value read is returned even when it was reported, so a chain of checks goes on from what
    // the file actually holds.
    return offset;
}

// Element table, icon table and loci of a dynamic effect, the element and icon counts at
// `countsAt` and the two table offsets at `tablesAt`; returns where the last icon's words start.
inline qint64 CheckDynamicTables(const QByteArray& file, int countsAt, int tablesAt,
                                 const Problem& problem)
{
    // The two 4-byte table offsets at `tablesAt` must be readable. The comma expression reports
    // the problem and returns 0.
    if (file.size() < tablesAt + 8)
        return problem(QStringLiteral("shorter than its fixed part")), 0;
    const int elements = U16(file, countsAt);
    const int icons = U16(file, countsAt + 2);
    const qint64 elementTable = U32(file, tablesAt);
    const qint64 iconTable = U32(file, tablesAt + 4);
    // The element table must start directly after the two offsets.
    if (elementTable != tablesAt + 8)
        problem(QStringLiteral("element table at %1, not %2").arg(elementTable).arg(tablesAt + 8));
    // Element entries are 12 bytes each and the icon table follows them directly. For example,
    // with `tablesAt` 36 and 2 elements, the element table is at 44 and the icon table at 68.
    if (iconTable != elementTable + 12 * elements)
        problem(QStringLiteral("icon table at %1, not after %2 elements").arg(iconTable).arg(elements));
    // Icon entries are 8 bytes each. The first element's loci start right after the icon table.
    qint64 next = iconTable + 8 * icons;
    if (next > file.size())
        return problem(QStringLiteral("tables run past the end")), 0;
    for (int e = 0; e < elements; ++e) {
        const int at = int(elementTable + 12 * e);
        // Each element entry holds its loci offset in bytes 0..3 and its locus count in bytes
        // 4..5, and each locus takes 8 bytes. Loci are packed in element order: loci at 100 with a
        // count of 2 put the next element's loci at 116.
        if (U32(file, at) != next)
            problem(QStringLiteral("element %1 loci at %2, not %3").arg(e).arg(U32(file, at)).arg(next));
        next += 8 * U16(file, at + 4);
    }
    for (int i = 0; i < icons; ++i) {
        const int at = int(iconTable + 8 * i);
        // Each icon entry holds its words' offset in bytes 0..3. The first icon's words must
        // follow the last element's loci directly.
        const qint64 words = U32(file, at);
        if (words != next)
            problem(QStringLiteral("icon %1 words at %2, not %3").arg(i).arg(words).arg(next));
        // An icon's words are at least its pixel count bits; they end before the next icon.
        next = i + 1 < icons ? U32(file, at + 8) : next;
        // For the last icon `next` equals `words`, so only the bound on the file size can fail.
        if (next < words || next > file.size())
            problem(QStringLiteral("icon %1 words outside the file").arg(i));
    }
    // With no icons, this is the end of the loci. Callers use it as the lowest place the border
    // may start.
    return next;
}

// The kind is read from byte 10, the first body byte. Every kind needs at least 44 bytes.
inline void CheckRegionContent(const QByteArray& file, const Problem& problem)
{
    if (file.size() < 10 + 34)
        return problem(QStringLiteral("shorter than a region content file"));
    const int kind = U16(file, 10);
    // Checks the offset fields in the order listed, each not before the one before it and the
    // first not before `from`, and returns the last. The list gives the order the data must take
    // in the file, which need not match the order of the fields' positions.
    const auto ascending = [&](std::initializer_list<int> fields, qint64 from) {
        qint64 last = from;
        for (int at : fields)
            last = CheckOffset(file, at, last, "data", problem);
        return last;
    };
    switch (kind) {
    case 1: {
        // For a page text, the page count is at 32 and the page table starts at 44.
        const int pages = U16(file, 32);
        const qint64 table = U32(file, 20);
        if (table != 44)
            problem(QStringLiteral("page table at %1, not 44").arg(table));
        // Bytes 34..43 of the file are body bytes 24..33, which is how the message names them.
        if (!AllZero(file, 34, 10))
            problem(QStringLiteral("body 24..33 not zero"));
        // The table holds 12-byte page entries. For example, 2 pages fill 44..67, and the first
        // page's words must then be at 68.
        qint64 last = 44 + 12 * qint64(pages);
        // The loop stops early at any entry that would run past the end, so a short file is not
        // read out of range.
        for (int p = 0; p < pages && 44 + 12 * p + 12 <= file.size(); ++p) {
            const qint64 words = CheckOffset(file, 44 + 12 * p, last, "page", problem);
            if (p == 0 && words != 44 + 12 * qint64(pages))
                problem(QStringLiteral("first page's words at %1").arg(words));
            last = words + 8; // each page's words are followed by its extent
        }
        // The border may not start before the last page's extent ends.
        CheckOffset(file, 24, last, "border", problem);
        break;
    }
    case 2:
        // The clock face is fixed at 100, and the data at fields 20, 64, 76 and 96 follows in that
        // order before the border.
        if (U32(file, 20) != 100)
            problem(QStringLiteral("clock face at %1, not 100").arg(U32(file, 20)));
        CheckOffset(file, 24, ascending({20, 64, 76, 96}, 100), "border", problem);
        break;
    case 3: {
        // The dial face must lie 42 plus a whole multiple of 36 bytes in.
        if (U32(file, 32) != 40)
            problem(QStringLiteral("hand tables at %1, not 40").arg(U32(file, 32)));
        const qint64 face = CheckOffset(file, 20, 42, "face", problem);
        if ((face - 42) % 36 != 0)
            problem(QStringLiteral("face at %1 is not after whole hand tables").arg(face));
        qint64 last = face;
        // Walks 12-byte entries from 40 while each ends at or before `face - 2`, reading each
        // entry's offset at +8. For example, a face at 78 gives entries at 40, 52 and 64.
        for (qint64 at = 40; at + 12 <= face - 2; at += 12)
            last = CheckOffset(file, int(at + 8), last, "hand frame", problem);
        CheckOffset(file, 24, last, "border", problem);
        break;
    }
    case 4:
        // The timing face is at 68, followed in order by the data at fields 64 and 56.
        if (U32(file, 20) != 68)
            problem(QStringLiteral("timing face at %1, not 68").arg(U32(file, 20)));
        CheckOffset(file, 24, ascending({20, 64, 56}, 68), "border", problem);
        break;
    case 7:
        // A dynamic region keeps its counts at 30 and its table offsets at 36. Its border offset
        // at 20 may not come before the last icon's words.
        CheckOffset(file, 20, CheckDynamicTables(file, 30, 36, problem), "border", problem);
        break;
    case 8:
        // The temperature face is at 56, then the data at field 52, then the data at field 44.
        if (U32(file, 20) != 56)
            problem(QStringLiteral("temperature face at %1, not 56").arg(U32(file, 20)));
        CheckOffset(file, 24, ascending({20, 52, 44}, 56), "border", problem);
        break;
    default:
        // Any kind other than 1, 2, 3, 4, 7 and 8 is reported.
        problem(QStringLiteral("kind %1").arg(kind));
    }
}

inline void CheckCatalogue(const QByteArray& file, const Problem& problem)
{
    // When the file is too short to hold a count, it is taken as 0. The file must then be exactly
    // 12 header bytes plus 52 bytes per program, so 2 programs need 116 bytes.
    const int programs = file.size() >= 12 ? U16(file, 10) : 0;
    if (file.size() != 12 + 52 * programs)
        return problem(QStringLiteral("%1 programs in %2 bytes").arg(programs).arg(file.size()));
    for (int i = 0; i < programs; ++i) {
        const int at = 12 + 52 * i;
        // The timed field at +16 must be 0 or 1, and the word at +18 must be zero.
        const int timed = U16(file, at + 16);
        if (timed > 1 || U16(file, at + 18) != 0)
            problem(QStringLiteral("program %1 timed field %2").arg(i).arg(timed));
        // An untimed program must have bytes +4..+15 all zero.
        if (!timed && !AllZero(file, at + 4, 12))
            problem(QStringLiteral("program %1 untimed with dates").arg(i));
        CheckName16(file, at + 20, problem);
        CheckName16(file, at + 36, problem);
    }
}

inline void CheckProgram(const QByteArray& file, const Problem& problem)
{
    // The fixed part is 20 bytes, followed by one 16-byte region name per region. For example, 3
    // regions put the border words at 68.
    const int regions = file.size() >= 12 ? U16(file, 10) : 0;
    const qint64 border = 20 + 16 * qint64(regions);
    if (file.size() < border)
        return problem(QStringLiteral("%1 regions in %2 bytes").arg(regions).arg(file.size()));
    if (U32(file, 12) != border)
        problem(QStringLiteral("border words at %1, not %2").arg(U32(file, 12)).arg(border));
    // A non-zero byte 19 marks a border. Bytes after the names while byte 19 is zero are reported.
    if (file.size() != border && quint8(file[19]) == 0)
        problem(QStringLiteral("border words without border"));
    for (int j = 0; j < regions; ++j)
        CheckName16(file, 20 + 16 * j, problem);
}

// The directory's offsets lead from member to member by their own header lengths, the last
// ending at the end of the file; every member is checked by its own kind.
inline void CheckContainer(const QByteArray& file, const Problem& problem)
{
    // The directory holds 20-byte entries, each with the member offset at +0 and the name at +4.
    const int members = file.size() >= 12 ? U16(file, 10) : 0;
    qint64 next = 12 + 20 * qint64(members);
    if (file.size() < next)
        return problem(QStringLiteral("directory of %1 runs past the end").arg(members));
    for (int i = 0; i < members; ++i) {
        const int entry = 12 + 20 * i;
        CheckName16(file, entry + 4, problem);
        const qint64 at = U32(file, entry);
        // Each member must start where the last one ended, with enough bytes to read its header.
        // Checking stops at the first misplaced member because later positions can no longer be
        // predicted.
        if (at != next || at + 10 > file.size())
            return problem(QStringLiteral("member %1 at %2, not %3").arg(i).arg(at).arg(next));
        // The member's length comes from its own header at +4, just as a file's length does.
        const qint64 length = U32(file, int(at) + 4);
        if (at + length > file.size())
            return problem(QStringLiteral("member %1 runs past the end").arg(i));
        const QByteArray member = file.mid(at, length);
        // Each member is checked against its own first three bytes, so only an unknown kind is
        // reported for it. Nested containers recurse, and problems are prefixed with the member
        // index.
        for (const QString& text : Check(member, member.left(3)))
            problem(QStringLiteral("member %1: %2").arg(i).arg(text));
        next = at + length;
    }
    // Both leftover bytes and a shortfall are reported.
    if (next != file.size())
        problem(QStringLiteral("members end at %1, file at %2").arg(next).arg(file.size()));
}

// Two builds of one file in the two word orders: equal in length, and where they differ the
// difference is a swapped pair of bytes at an even position at or after `wordsFrom`.
inline QStringList WordOrderDifferences(const QByteArray& a, const QByteArray& b, int wordsFrom)
{
    if (a.size() != b.size())
        return {QStringLiteral("lengths %1 and %2").arg(a.size()).arg(b.size())};
    QStringList problems;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        // Rounds down to the even byte of the word. For example, byte 7 is checked as the pair
        // 6..7. Both differing bytes of a swapped pair pass separately.
        const int pair = i & ~1;
        if (pair < wordsFrom || pair + 1 >= a.size() || a[pair] != b[pair + 1] ||
            a[pair + 1] != b[pair])
            problems << QStringLiteral("byte %1 differs outside a swapped word").arg(i);
    }
    return problems;
}

// The problems found in a file that should be of the given kind; none when it is sound.
inline QStringList Check(const QByteArray& file, const QByteArray& signature)
{
    QStringList problems;
    const auto problem = [&](const QString& text) { problems << text; };
    // Without 10 bytes the header cannot be read, so this stays the only problem.
    if (file.size() < 10)
        return {QStringLiteral("shorter than its header")};
    if (file.left(3) != signature)
        problem(QStringLiteral("signature %1").arg(QString::fromLatin1(file.left(3))));
    if (file[3] != 1)
        problem(QStringLiteral("format byte %1").arg(int(file[3])));
    // The length field at 4 must equal the whole file size, header included.
    if (U32(file, 4) != file.size())
        problem(QStringLiteral("header length %1, file %2").arg(U32(file, 4)).arg(file.size()));
    if (U16(file, 8) != 0)
        problem(QStringLiteral("bytes 8..9 not zero"));
    // Offsets named in the body messages below count from here, 10 bytes into the file.
    const QByteArray body = file.mid(10);

    if (signature == "SCF") {
        if (body.size() != 68)
            return problems << QStringLiteral("body of %1 bytes, not 68").arg(body.size());
        if (!AllZero(body, 0, 16))
            problem(QStringLiteral("body 0..15 not zero"));
        // The low 3 bits hold the colour mode and the upper 5 bits the grey code. For example,
        // 0x29 gives colour 1 and grey 5.
        const int colour = quint8(body[24]) & 7;
        const int grey = quint8(body[24]) >> 3;
        if (colour < 1 || colour > 3)
            problem(QStringLiteral("colour mode %1").arg(colour));
        if (grey != 0 && grey != 5 && grey != 8)
            problem(QStringLiteral("grey code %1").arg(grey));
        // A built-in set's file has the address tails and the spare fields zero; a scan-tool
        // set's file carries the set's own bytes there.
        if (!(U16(body, 28) & 0x10)) {
            // These checks run only when bit 0x10 of the word at body 28 is clear.
            for (int at : {34, 40, 46})
                if (!AllZero(body, at, 2))
                    problem(QStringLiteral("address tail at body %1 not zero").arg(at));
            if (!AllZero(body, 50, 16))
                problem(QStringLiteral("body 50..65 not zero"));
        }
    } else if (signature == "DCF") {
        if (body.size() != 32)
            return problems << QStringLiteral("body of %1 bytes, not 32").arg(body.size());
        // Only bits 3..8 (mask 0x1F8) may be set: 0x0008 passes, 0x0001 is reported.
        if (U16(body, 0) & ~0x1F8)
            problem(QStringLiteral("flags %1").arg(U16(body, 0), 0, 16));
        if (U16(body, 4) != 0x3FF0 || U16(body, 6) != 0x3FF0)
            problem(QStringLiteral("the two 0x3FF0 words"));
        // There are three 8-byte times, with the hour at +5 (at most 23) and the minute and second
        // after it (at most 59). Only the first two must have zero date bytes +0..+4.
        for (int at : {8, 16, 24}) {
            if (at != 24 && !AllZero(body, at, 5))
                problem(QStringLiteral("date part of the time at body %1").arg(at));
            if (quint8(body[at + 5]) > 23 || quint8(body[at + 6]) > 59 ||
                quint8(body[at + 7]) > 59)
                problem(QStringLiteral("time at body %1").arg(at));
        }
        // Month, day and weekday sit inside the third time's date bytes, at body 26, 27 and 28. A
        // zero passes each test.
        if (quint8(body[26]) > 12 || quint8(body[27]) > 31 || quint8(body[28]) > 6)
            problem(QStringLiteral("clock date"));
    } else if (signature == "ACF") {
        CheckRegionContent(file, problem);
    } else if (signature == "CCF") {
        CheckCatalogue(file, problem);
    } else if (signature == "PCF") {
        CheckProgram(file, problem);
    } else if (signature == "BCF") {
        // The offsets here are file-absolute, counts at 14 and tables at 20, unlike the
        // body-relative offsets above.
        CheckDynamicTables(file, 14, 20, problem);
    } else if (signature == "RCF") {
        CheckContainer(file, problem);
    } else if (signature != "SEF") {
        problem(QStringLiteral("unknown kind"));
    }
    return problems;
}

inline void ExpectSound(const QByteArray& file, const char* signature)
{
    const QStringList problems = Check(file, QByteArray(signature));
    // This is a non-fatal expectation that lists every problem joined by "; ".
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("; ")).toStdString();
}

// An annotated hex fixture: hex bytes before '#' on each line.
inline QByteArray ReadHexFixture(const QString& name)
{
    // The fixture directory is a string literal from the build, joined to the path at compile
    // time.
    QFile file(QStringLiteral(DORVESSA_FIXTURES_DIR "/content/") + name);
    // When the file cannot be opened, readAll yields nothing and an empty array is returned.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    QByteArray bytes;
    for (QByteArray line : file.readAll().split('\n')) {
        // Everything from '#' to the end of the line is dropped.
        const qsizetype comment = line.indexOf('#');
        if (comment >= 0)
            line.truncate(comment);
        // simplified() turns runs of spaces and tabs into single spaces, so empty tokens arise
        // only at the line ends.
        for (const QByteArray& token : line.simplified().split(' ')) {
            if (token.isEmpty())
                continue;
            bool ok = false;
            // The byte is appended even when the token is reported. Each token must be exactly two
            // hex digits: "7f" gives 0x7F, while "7" is parsed but flagged.
            bytes.append(char(token.toInt(&ok, 16)));
            EXPECT_TRUE(ok && token.size() == 2) << name.toStdString() << ": " << token.data();
        }
    }
    return bytes;
}

} // namespace CardFileStructure
