// Byte buffers: byte orders, positions, range checks against size and capacity, mark/reset,
// views, release and the hex dump.
#include "core/buffers/BufferExceptions.h"
#include "core/buffers/BufferFactory.h"
#include "core/buffers/ByteArrayBuffer.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <functional>
#include <vector>

namespace {

// Each int is narrowed to char, so values from 0x80 to 0xFF keep their bit pattern: Bytes({0xFE,
// 0x7F}) holds exactly those two bytes. This lets the expected contents be written as plain
// numbers.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(static_cast<char>(v));
    return bytes;
}

// In these tests ToByteArray yields the bytes from index 0 up to Size, whatever the position. For
// example, after an overwrite that leaves the position at 6, all 10 bytes of content come back.
QByteArray Content(const IBuffer& buffer)
{
    return buffer.ToByteArray();
}

// The buffer's state, to show a failed operation changed nothing.
struct State
{
    // The fields mirror every observable counter plus the whole backing array, so a comparison
    // catches a change anywhere, not just in the content.
    qint32 position;
    qint32 size;
    qint32 capacity;
    qint32 mark;
    QByteArray bytes;

    // Copies the full storage (16 bytes for a ByteArrayBuffer(16)), not just the first Size bytes,
    // so a partial write past Size before a throw would still show. GetArray is dereferenced, so
    // this needs a buffer that has not been released, since a released one returns nullptr.
    explicit State(const IBuffer& b)
        : position(b.Position()), size(b.Size()), capacity(b.Capacity()), mark(b.MarkPosition()),
          bytes(QByteArray(reinterpret_cast<const char*>(b.GetArray()->data()),
                           static_cast<qsizetype>(b.GetArray()->size())))
    {}
    // The defaulted equality compares all five members in order, so one differing byte or counter
    // makes two snapshots unequal.
    bool operator==(const State&) const = default;
};

} // namespace

TEST(ByteArrayBufferTest, FreshBufferIsBigEndianAndEmpty)
{
    // The capacity and the storage size both equal the constructor argument. A mark of -1 means no
    // mark is set.
    ByteArrayBuffer buffer(16);
    EXPECT_TRUE(buffer.BigEndian());
    EXPECT_EQ(buffer.Capacity(), 16);
    EXPECT_EQ(buffer.Size(), 0);
    EXPECT_EQ(buffer.Position(), 0);
    EXPECT_EQ(buffer.Offset(), 0);
    EXPECT_EQ(buffer.MarkPosition(), -1);
    EXPECT_FALSE(buffer.Pinned());
    EXPECT_FALSE(buffer.Released());
    EXPECT_EQ(buffer.GetArray()->size(), 16u);
}

TEST(ByteArrayBufferTest, ValuesInBothByteOrders)
{
    struct Case
    {
        const char* name;
        bool bigEndian;
        std::function<void(IBuffer&)> write;
        QByteArray expected;
    };
    // Each case starts from an empty 16-byte buffer in the chosen order. In "int16 keeps low
    // bits", PutInt16 is given 0xABCD1234 and writes only the low 16 bits, 0x1234, which comes out
    // as 34 12 in little-endian order.
    const Case cases[] = {
        {"int16 big", true, [](IBuffer& b) { b.PutInt16(0x1234); }, Bytes({0x12, 0x34})},
        {"int16 little", false, [](IBuffer& b) { b.PutInt16(0x1234); }, Bytes({0x34, 0x12})},
        {"int16 keeps low bits", false, [](IBuffer& b) { b.PutInt16(0xABCD1234u); },
         Bytes({0x34, 0x12})},
        {"int16 of -1", true, [](IBuffer& b) { b.PutInt16(static_cast<quint32>(-1)); },
         Bytes({0xFF, 0xFF})},
        {"int32 big", true, [](IBuffer& b) { b.PutInt32(0x12345678); },
         Bytes({0x12, 0x34, 0x56, 0x78})},
        {"int32 little", false, [](IBuffer& b) { b.PutInt32(0x12345678); },
         Bytes({0x78, 0x56, 0x34, 0x12})},
        {"int32 one little", false, [](IBuffer& b) { b.PutInt32(1); },
         Bytes({0x01, 0x00, 0x00, 0x00})},
        {"byte and int8", true,
         [](IBuffer& b) {
             b.PutByte(0xFE);
             b.PutInt8(0x7F);
         },
         Bytes({0xFE, 0x7F})},
        {"bytes with length big", true,
         [](IBuffer& b) {
             // This call takes 3 bytes from offset 1 (2, 3, 4) and writes the count first as a
             // 4-byte prefix in the buffer's order: 00 00 00 03 here, so 7 bytes in all.
             b.PutBytes(Bytes({1, 2, 3, 4, 5}), 1, 3, true);
         },
         Bytes({0, 0, 0, 3, 2, 3, 4})},
        {"bytes with length little", false,
         [](IBuffer& b) {
             b.PutBytes(Bytes({1, 2, 3, 4, 5}), 1, 3, true);
         },
         Bytes({3, 0, 0, 0, 2, 3, 4})},
        {"string UTF-8 with length", false,
         [](IBuffer& b) { b.PutString(QStringLiteral("A屏"), true); },
         Bytes({4, 0, 0, 0, 'A', 0xE5, 0xB1, 0x8F})},
        {"string without length", true, [](IBuffer& b) { b.PutString(QStringLiteral("OK")); },
         Bytes({'O', 'K'})},
        {"word array big", true,
         [](IBuffer& b) {
             // Each 16-bit word is written in the buffer's order: 12 34 AB CD when big-endian, 34
             // 12 CD AB when little-endian.
             const quint16 words[] = {0x1234, 0xABCD};
             b.PutInt16Array(words, 2);
         },
         Bytes({0x12, 0x34, 0xAB, 0xCD})},
        {"word array little", false,
         [](IBuffer& b) {
             const quint16 words[] = {0x1234, 0xABCD};
             b.PutInt16Array(words, 2);
         },
         Bytes({0x34, 0x12, 0xCD, 0xAB})},
    };
    // SCOPED_TRACE puts the case name on any failure inside the loop, so a failing row can be
    // identified.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteArrayBuffer buffer(16);
        buffer.SetBigEndian(c.bigEndian);
        c.write(buffer);
        EXPECT_EQ(Content(buffer), c.expected);
        // These writes only append, so the position and the size both end at the count of bytes
        // written. For the prefixed string that is 4 + 4 = 8.
        EXPECT_EQ(buffer.Position(), c.expected.size());
        EXPECT_EQ(buffer.Size(), c.expected.size());
    }
}

