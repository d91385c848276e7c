// The relay message: the fixed 1528-byte unit that the GPRS relay carries between the system and
// a screen's modem, the same layout in both directions.
//
//   offset  size  content
//   0       32    device id, one byte per character, the rest NUL
//   32      1     type: 0 data, 4 device status
//   33      1     0
//   34      2     payload length, unsigned 16-bit little-endian
//   36      1492  payload: a frame followed by zeros, or the device status in its first byte
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class GprsRelayMessage
{
public:
    static constexpr int kSize = 1528;
    static constexpr int kDeviceIdSize = 32;
    static constexpr int kTypeOffset = 32;
    static constexpr int kLengthOffset = 34;
    static constexpr int kPayloadOffset = 36;
    static constexpr int kPayloadSize = 1492;
    // A received id is read up to its first NUL and at most this many bytes, so longer ids
    // could never be recognised in a reply.
    static constexpr int kMatchedIdLength = 16;

    static constexpr quint8 kTypeData = 0;
    static constexpr quint8 kTypeDeviceStatus = 4;

    // Device states of a status message.
    static constexpr quint8 kStatusNone = 0;
    static constexpr quint8 kStatusNotExists = 1;
    static constexpr quint8 kStatusOffline = 2;
    static constexpr quint8 kStatusBusy = 3;

    // Why a device id cannot be used, or empty when it can: every character must fit one byte
    // and not be NUL, and the id must be short enough to be recognised in replies.
    static QString DeviceIdProblem(const QString& modemId);

    // A message of kSize bytes. The caller has checked the id (DeviceIdProblem) and that the
    // payload fits kPayloadSize; the payload length field is the payload's size.
    static QByteArray Pack(const QString& modemId, quint8 type, const QByteArray& payload);
    static QByteArray PackData(const QString& modemId, const QByteArray& frame)
    {
        return Pack(modemId, kTypeData, frame);
    }
    static QByteArray PackStatus(const QString& modemId, quint8 status)
    {
        return Pack(modemId, kTypeDeviceStatus, QByteArray(1, static_cast<char>(status)));
    }

    // A kPayloadSize array with the frame at its start and zeros after.
    static QByteArray PackPayload(const QByteArray& frame);

    struct Fields
    {
        QString deviceId; // up to the first NUL, at most kMatchedIdLength characters
        quint8 type = 0;
        quint16 payloadLength = 0;
        QByteArray payload; // the payloadLength bytes
    };
    // The fields of a received message; nothing when it is not kSize bytes or its payload
    // length runs past the payload area.
    static std::optional<Fields> Unpack(const QByteArray& message);
};
