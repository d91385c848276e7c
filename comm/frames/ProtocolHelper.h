// Class functions that read reply bodies (text, numbers, tagged fields), and the packet sizes
// of a frame length.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

class ProtocolHelper
{
public:
    ProtocolHelper() = delete;

    // A file packet frame carries 24 bytes of frame and 20 bytes of packet header.
    static constexpr int kPacketOverhead = 44;
    static constexpr int kDefaultFrameLength = 512;

    // The bytes as UTF-8; bytes that are not valid UTF-8 (or give no text) as ASCII, every
    // byte above 127 read as "?". Never raises.
    static QString BytesToString(const QByteArray& bytes);

    // The reply as a decimal number; raises Exception for a text that is not one.
    static int BytesToInt(const QByteArray& bytes);

    // The value of a tagged field of a comma-separated reply ("PMA2,S1234,R0,"): the first
    // piece starting with `tag`; "P" and "R" give the rest of the piece, "S" its first 14
    // characters; any other tag, or no such piece, gives an empty text.
    static QString GetFieldValue(const QByteArray& bytes, QChar tag);

    // Data bytes per file packet: frame length - 44. A frame length of 44 or less leaves no
    // room for data and is refused with an Exception.
    static int GetPacketDataSize(int frameLength);

    // The frame length of the colony server (512). The frame length of a packetising belongs
    // to the protocol manager that made the packets, never to the process.
    static constexpr int GetColonyFrameLength() { return kDefaultFrameLength; }
};
