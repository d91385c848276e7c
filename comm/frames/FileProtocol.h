// One file packet: the file's name in a 16-byte field padded with NUL bytes, the offset of the
// data in the file (32-bit little-endian), then the data. The code is the file type: 0 screen
// configuration, 10 scan extension, 4 content parts, 1 the request for the card's own
// configuration file (no data); a colony post carries its caller's type.
#pragma once

#include "comm/frames/BinaryProtocol.h"

#include <QString>

class FileProtocol : public BinaryProtocol
{
public:
    static constexpr int kNameLength = 16;
    static constexpr int kHeaderLength = 20;

    // Card address order; the packet maker switches colony posts to colony order. A name
    // longer than 16 bytes is refused.
    FileProtocol(quint16 fileType, quint32 offset, const QByteArray& data, const QString& fileName);

    const QString& FileName() const { return mFileName; }
    quint32 Offset() const { return mOffset; }

    void WriteBody(IBuffer& buffer) override;
    // Name (up to its first NUL), offset and the remaining bytes as data.
    void ReadBody(IBuffer& buffer) override;

private:
    QString mFileName;
    QByteArray mNameField; // exactly 16 bytes
    quint32 mOffset;
};
