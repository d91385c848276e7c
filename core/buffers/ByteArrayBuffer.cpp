// The byte buffer kept in a shared byte array.
#include "core/buffers/ByteArrayBuffer.h"

#include "core/buffers/BufferExceptions.h"
#include "core/buffers/BufferFactory.h"
#include "platform/text/TextDecoder.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

// Byte order of views: a view (Duplicate, Slice, the buffer Split hands out) keeps the byte
// order of the buffer it was made from. Card files and frames are little-endian, and a view
// that silently turned big-endian would read every 16- and 32-bit field of them swapped;
// nothing that builds or reads card files or frames relies on a big-endian view.

namespace {

// Offsets and capacities are kept as qint32, so this bounds both.
constexpr qint64 kMaxCapacity = std::numeric_limits<qint32>::max();

// Rejects a view that would run past its storage: offset 0 with capacity 10 over 8 bytes raises.
// Missing storage counts as length 0.
void CheckStorageRange(const BufferStoragePtr& data, qint64 offset, qint64 capacity)
{
    if (capacity < 0)
        throw BufferArgumentException(BufferTexts::NegativeCapacityText());
    const qint64 length = data ? static_cast<qint64>(data->size()) : 0;
    if (offset < 0 || capacity > kMaxCapacity || offset > kMaxCapacity ||
        offset + capacity > length)
        throw BufferRangeException(QStringLiteral("view of %1 bytes at offset %2 of %3")
                                       .arg(capacity)
                                       .arg(offset)
                                       .arg(length));
}

// The range checks come before the allocation, so an over-large request raises a buffer error
// instead of reaching the allocator.
BufferStoragePtr NewStorage(qint64 capacity)
{
    if (capacity < 0)
        throw BufferArgumentException(BufferTexts::NegativeCapacityText());
    if (capacity > kMaxCapacity)
        throw BufferRangeException(QStringLiteral("capacity %1").arg(capacity));
    return std::make_shared<BufferStorage>(static_cast<std::size_t>(capacity));
}

// Formats one line of sixteen bytes: the start index in hex followed by "H:", then each byte's two
// hex digits after a marker that is '*' at Position or Size, then the text column. Bytes past
// `available` show as blanks; for example, lineStart 16 begins "00000010H:".
QString HexLine(const quint8* bytes, qint64 available, qint64 lineStart, qint64 position,
                qint64 size)
{
    static const char kDigits[] = "0123456789ABCDEF";
    QString line = QStringLiteral("%1H:").arg(lineStart, 8, 16, QLatin1Char('0')).toUpper();
    QByteArray text;
    for (qint64 column = 0; column < 16; ++column) {
        const qint64 index = lineStart + column;
        line += (index == position || index == size) ? QLatin1Char('*') : QLatin1Char(' ');
        if (index < available) {
            const quint8 b = bytes[index];
            line += QLatin1Char(kDigits[b >> 4]);
            line += QLatin1Char(kDigits[b & 0x0F]);
            // Control bytes and 0x7F show as '.' in the text column.
            text += (b < 0x20 || b == 0x7F) ? '.' : static_cast<char>(b);
        } else {
            line += QLatin1String("  ");
        }
    }
    line += QLatin1String(" : ");
    line += TextDecoder::DecodeLegacy(text);
    return line;
}

inline void StoreInt16Direct(quint8* at, quint16 value, bool bigEndian)
{
    if (bigEndian)
        qToBigEndian(value, at);
    else
        qToLittleEndian(value, at);
}

inline void StoreInt32Direct(quint8* at, quint32 value, bool bigEndian)
{
    if (bigEndian)
        qToBigEndian(value, at);
    else
        qToLittleEndian(value, at);
}

} // namespace

// The base is built before NewStorage can reject the value, so it receives a clamped capacity.
// NewStorage then raises for a negative or over-large capacity.
ByteArrayBuffer::ByteArrayBuffer(qint64 capacity)
    : AbstractBuffer(0, static_cast<qint32>(std::clamp<qint64>(capacity, 0, kMaxCapacity))),
      mStorage(NewStorage(capacity)), mStorageLength(capacity)
{}