TEST(ByteArrayBufferTest, ReadsMirrorWritesInBothOrders)
{
    for (bool bigEndian : {true, false}) {
        SCOPED_TRACE(bigEndian ? "big" : "little");
        ByteArrayBuffer buffer(64);
        buffer.SetBigEndian(bigEndian);
        buffer.PutByte(0x9A);
        buffer.PutInt16(0xBEEF);
        buffer.PutInt32(0xDEADBEEF);
        buffer.PutBytes(Bytes({7, 8, 9}), 0, 3, true);
        buffer.PutString(QStringLiteral("屏幕"), true);
        buffer.PutString(QStringLiteral("xyz"));
        // Flip puts the position back to 0 so that the reads below start at the first byte
        // written. The size stays at the end of the written data.
        buffer.Flip();
        EXPECT_EQ(buffer.GetByte(), 0x9A);
        // Each getter uses the same byte order as the writes above, so both loop passes must give
        // back the same values.
        EXPECT_EQ(buffer.GetInt16(), 0xBEEF);
        EXPECT_EQ(buffer.GetInt32(), 0xDEADBEEFu);
        // The 4-byte count is read in the buffer's order, then that many bytes follow: 3 here,
        // giving 7 8 9.
        EXPECT_EQ(buffer.GetPrefixedBytes(), Bytes({7, 8, 9}));
        EXPECT_EQ(buffer.GetPrefixedString(), QStringLiteral("屏幕"));
        // GetByteAt takes an absolute index and leaves the position alone. That is why
        // GetString(3) can still read all of "xyz" afterwards.
        EXPECT_EQ(buffer.GetByteAt(buffer.Position() + 1), 'y');
        EXPECT_EQ(buffer.GetString(3), QStringLiteral("xyz"));
        // Nothing is left between the position and the size once every field has been read back.
        EXPECT_EQ(buffer.GetRemaining(), 0);
    }
}

TEST(ByteArrayBufferTest, OverwriteKeepsSizeAndFlipTurnsWrittenIntoReadable)
{
    ByteArrayBuffer buffer(16);
    // After this, the size and the position are both 10.
    buffer.PutBytes(QByteArray(10, 'a'));
    buffer.SetPosition(2);
    // The write covers indexes 2 to 5 and ends inside the content, so the position moves to 6
    // while the size stays at 10.
    buffer.PutInt32(0x01020304);
    EXPECT_EQ(buffer.Size(), 10);
    EXPECT_EQ(buffer.Position(), 6);
    EXPECT_EQ(Content(buffer), QByteArray("aa\x01\x02\x03\x04"
                                          "aaaa",
                                          10));

    // With the position equal to the size, Flip gives position 0 and the remaining count is size
    // minus position: 10 - 0 = 10.
    buffer.SetPosition(10);
    buffer.Flip();
    EXPECT_EQ(buffer.Size(), 10);
    EXPECT_EQ(buffer.Position(), 0);
    EXPECT_EQ(buffer.GetRemaining(), 10);
}

