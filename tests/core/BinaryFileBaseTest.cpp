// The card-file base: header bytes, the size limit, patched offsets, pixel words in both word
// orders, pages, and reading a file back.
#include "core/buffers/BufferExceptions.h"
#include "core/buffers/ByteArrayBuffer.h"
#include "core/cardfiles/BinaryFileBase.h"
#include "core/cardfiles/BinaryFilesManager.h"

#include <gtest/gtest.h>

#include <QList>
#include <QThread>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Turns a hex string into raw bytes. QByteArray::fromHex skips the spaces, so the expectations can
// be written in groups.
QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// A file kind whose body is whatever the test writes; reads back a 32-bit and a 16-bit value.
class TestBinaryFile : public BinaryFileBase
{
public:
    // The signature goes to the base, and mContentSize is set directly. This lets a test declare a
    // body size that differs from what its body writer actually puts out.
    TestBinaryFile(const char* signature, qint64 contentSize,
                   std::function<void(IBuffer&)> body = {})
        : BinaryFileBase(QByteArray(signature)), mBody(std::move(body))
    {
        mContentSize = contentSize;
    }

    // Filled only by ReadBody, to show what a load read after the header.
    quint32 mRead32 = 0;
    quint16 mRead16 = 0;

protected:
    // With no writer given, the body is ContentSize() zero bytes, so the written length matches
    // the declared size.
    void WriteBody(IBuffer& buffer) override
    {
        if (mBody)
            mBody(buffer);
        else
            buffer.PutBytes(QByteArray(static_cast<qsizetype>(ContentSize()), '\0'));
    }
    // Reads exactly six bytes: a 32-bit value, then a 16-bit value.
    void ReadBody(IBuffer& buffer) override
    {
        mRead32 = buffer.GetInt32();
        mRead16 = buffer.GetInt16();
    }

private:
    std::function<void(IBuffer&)> mBody;
};

// Leaves the program-wide switches off after each test.
class BinaryFileBaseTest : public ::testing::Test
{
protected:
    // The word-order switch lives in a process-wide singleton. It is reset here so a test that
    // sets it does not affect the tests after it.
    void TearDown() override
    {
        BinaryFilesManager::GetInstance().SetMakeBothWordOrders(false);
    }
};

} // namespace

// The file is 10 header bytes plus 32 body bytes. The header holds the signature's three bytes, a
// byte 01, the total length 42 = 0x2A as a little-endian 32-bit value, and two zero bytes. The
// buffer is left positioned at its end.
TEST_F(BinaryFileBaseTest, HeaderOfA32ByteDisplaySettingsFile)
{
    TestBinaryFile file("DCF", 32, [](IBuffer& b) {
        for (int i = 0; i < 32; ++i)
            b.PutByte(static_cast<quint8>(i));
    });
    std::unique_ptr<IBuffer> buffer = file.MakeBinary();
    EXPECT_FALSE(buffer->BigEndian());
    EXPECT_EQ(buffer->Position(), 42);
    EXPECT_EQ(buffer->Size(), 42);
    const QByteArray bytes = buffer->ToByteArray();
    ASSERT_EQ(bytes.size(), 42);
    EXPECT_EQ(bytes.left(10).toHex(' '), Hex("44 43 46 01 2A 00 00 00 00 00").toHex(' '));
    EXPECT_EQ(bytes.at(10), 0);
    EXPECT_EQ(bytes.at(41), 31);
}

// The total length 0x12345 is written as 45 23 01 00 even though this file asks for big-endian
// words; word order touches only the word data.
TEST_F(BinaryFileBaseTest, HeaderLengthIsLittleEndianWhateverTheWordOrder)
{
    TestBinaryFile file("RCF", 0x12345 - 10);
    file.SetBigEndianWords(true);
    std::unique_ptr<IBuffer> buffer = file.MakeBinary();
    EXPECT_EQ(buffer->BytesAt(0, 10).toHex(' '), Hex("52 43 46 01 45 23 01 00 00 00").toHex(' '));
}