// The base again gets clamped values because it is built first. CheckStorageRange then raises for
// any range that does not fit the storage.
ByteArrayBuffer::ByteArrayBuffer(BufferStoragePtr data, qint64 offset, qint64 capacity)
    : AbstractBuffer(static_cast<qint32>(std::clamp<qint64>(offset, 0, kMaxCapacity)),
                     static_cast<qint32>(std::clamp<qint64>(capacity, 0, kMaxCapacity)))
{
    CheckStorageRange(data, offset, capacity);
    // The whole storage length is kept, not only the view's part, because SetCapacity checks
    // against it from Offset, even after release.
    mStorageLength = static_cast<qint64>(data->size());
    mStorage = std::move(data);
}

DelegateReleaseBuffer::DelegateReleaseBuffer(BufferStoragePtr data, qint64 offset, qint64 capacity)
    : ByteArrayBuffer(std::move(data), offset, capacity)
{}

// Points at the buffer's byte 0, which is Offset bytes into the storage, and is null once the
// storage has been released.
const quint8* ByteArrayBuffer::Data() const
{
    return mStorage ? mStorage->data() + mOffset : nullptr;
}

QString ByteArrayBuffer::GetHexDump() const
{
    QString dump = ToString();
    if (!mStorage)
        return dump;
    // The lines show the buffer's own bytes (byte 0 at Offset), so the markers and indexes of a
    // view line up with its Position and Size.
    const quint8* bytes = mStorage->data() + mOffset;
    // The bytes from Offset to the end of the storage; HexLine blanks columns past this count.
    const qint64 available = mStorageLength - mOffset;
    // One line per 16 bytes of capacity, rounded up: a capacity of 20 gives 2 lines.
    const qint64 lines = (qint64(mCapacity) + 15) / 16;
    for (qint64 i = 0; i < lines; ++i) {
        dump += QLatin1String("\r\n");
        dump += HexLine(bytes, available, i * 16, mPosition, mSize);
    }
    return dump;
}

// The view shares the storage, so a write through either buffer is seen by both. Position, Size,
// Mark, read-only and byte order are copied as they are now and move independently afterwards.
std::unique_ptr<IBuffer> ByteArrayBuffer::Duplicate() const
{
    CheckNotReleased();
    auto view = std::make_unique<DelegateReleaseBuffer>(mStorage, mOffset, mCapacity);
    view->mSize = mSize;
    view->mPosition = mPosition;
    view->mMark = mMark;
    view->mReadOnly = mReadOnly;
    view->mBigEndian = mBigEndian;
    return view;
}

// The slice's byte 0 is this buffer's Position, and its capacity is the bytes remaining here.
std::unique_ptr<IBuffer> ByteArrayBuffer::Slice() const
{
    CheckNotReleased();
    auto view = std::make_unique<DelegateReleaseBuffer>(mStorage, qint64(mOffset) + mPosition,
                                                        GetRemaining());
    // A slice of a read-only buffer must not become a way to write its bytes.
    view->mReadOnly = mReadOnly;
    view->mBigEndian = mBigEndian;
    return view;
}

// Moves the next count unread bytes into a buffer of their own and drops them here. With position
// 0 and size 10, Split(4) hands out bytes 0 to 3 and leaves the other six at the front with size 6
// and position 0.
std::unique_ptr<IBuffer> ByteArrayBuffer::Split(qint64 count)
{
    CheckWritable();
    if (count < 0 || count > GetRemaining())
        throw BufferArgumentException(
            BufferTexts::PartText(),
            QStringLiteral("split of %1 bytes, %2 remaining").arg(count).arg(GetRemaining()));
    // The allocator may round the capacity up, but the part holds exactly count bytes once the
    // copy below is done.
    std::unique_ptr<IBuffer> part = BufferFactory::Allocate(count);
    part->SetBigEndian(mBigEndian);
    // Copying through the part moves this buffer's Position past the count bytes, which Compact
    // then discards.
    part->PutBufferPart(*this, count);
    Compact();
    return part;
}

// Gives the same answer as the generic search but works on the raw bytes. A pattern longer than
// what remains fails at once, and memcmp runs only where the first byte matches.
qint64 ByteArrayBuffer::IndexOf(const QByteArray& bytes) const
{
    CheckNotReleased();
    const qint64 length = bytes.size();
    if (length == 0)
        return mPosition;
    if (length > qint64(mSize) - mPosition)
        return -1;
    const quint8* base = mStorage->data() + mOffset;
    const auto first = static_cast<quint8>(bytes.at(0));
    for (qint64 start = mPosition; start + length <= mSize; ++start) {
        if (base[start] == first && std::memcmp(base + start, bytes.constData(), length) == 0)
            return start;
    }
    return -1;
}

