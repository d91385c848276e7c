// QTextDocument into RTF: one pass to collect fonts and colours, one to write the body.
#include "platform/rtf/RtfWriter.h"

#include "platform/rtf/RtfFormat.h"
#include "platform/text/TextDecoder.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Character sets for the font table: 0 for a family name that is all ASCII, and 134 for a name
// holding other characters, whose bytes EscapedName writes in the header's code page 936 (GBK).
constexpr int kCharsetAnsi = 0;
constexpr int kCharsetGb2312 = 134;
// Picture data is written as hexadecimal, 64 source bytes (128 hex digits) to a line.
constexpr int kHexBytesPerLine = 64;

// One piece of a block inside the written range.
struct Run
{
    // The fragment's text clipped to [mFrom, mTo), so a run at a selection's edge holds only the
    // selected characters.
    QString text;
    QTextCharFormat format;
};

// Holds the state of one write: the range, and the font and colour tables that grow as formats are
// met. CollectTables and the body fill the tables, and only after that is the header written from
// them.
class Writer
{
public:
    Writer(const QTextDocument* document, int from, int to, bool wholeDocument)
        : mDocument(document), mFrom(from), mTo(to), mWholeDocument(wholeDocument)
    {
    }

    QByteArray Write();

private:
    int FontIndex(const QString& family);
    int ColorIndex(const QColor& color);
    QString Family(const QTextCharFormat& format) const;
    int HalfPoints(const QTextCharFormat& format) const;
    void CollectTables();
    void WriteHeader(QByteArray& out) const;
    void WriteParagraph(QByteArray& out, const QTextBlock& block, bool inTable = false);
    void WriteBlockContent(QByteArray& out, const QTextBlock& block);
    void WriteTable(QByteArray& out, QTextTable* table);
    void WriteCellDefinition(QByteArray& out, const QTextTable* table, const QTextTableCell& cell,
                             int rightTwips);
    QTextTable* OutermostTable(const QTextBlock& block) const;
    void WriteRunFormat(QByteArray& out, const QTextCharFormat& format);
    void WriteText(QByteArray& out, const QString& text) const;
    void WritePicture(QByteArray& out, const QTextImageFormat& format) const;
    std::vector<Run> BlockRuns(const QTextBlock& block) const;

    const QTextDocument* mDocument;
    // mFrom <= mTo, both inside the document, as RtfWriter::Write clamps them. mWholeDocument
    // makes tables be written as tables and every paragraph end with \par.
    int mFrom;
    int mTo;
    bool mWholeDocument;
    // Font families in table order. An index here is the number after \f, and entry 0 is the
    // document's default family, which is what \deff0 names.
    QStringList mFonts;
    std::vector<QColor> mColors; // entry 0 of the table is "auto" and not held here
};

// A format without a family of its own is written with the document's default family, so the run
// keeps the font it is shown in.
QString Writer::Family(const QTextCharFormat& format) const
{
    QString family = RtfFormat::FontFamily(format);
    if (family.isEmpty())
        family = mDocument->defaultFont().family();
    return family;
}

// Size in half points for \fs. It comes from the format's point size, else its pixel size
// converted at kLayoutDpi, else the document's default font in the same order, else 12 points. For
// example, 10.5 points gives 21, and the result is never below 1.
int Writer::HalfPoints(const QTextCharFormat& format) const
{
    double points = 0;
    if (format.hasProperty(QTextFormat::FontPointSize))
        points = format.fontPointSize();
    else if (format.hasProperty(QTextFormat::FontPixelSize))
        points = format.intProperty(QTextFormat::FontPixelSize) * 72.0 / RtfFormat::kLayoutDpi;
    else if (mDocument->defaultFont().pointSizeF() > 0)
        points = mDocument->defaultFont().pointSizeF();
    else if (mDocument->defaultFont().pixelSize() > 0)
        points = mDocument->defaultFont().pixelSize() * 72.0 / RtfFormat::kLayoutDpi;
    else
        points = 12;
    return std::max(1, int(std::lround(points * 2)));
}

