// The buffer that builds a file in its own array: little-endian fields, bytes a larger size
// exposes read as zero, the array taken out once, no views, word areas swapped in range only.
#include "core/buffers/ByteArrayWriteBuffer.h"

#include "core/Exception.h"
#include "core/buffers/BufferExceptions.h"

#include <gtest/gtest.h>

TEST(ByteArrayWriteBufferTest, WritesTakesAndRefusesViews)
{
    ByteArrayWriteBuffer buffer(16);
    EXPECT_FALSE(buffer.BigEndian());
    EXPECT_EQ(buffer.Capacity(), 16);
    buffer.PutInt16(0x0102);
    buffer.PutInt32(0x03040506);
    buffer.PutByte(0x07);
    EXPECT_THROW(buffer.PutRawBytes(reinterpret_cast<const quint8*>("0123456789"), 10),
                 BufferRangeException);
    EXPECT_EQ(buffer.Size(), 7);
    // Growing the size shows zeros, never what the array held before.
    buffer.SetSize(12);
    EXPECT_EQ(buffer.BytesAt(0, 12).toHex(' '), QByteArray("02 01 06 05 04 03 07 00 00 00 00 00"));
    buffer.SetSize(3);
    buffer.SetSize(9);
    EXPECT_EQ(buffer.BytesAt(0, 9).toHex(' '), QByteArray("02 01 06 05 04 03 07 00 00"));
    EXPECT_EQ(buffer.GetArray()->size(), 16u);
    EXPECT_TRUE(buffer.GetHexDump().startsWith(QStringLiteral("[ByteArrayWriteBuffer")));
    EXPECT_THROW(buffer.Duplicate(), ENotImplemented);
    EXPECT_THROW(buffer.Slice(), ENotImplemented);
    EXPECT_THROW(buffer.Split(1), ENotImplemented);

    EXPECT_EQ(buffer.Take().toHex(' '), QByteArray("02 01 06 05 04 03 07 00 00"));
    EXPECT_TRUE(buffer.Released());
    EXPECT_THROW(buffer.PutByte(1), Exception);
    EXPECT_THROW(buffer.Take(), Exception);
}

TEST(ByteArrayWriteBufferTest, WordAreasAreNotedOnlyWhenAskedAndSwappedInRange)
{
    const quint16 words[] = {0x1122, 0x3344};
    ByteArrayWriteBuffer plain(8);
    plain.PutInt16Array(words, 2);
    EXPECT_TRUE(plain.WordAreas().isEmpty());

    ByteArrayWriteBuffer noted(8);
    noted.SetRecordWordAreas(true);
    noted.PutByte(0xEE);
    noted.PutInt16Array(words, 2);
    noted.PutInt16Array(words, 0);
    EXPECT_EQ(noted.WordAreas(), (QList<WordArea>{{1, 2}}));
    const QByteArray bytes = noted.Take();
    EXPECT_EQ(ByteArrayWriteBuffer::SwapWordAreas(bytes, {{1, 2}}).toHex(' '),
              QByteArray("ee 11 22 33 44"));
    EXPECT_EQ(bytes.toHex(' '), QByteArray("ee 22 11 44 33")); // a copy is swapped
    // Areas given out of order, or over each other, are swapped one after another.
    const QByteArray five = QByteArray::fromHex("0102030405");
    struct Case
    {
        QList<WordArea> areas;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "01 02 03 04 05"},
        {{{0, 1}, {3, 1}}, "02 01 03 05 04"},
        {{{3, 1}, {0, 1}}, "02 01 03 05 04"},
        {{{0, 2}, {1, 1}}, "02 04 01 03 05"},
        {{{1, 2}}, "01 03 02 05 04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ByteArrayWriteBuffer::SwapWordAreas(five, c.areas).toHex(' '),
                  QByteArray(c.expected));
    }

    struct Bad
    {
        qint64 at;
        qint64 count;
    };
    for (const Bad bad : {Bad{-1, 1}, Bad{4, 1}, Bad{0, 3}, Bad{1, -1}}) {
        SCOPED_TRACE(testing::Message() << bad.at << ' ' << bad.count);
        EXPECT_THROW(ByteArrayWriteBuffer::SwapWordAreas(bytes, {{bad.at, bad.count}}),
                     BufferRangeException);
    }
}
