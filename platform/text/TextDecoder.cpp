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
    // Character by character, so one unencodable character becomes one '?'. ASCII (all of an
    // RTF text but its literal characters) is itself; one encoder serves every other character,
    // opening a converter being far dearer than encoding (only an error
    // costs a new one).
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0x80) {
            out.append(char(unit));
            continue;
        }
        qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QByteArray enc = encoder.encode(QStringView(text).mid(i, len));
        if (encoder.hasError() || enc.isEmpty()) {
            out.append('?');
            // The error stays with the encoder: the next character needs a fresh one.
            encoder = QStringEncoder(kLegacyCodec);
        } else {
            out.append(enc);
        }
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