// A family's index in the font table, appended at the end when new. The same family always gets
// the same \f number, and indices already written stay valid.
int Writer::FontIndex(const QString& family)
{
    qsizetype index = mFonts.indexOf(family);
    if (index < 0) {
        mFonts.append(family);
        index = mFonts.size() - 1;
    }
    return int(index);
}

// Index in \colortbl, counted from 1 because entry 0 is the auto colour. Colours are compared by
// rgb(), which ignores alpha, so two colours that differ only in alpha share one entry.
int Writer::ColorIndex(const QColor& color)
{
    const QRgb rgb = color.rgb();
    for (size_t i = 0; i < mColors.size(); ++i) {
        if (mColors[i].rgb() == rgb)
            return int(i) + 1;
    }
    mColors.push_back(color);
    return int(mColors.size());
}

// The parts of a block's fragments that fall in [mFrom, mTo). A fragment at 10 of length 8, read
// for the range 12..15, gives its characters 2..4.
std::vector<Run> Writer::BlockRuns(const QTextBlock& block) const
{
    std::vector<Run> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const int start = std::max(fragment.position(), mFrom);
        const int end = std::min(fragment.position() + fragment.length(), mTo);
        if (start >= end)
            continue;
        runs.push_back({fragment.text().mid(start - fragment.position(), end - start),
                        fragment.charFormat()});
    }
    return runs;
}

// Fills the font and colour tables from every block and run in the range before the body is
// written. The default family goes in first, so it becomes entry 0.
void Writer::CollectTables()
{
    FontIndex(mDocument->defaultFont().family());
    auto collect = [this](const QTextCharFormat& format) {
        FontIndex(Family(format));
        if (format.foreground().style() != Qt::NoBrush)
            ColorIndex(format.foreground().color());
        if (format.background().style() != Qt::NoBrush)
            ColorIndex(format.background().color());
    };
    for (QTextBlock block = mDocument->findBlock(mFrom); block.isValid(); block = block.next()) {
        // A block that starts exactly where a non-empty selection ends holds none of it and is
        // left out. In the whole document, the last block always starts before characterCount.
        if (block.position() > mTo || (block.position() == mTo && !mWholeDocument && mTo > mFrom))
            break;
        collect(block.charFormat());
        for (const Run& run : BlockRuns(block))
            collect(run.format);
    }
}

QByteArray EscapedName(const QString& name)
{
    QByteArray out;
    for (const QChar ch : name) {
        if (ch.unicode() < 0x80) {
            if (ch == QLatin1Char('\\') || ch == QLatin1Char('{') || ch == QLatin1Char('}')
                || ch == QLatin1Char(';'))
                out.append(QByteArray("\\'") + QByteArray::number(ch.unicode(), 16));
            else if (ch.unicode() >= 0x20)
                out.append(char(ch.unicode()));
            continue;
        }
        const QByteArray legacy = TextDecoder::EncodeLegacy(QString(ch));
        if (legacy == "?") {
            out.append("\\u" + QByteArray::number(qint16(ch.unicode())) + "?");
            continue;
        }
        for (const char byte : legacy)
            out.append("\\'" + QByteArray::number(uchar(byte), 16).rightJustified(2, '0'));
    }
    return out;
}

