// Where buffers come from: the allocator rounds small requests up to a multiple of 256 bytes,
// and the factory names the largest card file or frame the builders may ask for.
#pragma once

#include "core/buffers/ByteArrayBuffer.h"

#include <memory>

class IBufferAllocator
{
public:
    virtual ~IBufferAllocator() = default;
    virtual std::unique_ptr<IBuffer> Allocate(qint64 size) = 0;
};

class DefaultBufferAllocator : public IBufferAllocator
{
public:
    // The class the allocator hands out; nothing is pooled, every request gets a new one.
    class PooledByteArrayBuffer : public ByteArrayBuffer
    {
    public:
        using ByteArrayBuffer::ByteArrayBuffer;
        QString ClassName() const override { return QStringLiteral("PooledByteArrayBuffer"); }
    };

    // Size <= 0 raises; up to 2,048 bytes the capacity is the next multiple of 256, above
    // that exactly Size.
    std::unique_ptr<IBuffer> Allocate(qint64 size) override;

    // The capacity a request of `size` bytes gets (size > 0).
    static qint64 CapacityFor(qint64 size);
};

class BufferFactory
{
public:
    BufferFactory() = delete;

    // A new buffer of at least `size` bytes, big-endian, owned by the caller.
    static std::unique_ptr<IBuffer> Allocate(qint64 size);
    // The largest buffer a card file or frame may ask for: 51,200,000 bytes.
    static constexpr qint64 GetMaxBufferSize() { return 51200000; }
    // The receive block of the UDP transports: 10,240 bytes.
    static constexpr qint64 GetDefaultReceiveSize() { return 10240; }
    // Raises BufferTooLargeException ("分配缓冲容量 %d 字节超过...") when `size` is above
    // GetMaxBufferSize; the card-file and frame builders call it before allocating.
    static void CheckMaxBufferSize(qint64 size);
};
