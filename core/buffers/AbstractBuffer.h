// Everything of a byte buffer that does not touch its storage: range checks, positions, the
// mark and release. The storage kinds implement the load and store primitives, which work on
// absolute storage indexes (buffer index + Offset).
#pragma once

#include "core/buffers/IBuffer.h"

#include <QMutex>

#include <atomic>

class AbstractBuffer : public IBuffer
{
public:
    bool Pinned() const noexcept override { return mPinned.load(std::memory_order_acquire); }
    bool Released() const noexcept override { return mReleased.load(std::memory_order_acquire); }
    qint32 MarkPosition() const noexcept override { return mMark; }

    void SetCapacity(qint64 capacity) override;
    void SetSize(qint64 size) override;
    void SetPosition(qint64 position) override;
    void SetPinned(bool pinned) override;
    qint32 GetRemaining() const override { return mSize - mPosition; }
    void Clear() override;
    void Compact() override;
    void Flip() override;
    qint64 IndexOf(const QByteArray& bytes) const override;
    void Mark() override { mMark = mPosition; }
    void Reset() override;
    void Rewind() override;
    void Release() override;
    void Skip(qint64 count) override;

    quint8 GetByte() override;
    QByteArray GetPrefixedBytes() override;
    QByteArray GetBytes(qint64 count) override;
    quint8 GetByteAt(qint64 index) const override;
    quint16 GetInt16() override;
    quint32 GetInt32() override;
    QString GetPrefixedString() override;
    QString GetString(qint64 count) override;

    void PutBuffer(IBuffer& source) override;
    void PutBufferPart(IBuffer& source, qint64 count) override;
    void PutByte(quint8 value) override;
    void PutInt8(quint8 value) override { PutByte(value); }
    void PutBytes(const QByteArray& data, qint64 start, qint64 count,
                  bool withLength = false) override;
    void PutInt16(quint32 value) override;
    void PutInt32(quint32 value) override;
    void PutString(const QString& text, bool withLength = false) override;
    void PutRawBytes(const quint8* data, qint64 count) override;
    void PutInt16Array(const quint16* values, qint64 count) override;

    QByteArray BytesAt(qint64 index, qint64 count) const override;

    QString ToString() const override;

    using IBuffer::PutBytes;

protected:
    // Create (Offset, Capacity): the storage kind has checked both against its storage.
    AbstractBuffer(qint32 offset, qint32 capacity);

    // Storage primitives on absolute storage indexes; callers have checked the range.
    virtual void StoreByte(qint64 index, quint8 value) = 0;
    virtual void StoreBytes(qint64 index, const quint8* data, qint64 count) = 0;
    virtual void StoreInt16(qint64 index, quint16 value) = 0;
    virtual void StoreInt32(qint64 index, quint32 value) = 0;
    virtual void StoreInt16Array(qint64 index, const quint16* values, qint64 count) = 0;
    virtual quint8 LoadByte(qint64 index) const = 0;
    virtual QByteArray LoadBytes(qint64 index, qint64 count) const = 0;
    virtual quint16 LoadInt16(qint64 index) const = 0;
    virtual quint32 LoadInt32(qint64 index) const = 0;
    // Moves count bytes within the storage (the ranges may overlap).
    virtual void MoveBytes(qint64 from, qint64 to, qint64 count) = 0;
    virtual void ReleaseStorage() = 0;
    // The length of the storage, kept after release so capacities can still be checked.
    virtual qint64 StorageLength() const = 0;

    // Checks a read of count bytes at the position; answers the storage index to read at.
    qint64 CheckRead(qint64 count) const
    {
        if (Released() || count < 0 || mPosition < 0 || qint64(mPosition) + count > mSize)
            [[unlikely]]
            FailRead(count);
        return qint64(mOffset) + mPosition;
    }
    // Checks a write of count bytes at the position; answers the storage index to write at.
    qint64 CheckWrite(qint64 count) const
    {
        if (Released() || mReadOnly || count < 0 || mPosition < 0 ||
            qint64(mPosition) + count > mCapacity) [[unlikely]]
            FailWrite(count);
        return qint64(mOffset) + mPosition;
    }
    void CheckWritable() const;
    void CheckNotReleased() const;
    // After a checked write of count bytes: advance and grow the content.
    void Advance(qint64 count)
    {
        mPosition = static_cast<qint32>(mPosition + count);
        if (mSize < mPosition)
            mSize = mPosition;
    }

    qint32 mMark = -1;

private:
    // Raise the error a failed check stands for.
    [[noreturn]] void FailRead(qint64 count) const;
    [[noreturn]] void FailWrite(qint64 count) const;

    std::atomic<bool> mPinned{false};
    std::atomic<bool> mReleased{false};
    QMutex mLock;
};