// Between two byte-array buffers the bytes go straight from storage to storage. Any other source,
// or this buffer itself, takes the generic path.
void ByteArrayBuffer::PutBufferPart(IBuffer& source, qint64 count)
{
    auto* direct = dynamic_cast<ByteArrayBuffer*>(&source);
    if (!direct || direct == this) {
        AbstractBuffer::PutBufferPart(source, count);
        return;
    }
    if (count < 0 || count > source.GetRemaining())
        throw BufferArgumentException(
            BufferTexts::PartText(),
            QStringLiteral("part of %1 bytes, %2 remaining").arg(count).arg(source.GetRemaining()));
    // Both ranges are checked before anything moves, so a failure leaves both buffers as they
    // were.
    const qint64 to = CheckWrite(count);
    const qint64 from = direct->CheckRead(count);
    // memmove copes with overlap, which can occur when both buffers are views of the same storage.
    if (count > 0)
        std::memmove(mStorage->data() + to, direct->mStorage->data() + from,
                     static_cast<std::size_t>(count));
    direct->mPosition = static_cast<qint32>(direct->mPosition + count);
    Advance(count);
}

void ByteArrayBuffer::PutByte(quint8 value)
{
    const qint64 index = CheckWrite(1);
    (*mStorage)[static_cast<std::size_t>(index)] = value;
    Advance(1);
}

// The 16- and 32-bit writes of record fields store directly, without a second virtual call.
void ByteArrayBuffer::PutInt16(quint32 value)
{
    const qint64 index = CheckWrite(2);
    StoreInt16Direct(mStorage->data() + index, static_cast<quint16>(value), mBigEndian);
    Advance(2);
}

void ByteArrayBuffer::PutInt32(quint32 value)
{
    const qint64 index = CheckWrite(4);
    StoreInt32Direct(mStorage->data() + index, value, mBigEndian);
    Advance(4);
}

void ByteArrayBuffer::StoreByte(qint64 index, quint8 value)
{
    (*mStorage)[static_cast<std::size_t>(index)] = value;
}

// memmove copes with data pointing into this same storage with an overlapping range.
void ByteArrayBuffer::StoreBytes(qint64 index, const quint8* data, qint64 count)
{
    std::memmove(mStorage->data() + index, data, static_cast<std::size_t>(count));
}

void ByteArrayBuffer::StoreInt16(qint64 index, quint16 value)
{
    StoreInt16Direct(mStorage->data() + index, value, mBigEndian);
}

void ByteArrayBuffer::StoreInt32(qint64 index, quint32 value)
{
    StoreInt32Direct(mStorage->data() + index, value, mBigEndian);
}

void ByteArrayBuffer::StoreInt16Array(qint64 index, const quint16* values, qint64 count)
{
    // Stores all count words in the buffer's byte order in one call.
    if (mBigEndian)
        qToBigEndian<quint16>(values, count, mStorage->data() + index);
    else
        qToLittleEndian<quint16>(values, count, mStorage->data() + index);
}

quint8 ByteArrayBuffer::LoadByte(qint64 index) const
{
    return (*mStorage)[static_cast<std::size_t>(index)];
}

QByteArray ByteArrayBuffer::LoadBytes(qint64 index, qint64 count) const
{
    return QByteArray(reinterpret_cast<const char*>(mStorage->data() + index),
                      static_cast<qsizetype>(count));
}

quint16 ByteArrayBuffer::LoadInt16(qint64 index) const
{
    const quint8* at = mStorage->data() + index;
    return mBigEndian ? qFromBigEndian<quint16>(at) : qFromLittleEndian<quint16>(at);
}

quint32 ByteArrayBuffer::LoadInt32(qint64 index) const
{
    const quint8* at = mStorage->data() + index;
    return mBigEndian ? qFromBigEndian<quint32>(at) : qFromLittleEndian<quint32>(at);
}

void ByteArrayBuffer::MoveBytes(qint64 from, qint64 to, qint64 count)
{
    std::memmove(mStorage->data() + to, mStorage->data() + from, static_cast<std::size_t>(count));
}

// Drops this buffer's share of the storage. A view made by Duplicate or Slice that still holds the
// storage keeps the bytes alive, and mStorageLength is left unchanged.
void ByteArrayBuffer::ReleaseStorage()
{
    mStorage.reset();
}
