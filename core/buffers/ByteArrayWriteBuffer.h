// A buffer that builds a file straight in the QByteArray it hands on: its storage is not
// zero-filled first and the finished bytes are taken out without a copy. It is meant for one
// build (card files); it has no views, so Duplicate, Slice and Split raise "NotImplemented".
#pragma once

#include "core/buffers/AbstractBuffer.h"

#include <QList>

// Where a run of 16-bit words was written: buffer index and number of words.
struct WordArea
{
    qint64 At = 0;
    qint64 Count = 0;

    bool operator==(const WordArea&) const = default;
};

class ByteArrayWriteBuffer : public AbstractBuffer
{
public:
    // Capacity bytes, little-endian, Offset 0.
    explicit ByteArrayWriteBuffer(qint64 capacity);

    // The first Size bytes; the buffer is released (empty) afterwards.
    QByteArray Take();

    // With recording on, every PutInt16Array notes its area, so the file can be turned into
    // the other word order by swapping the bytes of those areas alone.
    void SetRecordWordAreas(bool record) { mRecordWordAreas = record; }
    const QList<WordArea>& WordAreas() const { return mWordAreas; }
    // A copy of the bytes with the two bytes of every word in the areas swapped; raises for an
    // area outside the bytes.
    static QByteArray SwapWordAreas(const QByteArray& bytes, const QList<WordArea>& areas);

    // A copy of the bytes (this buffer shares its storage with no one).
    BufferStoragePtr GetArray() const override;
    QString GetHexDump() const override;
    std::unique_ptr<IBuffer> Duplicate() const override;
    std::unique_ptr<IBuffer> Slice() const override;
    std::unique_ptr<IBuffer> Split(qint64 count) override;
    // Bytes a larger size exposes that were never written read as 0.
    void SetSize(qint64 size) override;

    void PutByte(quint8 value) override;
    void PutInt8(quint8 value) override { PutByte(value); }
    void PutInt16(quint32 value) override;
    void PutInt32(quint32 value) override;
    void PutInt16Array(const quint16* values, qint64 count) override;

    QString ClassName() const override { return QStringLiteral("ByteArrayWriteBuffer"); }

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
    quint8* Bytes() { return reinterpret_cast<quint8*>(mBytes.data()); }
    const quint8* Bytes() const { return reinterpret_cast<const quint8*>(mBytes.constData()); }

    QByteArray mBytes;
    qint64 mStorageLength = 0;
    // Every byte below it has been written (or zeroed).
    qint64 mDefined = 0;
    bool mRecordWordAreas = false;
    QList<WordArea> mWordAreas;
};
