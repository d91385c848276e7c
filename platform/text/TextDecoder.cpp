// Decoding of outside text: BOMs, UTF-8, GBK.
#include "platform/text/TextDecoder.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace TextDecoder {

namespace {

const char* const kLegacyCodec = "GBK";

} // namespace

bool IsValidUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

QString DecodeLegacy(const QByteArray& bytes)
{
    QStringDecoder decoder(kLegacyCodec);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QByteArray EncodeLegacy(const QString& text)
{
    QStringEncoder encoder(kLegacyCodec);
    if (!encoder.isValid())
        return text.toLatin1();
    QByteArray out;
    out.reserve(text.size() * 2);
    // Encode character by character so one unencodable character becomes one '?'.
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QStringEncoder one(kLegacyCodec);
        const QByteArray enc = one.encode(QStringView(text).mid(i, len));
        if (one.hasError() || enc.isEmpty())
            out.append('?');
        else
            out.append(enc);
        i += len - 1;
    }
    return out;
}

QString DecodeAuto(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    if (IsValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return DecodeLegacy(bytes);
}

} // namespace TextDecoder
