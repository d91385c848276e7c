// Decoding of outside text: BOMs, UTF-8, GBK.
#include "platform/text/TextDecoder.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

namespace TextDecoder {

namespace {

const char* const kLegacyCodec = "GBK";

// Converter names for a Windows code page, the most exact first.
QList<QByteArray> CodecNames(int codePage)
{
    switch (codePage) {
    case 932: return {"windows-31j", "Shift_JIS"};
    case 936: return {kLegacyCodec};
    case 949: return {"windows-949", "CP949", "EUC-KR"};
    case 950: return {"windows-950", "Big5"};
    case 874: return {"windows-874", "TIS-620"};
    case 65001: return {"UTF-8"};
    default: break;
    }
    const QByteArray number = QByteArray::number(codePage);
    return {"windows-" + number, "cp" + number};
}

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

QString DecodeCodePage(const QByteArray& bytes, int codePage)
{
    for (const QByteArray& name : CodecNames(codePage)) {
        QStringDecoder decoder(name.constData(), QStringDecoder::Flag::Stateless);
        if (!decoder.isValid())
            continue;
        // Some converters keep an incomplete last sequence back for a next call that never
        // comes: a line feed after the bytes ends it, and comes out as itself.
        QString text = decoder.decode(bytes + '\n');
        if (text.endsWith(u'\n'))
            text.chop(1);
        return text;
    }
    QStringDecoder decoder(kLegacyCodec, QStringDecoder::Flag::Stateless);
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
