// Card-file records written field by field: each kind against bytes worked out by hand, in
// the little-endian order of card files and, for the multi-byte fields, big-endian too.
#include "core/buffers/BufferExceptions.h"
#include "core/buffers/ByteArrayBuffer.h"
#include "core/cardfiles/DataStruct.h"
#include "core/cardfiles/DataStructBinaryWriter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so the spaces between field groups
// only aid reading.
QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// Runs one writer against a fresh 64-byte buffer in the chosen byte order and returns the bytes
// written, so the same write can be compared in both orders.
QByteArray Written(const std::function<void(IBuffer&)>& write, bool bigEndian)
{
    ByteArrayBuffer buffer(64);
    buffer.SetBigEndian(bigEndian);
    write(buffer);
    return buffer.ToByteArray();
}

// Each field has a distinct value, so a swapped field or byte order shows in the hex. For example,
// -5 is fbff little-endian and 0x64 lands in the first byte.
ELEMENTPARADCB Element()
{
    ELEMENTPARADCB element = ELEMENTPARADCB::Create();
    element.LocusOffset = 0x64;
    element.LocusCount = 3;
    element.X = -5;
    element.Y = 7;
    element.IconIndex = 0xFFFF;
    return element;
}

LOCUSPARADCB Locus()
{
    LOCUSPARADCB locus = LOCUSPARADCB::Create(0xFFFF);
    locus.DeltaX = -1;
    locus.DeltaY = 2;
    locus.SetIcon = 1;
    // Repeat is the multi-byte field set to an asymmetric value: 0x0102 is written 0201
    // little-endian and 0102 big-endian, while single bytes read the same in both orders.
    locus.Repeat = 0x0102;
    return locus;
}

SHOWPARADCB Show()
{
    SHOWPARADCB show = SHOWPARADCB::Create(3, 0, 2, 25);
    // Four distinct bytes make the order visible: 44332211 little-endian and 11223344 big-endian.
    show.PageOffset = 0x11223344;
    return show;
}

PLAYPARADCB TimedPlay()
{
    PLAYPARADCB play;
    play.Times.Start = DATETIMEPARADCB::CreateFull(2013, 5, 20, 0x7F, 8, 0, 0);
    play.Times.End = DATETIMEPARADCB::CreateFull(2013, 12, 31, 0x7F, 23, 59, 59);
    // Start and end differ in month, day, hour, minute and second, so swapping them would show in
    // the bytes.
    play.Timed = 1;
    return play;
}

} // namespace

