// The buffer allocator and factory.
#include "core/buffers/BufferFactory.h"

#include "core/buffers/BufferExceptions.h"

namespace {

constexpr qint64 kSizeClass = 256;
constexpr qint64 kLargestClass = 2048;

} // namespace

// Up to 2,048 bytes the size is rounded up to a multiple of 256: 1 gives 256, 300 gives 512 and
// 2,048 stays 2,048. A size of 2,049 stays 2,049.
qint64 DefaultBufferAllocator::CapacityFor(qint64 size)
{
    if (size <= kLargestClass)
        return (size + kSizeClass - 1) / kSizeClass * kSizeClass;
    return size;
}

std::unique_ptr<IBuffer> DefaultBufferAllocator::Allocate(qint64 size)
{
    if (size <= 0)
        throw BufferArgumentException(BufferTexts::AllocateText(),
                                      QStringLiteral("size %1").arg(size));
    return std::make_unique<PooledByteArrayBuffer>(CapacityFor(size));
}

// Each call makes a new default allocator, so no state is carried between calls.
std::unique_ptr<IBuffer> BufferFactory::Allocate(qint64 size)
{
    DefaultBufferAllocator allocator;
    return allocator.Allocate(size);
}

// A size equal to the maximum is allowed.
void BufferFactory::CheckMaxBufferSize(qint64 size)
{
    if (size > GetMaxBufferSize())
        throw BufferTooLargeException(size, GetMaxBufferSize());
}