// The largest body is 51199990 bytes, making 51200000 with the header; its length field reads 00
// 40 0d 03, that is 0x030D4000. One more body byte is refused before the body writer runs.
TEST_F(BinaryFileBaseTest, SizeLimitAtAndPast51200000Bytes)
{
    TestBinaryFile largest("ACF", 51199990, [](IBuffer& b) {
        const std::vector<quint8> chunk(1 << 16, 0xA5);
        qint64 left = 51199990;
        while (left > 0) {
            const qint64 n = std::min<qint64>(left, static_cast<qint64>(chunk.size()));
            b.PutRawBytes(chunk.data(), n);
            left -= n;
        }
    });
    std::unique_ptr<IBuffer> buffer = largest.MakeBinary();
    EXPECT_EQ(buffer->Size(), 51200000);
    EXPECT_EQ(buffer->BytesAt(4, 4).toHex(), Hex("00400d03").toHex());
    // Frees the large buffer before the next cases run.
    buffer.reset();

    bool bodyWritten = false;
    TestBinaryFile tooLarge("ACF", 51199991, [&](IBuffer&) { bodyWritten = true; });
    try {
        tooLarge.MakeBinary();
        ADD_FAILURE();
    } catch (const BufferTooLargeException& e) {
        EXPECT_EQ(
            e.Message(),
            QStringLiteral("分配缓冲容量 51200001 字节超过所允许最大缓冲长度 51200000 字节。"));
    }
    EXPECT_FALSE(bodyWritten);

    // A body length near the 32-bit range is refused the same way, never wrapped.
    TestBinaryFile huge("ACF", 0x7FFFFFFF);
    // 0x7FFFFFFF plus the 10 header bytes passes the signed 32-bit range. Both building and
    // loading refuse it as too large instead of wrapping to a small size.
    EXPECT_THROW(huge.MakeBinary(), BufferTooLargeException);
    EXPECT_THROW(huge.LoadFromBytes(QByteArray(12, '\0')), BufferTooLargeException);
    TestBinaryFile negative("ACF", -4);
    // A negative declared size is an argument error, not a size error.
    EXPECT_THROW(negative.MakeBinary(), BufferArgumentException);
}

// The body is checked against ContentSize both ways: more bytes raise a range error, fewer raise
// an Exception.
TEST_F(BinaryFileBaseTest, BodyLengthMustMatchContentSize)
{
    // 4 bytes of body against a ContentSize of 2: the allocator's spare bytes do not hide it.
    TestBinaryFile longer("PCF", 2, [](IBuffer& b) { b.PutInt32(1); });
    EXPECT_THROW(longer.MakeBinary(), BufferRangeException);

    TestBinaryFile shorter("PCF", 6, [](IBuffer& b) { b.PutInt32(1); });
    EXPECT_THROW(shorter.MakeBinary(), Exception);
}

// PatchOffset writes the buffer's current position (40 = 0x28) as a little-endian 32-bit value
// over the four bytes at the given offset. Position, size and all other bytes stay as they were.
TEST_F(BinaryFileBaseTest, PatchOffsetWritesPositionAtPlaceholder)
{
    ByteArrayBuffer buffer(64);
    buffer.SetBigEndian(false);
    buffer.PutBytes(QByteArray(40, '\x11'));
    BinaryFileBase::PatchOffset(buffer, 10);
    EXPECT_EQ(buffer.BytesAt(10, 4).toHex(' '), Hex("28 00 00 00").toHex(' '));
    EXPECT_EQ(buffer.BytesAt(6, 4), QByteArray(4, '\x11'));
    EXPECT_EQ(buffer.BytesAt(14, 26), QByteArray(26, '\x11'));
    EXPECT_EQ(buffer.Position(), 40);
    EXPECT_EQ(buffer.Size(), 40);

    // A placeholder that does not lie before the position changes nothing.
    for (qint64 at : {-1LL, 37LL, 40LL, 0x1'0000'0000LL}) {
        SCOPED_TRACE(at);
        // Offsets that are negative, that run past the position (37 + 4 > 40), that sit at the
        // position, or that exceed 32 bits all throw and leave the buffer unchanged.
        EXPECT_THROW(BinaryFileBase::PatchOffset(buffer, at), BufferRangeException);
        EXPECT_EQ(buffer.Position(), 40);
        EXPECT_EQ(buffer.Size(), 40);
        EXPECT_EQ(buffer.BytesAt(36, 4), QByteArray(4, '\x11'));
    }
}

