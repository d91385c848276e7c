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
