// The buffer that builds a file in its own QByteArray.
#include "core/buffers/ByteArrayWriteBuffer.h"

#include "core/Exception.h"
#include "core/buffers/BufferExceptions.h"
#include "core/buffers/ByteArrayBuffer.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Capacity is stored as a 32-bit value in AbstractBuffer, so a larger request is refused here
// rather than truncated.
constexpr qint64 kMaxCapacity = std::numeric_limits<qint32>::max();

qint64 CheckedCapacity(qint64 capacity)
{
    if (capacity < 0)
        throw BufferArgumentException(BufferTexts::NegativeCapacityText());
    if (capacity > kMaxCapacity)
        throw BufferRangeException(QStringLiteral("capacity %1").arg(capacity));
    return capacity;
}

} // namespace

// The base is built first, so CheckedCapacity raises before mBytes is sized. The array is left
// uninitialized, and SetSize and GetArray zero the bytes that were never written.
ByteArrayWriteBuffer::ByteArrayWriteBuffer(qint64 capacity)
    : AbstractBuffer(0, static_cast<qint32>(CheckedCapacity(capacity))),
      mBytes(static_cast<qsizetype>(capacity), Qt::Uninitialized), mStorageLength(capacity)
{
    SetBigEndian(false);
}

// Moves the array out without a copy and cuts it to Size, e.g. capacity 110 with Size 110 returns
// all 110 bytes; the emptied buffer is then released.
QByteArray ByteArrayWriteBuffer::Take()
{
    CheckNotReleased();
    QByteArray bytes = std::move(mBytes);
    bytes.truncate(mSize);
    mBytes = QByteArray();
    Release();
    return bytes;
}

// Every area is checked against the bytes and tested for order: each must start at or after the
// end of the one before.
QByteArray ByteArrayWriteBuffer::SwapWordAreas(const QByteArray& bytes,
                                               const QList<WordArea>& areas)
{
    bool ordered = true;
    qint64 end = 0;
    for (const WordArea& area : areas) {
        if (area.At < 0 || area.Count < 0 || area.At + 2 * area.Count > bytes.size())
            throw BufferRangeException(QStringLiteral("%1 words at %2 of %3 bytes")
                                           .arg(area.Count)
                                           .arg(area.At)
                                           .arg(bytes.size()));
        ordered = ordered && area.At >= end;
        end = area.At + 2 * area.Count;
    }
    const char* from = bytes.constData();
    if (!ordered) {
        // Areas written out of order (or over each other): swapped one after another.
        QByteArray swapped(from, bytes.size());
        for (const WordArea& area : areas)
            qbswap<2>(swapped.constData() + area.At, area.Count, swapped.data() + area.At);
        return swapped;
    }
    // One pass: the bytes between the areas copied, the areas' words swapped on the way.
    QByteArray swapped(bytes.size(), Qt::Uninitialized);
    char* to = swapped.data();
    qint64 at = 0;
    // Example: areas {2,3} and {10,1} over 14 bytes copy bytes 0-1, swap the words in 2-7, copy
    // 8-9 and swap 10-11; the tail copy then takes 12-13.
    for (const WordArea& area : areas) {
        std::memcpy(to + at, from + at, static_cast<std::size_t>(area.At - at));
        qbswap<2>(from + area.At, area.Count, to + area.At);
        at = area.At + 2 * area.Count;
    }
    std::memcpy(to + at, from + at, static_cast<std::size_t>(bytes.size() - at));
    return swapped;
}

BufferStoragePtr ByteArrayWriteBuffer::GetArray() const
{
    // A released buffer has no array to copy.
    if (Released())
        return {};
    // Only the defined bytes are copied; the rest of the copy is 0.
    auto storage = std::make_shared<BufferStorage>(static_cast<std::size_t>(mStorageLength), 0);
    // Puts move only mSize, so mDefined can lag behind; the larger of the two bounds the written
    // bytes. For example, 40 bytes put and never resized copies 40 bytes.
    std::memcpy(storage->data(), Bytes(),
                static_cast<std::size_t>(std::max(mDefined, qint64(mSize))));
    return storage;
}

QString ByteArrayWriteBuffer::GetHexDump() const
{
    if (Released())
        return ToString();
    // The dump comes from a ByteArrayBuffer over a copy with this buffer's size and position, then
    // takes this class's name.
    ByteArrayBuffer copy(GetArray(), 0, mCapacity);
    copy.SetSize(mSize);
    copy.SetPosition(mPosition);
    QString dump = copy.GetHexDump();
    dump.replace(copy.ClassName(), ClassName());
    return dump;
}