// Every read or write that would cross the size or the capacity raises the range text and
// leaves the buffer as it was, including counts that would wrap a 32-bit sum.
TEST(ByteArrayBufferTest, CrossingReadsAndWritesRaiseAndChangeNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(IBuffer&)> operation;
    };
    // Each case is run against the same setup below. Several counts are chosen so that offset plus
    // count wraps a signed 32-bit sum instead of merely exceeding it.
    const Case cases[] = {
        {"int32 at capacity - 3", [](IBuffer& b) { b.PutInt32(1); }},
        {"five raw bytes with four to capacity",
         [](IBuffer& b) { b.PutRawBytes(reinterpret_cast<const quint8*>("xxxxx"), 5); }},
        {"words past capacity",
         [](IBuffer& b) {
             // Three words need 6 bytes, but only 4 are left to the capacity from position 12.
             const quint16 words[3] = {1, 2, 3};
             b.PutInt16Array(words, 3);
         }},
        {"words of a huge count",
         [](IBuffer& b) {
             // 0x7FFFFFFF words is about 2^32 bytes, so 12 plus the byte count cannot be held in
             // 32 bits and must still be refused.
             const quint16 word = 1;
             b.PutInt16Array(&word, 0x7FFFFFFF);
         }},
        {"negative raw count", [](IBuffer& b) { b.PutRawBytes(nullptr, -1); }},
        {"bytes past the data",
         [](IBuffer& b) {
             // Offset 1 plus count 2 reaches index 3 of a 2-byte source, so the source side is out
             // of range even though the target has room.
             b.PutBytes(Bytes({1, 2}), 1, 2);
         }},
        {"bytes with a wrapping count",
         [](IBuffer& b) {
             // In 32 bits, 1 + 0x7FFFFFFF wraps to a negative value, which a naive end check would
             // accept.
             b.PutBytes(Bytes({1, 2}), 1, 0x7FFFFFFF);
         }},
        {"read past size", [](IBuffer& b) { b.GetBytes(b.GetRemaining() + 1); }},
        {"read of 0x7FFFFFFF", [](IBuffer& b) { b.GetBytes(0x7FFFFFFF); }},
        {"read of a negative count", [](IBuffer& b) { b.GetBytes(-1); }},
        {"int32 read past size", [](IBuffer& b) { b.GetInt32(); }},
        {"byte at size", [](IBuffer& b) { b.GetByteAt(b.Size()); }},
        {"byte at -1", [](IBuffer& b) { b.GetByteAt(-1); }},
        {"copy past size", [](IBuffer& b) { b.BytesAt(1, b.Size()); }},
        {"string past size", [](IBuffer& b) { b.GetString(b.Size() + 1); }},
    };
    // Each case gets a fresh buffer: 13 bytes of content at position 12 leave 1 byte to read and 4
    // to the capacity of 16.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteArrayBuffer buffer(16);
        buffer.PutBytes(QByteArray(13, 'z'));
        buffer.SetPosition(12); // 1 byte left to read, 4 to capacity
        // Only the "int32 at" case needs position 13, where 16 - 13 = 3 bytes remain for a 4-byte
        // write.
        if (QByteArray(c.name).startsWith("int32 at"))
            buffer.SetPosition(13); // capacity - 3
        // This snapshot is taken after the setup, so only the operation under test can make it
        // differ.
        const State before(buffer);
        try {
            c.operation(buffer);
            // ADD_FAILURE records the failure without stopping the test, so the remaining cases
            // still run.
            ADD_FAILURE() << "no exception";
        } catch (const BufferRangeException& e) {
            // Every case, reads and writes alike, must raise the same range message.
            EXPECT_EQ(e.Message(), QStringLiteral("指定的相对位置或长度超出可用容量范围。"));
        }
        // Equal snapshots, including the storage bytes, show that no case wrote part of its data
        // before throwing.
        EXPECT_EQ(State(buffer), before);
    }
}