TEST(DataStructBinaryWriterTest, EachRecordByteForByte)
{
    using W = DataStructBinaryWriter;
    struct Case
    {
        const char* name;
        std::function<void(IBuffer&)> write;
        const char* little;
        const char* big;
    };
    // The expected bytes are written out by hand per field. Single bytes and zero padding match in
    // both columns, so only multi-byte numbers differ. For the rect, 300 is 0x012c: 2c01
    // little-endian and 012c big-endian.
    const Case cases[] = {
        {"rect", [](IBuffer& b) { W::WriteRect(b, RECTANGULARPARADCB::Create(10, 20, 300, 40)); },
         "0a00 1400 2c01 2800", "000a 0014 012c 0028"},
        {"rect negative",
         [](IBuffer& b) { W::WriteRect(b, RECTANGULARPARADCB::Create(-1, -2, 1, 1)); },
         "ffff feff 0100 0100", "ffff fffe 0001 0001"},
        {"border enabled",
         [](IBuffer& b) { W::WriteBorderPara(b, BORDERPARADCB::Create(16, 2, 5, 1, true)); },
         "00000000 10 02 05 c0", "00000000 10 02 05 c0"},
        {"border disabled",
         [](IBuffer& b) { W::WriteBorderPara(b, BORDERPARADCB::Create(16, 2, 5, 1, false)); },
         "00000000 10 02 05 00", "00000000 10 02 05 00"},
        {"border offset is a placeholder",
         [](IBuffer& b) {
             // FramesOffset is set to 0x1234, yet the expected first four bytes are zero.
             BORDERPARADCB border = BORDERPARADCB::Create(8, 8, 1, 0, true);
             border.FramesOffset = 0x1234;
             W::WriteBorderPara(b, border);
         },
         "00000000 08 08 01 a0", "00000000 08 08 01 a0"},
        {"show", [](IBuffer& b) { W::WriteShowPara(b, Show()); }, "44332211 03 00 02 19 00000000",
         "11223344 03 00 02 19 00000000"},
        {"show extent",
         [](IBuffer& b) { W::WriteShowParaEx(b, SHOWPARAEXDCB::Create(0x0140, 0x20)); },
         "4001 2000 0000 0000", "0140 0020 0000 0000"},
        {"icon", [](IBuffer& b) { W::WriteIcoPara(b, ICOPARADCB::Create(16, 0x0102)); },
         "00000000 1000 0201", "00000000 0010 0102"},
        {"element", [](IBuffer& b) { W::WriteElementPara(b, Element()); },
         "64000000 0300 fbff 0700 ffff", "00000064 0003 fffb 0007 ffff"},
        {"element zero-filled",
         [](IBuffer& b) { W::WriteElementPara(b, ELEMENTPARADCB::Create()); },
         "00000000 0000 0000 0000 0000", "00000000 0000 0000 0000 0000"},
        {"locus", [](IBuffer& b) { W::WriteLocusPara(b, Locus()); }, "ffff ff 02 01 00 0201",
         "ffff ff 02 01 00 0102"},
        {"date-time full",
         [](IBuffer& b) {
             // 2013 is 0x07dd, 20 is 0x14 and 30 is 0x1e, which gives dd07 05 14 01 08 1e 00
             // little-endian.
             W::WriteDateTime(b, DATETIMEPARADCB::CreateFull(2013, 5, 20, 1, 8, 30, 0));
         },
         "dd07 05 14 01 08 1e 00", "07dd 05 14 01 08 1e 00"},
        {"date-time of a time",
         [](IBuffer& b) { W::WriteDateTime(b, DATETIMEPARADCB::CreateTime(23, 59, 58)); },
         "0000 00 00 00 17 3b 3a", "0000 00 00 00 17 3b 3a"},
        {"date-time from one value",
         [](IBuffer& b) {
             // Built from a QDateTime: 2026 = 0x07ea, 12 = 0c, 15 = 0f, then 07 05 09 for the
             // time.
             const QDateTime when(QDate(2026, 12, 15), QTime(7, 5, 9));
             W::WriteDateTime(b, DATETIMEPARADCB::Create(0x7F, when, when));
         },
         "ea07 0c 0f 7f 07 05 09", "07ea 0c 0f 7f 07 05 09"},
        {"play length",
         [](IBuffer& b) {
             // Untimed, Length 60 = 0x3c fills four bytes, twelve zero bytes follow, then two
             // 16-bit fields; the timed case fills the same 16 leading bytes with two 8-byte
             // date-times.
             PLAYPARADCB play;
             play.Times.Length = 60;
             W::WritePlayPara(b, play);
         },
         "3c000000 000000000000000000000000 0000 0000",
         "0000003c 000000000000000000000000 0000 0000"},
        {"play timed", [](IBuffer& b) { W::WritePlayPara(b, TimedPlay()); },
         "dd07 05 14 7f 08 00 00 dd07 0c 1f 7f 17 3b 3b 0100 0000",
         "07dd 05 14 7f 08 00 00 07dd 0c 1f 7f 17 3b 3b 0001 0000"},
        {"play time untimed ignores the date-times",
         [](IBuffer& b) {
             // Length 0 with both date-times still set. With 0 as the last argument, only the zero
             // length and twelve zero bytes are written.
             PLAYPARADCB play = TimedPlay();
             play.Times.Length = 0;
             W::WritePlayTime(b, play.Times, 0);
         },
         "00000000 000000000000000000000000", "00000000 000000000000000000000000"},
        {"file entry",
         [](IBuffer& b) {
             // The expected offset bytes are zero although FileOffset is 99. ALL.ccf fills seven
             // bytes and nine zeros pad the name to sixteen, for 20 bytes in all.
             FILEPARADCB entry;
             entry.FileOffset = 99;
             entry.SetName(QStringLiteral("ALL.ccf"));
             W::WriteFileEntry(b, entry);
         },
         "00000000 414c4c2e636366 000000000000000000",
         "00000000 414c4c2e636366 000000000000000000"},
        {"signature bytes", [](IBuffer& b) { W::WriteBytes(b, QByteArrayLiteral("SCF")); },
         "534346", "534346"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Written(c.write, false).toHex(' '), Hex(c.little).toHex(' '));
        EXPECT_EQ(Written(c.write, true).toHex(' '), Hex(c.big).toHex(' '));
    }
}

