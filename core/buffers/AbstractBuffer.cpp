// Range checks, positions, mark and release of the byte buffers.
#include "core/buffers/AbstractBuffer.h"

#include "core/buffers/BufferExceptions.h"

#include <QMutexLocker>

#include <algorithm>
#include <limits>

namespace {

// Builds the log detail of a failed request: a read of 4 bytes at position 8 with size 10 gives
// "read of 4 bytes at position 8, bound 10".
QString RequestDetail(const char* what, qint64 position, qint64 count, qint64 bound)
{
    return QStringLiteral("%1 of %2 bytes at position %3, bound %4")
        .arg(QLatin1String(what))
        .arg(count)
        .arg(position)
        .arg(bound);
}

} // namespace

// Offset is set only here; no method in this file changes it afterwards.
AbstractBuffer::AbstractBuffer(qint32 offset, qint32 capacity)
{
    mOffset = offset;
    mCapacity = capacity;
}

// Shrinking pulls Size and Position down to the new capacity and drops a mark that would then lie
// past Position. For example, capacity 8 with size 10, position 9 and mark 9 gives size 8,
// position 8 and no mark.
void AbstractBuffer::SetCapacity(qint64 capacity)
{
    if (capacity < 0)
        throw BufferArgumentException(BufferTexts::NegativeCapacityText());
    // The storage is never resized: a capacity past what it holds from Offset would let
    // writes run off its end.
    if (capacity > StorageLength() - mOffset)
        throw BufferRangeException(
            QStringLiteral("capacity %1 beyond the %2 bytes of storage from offset %3")
                .arg(capacity)
                .arg(StorageLength() - mOffset)
                .arg(mOffset));
    mCapacity = static_cast<qint32>(capacity);
    mSize = std::min(mSize, mCapacity);
    mPosition = std::min(mPosition, mCapacity);
    if (mMark > mPosition)
        mMark = -1;
}

// Size may equal Capacity. Position follows Size down, and a mark past the new Position is
// dropped, so Mark <= Position <= Size holds after the call.
void AbstractBuffer::SetSize(qint64 size)
{
    if (size < 0 || size > mCapacity)
        throw BufferArgumentException(
            BufferTexts::SizeText(),
            QStringLiteral("size %1, capacity %2").arg(size).arg(mCapacity));
    mSize = static_cast<qint32>(size);
    mPosition = std::min(mPosition, mSize);
    if (mMark > mPosition)
        mMark = -1;
}

// Position may equal Size, where nothing is left to read, but may not pass it. A mark beyond the
// new Position is dropped.
void AbstractBuffer::SetPosition(qint64 position)
{
    if (position < 0 || position > mSize)
        throw BufferArgumentException(
            BufferTexts::PositionText(),
            QStringLiteral("position %1, size %2").arg(position).arg(mSize));
    mPosition = static_cast<qint32>(position);
    if (mMark > mPosition)
        mMark = -1;
}

// Pinning a released buffer raises. A pinned buffer is passed over by Release.
void AbstractBuffer::SetPinned(bool pinned)
{
    CheckNotReleased();
    mPinned.store(pinned, std::memory_order_release);
}

// Both calls always pass their checks, since 0 lies in every range. Only the counters change; the
// stored bytes are left as they are.
void AbstractBuffer::Clear()
{
    SetPosition(0);
    SetSize(0);
    mMark = -1;
}

// Drops the bytes already read and moves the unread ones to the front. For example, size 10 and
// position 4 move bytes 4 to 9 to 0 to 5, giving size 6 and position 0.
void AbstractBuffer::Compact()
{
    CheckWritable();
    const qint64 moved = mSize - mPosition;
    // No move is needed when nothing remains or when the unread bytes already start at the front.
    if (moved > 0 && mPosition > 0)
        MoveBytes(qint64(mOffset) + mPosition, mOffset, moved);
    mPosition = 0;
    mMark = -1;
    mSize = static_cast<qint32>(moved);
}

// The content now ends where writing stopped, and reading starts again at 0.
void AbstractBuffer::Flip()
{
    mSize = mPosition;
    mPosition = 0;
    mMark = -1;
}