// A length read from outside data that does not fit moves nothing, whatever its value.
TEST(ByteArrayBufferTest, PrefixedReadWithOversizedCountChangesNothing)
{
    // Every count exceeds the 4 bytes that follow it. 0x80000000 and 0xFFFFFFFF are negative when
    // read as signed 32-bit values, and 0x7FFFFFFF wraps when added to the position.
    for (quint32 count : {5u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(count);
        ByteArrayBuffer buffer(16);
        buffer.SetBigEndian(false);
        buffer.PutInt32(count);
        buffer.PutBytes(Bytes({1, 2, 3, 4}));
        buffer.Flip();
        EXPECT_THROW(buffer.GetPrefixedBytes(), BufferRangeException);
        // The position stays at 0, so even the 4-byte prefix is not consumed, and the string read
        // below sees the same count.
        EXPECT_EQ(buffer.Position(), 0);
        EXPECT_THROW(buffer.GetPrefixedString(), BufferRangeException);
        EXPECT_EQ(buffer.Position(), 0);
    }
}

TEST(ByteArrayBufferTest, PrefixedWriteThatDoesNotFitKeepsItsPrefix)
{
    ByteArrayBuffer buffer(8);
    // The 4-byte prefix fits in the capacity of 8, but the 5 bytes that follow would need 9, so
    // the throw comes after the prefix was written.
    EXPECT_THROW(buffer.PutBytes(QByteArray(5, 'x'), 0, 5, true), BufferRangeException);
    EXPECT_EQ(buffer.Position(), 4);
    // The default big-endian order writes the count 5 as 00 00 00 05, and it is left in place.
    EXPECT_EQ(Content(buffer), Bytes({0, 0, 0, 5}));
}

TEST(ByteArrayBufferTest, PositionSizeAndCapacityBounds)
{
    ByteArrayBuffer buffer(16);
    buffer.PutBytes(QByteArray(10, 'q'));

    // A position equal to the size is allowed; the size plus one is not.
    EXPECT_NO_THROW(buffer.SetPosition(10));
    try {
        buffer.SetPosition(11);
        ADD_FAILURE();
    } catch (const BufferArgumentException& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Fposition,读写位置应该大于等于零且小于等于其可读内容。"));
    }
    EXPECT_THROW(buffer.SetPosition(-1), BufferArgumentException);
    // The low 32 bits of 0x1'0000'0005 are 5, a legal position, so the wide value must be refused
    // rather than truncated.
    EXPECT_THROW(buffer.SetPosition(0x1'0000'0005LL), BufferArgumentException);
    // None of the three refused calls moved the position from 10.
    EXPECT_EQ(buffer.Position(), 10);

    try {
        buffer.SetSize(17);
        ADD_FAILURE();
    } catch (const BufferArgumentException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Capacity,最大可读内容应该大于等于零且小于其容量。"));
    }
    // Shrinking the size below the position pulls the position down with it: size 4 and position
    // 10 become 4 and 4.
    buffer.SetSize(4);
    EXPECT_EQ(buffer.Size(), 4);
    EXPECT_EQ(buffer.Position(), 4);

    try {
        buffer.SetCapacity(-1);
        ADD_FAILURE();
    } catch (const BufferArgumentException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Capacity容量应该大于零。"));
    }
    // The storage is never resized: a capacity beyond it raises and changes nothing.
    EXPECT_THROW(buffer.SetCapacity(17), BufferRangeException);
    // As with the position, the low 32 bits here would be a legal 8, so the value must be checked
    // at full width.
    EXPECT_THROW(buffer.SetCapacity(0x1'0000'0008LL), BufferRangeException);
    EXPECT_EQ(buffer.Capacity(), 16);

    // A capacity of 2 clamps both the size and the position to 2, which leaves no room for even
    // one byte.
    buffer.SetCapacity(2);
    EXPECT_EQ(buffer.Capacity(), 2);
    EXPECT_EQ(buffer.Size(), 2);
    EXPECT_EQ(buffer.Position(), 2);
    EXPECT_THROW(buffer.PutByte(1), BufferRangeException);
    // The capacity can be raised again up to the storage length of 16, and writes resume.
    buffer.SetCapacity(16);
    EXPECT_NO_THROW(buffer.PutByte(1));
}

TEST(ByteArrayBufferTest, SkipMovesOnlyWithinContent)
{
    ByteArrayBuffer empty(16);
    empty.Skip(5); // nothing happens on an empty buffer
    EXPECT_EQ(empty.Position(), 0);

    ByteArrayBuffer buffer(16);
    // Rewind leaves a size of 8 with the position at 0.
    buffer.PutBytes(QByteArray(8, 's'));
    buffer.Rewind();
    buffer.Skip(3);
    EXPECT_EQ(buffer.Position(), 3);
    // 3 + 6 = 9 exceeds the size of 8. 0x7FFFFFFF overflows the sum. Neither call moves the
    // position.
    EXPECT_THROW(buffer.Skip(6), BufferArgumentException);
    EXPECT_THROW(buffer.Skip(0x7FFFFFFF), BufferArgumentException);
    EXPECT_EQ(buffer.Position(), 3);
    // A negative skip moves backwards, here from 3 to 0.
    buffer.Skip(-3);
    EXPECT_EQ(buffer.Position(), 0);
}

TEST(ByteArrayBufferTest, MarkAndReset)
{
    ByteArrayBuffer fresh(16);
    // A new buffer has mark -1, so Reset has nowhere to return to.
    EXPECT_THROW(fresh.Reset(), BufferInvalidMarkException);
    try {
        fresh.Reset();
    } catch (const BufferInvalidMarkException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("BufferInvalidMarkException"));
    }

    ByteArrayBuffer buffer(16);
    buffer.PutBytes(Bytes({1, 2, 3, 4, 5, 6}));
    buffer.SetPosition(1);
    // The mark is taken at position 1. After two reads the position is 3, and Reset returns it to
    // 1.
    buffer.Mark();
    EXPECT_EQ(buffer.GetByte(), 2);
    EXPECT_EQ(buffer.GetByte(), 3);
    buffer.Reset();
    EXPECT_EQ(buffer.Position(), 1);
    EXPECT_EQ(buffer.GetByte(), 2);

    // Moving the position below the mark clears it.
    buffer.SetPosition(4);
    buffer.Mark();
    buffer.SetPosition(2);
    EXPECT_EQ(buffer.MarkPosition(), -1);
    EXPECT_THROW(buffer.Reset(), BufferInvalidMarkException);

    // Flip, Rewind and Clear clear it too.
    for (auto clearing : {&IBuffer::Flip, &IBuffer::Rewind, &IBuffer::Clear}) {
        // Each round restores size 6 and position 3, because the previous clearing call changed
        // them, and then sets a fresh mark at 3.
        buffer.SetSize(6);
        buffer.SetPosition(3);
        buffer.Mark();
        (buffer.*clearing)();
        EXPECT_THROW(buffer.Reset(), BufferInvalidMarkException);
    }
}