void Writer::WriteHeader(QByteArray& out) const
{
    out.append("{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052\\uc1\r\n");
    out.append("{\\fonttbl");
    for (qsizetype i = 0; i < mFonts.size(); ++i) {
        // A name with any non-ASCII character is declared GB2312, so a reader decodes its \'hh
        // bytes in that code page.
        bool wide = false;
        for (const QChar ch : mFonts.at(i))
            wide = wide || ch.unicode() >= 0x80;
        out.append("{\\f" + QByteArray::number(i) + "\\fnil\\fcharset"
                   + QByteArray::number(wide ? kCharsetGb2312 : kCharsetAnsi) + " "
                   + EscapedName(mFonts.at(i)) + ";}");
    }
    // The empty entry before the first colour is entry 0, the auto colour that \cf0 selects.
    out.append("}\r\n{\\colortbl ;");
    for (const QColor& color : mColors) {
        out.append("\\red" + QByteArray::number(color.red()) + "\\green"
                   + QByteArray::number(color.green()) + "\\blue"
                   + QByteArray::number(color.blue()) + ";");
    }
    out.append("}\r\n\\viewkind4");
}

// \pard resets the paragraph properties, so every paragraph states its own alignment, and indents
// and spacings of zero can be left out.
void Writer::WriteParagraph(QByteArray& out, const QTextBlock& block, bool inTable)
{
    const QTextBlockFormat format = block.blockFormat();
    out.append("\\pard");
    if (inTable)
        out.append("\\intbl");
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    // Centre is tested first; left, or no horizontal flag at all, falls through to \ql.
    if (alignment & Qt::AlignHCenter)
        out.append("\\qc");
    else if (alignment & Qt::AlignJustify)
        out.append("\\qj");
    else if (alignment & (Qt::AlignRight | Qt::AlignTrailing))
        out.append("\\qr");
    else
        out.append("\\ql");
    const RtfFormat::LineSpacing spacing = RtfFormat::BlockLineSpacing(format);
    // An sl of 0 leaves the spacing \pard reset to, so nothing is written for it.
    if (spacing.sl != 0)
        out.append("\\sl" + QByteArray::number(spacing.sl) + "\\slmult"
                   + QByteArray::number(spacing.multiple));
    const struct
    {
        RtfFormat::Property property;
        const char* word;
    } kIndents[] = {{RtfFormat::LeftIndentTwips, "\\li"},
                    {RtfFormat::RightIndentTwips, "\\ri"},
                    {RtfFormat::FirstIndentTwips, "\\fi"},
                    {RtfFormat::SpaceBeforeTwips, "\\sb"},
                    {RtfFormat::SpaceAfterTwips, "\\sa"}};
    for (const auto& indent : kIndents) {
        const int twips = RtfFormat::BlockTwips(format, indent.property);
        if (twips != 0)
            out.append(indent.word + QByteArray::number(twips));
    }
}

// Each run begins with \plain, which resets the character format, and then states its font, size
// and colour, so a run does not carry over the previous run's format. The trailing space ends the
// last control word, so the text after it is not read as part of that word.
void Writer::WriteRunFormat(QByteArray& out, const QTextCharFormat& format)
{
    out.append("\\plain\\f" + QByteArray::number(FontIndex(Family(format))) + "\\fs"
               + QByteArray::number(HalfPoints(format)));
    // Weights from DemiBold (600) up are written as bold, so a semibold run reads back as bold.
    if (format.fontWeight() >= QFont::DemiBold)
        out.append("\\b");
    if (format.fontItalic())
        out.append("\\i");
    if (format.fontUnderline())
        out.append("\\ul");
    if (format.fontStrikeOut())
        out.append("\\strike");
    // Without a foreground brush, \cf0 (the auto colour) is written.
    const int foreground =
        format.foreground().style() != Qt::NoBrush ? ColorIndex(format.foreground().color()) : 0;
    out.append("\\cf" + QByteArray::number(foreground));
    if (format.background().style() != Qt::NoBrush)
        out.append("\\highlight" + QByteArray::number(ColorIndex(format.background().color())));
    if (const int twips = RtfFormat::CharacterSpacing(format); twips != 0)
        out.append("\\expndtw" + QByteArray::number(twips));
    out.append(' ');
}

