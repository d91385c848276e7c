// The receive table of the GPRS transport.
#include "comm/transports/GprsReceiveRule.h"

#include "comm/transports/GprsRelayMessage.h"

GprsReceiveStep ClassifyRelayMessage(const QByteArray& message, const QString& modemId)
{
    using Action = GprsReceiveStep::Action;
    const auto fields = GprsRelayMessage::Unpack(message);
    if (!fields) {
        // A length past the payload area would read beyond the message.
        const int length = message.size() > GprsRelayMessage::kLengthOffset + 1
                               ? (uchar(message.at(GprsRelayMessage::kLengthOffset)) |
                                  (uchar(message.at(GprsRelayMessage::kLengthOffset + 1)) << 8))
                               : -1;
        return {Action::Ignore, QByteArray(),
                QStringLiteral("UdpDataReceived-消息的数据长度%1超过%2字节，已忽略。")
                    .arg(length)
                    .arg(GprsRelayMessage::kPayloadSize)};
    }
    switch (fields->type) {
    case GprsRelayMessage::kTypeData:
        if (fields->deviceId != modemId)
            return {};
        return {Action::Deliver, fields->payload, QString()};
    case GprsRelayMessage::kTypeDeviceStatus: {
        const int status = fields->payloadLength > 0 ? uchar(fields->payload.at(0)) : 0;
        switch (status) {
        case GprsRelayMessage::kStatusNone:
            return {};
        case GprsRelayMessage::kStatusNotExists:
            return {Action::NotExists, QByteArray(), QStringLiteral("UdpDataReceived-该DTU不存在。")};
        case GprsRelayMessage::kStatusOffline:
            return {Action::Offline, QByteArray(),
                    QStringLiteral("UdpDataReceived-该DTU目前没有上线。")};
        case GprsRelayMessage::kStatusBusy:
            return {Action::Busy, QByteArray(),
                    QStringLiteral("UdpDataReceived-该DTU数据链路拥堵，需要等候再发。")};
        default:
            // A state this system does not know says nothing about the reply: keep waiting
            // rather than go deaf for the rest of the exchange.
            return {Action::Ignore, QByteArray(),
                    QStringLiteral("UdpDataReceived-未知的DTU状态:%1").arg(status)};
        }
    }
    default:
        return {Action::Ignore, QByteArray(),
                QStringLiteral("UdpDataReceived-收到消息号为:%1").arg(fields->type)};
    }
}