TEST(ByteArrayBufferTest, CompactMovesRemainingToFront)
{
    ByteArrayBuffer buffer(16);
    buffer.PutBytes(Bytes({1, 2, 3, 4, 5}));
    buffer.SetPosition(2);
    buffer.Mark();
    // The bytes from position 2 to the size of 5 (3, 4, 5) move to index 0. The size becomes 3,
    // the position 0, and the mark is dropped.
    buffer.Compact();
    EXPECT_EQ(buffer.Position(), 0);
    EXPECT_EQ(buffer.Size(), 3);
    EXPECT_EQ(buffer.MarkPosition(), -1);
    EXPECT_EQ(Content(buffer), Bytes({3, 4, 5}));

    buffer.SetReadOnly(true);
    // Compact rewrites the storage, so a read-only buffer refuses it.
    EXPECT_THROW(buffer.Compact(), BufferReadOnlyException);
}

TEST(ByteArrayBufferTest, IndexOfFindsFirstFullMatchFromPosition)
{
    ByteArrayBuffer buffer(16);
    buffer.PutBytes(Bytes({1, 2, 2, 3}));
    buffer.Rewind();
    // The search starts at the position and returns an absolute index: 2 3 first fully matches at
    // index 2.
    EXPECT_EQ(buffer.IndexOf(Bytes({2, 3})), 2);
    // An empty pattern matches at once, at the current position.
    EXPECT_EQ(buffer.IndexOf(QByteArray()), 0);
    EXPECT_EQ(buffer.IndexOf(Bytes({3, 4})), -1); // would end past Size
    // A pattern longer than the 4 bytes of content can never match.
    EXPECT_EQ(buffer.IndexOf(Bytes({1, 2, 2, 3, 0})), -1);
    buffer.SetPosition(1);
    // From position 1, the byte 1 at index 0 is never looked at.
    EXPECT_EQ(buffer.IndexOf(Bytes({1})), -1);
    EXPECT_EQ(buffer.IndexOf(Bytes({2})), 1);
    // Searching does not move the position.
    EXPECT_EQ(buffer.Position(), 1);
}

TEST(ByteArrayBufferTest, ReadOnlyRefusesEveryWrite)
{
    ByteArrayBuffer source(16);
    source.PutByte(1);
    // The source holds one readable byte, for the PutBuffer case.
    source.Flip();
    const std::function<void(IBuffer&)> writes[] = {
        [](IBuffer& b) { b.PutByte(1); },
        [](IBuffer& b) { b.PutInt8(1); },
        [](IBuffer& b) { b.PutInt16(1); },
        [](IBuffer& b) { b.PutInt32(1); },
        [](IBuffer& b) { b.PutBytes(Bytes({1})); },
        [](IBuffer& b) { b.PutString(QStringLiteral("a")); },
        [&source](IBuffer& b) { b.PutBuffer(source); },
        [](IBuffer& b) {
            const quint16 w = 1;
            b.PutInt16Array(&w, 1);
        },
    };
    // Each write gets a fresh read-only buffer, so one refusal cannot affect the next.
    for (const auto& write : writes) {
        ByteArrayBuffer buffer(16);
        buffer.SetReadOnly(true);
        try {
            write(buffer);
            ADD_FAILURE();
        } catch (const BufferReadOnlyException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Buffer ReadOnly"));
        }
        // A size still at 0 shows that nothing was written before the refusal.
        EXPECT_EQ(buffer.Size(), 0);
    }
    // The PutBuffer refusal left the source's position at 0, so nothing was taken from it.
    EXPECT_EQ(source.Position(), 0);
}

