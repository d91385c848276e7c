// Byte arrays taken out of byte buffers for the colony sends.
#pragma once

#include <QByteArray>

class IBuffer;

class BufferManager
{
public:
    BufferManager() = delete;

    // A new byte array of the buffer's first Size bytes.
    static QByteArray ToBytes(const IBuffer& buffer);
};
