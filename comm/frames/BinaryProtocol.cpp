// A frame with a binary body.
#include "comm/frames/BinaryProtocol.h"

#include "core/buffers/IBuffer.h"

BinaryProtocol::BinaryProtocol(quint16 code, const QByteArray& data) : ProtocolBase(code), mData(data)
{
    SetAddressOrder(true);
    SetBodyLength(int(qMin<qsizetype>(data.size(), 0x7FFFFFFF)));
}

void BinaryProtocol::WriteBody(IBuffer& buffer)
{
    buffer.PutRawBytes(reinterpret_cast<const quint8*>(mData.constData()), mData.size());
}

void BinaryProtocol::ReadBody(IBuffer& buffer)
{
    mData = buffer.GetBytes(buffer.GetRemaining());
}
