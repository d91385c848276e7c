// The byte buffer kept in a shared byte array, and the views (Duplicate, Slice) that share
// that array with their own positions.
#pragma once

#include "core/buffers/AbstractBuffer.h"

class ByteArrayBuffer : public AbstractBuffer
{
public:
    // A new zero-filled array of capacity bytes, Offset 0.
    explicit ByteArrayBuffer(qint64 capacity);
    // A buffer over the given array (shared, not copied) whose byte 0 is data[offset].
    ByteArrayBuffer(BufferStoragePtr data, qint64 offset, qint64 capacity);

    BufferStoragePtr GetArray() const override { return mStorage; }
    QString GetHexDump() const override;
    // Views keep the byte order of this buffer (see the note in the .cpp).
    std::unique_ptr<IBuffer> Duplicate() const override;
    std::unique_ptr<IBuffer> Slice() const override;
    std::unique_ptr<IBuffer> Split(qint64 count) override;
    qint64 IndexOf(const QByteArray& bytes) const override;

    void PutBufferPart(IBuffer& source, qint64 count) override;
    void PutByte(quint8 value) override;
    void PutInt8(quint8 value) override { PutByte(value); }
    void PutInt16(quint32 value) override;
    void PutInt32(quint32 value) override;

    QString ClassName() const override { return QStringLiteral("ByteArrayBuffer"); }

    // Byte 0 of the buffer in the storage, or null once released. Valid until the storage is
    // released or the last buffer sharing it goes away.
    const quint8* Data() const;

protected:
    void StoreByte(qint64 index, quint8 value) override;
    void StoreBytes(qint64 index, const quint8* data, qint64 count) override;
    void StoreInt16(qint64 index, quint16 value) override;
    void StoreInt32(qint64 index, quint32 value) override;
    void StoreInt16Array(qint64 index, const quint16* values, qint64 count) override;
    quint8 LoadByte(qint64 index) const override;
    QByteArray LoadBytes(qint64 index, qint64 count) const override;
    quint16 LoadInt16(qint64 index) const override;
    quint32 LoadInt32(qint64 index) const override;
    void MoveBytes(qint64 from, qint64 to, qint64 count) override;
    void ReleaseStorage() override;
    qint64 StorageLength() const override { return mStorageLength; }

private:
    BufferStoragePtr mStorage;
    qint64 mStorageLength = 0;
};

// A view on another buffer's array: it shares the bytes but has its own positions, mark and
// byte order. The array lives on while the view holds it, so a view stays safe to use even
// after its parent buffer has been released or freed.
class DelegateReleaseBuffer : public ByteArrayBuffer
{
public:
    DelegateReleaseBuffer(BufferStoragePtr data, qint64 offset, qint64 capacity);

    QString ClassName() const override { return QStringLiteral("DelegateReleaseBuffer"); }
};