TEST(ByteArrayBufferTest, PutBufferPartCopiesAndAdvancesBoth)
{
    ByteArrayBuffer source(16);
    source.PutBytes(Bytes({1, 2, 3, 4, 5}));
    source.SetPosition(1);
    ByteArrayBuffer target(8);
    target.PutByte(9);
    // Three bytes are copied from the source's position 1 (2, 3, 4) after the 9. The source moves
    // to 4 and the target to 4.
    target.PutBufferPart(source, 3);
    EXPECT_EQ(source.Position(), 4);
    EXPECT_EQ(Content(target), Bytes({9, 2, 3, 4}));

    try {
        // Only 5 - 4 = 1 byte is left in the source, so asking for 2 is an argument error, not a
        // range error.
        target.PutBufferPart(source, 2);
        ADD_FAILURE();
    } catch (const BufferArgumentException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("IndexOutofRange"));
    }
    EXPECT_THROW(target.PutBufferPart(source, -1), BufferArgumentException);

    // Fits in the source but not in the target: neither moves.
    ByteArrayBuffer big(32);
    // After Rewind, big has 20 readable bytes, while the target has only 8 - 4 = 4 free.
    big.PutBytes(QByteArray(20, 'b'));
    big.Rewind();
    EXPECT_THROW(target.PutBuffer(big), BufferRangeException);
    EXPECT_EQ(big.Position(), 0);
    EXPECT_EQ(target.Position(), 4);
}

TEST(ByteArrayBufferTest, ViewsShareBytesAndKeepTheirSourceByteOrder)
{
    ByteArrayBuffer buffer(16);
    buffer.SetBigEndian(false);
    // In little-endian order, storage holds 44 33 22 11 66 55. Position 4 and the mark are then
    // set over the 66 55 pair.
    buffer.PutInt32(0x11223344);
    buffer.PutInt16(0x5566);
    buffer.SetPosition(4);
    buffer.Mark();

    // The duplicate copies the position, size, capacity, mark and byte order, but moves
    // independently of its source.
    std::unique_ptr<IBuffer> duplicate = buffer.Duplicate();
    EXPECT_EQ(duplicate->ClassName(), QStringLiteral("DelegateReleaseBuffer"));
    EXPECT_FALSE(duplicate->BigEndian());
    EXPECT_EQ(duplicate->Position(), 4);
    EXPECT_EQ(duplicate->Size(), 6);
    EXPECT_EQ(duplicate->Capacity(), 16);
    EXPECT_EQ(duplicate->MarkPosition(), 4);
    EXPECT_EQ(duplicate->GetInt16(), 0x5566);
    EXPECT_EQ(buffer.Position(), 4); // own state
    duplicate->Rewind();
    EXPECT_EQ(duplicate->GetInt32(), 0x11223344u);

    // The slice begins at the source position 4, and its capacity is the source's remaining 6 - 4
    // = 2 bytes. It starts empty, at position 0.
    std::unique_ptr<IBuffer> slice = buffer.Slice();
    EXPECT_FALSE(slice->BigEndian());
    EXPECT_EQ(slice->Offset(), 4);
    EXPECT_EQ(slice->Capacity(), 2);
    EXPECT_EQ(slice->Size(), 0);
    EXPECT_EQ(slice->Position(), 0);
    slice->PutInt16(0xA1B2); // writes through to the shared array
    // The source, still at position 4, reads back what the slice wrote at storage indexes 4 and 5.
    EXPECT_EQ(buffer.GetInt16(), 0xA1B2);
    EXPECT_THROW(slice->PutByte(0), BufferRangeException); // bounded by its capacity
    slice->Flip();
    EXPECT_EQ(slice->GetInt16(), 0xA1B2);

    buffer.SetReadOnly(true);
    // Both views inherit the read-only flag from their source.
    EXPECT_TRUE(buffer.Duplicate()->ReadOnly());
    EXPECT_TRUE(buffer.Slice()->ReadOnly());

    // The array outlives a released parent while a view holds it.
    buffer.SetReadOnly(false);
    // The read-only flag is cleared first, and the duplicate still reads the original four bytes
    // after Release.
    buffer.Release();
    duplicate->SetPosition(0);
    EXPECT_EQ(duplicate->GetInt32(), 0x11223344u);
}

