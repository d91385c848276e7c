// Packing and unpacking of relay messages.
#include "comm/transports/GprsRelayMessage.h"

#include <algorithm>

QString GprsRelayMessage::DeviceIdProblem(const QString& modemId)
{
    // A 17-character id is refused because Unpack reads at most 16 bytes of a received id, so it
    // could never equal the sent one.
    if (modemId.size() > kMatchedIdLength)
        return QStringLiteral("The GPRS device id \"%1\" is longer than %2 characters.")
            .arg(modemId)
            .arg(kMatchedIdLength);
    for (const QChar c : modemId) {
        // Pack keeps only the low byte of each character, and a NUL would end the id early when it
        // is read back.
        if (c.unicode() == 0 || c.unicode() > 0xFF)
            return QStringLiteral("The GPRS device id \"%1\" holds a character that cannot be "
                                  "sent to the relay.")
                .arg(modemId);
    }
    return QString();
}

QByteArray GprsRelayMessage::Pack(const QString& modemId, quint8 type, const QByteArray& payload)
{
    // The assert checks only in debug builds; otherwise the clamps below cut the id to 32 bytes
    // and the payload to 1492.
    Q_ASSERT(modemId.size() <= kDeviceIdSize && payload.size() <= kPayloadSize);
    QByteArray message(kSize, '\0');
    char* bytes = message.data();
    const int idLength = std::min<int>(static_cast<int>(modemId.size()), kDeviceIdSize);
    for (int i = 0; i < idLength; ++i)
        bytes[i] = static_cast<char>(modemId.at(i).unicode() & 0xFF);
    bytes[kTypeOffset] = static_cast<char>(type);
    const int length = std::min<int>(static_cast<int>(payload.size()), kPayloadSize);
    // Little-endian: a length of 300 (0x012C) puts 0x2C at offset 34 and 0x01 at offset 35.
    bytes[kLengthOffset] = static_cast<char>(length & 0xFF);
    bytes[kLengthOffset + 1] = static_cast<char>((length >> 8) & 0xFF);
    std::copy_n(payload.constData(), length, bytes + kPayloadOffset);
    return message;
}

QByteArray GprsRelayMessage::PackPayload(const QByteArray& frame)
{
    QByteArray payload(kPayloadSize, '\0');
    std::copy_n(frame.constData(), std::min<int>(static_cast<int>(frame.size()), kPayloadSize),
                payload.data());
    return payload;
}

std::optional<GprsRelayMessage::Fields> GprsRelayMessage::Unpack(const QByteArray& message)
{
    if (message.size() != kSize)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const uchar*>(message.constData());
    Fields fields;
    fields.payloadLength =
        static_cast<quint16>(bytes[kLengthOffset] | (bytes[kLengthOffset + 1] << 8));
    // The field can hold up to 65535; a value such as 1500 would read past the 1528-byte message,
    // so the whole message is refused.
    if (fields.payloadLength > kPayloadSize)
        return std::nullopt;
    int idLength = 0;
    // The scan stops at the first NUL or after 16 bytes, so id bytes 16 to 31 are never read.
    while (idLength < kMatchedIdLength && bytes[idLength] != 0)
        ++idLength;
    fields.deviceId = QString::fromLatin1(message.constData(), idLength);
    fields.type = bytes[kTypeOffset];
    // The copy ends at most at 36 + 1492 = 1528, the end of the message.
    fields.payload = message.mid(kPayloadOffset, fields.payloadLength);
    return fields;
}
