// A readable dump of a rich-text document's text and formats, so that tests compare documents
// read from RTF as a whole and show the difference when they fail.
#pragma once

#include "platform/rtf/RtfFormat.h"

#include <QFile>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextTable>

#include <ostream>

inline QString DumpCharFormat(const QTextCharFormat& f)
{
    // Starts with the family and point size; the flags below are added only when set.
    QString s = QStringLiteral("[%1 %2pt").arg(RtfFormat::FontFamily(f)).arg(f.fontPointSize());
    // Any weight from DemiBold up counts as bold.
    if (f.fontWeight() >= QFont::DemiBold)
        s += QStringLiteral(" b");
    if (f.fontItalic())
        s += QStringLiteral(" i");
    if (f.fontUnderline())
        s += QStringLiteral(" ul");
    if (f.fontStrikeOut())
        s += QStringLiteral(" strike");
    // A colour is shown only when a brush is set, so a default colour adds nothing.
    if (f.foreground().style() != Qt::NoBrush)
        s += QStringLiteral(" fg=") + f.foreground().color().name();
    if (f.background().style() != Qt::NoBrush)
        s += QStringLiteral(" bg=") + f.background().color().name();
    // Spacing is shown in twips and left out when it is zero.
    if (const int tw = RtfFormat::CharacterSpacing(f))
        s += QStringLiteral(" sp=%1").arg(tw);
    if (f.isImageFormat()) {
        const QTextImageFormat img = f.toImageFormat();
        // An image shows its size and the byte count of its picture data, not the bytes
        // themselves.
        s += QStringLiteral(" img %1x%2 %3 bytes").arg(img.width()).arg(img.height())
                 .arg(img.property(RtfFormat::PictureData).toByteArray().size());
    }
    return s + QLatin1Char(']');
}

// One side of a cell's border as it is drawn: "-" for none, else width/style/colour.
inline QString DumpBorder(const QTextTableCellFormat& f, const RtfFormat::CellBorderSide& side)
{
    // "-" stands for a side with no width, a width of zero or less, or style None.
    if (!f.hasProperty(side.width) || f.doubleProperty(side.width) <= 0
        || f.intProperty(side.style) == QTextFrameFormat::BorderStyle_None)
        return QStringLiteral("-");
    const QBrush brush = f.brushProperty(side.brush);
    return QStringLiteral("%1/%2/%3")
        .arg(f.doubleProperty(side.width))
        .arg(f.intProperty(side.style))
        .arg(brush.style() == Qt::NoBrush ? QStringLiteral("none") : brush.color().name());
}

// Walks the frame tree depth first, so tables nested inside other frames or cells are also found,
// each parent before its children.
inline void CollectTables(QTextFrame* frame, QList<QTextTable*>& tables)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            tables << table;
        CollectTables(child, tables);
    }
}

inline QList<QTextTable*> Tables(const QTextDocument& doc)
{
    QList<QTextTable*> tables;
    CollectTables(doc.rootFrame(), tables);
    return tables;
}

// The text of a cell, paragraphs separated by '\n'.
inline QString CellText(const QTextTableCell& cell)
{
    QTextCursor cursor = cell.firstCursorPosition();
    // Selects from the cell's first position to its last, so every paragraph of the cell is
    // included.
    cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
    return cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// Every table: its size, column widths, and each cell's text and border sides (top, left,
// bottom, right).
inline QString DumpTables(const QTextDocument& doc)
{
    QString out;
    for (const QTextTable* table : Tables(doc)) {
        QStringList widths;
        // The raw number of each width is listed whatever its kind, fixed or percentage.
        for (const QTextLength& length : table->format().columnWidthConstraints())
            widths << QString::number(length.rawValue());
        out += QStringLiteral("<table %1x%2 widths=%3>\n")
                   .arg(table->rows())
                   .arg(table->columns())
                   .arg(widths.join(QLatin1Char(',')));
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                const QTextTableCellFormat f = cell.format().toTableCellFormat();
                QStringList sides;
                // The sides are listed in the order kCellBorderSides holds them.
                for (const RtfFormat::CellBorderSide& side : RtfFormat::kCellBorderSides)
                    sides << DumpBorder(f, side);
                out += QStringLiteral("<cell %1,%2 %3>%4\n")
                           .arg(row)
                           .arg(column)
                           .arg(sides.join(QLatin1Char(' ')), CellText(cell));
            }
        }
    }
    return out;
}

inline QString DumpDocument(const QTextDocument& doc)
{
    QString out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        const RtfFormat::LineSpacing sl = RtfFormat::BlockLineSpacing(bf);
        // Only the horizontal alignment bits are kept, so a vertical flag does not change the
        // number.
        out += QStringLiteral("<p align=%1 sl=%2/%3 li=%4 fi=%5 sa=%6>")
                   .arg(int(bf.alignment() & Qt::AlignHorizontal_Mask))
                   .arg(sl.sl)
                   .arg(sl.multiple)
                   .arg(RtfFormat::BlockTwips(bf, RtfFormat::LeftIndentTwips))
                   .arg(RtfFormat::BlockTwips(bf, RtfFormat::FirstIndentTwips))
                   .arg(RtfFormat::BlockTwips(bf, RtfFormat::SpaceAfterTwips));
        // A block of length 1 holds only its separator and has no fragments, so its own format is
        // shown to keep empty paragraphs' formats in the dump.
        if (block.length() <= 1)
            out += DumpCharFormat(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QString text = fragment.text();
            text.replace(QChar::LineSeparator, QStringLiteral("<br>"));
            // U+FFFC marks an object such as an image; it is shown as "<obj>" next to its format.
            text.replace(QChar(0xFFFC), QStringLiteral("<obj>"));
            out += DumpCharFormat(fragment.charFormat()) + text;
        }
        out += QStringLiteral("</p>\n");
    }
    // Paragraphs inside table cells are already in the walk above; the tables' structure and
    // borders are appended after it.
    return out + DumpTables(doc);
}

// The document's characters as stored: line separators stay U+2028, paragraphs end with '\n'.
inline QString RawText(const QTextDocument& doc)
{
    // Raw text keeps U+2028 line separators as they are; only paragraph separators become '\n'
    // below.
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
    // The fixture path is the folder the macro names plus "platform/" and the given name.
    QFile file(QStringLiteral(DORVESSA_FIXTURES_DIR "/platform/") + name);
    // A fixture that cannot be opened gives an empty array, so callers see an empty file, not an
    // error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