// Compares byte by byte through LoadByte from Position up to Size. It answers the buffer index of
// the first match or -1; an empty pattern matches at Position.
qint64 AbstractBuffer::IndexOf(const QByteArray& bytes) const
{
    CheckNotReleased();
    const qint64 length = bytes.size();
    if (length == 0)
        return mPosition;
    const auto* pattern = reinterpret_cast<const quint8*>(bytes.constData());
    for (qint64 start = mPosition; start + length <= mSize; ++start) {
        qint64 i = 0;
        while (i < length && LoadByte(mOffset + start + i) == pattern[i])
            ++i;
        if (i == length)
            return start;
    }
    return -1;
}

// The mark is kept, so Reset can be repeated.
void AbstractBuffer::Reset()
{
    if (mMark < 0)
        throw BufferInvalidMarkException();
    mPosition = mMark;
}

void AbstractBuffer::Rewind()
{
    mPosition = 0;
    mMark = -1;
}

// Pinned and Released are tested once without the lock and again under it. Two threads releasing
// together therefore reach ReleaseStorage only once.
void AbstractBuffer::Release()
{
    if (Pinned() || Released())
        return;
    QMutexLocker lock(&mLock);
    if (Pinned() || Released())
        return;
    // The buffer counts as released even when letting go of the storage fails.
    struct MarkReleased
    {
        std::atomic<bool>& flag;
        ~MarkReleased() { flag.store(true, std::memory_order_release); }
    } markReleased{mReleased};
    ReleaseStorage();
}

// Moves Position forward or back by count through SetPosition's range check. An empty buffer
// ignores the call.
void AbstractBuffer::Skip(qint64 count)
{
    if (mSize == 0)
        return;
    SetPosition(qint64(mPosition) + count);
}

// Reads ----------------------------------------------------------------------------------------

void AbstractBuffer::CheckNotReleased() const
{
    if (Released())
        throw BufferReleasedException();
}

void AbstractBuffer::CheckWritable() const
{
    CheckNotReleased();
    if (mReadOnly)
        throw BufferReadOnlyException();
}

// The released test comes first, so a read of a released buffer raises BufferReleasedException
// rather than a range error, although CheckRead folds both into one condition.
void AbstractBuffer::FailRead(qint64 count) const
{
    CheckNotReleased();
    throw BufferRangeException(RequestDetail("read", mPosition, count, mSize));
}

// Released and read-only are reported by their own errors before the range error.
void AbstractBuffer::FailWrite(qint64 count) const
{
    CheckWritable();
    throw BufferRangeException(RequestDetail("write", mPosition, count, mCapacity));
}

// Position moves only after the load, so a failed check leaves it where it was.
quint8 AbstractBuffer::GetByte()
{
    const qint64 index = CheckRead(1);
    const quint8 value = LoadByte(index);
    mPosition += 1;
    return value;
}

QByteArray AbstractBuffer::GetPrefixedBytes()
{
    // The count and the bytes are checked together, so a count that does not fit leaves the
    // position before the count.
    const qint64 index = CheckRead(4);
    // The prefix is read unsigned, so count is never negative. With position 0 and size 10, a
    // prefix of 6 reads bytes 4 to 9 and ends at 10, while a prefix of 8 raises.
    const qint64 count = LoadInt32(index);
    if (qint64(mPosition) + 4 + count > mSize)
        throw BufferRangeException(RequestDetail("prefixed read", mPosition + 4, count, mSize));
    QByteArray bytes = LoadBytes(index + 4, count);
    mPosition = static_cast<qint32>(mPosition + 4 + count);
    return bytes;
}

QByteArray AbstractBuffer::GetBytes(qint64 count)
{
    const qint64 index = CheckRead(count);
    QByteArray bytes = LoadBytes(index, count);
    mPosition = static_cast<qint32>(mPosition + count);
    return bytes;
}

// Reads at a buffer index, bounded by Size, without using or moving Position.
quint8 AbstractBuffer::GetByteAt(qint64 index) const
{
    CheckNotReleased();
    if (index < 0 || index + 1 > mSize)
        throw BufferRangeException(RequestDetail("read", index, 1, mSize));
    return LoadByte(mOffset + index);
}

