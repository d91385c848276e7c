// Byte arrays out of byte buffers.
#include "comm/colony/BufferManager.h"

#include "core/buffers/IBuffer.h"

QByteArray BufferManager::ToBytes(const IBuffer& buffer)
{
    return buffer.BytesAt(0, buffer.Size());
}
