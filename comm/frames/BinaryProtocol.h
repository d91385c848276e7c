// A frame whose body is a block of bytes; the base of the file packets.
#pragma once

#include "comm/frames/ProtocolBase.h"

class BinaryProtocol : public ProtocolBase
{
public:
    BinaryProtocol(quint16 code, const QByteArray& data);

    const QByteArray& Data() const { return mData; }

    void WriteBody(IBuffer& buffer) override;
    // The remaining bytes of the buffer become the data.
    void ReadBody(IBuffer& buffer) override;

protected:
    void SetData(const QByteArray& data) { mData = data; }

private:
    QByteArray mData;
};