std::unique_ptr<IBuffer> ByteArrayWriteBuffer::Duplicate() const
{
    throw ENotImplemented();
}

std::unique_ptr<IBuffer> ByteArrayWriteBuffer::Slice() const
{
    throw ENotImplemented();
}

std::unique_ptr<IBuffer> ByteArrayWriteBuffer::Split(qint64)
{
    throw ENotImplemented();
}

void ByteArrayWriteBuffer::SetSize(qint64 size)
{
    // Puts raise mSize but not mDefined, so mSize is folded in first. A larger size then zeroes
    // the gap, e.g. 6 bytes put and SetSize(10) zero bytes 6 to 9 and set mDefined to 10; a
    // smaller size zeroes nothing.
    mDefined = std::max(mDefined, qint64(mSize));
    AbstractBuffer::SetSize(size);
    if (mSize > mDefined) {
        std::memset(Bytes() + mDefined, 0, static_cast<std::size_t>(mSize - mDefined));
        mDefined = mSize;
    }
}

void ByteArrayWriteBuffer::PutByte(quint8 value)
{
    // CheckWrite gives the storage index for the next byte; the position moves only after the
    // store.
    const qint64 index = CheckWrite(1);
    Bytes()[index] = value;
    Advance(1);
}

void ByteArrayWriteBuffer::PutInt16(quint32 value)
{
    const qint64 index = CheckWrite(2);
    // Only the low 16 bits go out, e.g. 0x12345 is written as 0x2345.
    StoreInt16(index, static_cast<quint16>(value));
    Advance(2);
}

void ByteArrayWriteBuffer::PutInt32(quint32 value)
{
    const qint64 index = CheckWrite(4);
    StoreInt32(index, value);
    Advance(4);
}

void ByteArrayWriteBuffer::PutInt16Array(const quint16* values, qint64 count)
{
    // The start is taken before the base call moves the position. An empty array or a failing
    // write notes no area, and with Offset 0 the buffer index is also the index in the taken
    // bytes.
    const qint64 at = mPosition;
    AbstractBuffer::PutInt16Array(values, count);
    if (mRecordWordAreas && count > 0)
        mWordAreas.append({at, count});
}

void ByteArrayWriteBuffer::StoreByte(qint64 index, quint8 value)
{
    Bytes()[index] = value;
}

void ByteArrayWriteBuffer::StoreBytes(qint64 index, const quint8* data, qint64 count)
{
    // memmove tolerates a source that lies inside this same array.
    std::memmove(Bytes() + index, data, static_cast<std::size_t>(count));
}

void ByteArrayWriteBuffer::StoreInt16(qint64 index, quint16 value)
{
    if (mBigEndian)
        qToBigEndian(value, Bytes() + index);
    else
        qToLittleEndian(value, Bytes() + index);
}

void ByteArrayWriteBuffer::StoreInt32(qint64 index, quint32 value)
{
    if (mBigEndian)
        qToBigEndian(value, Bytes() + index);
    else
        qToLittleEndian(value, Bytes() + index);
}

void ByteArrayWriteBuffer::StoreInt16Array(qint64 index, const quint16* values, qint64 count)
{
    // All count words are converted in one call, in the current order, which WriteWords may have
    // switched for pixel words.
    if (mBigEndian)
        qToBigEndian<quint16>(values, count, Bytes() + index);
    else
        qToLittleEndian<quint16>(values, count, Bytes() + index);
}

quint8 ByteArrayWriteBuffer::LoadByte(qint64 index) const
{
    return Bytes()[index];
}

QByteArray ByteArrayWriteBuffer::LoadBytes(qint64 index, qint64 count) const
{
    return QByteArray(reinterpret_cast<const char*>(Bytes() + index),
                      static_cast<qsizetype>(count));
}

quint16 ByteArrayWriteBuffer::LoadInt16(qint64 index) const
{
    return mBigEndian ? qFromBigEndian<quint16>(Bytes() + index)
                      : qFromLittleEndian<quint16>(Bytes() + index);
}

quint32 ByteArrayWriteBuffer::LoadInt32(qint64 index) const
{
    return mBigEndian ? qFromBigEndian<quint32>(Bytes() + index)
                      : qFromLittleEndian<quint32>(Bytes() + index);
}

void ByteArrayWriteBuffer::MoveBytes(qint64 from, qint64 to, qint64 count)
{
    // The ranges may overlap, hence memmove.
    std::memmove(Bytes() + to, Bytes() + from, static_cast<std::size_t>(count));
}

void ByteArrayWriteBuffer::ReleaseStorage()
{
    // Only the bytes go; mStorageLength keeps its value.
    mBytes = QByteArray();
}
