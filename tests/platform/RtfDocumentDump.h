// A readable dump of a rich-text document's text and formats, so that tests compare documents
// read from RTF as a whole and show the difference when they fail.
#pragma once

#include "platform/rtf/RtfFormat.h"

#include <QFile>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <ostream>

inline QString DumpCharFormat(const QTextCharFormat& f)
{
    QString s = QStringLiteral("[%1 %2pt").arg(RtfFormat::FontFamily(f)).arg(f.fontPointSize());
    if (f.fontWeight() >= QFont::DemiBold)
        s += QStringLiteral(" b");
    if (f.fontItalic())
        s += QStringLiteral(" i");
    if (f.fontUnderline())
        s += QStringLiteral(" ul");
    if (f.fontStrikeOut())
        s += QStringLiteral(" strike");
    if (f.foreground().style() != Qt::NoBrush)
        s += QStringLiteral(" fg=") + f.foreground().color().name();
    if (f.background().style() != Qt::NoBrush)
        s += QStringLiteral(" bg=") + f.background().color().name();
    if (const int tw = RtfFormat::CharacterSpacing(f))
        s += QStringLiteral(" sp=%1").arg(tw);
    if (f.isImageFormat()) {
        const QTextImageFormat img = f.toImageFormat();
        s += QStringLiteral(" img %1x%2 %3 bytes").arg(img.width()).arg(img.height())
                 .arg(img.property(RtfFormat::PictureData).toByteArray().size());
    }
    return s + QLatin1Char(']');
}

inline QString DumpDocument(const QTextDocument& doc)
{
    QString out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        const RtfFormat::LineSpacing sl = RtfFormat::BlockLineSpacing(bf);
        out += QStringLiteral("<p align=%1 sl=%2/%3 li=%4 fi=%5 sa=%6>")
                   .arg(int(bf.alignment() & Qt::AlignHorizontal_Mask))
                   .arg(sl.sl)
                   .arg(sl.multiple)
                   .arg(RtfFormat::BlockTwips(bf, RtfFormat::LeftIndentTwips))
                   .arg(RtfFormat::BlockTwips(bf, RtfFormat::FirstIndentTwips))
                   .arg(RtfFormat::BlockTwips(bf, RtfFormat::SpaceAfterTwips));
        if (block.length() <= 1)
            out += DumpCharFormat(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QString text = fragment.text();
            text.replace(QChar::LineSeparator, QStringLiteral("<br>"));
            text.replace(QChar(0xFFFC), QStringLiteral("<obj>"));
            out += DumpCharFormat(fragment.charFormat()) + text;
        }
        out += QStringLiteral("</p>\n");
    }
    return out;
}

// The document's characters as stored: line separators stay U+2028, paragraphs end with '\n'.
inline QString RawText(const QTextDocument& doc)
{
    QString text = doc.toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

// Shows QString values readably in test failures.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline QByteArray ReadFixture(const QString& name)
{
    QFile file(QStringLiteral(DORVESSA_FIXTURES_DIR "/platform/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
