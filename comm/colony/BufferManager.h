// A byte buffer's content as a byte array. The colony sends take their files as bytes from the
// build itself (IBuffer::BytesAt), so nothing in the program includes this header; only its
// test does.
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