// Word order changes only the bytes of the words written by WriteWords: 0x1234 goes out as 12 34
// or 34 12. The following PutInt16 stays little-endian, and the buffer still reports little-endian
// afterwards.
TEST_F(BinaryFileBaseTest, WordsInBothWordOrders)
{
    const std::vector<quint16> words = {0x1234, 0xA0B1};
    for (bool bigEndianWords : {false, true}) {
        SCOPED_TRACE(bigEndianWords);
        ByteArrayBuffer buffer(16);
        buffer.SetBigEndian(false);
        buffer.SetBigEndianWords(bigEndianWords);
        BinaryFileBase::WriteWords(buffer, &words);
        buffer.PutInt16(0x5566); // other fields stay little-endian
        EXPECT_EQ(buffer.ToByteArray().toHex(' '),
                  Hex(bigEndianWords ? "12 34 a0 b1 66 55" : "34 12 b1 a0 66 55").toHex(' '));
        EXPECT_FALSE(buffer.BigEndian());
    }

    // No list, or an empty one, writes nothing.
    ByteArrayBuffer buffer(4);
    // A null vector pointer and an empty span both write nothing.
    BinaryFileBase::WriteWords(buffer, static_cast<const std::vector<quint16>*>(nullptr));
    BinaryFileBase::WriteWords(buffer, std::span<const quint16>());
    EXPECT_EQ(buffer.Size(), 0);

    // A word list that does not fit raises and keeps the buffer's byte order.
    buffer.SetBigEndianWords(true);
    buffer.SetBigEndian(false);
    const std::vector<quint16> tooMany(3, 0);
    // Three words need 6 bytes but the buffer holds 4. The call throws without writing any part of
    // the list, and the buffer still reports little-endian afterwards.
    EXPECT_THROW(BinaryFileBase::WriteWords(buffer, &tooMany), BufferRangeException);
    EXPECT_FALSE(buffer.BigEndian());
    EXPECT_EQ(buffer.Size(), 0);
}

// WriteWordLists accepts lists held by value, through unique_ptr and through raw pointers. Null
// entries, empty lists and a null container all write nothing, so the result is the five words in
// order, ten bytes, each little-endian.
TEST_F(BinaryFileBaseTest, WordListsOfEveryHolding)
{
    ByteArrayBuffer buffer(32);
    buffer.SetBigEndian(false);
    const QList<QList<quint16>> values = {{0x0102}, {}, {0x0304, 0x0506}};
    BinaryFileBase::WriteWordLists(buffer, &values);
    std::vector<std::unique_ptr<std::vector<quint16>>> owned;
    owned.push_back(std::make_unique<std::vector<quint16>>(1, 0x0708));
    owned.push_back(nullptr);
    BinaryFileBase::WriteWordLists(buffer, &owned);
    std::vector<quint16> word = {0x090A};
    const QList<const std::vector<quint16>*> pointers = {&word, nullptr};
    BinaryFileBase::WriteWordLists(buffer, &pointers);
    BinaryFileBase::WriteWordLists(buffer, static_cast<const QList<QList<quint16>>*>(nullptr));
    EXPECT_EQ(buffer.ToByteArray().toHex(' '), Hex("02 01 04 03 06 05 08 07 0a 09").toHex(' '));
}