TEST(ByteArrayBufferTest, SplitTakesNextBytesAndCompacts)
{
    ByteArrayBuffer buffer(16);
    buffer.SetBigEndian(false);
    buffer.PutBytes(Bytes({1, 2, 3, 4, 5, 6}));
    buffer.SetPosition(1);
    // Three bytes are taken from position 1 (2, 3, 4) into a new buffer with a capacity of 256,
    // which matches the factory's rounding of small requests. The split part keeps the
    // little-endian order.
    std::unique_ptr<IBuffer> part = buffer.Split(3);
    EXPECT_EQ(part->ClassName(), QStringLiteral("PooledByteArrayBuffer"));
    EXPECT_EQ(part->Capacity(), 256);
    EXPECT_EQ(part->Size(), 3);
    EXPECT_EQ(part->Position(), 3);
    EXPECT_FALSE(part->BigEndian());
    EXPECT_EQ(Content(*part), Bytes({2, 3, 4}));
    // The remaining 5 and 6 are compacted to the front, with the position at 0.
    EXPECT_EQ(buffer.Position(), 0);
    EXPECT_EQ(Content(buffer), Bytes({5, 6}));

    // Only 2 bytes remain, so a split of 3 throws and leaves the content as it was.
    EXPECT_THROW(buffer.Split(3), BufferArgumentException);
    EXPECT_EQ(Content(buffer), Bytes({5, 6}));
}

TEST(ByteArrayBufferTest, ReleaseDropsStorageUnlessPinned)
{
    ByteArrayBuffer pinned(16);
    pinned.SetPinned(true);
    // Release has no effect on a pinned buffer, which stays fully usable.
    pinned.Release();
    EXPECT_FALSE(pinned.Released());
    pinned.PutByte(7);
    pinned.Flip();
    EXPECT_EQ(pinned.GetByte(), 7);

    ByteArrayBuffer buffer(16);
    buffer.PutBytes(Bytes({1, 2, 3}));
    buffer.Rewind();
    buffer.Release();
    EXPECT_TRUE(buffer.Released());
    // After Release the buffer no longer hands out storage, so State must not be built from it.
    EXPECT_EQ(buffer.GetArray(), nullptr);
    const std::function<void(IBuffer&)> refused[] = {
        [](IBuffer& b) { b.GetByte(); },
        [](IBuffer& b) { b.GetByteAt(0); },
        [](IBuffer& b) { b.GetInt32(); },
        [](IBuffer& b) { b.PutByte(1); },
        [](IBuffer& b) { b.PutInt16(1); },
        [](IBuffer& b) { b.SetPinned(true); },
        [](IBuffer& b) { b.IndexOf(Bytes({1})); },
        [](IBuffer& b) { b.Duplicate(); },
        [](IBuffer& b) { b.Slice(); },
        [](IBuffer& b) { b.Compact(); },
        [](IBuffer& b) { b.ToByteArray(); },
    };
    // Every operation that touches storage, including creating views and pinning, must raise the
    // released exception.
    for (const auto& operation : refused) {
        try {
            operation(buffer);
            ADD_FAILURE();
        } catch (const BufferReleasedException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("BufferReleasedException"));
        }
    }
    // Positions can still be set and read; a second release does nothing.
    buffer.SetPosition(2);
    // The counters survive Release, and only the byte access is gone.
    EXPECT_EQ(buffer.Position(), 2);
    buffer.Release();
    // A released buffer's dump is only the header line, with its last counters.
    EXPECT_EQ(buffer.GetHexDump(),
              QStringLiteral("[ByteArrayBuffer, Position = 2, Size = 3, Capacity = 16]"));
}

TEST(ByteArrayBufferTest, ConcurrentReleaseReleasesOnce)
{
    // Twenty rounds give the four threads many chances to overlap in Release.
    for (int round = 0; round < 20; ++round) {
        auto data = std::make_shared<BufferStorage>(64);
        ByteArrayBuffer buffer(data, 0, 64);
        // This drops the test's own reference to the storage.
        data.reset();
        // The flag holds all four threads until they are started, so their Release calls begin
        // close together.
        std::atomic<bool> go{false};
        std::vector<std::unique_ptr<QThread>> threads;
        for (int i = 0; i < 4; ++i) {
            threads.emplace_back(QThread::create([&] {
                while (!go.load())
                    QThread::yieldCurrentThread();
                buffer.Release();
            }));
            threads.back()->start();
        }
        go.store(true);
        // Every thread is joined before the check, so all four Release calls have returned.
        for (auto& thread : threads)
            thread->wait();
        EXPECT_TRUE(buffer.Released());
    }
}

