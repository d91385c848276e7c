// Building a request frame.
#include "comm/frames/ProtocolBase.h"

#include "core/Exception.h"
#include "core/buffers/BufferFactory.h"
#include "core/language/TLanguageHandler.h"

#include <cstring>

// The code is kept as given and has to fit four decimal digits; AllocateBuffer checks that, not
// the constructor, so an oversized code is only refused when the frame is built.
ProtocolBase::ProtocolBase(quint16 code) : mCode(code) {}

ProtocolBase::~ProtocolBase() = default;

std::unique_ptr<IBuffer> ProtocolBase::AllocateBuffer()
{
    // The frame length is computed in 64 bits before any check, so a huge body cannot wrap the
    // sum. For example, a body of 100 bytes gives a frame of 100 plus the fixed header and trailer
    // overhead.
    const qint64 frameLength = qint64(mBodyLength) + FrameFormat::kOverhead;
    BufferFactory::CheckMaxBufferSize(frameLength);
    // WriteFourDigits fills exactly four characters of the header, so a code such as 10000 is
    // refused here rather than written wrongly.
    if (mCode > 9999)
        throw Exception(
            TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.InvalidCommandNumber"),
                                                   QStringLiteral(u"无效的命令号。")),
            QStringLiteral("frame code %1 does not fit four digits").arg(mCode));
    // A negative length set by a subclass is refused as well, because the four-digit length field
    // can only carry values from 0 up to the format's maximum.
    if (mBodyLength > FrameFormat::kMaxBodyLength || mBodyLength < 0)
        throw Exception(
            TLanguageHandler::Current().GetMessageFmt(
                QStringLiteral("Comm.FrameBodyTooLong"),
                QStringLiteral(u"帧数据长度 %d 字节超过帧格式所允许的最大长度 %d 字节。"),
                {mBodyLength, FrameFormat::kMaxBodyLength}),
            QStringLiteral("frame code %1: body of %2 bytes does not fit four digits")
                .arg(mCode)
                .arg(mBodyLength));
    std::unique_ptr<IBuffer> buffer = BufferFactory::Allocate(frameLength);
    // Little-endian, so multi-byte body fields that WriteBody puts into the buffer go low byte
    // first.
    buffer->SetBigEndian(false);
    return buffer;
}

void ProtocolBase::ReadBody(IBuffer& /*buffer*/) {}

std::unique_ptr<IBuffer> ProtocolBase::Build()
{
    std::unique_ptr<IBuffer> buffer = AllocateBuffer();

    char header[FrameFormat::kHeaderLength];
    // The header is filled at offsets 0, 3, 7, 11 and 15: the start marker, two 4-byte addresses,
    // the four-digit code and the four-digit body length.
    std::memcpy(header, FrameFormat::kStartMarker, 3);
    // The same two addresses are swapped by mAddressOrder: false puts the card address first, true
    // puts the system address first.
    std::memcpy(header + 3, mAddressOrder ? FrameFormat::kCardAddress : FrameFormat::kSystemAddress, 4);
    std::memcpy(header + 7, mAddressOrder ? FrameFormat::kSystemAddress : FrameFormat::kCardAddress, 4);
    FrameFormat::WriteFourDigits(mCode, header + 11);
    FrameFormat::WriteFourDigits(mBodyLength, header + 15);
    buffer->PutRawBytes(reinterpret_cast<const quint8*>(header), FrameFormat::kHeaderLength);

    WriteBody(*buffer);
    // The body writer must leave the position exactly at header plus declared length. If it wrote
    // 98 bytes of a declared 100, the length field would not match the frame and the frame is
    // refused.
    if (buffer->Position() != FrameFormat::kHeaderLength + mBodyLength)
        throw Exception(
            TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.FrameBodyWrongLength"),
                                                   QStringLiteral(u"帧数据长度与帧头不符。")),
            QStringLiteral("frame code %1: header says %2 body bytes, %3 written")
                .arg(mCode)
                .arg(mBodyLength)
                .arg(buffer->Position() - FrameFormat::kHeaderLength));

    buffer->PutRawBytes(reinterpret_cast<const quint8*>(FrameFormat::kEndMarker), 3);
    // The checksum covers every byte written so far, from the buffer's own offset in its backing
    // array: header, body and end marker, but not the checksum itself.
    const quint8* start = buffer->GetArray()->data() + buffer->Offset();
    char checksum[2];
    FrameFormat::WriteChecksum(FrameFormat::Checksum(start, buffer->Position()), checksum);
    buffer->PutRawBytes(reinterpret_cast<const quint8*>(checksum), 2);
    return buffer;
}

QByteArray ProtocolBase::BuildBytes()
{
    const std::unique_ptr<IBuffer> buffer = Build();
    // After Build the position equals the frame length, so this copies exactly the finished frame.
    return buffer->BytesAt(0, buffer->Position());
}
