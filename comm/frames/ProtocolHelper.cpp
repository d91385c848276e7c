// Reading reply bodies, and the packet size of a frame length.
#include "comm/frames/ProtocolHelper.h"

#include "core/Exception.h"
#include "core/language/TLanguageHandler.h"

#include <QStringDecoder>
#include <QStringList>

QString ProtocolHelper::BytesToString(const QByteArray& bytes)
{
    // A fresh decoder per call, so its error flag reflects only these bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Empty input, or input that does not decode cleanly, falls through to the byte-by-byte
    // reading below.
    if (!utf8.hasError() && !text.isEmpty())
        return text;
    text.clear();
    text.reserve(bytes.size());
    for (char c : bytes)
        text += static_cast<unsigned char>(c) < 0x80 ? QChar::fromLatin1(c) : QChar(u'?');
    return text;
}

int ProtocolHelper::BytesToInt(const QByteArray& bytes)
{
    const QString text = BytesToString(bytes);
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // An empty or non-numeric reply raises, so SendAndCheck can turn it into a status error.
    if (!ok)
        throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

QString ProtocolHelper::GetFieldValue(const QByteArray& bytes, QChar tag)
{
    // Empty pieces, such as the one after a trailing comma, are dropped, so piece.at(0) always
    // exists.
    const QStringList pieces = BytesToString(bytes).split(u',', Qt::SkipEmptyParts);
    for (const QString& piece : pieces) {
        if (piece.at(0) != tag)
            continue;
        if (tag == u'P' || tag == u'R')
            return piece.mid(1);
        if (tag == u'S')
            return piece.mid(1, 14);
        // Only the first piece with the tag decides, and an unlisted tag gives empty text even
        // when such a piece exists.
        return QString();
    }
    return QString();
}

int ProtocolHelper::GetPacketDataSize(int frameLength)
{
    if (frameLength <= kPacketOverhead)
        throw Exception(
            TLanguageHandler::Current().GetMessageFmt(
                QStringLiteral("Comm.FrameLengthTooSmall"),
                QStringLiteral(u"帧长度 %d 字节太小，文件包的帧长度必须大于 %d 字节。"),
                {frameLength, kPacketOverhead}),
            QStringLiteral("frame length %1 leaves no room for packet data").arg(frameLength));
    // For example, a frame length of 512 gives 468 data bytes per packet.
    return frameLength - kPacketOverhead;
}