// Tab, line separator (U+2028) and no-break space have control words. U+FFFC object marks are
// dropped, since pictures are written by WriteBlockContent, and other characters below 0x20, and
// 0x7F, are dropped too.
void Writer::WriteText(QByteArray& out, const QString& text) const
{
    for (const QChar ch : text) {
        const char16_t code = ch.unicode();
        switch (code) {
        case u'\\': out.append("\\\\"); continue;
        case u'{': out.append("\\{"); continue;
        case u'}': out.append("\\}"); continue;
        case u'\t': out.append("\\tab "); continue;
        case 0x2028: out.append("\\line "); continue;
        case 0x00A0: out.append("\\~"); continue;
        case 0xFFFC: continue; // an object we cannot write
        default: break;
        }
        if (code >= 0x20 && code < 0x7F)
            out.append(char(code));
        else if (code >= 0x80)
            out.append("\\u" + QByteArray::number(qint16(code)) + "?");
    }
}

// A picture keeps its stored PNG or JPEG bytes. Otherwise the image resource named by the format
// is encoded as PNG, and with neither, nothing is written. \picw and \pich give the image's pixel
// size, and the goal sizes give the shown size in twips (the format's width and height when set).
void Writer::WritePicture(QByteArray& out, const QTextImageFormat& format) const
{
    QByteArray bytes = format.property(RtfFormat::PictureData).toByteArray();
    QString kind = format.stringProperty(RtfFormat::PictureKind);
    const QVariant resource = mDocument->resource(QTextDocument::ImageResource, QUrl(format.name()));
    QImage image = resource.value<QImage>();
    if (bytes.isEmpty() || (kind != QLatin1String("png") && kind != QLatin1String("jpeg"))) {
        if (image.isNull())
            return;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        kind = QStringLiteral("png");
    } else if (image.isNull()) {
        // With stored bytes but no resource, the bytes are decoded only to learn the pixel size.
        image = QImage::fromData(bytes);
    }
    const double width = format.width() > 0 ? format.width() : image.width();
    const double height = format.height() > 0 ? format.height() : image.height();
    out.append(kind == QLatin1String("png") ? "{\\pict\\pngblip" : "{\\pict\\jpegblip");
    out.append("\\picw" + QByteArray::number(image.width()) + "\\pich"
               + QByteArray::number(image.height()) + "\\picwgoal"
               + QByteArray::number(RtfFormat::PixelsToTwips(width)) + "\\pichgoal"
               + QByteArray::number(RtfFormat::PixelsToTwips(height)) + "\r\n");
    for (qsizetype i = 0; i < bytes.size(); i += kHexBytesPerLine)
        out.append(bytes.mid(i, kHexBytesPerLine).toHex() + "\r\n");
    out.append('}');
}

// Writes each run after its own format words; an image run writes one picture for each object mark
// in its text.
void Writer::WriteBlockContent(QByteArray& body, const QTextBlock& block)
{
    const std::vector<Run> runs = BlockRuns(block);
    if (runs.empty())
        WriteRunFormat(body, block.charFormat()); // an empty line keeps its height
    for (const Run& run : runs) {
        if (run.format.isImageFormat()) {
            for (const QChar ch : run.text) {
                if (ch.unicode() != 0xFFFC)
                    continue;
                WriteRunFormat(body, run.format);
                WritePicture(body, run.format.toImageFormat());
            }
            continue;
        }
        WriteRunFormat(body, run.format);
        WriteText(body, run.text);
    }
}

// Walks from the block's innermost frame out to the root and keeps the last table met, so a block
// in a table nested inside a cell gives the outer table.
QTextTable* Writer::OutermostTable(const QTextBlock& block) const
{
    QTextTable* outermost = nullptr;
    for (QTextFrame* frame = QTextCursor(block).currentFrame(); frame;
         frame = frame->parentFrame()) {
        if (auto* table = qobject_cast<QTextTable*>(frame))
            outermost = table;
    }
    return outermost;
}