TEST(ByteArrayBufferTest, ToStringAndHexDump)
{
    ByteArrayBuffer fresh(256);
    EXPECT_EQ(fresh.ToString(),
              QStringLiteral("[ByteArrayBuffer, Position = 0, Size = 0, Capacity = 256]"));

    ByteArrayBuffer buffer(18);
    // These are 17 bytes in a capacity of 18, and the position moves to 2 below.
    buffer.PutBytes(QByteArrayLiteral("AB\x01\x7F"
                                      "0123456789xyz"));
    buffer.SetPosition(2);
    // The line offset is 8 hex digits followed by H, and each line holds 16 bytes. A '*' replaces
    // the space before index 2 (the position) and before index 17 (the size). Bytes within the
    // capacity are shown even past the size, like the 00 at index 17. The text column shows '.'
    // for 01, 7F and 00. The 14 unused slots of the second line take 3 characters each, giving 42
    // spaces.
    const QString expected =
        QStringLiteral(
            "[ByteArrayBuffer, Position = 2, Size = 17, Capacity = 18]\r\n"
            "00000000H: 41 42*01 7F 30 31 32 33 34 35 36 37 38 39 78 79 : AB..0123456789xy\r\n"
            "00000010H: 7A*00") +
        QString(42, QLatin1Char(' ')) + QStringLiteral(" : z.");
    EXPECT_EQ(buffer.GetHexDump(), expected);

    // A capacity short of the line still shows the storage's bytes; past the array, blanks.
    ByteArrayBuffer shortCapacity(20);
    // SetCapacity(3) below clamps the size and the position to 3, so the '*' sits before index 3.
    // Splitting on CRLF gives two parts: the header and one 16-byte line.
    shortCapacity.PutBytes(QByteArray(20, 'A'));
    shortCapacity.SetCapacity(3);
    EXPECT_EQ(shortCapacity.GetHexDump().split(QStringLiteral("\r\n")).size(), 2);
    EXPECT_TRUE(shortCapacity.GetHexDump().endsWith(
        QStringLiteral("00000000H: 41 41 41*41 41 41 41 41 41 41 41 41 41 41 41 41 : "
                       "AAAAAAAAAAAAAAAA")));
}

TEST(ByteArrayBufferTest, BufferOverSharedArrayChecksItsWindow)
{
    auto data = std::make_shared<BufferStorage>(10);
    // Offset 4 plus capacity 7 is 11, which exceeds the storage length of 10.
    EXPECT_THROW(ByteArrayBuffer(data, 4, 7), BufferRangeException);
    EXPECT_THROW(ByteArrayBuffer(data, -1, 2), BufferRangeException);
    // A negative capacity is an argument error, while a bad window or null storage is a range
    // error.
    EXPECT_THROW(ByteArrayBuffer(data, 2, -1), BufferArgumentException);
    EXPECT_THROW(ByteArrayBuffer(nullptr, 0, 1), BufferRangeException);
    // 4 + 6 = 10 exactly fills the storage.
    ByteArrayBuffer window(data, 4, 6);
    window.PutBytes(QByteArray(6, 'w'));
    // The window's index 0 is storage index 4. Index 3, before the window, stays 0.
    EXPECT_EQ((*data)[4], 'w');
    EXPECT_EQ((*data)[3], 0);
    EXPECT_EQ(window.Data(), data->data() + 4);
    // Growing the window to 7 would again reach index 11.
    EXPECT_THROW(window.SetCapacity(7), BufferRangeException);
}

TEST(BufferFactoryTest, AllocatorRoundsSmallRequestsUpTo256)
{
    struct Case
    {
        qint64 request;
        qint32 capacity;
    };
    // Requests up to 2048 are rounded up to a multiple of 256: 700 becomes 3 × 256 = 768, and 1025
    // becomes 5 × 256 = 1280. Above 2048 the request is used as is: 2049 stays 2049.
    const Case cases[] = {{1, 256},     {255, 256},   {256, 256},    {257, 512},
                          {700, 768},   {1024, 1024}, {1025, 1280},  {2047, 2048},
                          {2048, 2048}, {2049, 2049}, {10240, 10240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        std::unique_ptr<IBuffer> buffer = BufferFactory::Allocate(c.request);
        EXPECT_EQ(buffer->Capacity(), c.capacity);
        EXPECT_EQ(buffer->Size(), 0);
        EXPECT_TRUE(buffer->BigEndian());
        EXPECT_EQ(buffer->ClassName(), QStringLiteral("PooledByteArrayBuffer"));
    }
    // A zero or negative request is refused with an argument exception.
    for (qint64 bad : {0LL, -1LL}) {
        try {
            BufferFactory::Allocate(bad);
            ADD_FAILURE();
        } catch (const BufferArgumentException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("size,分配的缓冲容量必须大于0。"));
        }
    }
    // Every request gets its own storage.
    EXPECT_NE(BufferFactory::Allocate(16)->GetArray(), BufferFactory::Allocate(16)->GetArray());
}

TEST(BufferFactoryTest, LimitsAndSizeCheck)
{
    EXPECT_EQ(BufferFactory::GetMaxBufferSize(), 51200000);
    EXPECT_EQ(BufferFactory::GetDefaultReceiveSize(), 10240);
    // The limit itself is accepted, and one byte more raises an error whose message carries both
    // numbers.
    EXPECT_NO_THROW(BufferFactory::CheckMaxBufferSize(51200000));
    try {
        BufferFactory::CheckMaxBufferSize(51200001);
        ADD_FAILURE();
    } catch (const BufferTooLargeException& e) {
        EXPECT_EQ(
            e.Message(),
            QStringLiteral("分配缓冲容量 51200001 字节超过所允许最大缓冲长度 51200000 字节。"));
    }
}
