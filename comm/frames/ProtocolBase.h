// One request frame. A kind knows its body; Build wraps it in the frame's header and trailer
// (see FrameFormat.h) in a little-endian byte buffer. Pure: no sockets, no files.
#pragma once

#include "comm/frames/FrameFormat.h"

#include <QByteArray>

#include <memory>

class IBuffer;

class ProtocolBase
{
public:
    explicit ProtocolBase(quint16 code);
    ProtocolBase(const ProtocolBase&) = delete;
    ProtocolBase& operator=(const ProtocolBase&) = delete;
    virtual ~ProtocolBase();

    // false: card order ("0001" "0000"); true: colony order ("0000" "0001").
    bool AddressOrder() const { return mAddressOrder; }
    void SetAddressOrder(bool addressOrder) { mAddressOrder = addressOrder; }
    // Body bytes.
    int BodyLength() const { return mBodyLength; }
    quint16 Code() const { return mCode; }

    // A little-endian buffer for the whole frame (BodyLength + 24 bytes). Refuses a frame
    // above the largest buffer and a body the four-digit length field cannot carry.
    virtual std::unique_ptr<IBuffer> AllocateBuffer();
    virtual void WriteBody(IBuffer& buffer) = 0;
    // Reads a body back from a buffer positioned at its first byte.
    virtual void ReadBody(IBuffer& buffer);

    // The frame, in a buffer whose position is the frame length; the caller owns it.
    std::unique_ptr<IBuffer> Build();
    // The frame's bytes.
    QByteArray BuildBytes();

protected:
    void SetBodyLength(int bodyLength) { mBodyLength = bodyLength; }

private:
    bool mAddressOrder = false;
    int mBodyLength = 0;
    quint16 mCode;
};