quint16 AbstractBuffer::GetInt16()
{
    const qint64 index = CheckRead(2);
    const quint16 value = LoadInt16(index);
    mPosition += 2;
    return value;
}

quint32 AbstractBuffer::GetInt32()
{
    const qint64 index = CheckRead(4);
    const quint32 value = LoadInt32(index);
    mPosition += 4;
    return value;
}

QString AbstractBuffer::GetPrefixedString()
{
    return QString::fromUtf8(GetPrefixedBytes());
}

QString AbstractBuffer::GetString(qint64 count)
{
    return QString::fromUtf8(GetBytes(count));
}

// Copies by buffer index, bounded by Size; Position is neither used nor moved.
QByteArray AbstractBuffer::BytesAt(qint64 index, qint64 count) const
{
    CheckNotReleased();
    if (index < 0 || count < 0 || index + count > mSize)
        throw BufferRangeException(RequestDetail("copy", index, count, mSize));
    return LoadBytes(mOffset + index, count);
}

// Writes ---------------------------------------------------------------------------------------

void AbstractBuffer::PutBuffer(IBuffer& source)
{
    PutBufferPart(source, source.GetRemaining());
}

// Copying a buffer into itself is refused. The write range is checked before the source is read,
// so a failed check leaves the source's Position unmoved.
void AbstractBuffer::PutBufferPart(IBuffer& source, qint64 count)
{
    if (&source == this || count < 0 || count > source.GetRemaining())
        throw BufferArgumentException(
            BufferTexts::PartText(),
            QStringLiteral("part of %1 bytes, %2 remaining").arg(count).arg(source.GetRemaining()));
    const qint64 index = CheckWrite(count);
    const QByteArray bytes = source.GetBytes(count);
    StoreBytes(index, reinterpret_cast<const quint8*>(bytes.constData()), count);
    Advance(count);
}

void AbstractBuffer::PutByte(quint8 value)
{
    const qint64 index = CheckWrite(1);
    StoreByte(index, value);
    Advance(1);
}

// With withLength the count goes first as a 32-bit prefix, the form GetPrefixedBytes reads back.
void AbstractBuffer::PutBytes(const QByteArray& data, qint64 start, qint64 count, bool withLength)
{
    if (start < 0 || count < 0 || start + count > data.size())
        throw BufferRangeException(
            QStringLiteral("%1 bytes from index %2 of %3").arg(count).arg(start).arg(data.size()));
    if (withLength)
        PutInt32(static_cast<quint32>(count));
    PutRawBytes(reinterpret_cast<const quint8*>(data.constData()) + start, count);
}

void AbstractBuffer::PutInt16(quint32 value)
{
    const qint64 index = CheckWrite(2);
    StoreInt16(index, static_cast<quint16>(value));
    Advance(2);
}

void AbstractBuffer::PutInt32(quint32 value)
{
    const qint64 index = CheckWrite(4);
    StoreInt32(index, value);
    Advance(4);
}

void AbstractBuffer::PutString(const QString& text, bool withLength)
{
    const QByteArray bytes = text.toUtf8();
    PutBytes(bytes, 0, bytes.size(), withLength);
}

// A count of 0 still passes through the checks but stores nothing.
void AbstractBuffer::PutRawBytes(const quint8* data, qint64 count)
{
    const qint64 index = CheckWrite(count);
    if (count > 0)
        StoreBytes(index, data, count);
    Advance(count);
}

void AbstractBuffer::PutInt16Array(const quint16* values, qint64 count)
{
    // Bounding count by half the qint64 maximum keeps count * 2 from overflowing before CheckWrite
    // sees it.
    if (count < 0 || count > std::numeric_limits<qint64>::max() / 2)
        throw BufferRangeException(RequestDetail("word write", mPosition, count, mCapacity));
    const qint64 index = CheckWrite(count * 2);
    if (count > 0)
        StoreInt16Array(index, values, count);
    Advance(count * 2);
}

// Gives, for example, "[PooledByteArrayBuffer, Position = 0, Size = 4, Capacity = 256]".
QString AbstractBuffer::ToString() const
{
    return QStringLiteral("[%1, Position = %2, Size = %3, Capacity = %4]")
        .arg(ClassName())
        .arg(mPosition)
        .arg(mSize)
        .arg(mCapacity);
}
