// The byte buffer every card file and every frame body is assembled in: a block of bytes with
// a read/write position, a content size, a capacity, an optional mark and a byte order for
// 16- and 32-bit values (big-endian when created; card files and frames switch to
// little-endian).
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

// The bytes behind a buffer. Views made by Duplicate and Slice share it, so it lives until the
// last buffer that uses it lets it go.
using BufferStorage = std::vector<quint8>;
using BufferStoragePtr = std::shared_ptr<BufferStorage>;

// Invariants: 0 <= Position <= Size <= Capacity, and Offset + Capacity never exceeds the length
// of the storage. Every length or index an operation takes is a 64-bit value and is checked in
// 64-bit arithmetic, so a count read from a file or a reply can never wrap past a bound.
class IBuffer
{
public:
    IBuffer() = default;
    IBuffer(const IBuffer&) = delete;
    IBuffer& operator=(const IBuffer&) = delete;
    virtual ~IBuffer() = default;

    // State -------------------------------------------------------------------------------
    bool BigEndian() const noexcept { return mBigEndian; }
    void SetBigEndian(bool bigEndian) noexcept { mBigEndian = bigEndian; }
    // The order of the pixel words a card file writes into this buffer (BinaryFileBase::
    // WriteWords): most significant byte first when set. Each build sets it on its own buffer.
    bool BigEndianWords() const noexcept { return mBigEndianWords; }
    void SetBigEndianWords(bool on) noexcept { mBigEndianWords = on; }
    qint32 Capacity() const noexcept { return mCapacity; }
    qint32 Size() const noexcept { return mSize; }
    // Where the buffer's byte 0 lies in the storage (not 0 only for views).
    qint32 Offset() const noexcept { return mOffset; }
    qint32 Position() const noexcept { return mPosition; }
    bool ReadOnly() const noexcept { return mReadOnly; }
    void SetReadOnly(bool readOnly) noexcept { mReadOnly = readOnly; }
    virtual bool Pinned() const noexcept = 0;
    virtual bool Released() const noexcept = 0;

    // Positions, sizes and the mark ----------------------------------------------------------
    virtual void SetCapacity(qint64 capacity) = 0;
    virtual void SetSize(qint64 size) = 0;
    virtual void SetPosition(qint64 position) = 0;
    virtual void SetPinned(bool pinned) = 0;
    virtual qint32 GetRemaining() const = 0;
    // The storage itself (shared, whole, from index 0); empty once released.
    virtual BufferStoragePtr GetArray() const = 0;
    virtual void Clear() = 0;
    virtual void Compact() = 0;
    virtual QString GetHexDump() const = 0;
    virtual std::unique_ptr<IBuffer> Duplicate() const = 0;
    virtual void Flip() = 0;
    virtual qint64 IndexOf(const QByteArray& bytes) const = 0;
    virtual void Mark() = 0;
    virtual void Reset() = 0;
    virtual void Rewind() = 0;
    virtual void Release() = 0;
    virtual void Skip(qint64 count) = 0;
    virtual std::unique_ptr<IBuffer> Slice() const = 0;
    virtual std::unique_ptr<IBuffer> Split(qint64 count) = 0;
    // The remembered position, -1 when none.
    virtual qint32 MarkPosition() const noexcept = 0;

    // Reads (advance the position) ------------------------------------------------------------
    virtual quint8 GetByte() = 0;
    virtual QByteArray GetPrefixedBytes() = 0;
    virtual QByteArray GetBytes(qint64 count) = 0;
    virtual quint8 GetByteAt(qint64 index) const = 0;
    virtual quint16 GetInt16() = 0;
    virtual quint32 GetInt32() = 0;
    virtual QString GetPrefixedString() = 0;
    virtual QString GetString(qint64 count) = 0;

    // Writes (advance the position, grow the size) --------------------------------------------
    virtual void PutBuffer(IBuffer& source) = 0;
    virtual void PutBufferPart(IBuffer& source, qint64 count) = 0;
    virtual void PutByte(quint8 value) = 0;
    virtual void PutInt8(quint8 value) = 0;
    // Count bytes of data from index start, preceded by a 32-bit Count when withLength.
    virtual void PutBytes(const QByteArray& data, qint64 start, qint64 count,
                          bool withLength = false) = 0;
    // The low 16 bits of value in the buffer's byte order.
    virtual void PutInt16(quint32 value) = 0;
    virtual void PutInt32(quint32 value) = 0;
    virtual void PutString(const QString& text, bool withLength = false) = 0;

    // Bulk forms for the hot paths (pixel words of whole screens, packet payloads): one check
    // and one copy instead of a call per value.
    virtual void PutRawBytes(const quint8* data, qint64 count) = 0;
    virtual void PutInt16Array(const quint16* values, qint64 count) = 0;

    // Copies of content bytes, for sending and storing: count bytes from buffer index `index`,
    // checked against Size; the position does not move.
    virtual QByteArray BytesAt(qint64 index, qint64 count) const = 0;

    // "[class, Position = p, Size = s, Capacity = c]".
    virtual QString ToString() const = 0;
    virtual QString ClassName() const = 0;

    // Convenience forms of the operations above.
    void PutBytes(const QByteArray& data) { PutBytes(data, 0, data.size(), false); }
    // The first Size bytes.
    QByteArray ToByteArray() const { return BytesAt(0, mSize); }

protected:
    bool mBigEndian = true;
    bool mBigEndianWords = false;
    bool mReadOnly = false;
    qint32 mCapacity = 0;
    qint32 mSize = 0;
    qint32 mOffset = 0;
    qint32 mPosition = 0;
};