// Every style not listed here, solid among them, is written as single (\brdrs).
const char* BorderStyleWord(QTextFrameFormat::BorderStyle style)
{
    switch (style) {
    case QTextFrameFormat::BorderStyle_Double: return "\\brdrdb";
    case QTextFrameFormat::BorderStyle_Dotted: return "\\brdrdot";
    case QTextFrameFormat::BorderStyle_Dashed: return "\\brdrdash";
    case QTextFrameFormat::BorderStyle_DotDash: return "\\brdrdashd";
    case QTextFrameFormat::BorderStyle_DotDotDash: return "\\brdrdashdd";
    default: return "\\brdrs";
    }
}

// A cell's four border sides as Qt lays them out: the cell's own values, else the table's.
void Writer::WriteCellDefinition(QByteArray& out, const QTextTable* table,
                                 const QTextTableCell& cell, int rightTwips)
{
    const QTextTableFormat tableFormat = table->format();
    const QTextTableCellFormat format = cell.format().toTableCellFormat();
    // Each side uses the cell's own width, style and brush where it has them, else the table's
    // border, style and brush. A side with no width, or with style None, is given no words at all.
    for (const RtfFormat::CellBorderSide& side : RtfFormat::kCellBorderSides) {
        const double width = format.hasProperty(side.width) ? format.doubleProperty(side.width)
                                                            : tableFormat.border();
        const auto style = QTextFrameFormat::BorderStyle(
            format.hasProperty(side.style) ? format.intProperty(side.style)
                                           : int(tableFormat.borderStyle()));
        if (width <= 0 || style == QTextFrameFormat::BorderStyle_None)
            continue;
        const QBrush brush = format.hasProperty(side.brush) ? format.brushProperty(side.brush)
                                                            : tableFormat.borderBrush();
        out.append(QByteArray("\\") + side.word + BorderStyleWord(style) + "\\brdrw"
                   + QByteArray::number(RtfFormat::BorderPixelsToTwips(
                       width, format.property(side.twips))));
        if (brush.style() != Qt::NoBrush)
            out.append("\\brdrcf" + QByteArray::number(ColorIndex(brush.color())));
    }
    // \cellx closes the cell's definition with its right edge in twips, measured from the row's
    // left.
    out.append("\\cellx" + QByteArray::number(rightTwips));
}

// Every row: its definition (cell borders and right edges), then each cell's paragraphs, the
// last one ending with \cell. A cell covered by one spanning from above is written empty, so
// the rows keep their columns; a table inside a cell is written as that cell's paragraphs.
void Writer::WriteTable(QByteArray& out, QTextTable* table)
{
    const QTextTableFormat format = table->format();
    const QList<QTextLength> constraints = format.columnWidthConstraints();
    // A document without a text width is laid out here as 600 pixels wide.
    const double textWidth = mDocument->textWidth() > 0 ? mDocument->textWidth() : 600.0;
    std::vector<int> rightEdges;
    double edge = 0;
    // Edges are cumulative. For 600 pixels and the constraints Fixed 100, Percentage 50 and
    // Variable, the widths are 100, 300 and 200, and the right edges are 100, 400 and 600 pixels,
    // each converted to twips.
    for (int column = 0; column < table->columns(); ++column) {
        // A column without a width of its own, or of a kind not known, takes an equal share.
        double width = textWidth / table->columns();
        if (column < constraints.size()) {
            const QTextLength& length = constraints.at(column);
            switch (length.type()) {
            case QTextLength::FixedLength:
                width = length.rawValue();
                break;
            case QTextLength::PercentageLength:
                width = textWidth * length.rawValue() / 100;
                break;
            case QTextLength::VariableLength:
                break;
            }
        }
        // Each column adds at least one pixel, so a zero or negative width still leaves each edge
        // right of the one before it.
        edge += std::max(1.0, width);
        rightEdges.push_back(RtfFormat::PixelsToTwips(edge));
    }
    for (int row = 0; row < table->rows(); ++row) {
        // \trowd starts a new row definition, with no gap between cells and starting at the left
        // margin.
        out.append("\\trowd\\trgaph0\\trleft0");
        std::vector<QTextTableCell> cells;
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            if (cell.column() != column)
                continue; // covered by a cell spanning from the left
            // A spanning cell ends at the edge of its last column, limited to the table: a cell at
            // column 1 spanning two of three columns gets edge 2.
            const int last = std::min(table->columns(), cell.column() + cell.columnSpan()) - 1;
            WriteCellDefinition(out, table, cell, rightEdges[std::size_t(std::max(column, last))]);
            // A cell spanning down from a row above keeps its place in this row as an invalid
            // cell, written below as an empty \cell.
            cells.push_back(cell.row() == row ? cell : QTextTableCell());
        }
        out.append("\r\n");
        for (const QTextTableCell& cell : cells) {
            if (!cell.isValid()) {
                out.append("\\pard\\intbl\\plain\\cell\r\n");
                continue;
            }
            // The blocks of a table nested in this cell lie in its span of positions, so they are
            // written as plain paragraphs of the cell.
            for (QTextBlock block = mDocument->findBlock(cell.firstPosition()); block.isValid();
                 block = block.next()) {
                WriteParagraph(out, block, true);
                WriteBlockContent(out, block);
                // The block reaching past the cell's last position is the cell's last one, and it
                // ends with \cell instead of \par.
                const bool lastInCell = block.position() + block.length() > cell.lastPosition();
                out.append(lastInCell ? "\\cell\r\n" : "\\par\r\n");
                if (lastInCell)
                    break;
            }
        }
        out.append("\\row\r\n");
    }
}