// Three 4-byte placeholders sit at 10, 14 and 18, and each is patched with its page's absolute
// offset. Without extents the pages start at 22 = 0x16, 24 = 0x18 and 28 = 0x1c. With extents,
// each page is followed by 8 extent bytes, which moves the later pages to 32 = 0x20 and 44 = 0x2c.
TEST_F(BinaryFileBaseTest, PagesPatchTheirPlaceholders)
{
    const std::vector<std::vector<quint16>> pages = {{0x0A0B}, {0x0C0D, 0x0E0F}, {0x1011}};
    const std::vector<qint32> offsets = {10, 14, 18};
    struct Case
    {
        const char* name;
        bool withExtents;
        const char* body;
    };
    const Case cases[] = {
        {"no extents", false, "16000000 18000000 1c000000 0b0a 0d0c0f0e 1110"},
        {"with extents", true,
         "16000000 20000000 2c000000 0b0a 0100020000000000 0d0c0f0e 0300040000000000 1110 "
         "0500060000000000"},
    };
    const std::vector<SHOWPARAEXDCB> extents = {
        SHOWPARAEXDCB::Create(1, 2), SHOWPARAEXDCB::Create(3, 4), SHOWPARAEXDCB::Create(5, 6)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray body = Hex(c.body);
        TestBinaryFile file("BCF", body.size(), [&](IBuffer& b) {
            for (int i = 0; i < 3; ++i)
                b.PutInt32(0);
            BinaryFileBase::WritePages(b, offsets, c.withExtents ? &extents : nullptr, &pages);
        });
        std::unique_ptr<IBuffer> buffer = file.MakeBinary();
        EXPECT_EQ(buffer->BytesAt(10, buffer->Size() - 10).toHex(' '), body.toHex(' '));
    }

    // Fewer placeholders than pages is refused before the page without one is written.
    ByteArrayBuffer buffer(64);
    buffer.SetBigEndian(false);
    buffer.PutBytes(QByteArray(22, '\0'));
    const std::vector<qint32> tooFew = {10};
    EXPECT_THROW(BinaryFileBase::WritePages(buffer, tooFew,
                                            static_cast<const std::vector<SHOWPARAEXDCB>*>(nullptr),
                                            &pages),
                 BufferArgumentException);
    // The first page's two bytes were written, taking the size from 22 to 24, before the second
    // page was found to have no placeholder.
    EXPECT_EQ(buffer.Size(), 24);
}

// The length field 0x10 = 16 is the 10 header bytes plus the six body bytes ReadBody takes. Those
// bytes read back as 0x12345678 and 0xABCD.
TEST_F(BinaryFileBaseTest, ReadBackSkipsTheHeader)
{
    const QByteArray file = Hex("53 43 46 01 10 00 00 00 00 00 78 56 34 12 cd ab");
    TestBinaryFile fromBytes("SCF", 6);
    fromBytes.LoadFromBytes(file);
    EXPECT_EQ(fromBytes.mRead32, 0x12345678u);
    EXPECT_EQ(fromBytes.mRead16, 0xABCD);

    ByteArrayBuffer buffer(32);
    buffer.SetBigEndian(false);
    buffer.PutBytes(file);
    // Flip makes the written bytes readable from the start. Reading then stops at 16, just past
    // the body.
    buffer.Flip();
    TestBinaryFile fromBuffer("SCF", 6);
    fromBuffer.ReadFromBuffer(buffer);
    EXPECT_EQ(fromBuffer.mRead32, 0x12345678u);
    EXPECT_EQ(buffer.Position(), 16);

    // Truncated: shorter than the header, or than the body the kind reads.
    TestBinaryFile truncated("SCF", 6);
    // Nine bytes cannot hold the 10-byte header, which is an argument error. Fifteen bytes hold
    // the header but cut the body short by one, which is a range error.
    EXPECT_THROW(truncated.LoadFromBytes(file.left(9)), BufferArgumentException);
    EXPECT_THROW(truncated.LoadFromBytes(file.left(15)), BufferRangeException);
    // More bytes than the kind's rounded allocation holds.
    EXPECT_THROW(truncated.LoadFromBytes(QByteArray(257, '\0')), BufferRangeException);
}

// The singleton starts with the switch off, and once set it is seen from another thread. Word
// order, by contrast, belongs to each file: two files built at once on two threads give 12 34 and
// 34 12.
TEST_F(BinaryFileBaseTest, SwitchStartsOffAndIsSeenFromAWorkerWhileWordOrderIsEachFilesOwn)
{
    BinaryFilesManager& manager = BinaryFilesManager::GetInstance();
    EXPECT_EQ(&manager, &BinaryFilesManager::GetInstance());
    EXPECT_FALSE(manager.MakeBothWordOrders());

    manager.SetMakeBothWordOrders(true);
    QByteArray built[2];
    bool both = false;
    const std::vector<quint16> words = {0x1234};
    const auto body = [&](IBuffer& b) { BinaryFileBase::WriteWords(b, &words); };
    // Two files in two orders at once: neither sees the other's.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        both = BinaryFilesManager::GetInstance().MakeBothWordOrders();
        TestBinaryFile file("ACF", 2, body);
        file.SetBigEndianWords(true);
        built[1] = file.MakeBinary()->BytesAt(10, 2);
    }));
    worker->start();
    TestBinaryFile file("ACF", 2, body);
    built[0] = file.MakeBinary()->BytesAt(10, 2);
    // wait() joins the worker before built[1] and both are read.
    worker->wait();
    EXPECT_TRUE(both);
    EXPECT_EQ(built[1].toHex(' '), Hex("12 34").toHex(' '));
    EXPECT_EQ(built[0].toHex(' '), Hex("34 12").toHex(' '));
}