TEST(DataStructBinaryWriterTest, RecordSizes)
{
    using W = DataStructBinaryWriter;
    struct Case
    {
        const char* name;
        std::function<void(IBuffer&)> write;
        qint32 size;
    };
    // Default records give each kind's fixed size. Timed and untimed plays both take 20 bytes, and
    // a one-character name still takes 16.
    const Case cases[] = {
        {"rect", [](IBuffer& b) { W::WriteRect(b, {}); }, 8},
        {"border", [](IBuffer& b) { W::WriteBorderPara(b, {}); }, 8},
        {"show", [](IBuffer& b) { W::WriteShowPara(b, {}); }, 12},
        {"show extent", [](IBuffer& b) { W::WriteShowParaEx(b, {}); }, 8},
        {"icon", [](IBuffer& b) { W::WriteIcoPara(b, {}); }, 8},
        {"element", [](IBuffer& b) { W::WriteElementPara(b, {}); }, 12},
        {"locus", [](IBuffer& b) { W::WriteLocusPara(b, {}); }, 8},
        {"date-time", [](IBuffer& b) { W::WriteDateTime(b, {}); }, 8},
        {"date-time pair", [](IBuffer& b) { W::WriteDateTimePair(b, {}, {}); }, 16},
        {"play timed", [](IBuffer& b) { W::WritePlayPara(b, TimedPlay()); }, 20},
        {"play untimed", [](IBuffer& b) { W::WritePlayPara(b, {}); }, 20},
        {"file entry", [](IBuffer& b) { W::WriteFileEntry(b, {}); }, 20},
        {"name", [](IBuffer& b) { W::WriteName16(b, QStringLiteral("x")); }, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Written(c.write, false).size(), c.size);
    }
}

TEST(DataStructBinaryWriterTest, BorderFlagsByDirection)
{
    // With the border enabled, directions 0, 1 and 2 give A0, C0 and 80, and 3, 4 and 5 give the
    // same with the low bit set. 6 and -1 give 80. Each disabled case gives 0.
    const struct
    {
        int direction;
        quint8 flags;
    } cases[] = {{0, 0xA0}, {1, 0xC0}, {2, 0x80}, {3, 0xA1},
                 {4, 0xC1}, {5, 0x81}, {6, 0x80}, {-1, 0x80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        EXPECT_EQ(BORDERPARADCB::Create(1, 1, 1, c.direction, true).Flags, c.flags);
        EXPECT_EQ(BORDERPARADCB::Create(1, 1, 1, c.direction, false).Flags, 0);
    }
}

TEST(DataStructBinaryWriterTest, Name16)
{
    struct Case
    {
        const char* name;
        QString text;
        const char* expected;
    };
    // At most 15 characters are kept, so the 16th byte is zero in every case. Each character gives
    // its low byte, so 屏 gives 4f, and a character 0 ends the name with zeros after it.
    const Case cases[] = {
        {"seven characters", QStringLiteral("s_p0.pcf"), "735f70302e706366 0000000000000000"},
        {"twenty characters keep fifteen", QStringLiteral("ABCDEFGHIJKLMNOPQRST"),
         "4142434445464748494a4b4c4d4e4f 00"},
        {"exactly fifteen", QStringLiteral("ABCDEFGHIJKLMNO"), "4142434445464748494a4b4c4d4e4f 00"},
        {"above code 255 gives its low byte", QStringLiteral("屏A"),
         "4f41 0000000000000000000000000000"},
        {"stops at a character 0", QString::fromUtf16(u"AB\0CD", 5),
         "4142 0000000000000000000000000000"},
        {"empty", QString(), "00000000000000000000000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DataStructBinaryWriter::ToName16(c.text).toHex(' '), Hex(c.expected).toHex(' '));
        // SetName must store the same 16 bytes that ToName16 returns.
        FILEPARADCB entry;
        entry.SetName(c.text);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(entry.Name.data()), 16).toHex(' '),
                  Hex(c.expected).toHex(' '));
    }
}

TEST(DataStructBinaryWriterTest, LocusAssignCopiesAllFields)
{
    // Created with a different first argument, so equality after Assign shows that field was
    // copied too.
    LOCUSPARADCB copy = LOCUSPARADCB::Create(1);
    copy.Assign(Locus());
    EXPECT_EQ(copy, Locus());
}

TEST(DataStructBinaryWriterTest, RecordThatDoesNotFitRaisesRangeError)
{
    // Capacity 8 with 6 bytes used, so the rect's first 2-byte field fits and the next one throws.
    ByteArrayBuffer buffer(8);
    buffer.SetBigEndian(false);
    buffer.PutInt32(0);
    buffer.PutInt16(0);
    EXPECT_THROW(DataStructBinaryWriter::WriteRect(buffer, {}), BufferRangeException);
    // With the buffer full, the 16-byte name throws as well, and after both failures Size is still
    // 8.
    EXPECT_THROW(DataStructBinaryWriter::WriteName16(buffer, QStringLiteral("x")),
                 BufferRangeException);
    EXPECT_EQ(buffer.Size(), 8); // the rect's first field still fitted
}