// The body is written before the header because writing it can still add colours (cell border
// colours are met only in WriteCellDefinition), and the tables must hold every index the body
// uses.
QByteArray Writer::Write()
{
    CollectTables();
    QByteArray body;
    // A selection with no characters writes only the header and the closing brace.
    const bool emptyRange = !mWholeDocument && mFrom >= mTo;
    for (QTextBlock block = mDocument->findBlock(mFrom); !emptyRange && block.isValid();
         block = block.next()) {
        if (block.position() > mTo || (block.position() == mTo && !mWholeDocument && mTo > mFrom))
            break;
        // Only the whole document writes tables as tables; a selection writes table text as plain
        // paragraphs. After a table, the loop goes on from the block after the table's last
        // position.
        if (QTextTable* table = mWholeDocument ? OutermostTable(block) : nullptr) {
            WriteTable(body, table);
            block = mDocument->findBlock(table->lastPosition());
            continue;
        }
        WriteParagraph(body, block);
        WriteBlockContent(body, block);
        // A block's last character is its paragraph separator. A selection ends a paragraph with
        // \par only when that separator lies in [mFrom, mTo) and the block is not the document's
        // last. For 3..12, a block at 0 of length 8 has its separator at 7 and gets \par, while
        // one whose separator is at 15 does not.
        const int separator = block.position() + block.length() - 1;
        const bool lastBlock = !block.next().isValid();
        if (mWholeDocument || (!lastBlock && separator >= mFrom && separator < mTo))
            body.append("\\par\r\n");
    }
    QByteArray out;
    WriteHeader(out);
    out.append(body);
    out.append("}\r\n");
    return out;
}

} // namespace

QByteArray RtfWriter::Write(const QTextDocument* document)
{
    // characterCount includes the last paragraph's end, so the range covers every block.
    return Writer(document, 0, document->characterCount(), true).Write();
}

QByteArray RtfWriter::Write(const QTextDocument* document, int from, int to)
{
    // A reversed selection is swapped and both ends are clamped to the document, so 12..3 writes
    // the same as 3..12, and to is never below from.
    if (from > to)
        std::swap(from, to);
    from = std::clamp(from, 0, document->characterCount());
    to = std::clamp(to, from, document->characterCount());
    return Writer(document, from, to, false).Write();
}