// Built straight into its array, a file has the same bytes as through the buffer factory, in
// both word orders; the word areas it notes turn one order into the other.
TEST_F(BinaryFileBaseTest, MakeBytesMatchesMakeBinaryAndNotesWordAreas)
{
    const std::vector<quint16> page = {0x1234, 0xA0B1, 0x00FF};
    const std::vector<quint16> glyph = {0x0102};
    // After the 10-byte header, the body lays out as follows: a 16-bit field at 10, then a
    // placeholder at 12 that is patched to 17. Next come a byte at 16, three page words at 17 to
    // 22, a 32-bit field at 23, and one glyph word at 27, 19 bytes in all.
    const auto body = [&](IBuffer& b) {
        b.PutInt16(0x0007);
        const qint64 at = b.Position();
        b.PutInt32(0);
        b.PutByte(0x55);
        BinaryFileBase::PatchOffset(b, at);
        BinaryFileBase::WriteWords(b, &page);
        b.PutInt32(0xCAFEBABE);
        BinaryFileBase::WriteWords(b, &glyph);
    };
    const qint64 size = 2 + 4 + 1 + 6 + 4 + 2;
    QByteArray built[2];
    for (bool bigEndianWords : {false, true}) {
        SCOPED_TRACE(bigEndianWords);
        TestBinaryFile file("ACF", size, body);
        file.SetBigEndianWords(bigEndianWords);
        QList<WordArea> areas;
        // MakeBytes writes straight into a byte array and records each word area as its start byte
        // and word count: {17, 3} for the page and {27, 1} for the glyph.
        built[bigEndianWords] = file.MakeBytes(&areas);
        EXPECT_EQ(built[bigEndianWords], file.MakeBinary()->ToByteArray());
        EXPECT_EQ(areas, (QList<WordArea>{{17, 3}, {27, 1}}));
    }
    const QList<WordArea> areas = {{17, 3}, {27, 1}};
    // Swapping the two bytes of each word inside the recorded areas turns one word order's file
    // into the other's. The same call works in both directions, because the bytes outside the
    // areas are equal in both files.
    EXPECT_EQ(ByteArrayWriteBuffer::SwapWordAreas(built[1], areas), built[0]);
    EXPECT_EQ(ByteArrayWriteBuffer::SwapWordAreas(built[0], areas), built[1]);
    EXPECT_EQ(built[1].mid(17, 6).toHex(' '), Hex("12 34 a0 b1 00 ff").toHex(' '));
    EXPECT_EQ(built[0].mid(17, 6).toHex(' '), Hex("34 12 b1 a0 ff 00").toHex(' '));
    EXPECT_EQ(built[0].mid(23, 4), built[1].mid(23, 4)); // fields stay little-endian

    // The same errors as MakeBinary, before anything is allocated where it can tell.
    TestBinaryFile longer("PCF", 2, [](IBuffer& b) { b.PutInt32(1); });
    // MakeBytes raises the same exceptions as MakeBinary, and the oversized file is still refused
    // before its body writer runs.
    EXPECT_THROW(longer.MakeBytes(), BufferRangeException);
    TestBinaryFile shorter("PCF", 6, [](IBuffer& b) { b.PutInt32(1); });
    EXPECT_THROW(shorter.MakeBytes(), Exception);
    bool bodyWritten = false;
    TestBinaryFile tooLarge("ACF", 51199991, [&](IBuffer&) { bodyWritten = true; });
    EXPECT_THROW(tooLarge.MakeBytes(), BufferTooLargeException);
    EXPECT_FALSE(bodyWritten);
    TestBinaryFile negative("ACF", -4);
    EXPECT_THROW(negative.MakeBytes(), BufferArgumentException);
}
