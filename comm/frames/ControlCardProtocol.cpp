// Card command and colony request bodies.
#include "comm/frames/ControlCardProtocol.h"

#include "core/buffers/IBuffer.h"

ControlCardProtocol::ControlCardProtocol(quint16 code) : ProtocolBase(code) {}

void ControlCardProtocol::SetBody(const QString& body)
{
    mBody = body;
    mBodyBytes = body.toUtf8();
    SetBodyLength(int(qMin<qsizetype>(mBodyBytes.size(), 0x7FFFFFFF)));
}

void ControlCardProtocol::MakeQueryBody()
{
    SetBody(QStringLiteral("P,V,D,d,w,b,T,I,i,S,W,H,c,g,"));
}

void ControlCardProtocol::MakeGprsQueryBody()
{
    SetBody(QStringLiteral("P,W,H,B,t,A,D,"));
}

void ControlCardProtocol::MakeClearBody()
{
    SetBody(QStringLiteral("CLEAR_CONTENT"));
}

void ControlCardProtocol::MakeSaveBody()
{
    SetBody(QStringLiteral("SAVE_CONTENT"));
}

std::unique_ptr<IBuffer> ControlCardProtocol::AllocateBuffer()
{
    SetBodyLength(int(qMin<qsizetype>(mBodyBytes.size(), 0x7FFFFFFF)));
    return ProtocolBase::AllocateBuffer();
}

void ControlCardProtocol::WriteBody(IBuffer& buffer)
{
    buffer.PutRawBytes(reinterpret_cast<const quint8*>(mBodyBytes.constData()), mBodyBytes.size());
}

ColonyProtocol::ColonyProtocol(quint16 code) : ControlCardProtocol(code)
{
    SetAddressOrder(true);
}

void ColonyProtocol::MakeLoginBody(const QString& password)
{
    SetBody(QStringLiteral("P%1,").arg(password));
}

void ColonyProtocol::MakeCardListBody(const QString& password)
{
    SetBody(QStringLiteral("P%1,").arg(password));
}
