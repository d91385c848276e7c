// Pagination and rendering of rich text for LED regions. Layout runs on a prepared copy of the
// control's document: font sizes turned into pixels at 96 DPI and glyphs without antialiasing,
// so that a page comes out the same on every machine and every pixel is on or off.
#include "render/richtext/TRichTextBoxConveter.h"

#include "core/Exception.h"
#include "platform/rtf/RtfFormat.h"
#include "core/language/TLanguageHandler.h"

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Layout positions are fractional; a page takes whole pixels.
constexpr double kEpsilon = 1e-6;
// Width in pixels of one drawn piece of a scrolling strip (whole slices; at least one slice).
constexpr int kTileWidth = 8192;
// Glyphs in one drawn piece of the strip's line: a tile draws the pieces that reach into it, so
// a piece short against a tile keeps the glyphs drawn outside the tile few.
constexpr qsizetype kPieceGlyphs = 64;

int CeilPixels(double value)
{
    return int(std::ceil(value - kEpsilon));
}

// Whether text of this format draws as its bare glyphs in the format's colour: no lines under,
// over or through it, no background, outline or raised or lowered text, and a plain colour.
bool DrawsAsBareGlyphs(const QTextCharFormat& format)
{
    if (format.fontUnderline() || format.underlineStyle() != QTextCharFormat::NoUnderline ||
        format.fontOverline() || format.fontStrikeOut())
        return false;
    if (format.background().style() != Qt::NoBrush || format.isImageFormat() ||
        format.objectType() != QTextFormat::NoObject)
        return false;
    if (format.hasProperty(QTextFormat::TextOutline) && format.textOutline().style() != Qt::NoPen)
        return false;
    if (format.verticalAlignment() != QTextCharFormat::AlignNormal ||
        format.fontCapitalization() == QFont::SmallCaps)
        return false;
    const Qt::BrushStyle style = format.foreground().style();
    return style == Qt::NoBrush || style == Qt::SolidPattern;
}

// Whether the text reads left to right only: no right-to-left letters, numbers or embeddings,
// so that its glyphs stand in the order of its characters. Line and paragraph separators and
// embedded objects do not count as plain text either.
bool IsPlainLeftToRight(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text.at(i).unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < text.size() &&
            text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (code == QChar::LineSeparator || code == QChar::ParagraphSeparator ||
            code == QChar::ObjectReplacementCharacter)
            return false;
        switch (QChar::direction(code)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
        case QChar::DirFSI:
            return false;
        default:
            break;
        }
    }
    return true;
}

[[noreturn]] void ThrowBadAlignment()
{
    throw Exception(TLanguageHandler::Current().GetMessage(
                        QStringLiteral("Comm.BadVerticalAlignment"),
                        QStringLiteral(u"TextVerticalAlignment不存在的值。")),
                    QStringLiteral("vertical alignment outside 0..2"));
}

} // namespace

// The document laid out (a control's own one as it stands, or a prepared copy of it) and its
// lines at the last layout width.
struct TRichTextBoxConveter::Layout
{
    struct Line
    {
        double top = 0;
        double height = 0;
        int firstChar = 0;
        int endChar = 0;
        const QTextLayout* layout = nullptr; // its block's layout, valid until the next layout
        int index = 0;                       // its place in that layout
    };
    enum class Mode
    {
        None,
        Wrapped,
        Strip
    };

    const QTextDocument* source = nullptr;
    quint64 serial = 0;
    QColor textColor;
    QTextDocument* doc = nullptr; // the source's document, or `copy`
    std::unique_ptr<QTextDocument> copy;
    Mode mode = Mode::None;
    double width = -1;
    std::vector<Line> lines;
    double naturalWidth = -1; // the text as one line, measured once per content
    // Plain paragraphs only (no tables, frames, lists or block backgrounds): then a page draws
    // its own lines rather than the whole document under a clip.
    bool linesOnly = false;

    // The strip's lines as short pieces of glyphs in drawing order, each with its colour and the
    // span its glyphs can reach, so that a tile draws only the pieces that reach into it; and
    // the cursor stops of the first line (where its glyphs start), from which the slice borders
    // are read in one pass. Made once per strip layout.
    struct StripPiece
    {
        QColor color;
        QGlyphRun run; // positions in its block's layout
        double left = 0;
        double right = 0; // document pixels
    };
    struct StripLine
    {
        size_t line = 0; // in `lines`
        size_t firstPiece = 0;
        size_t endPiece = 0;
    };
    struct CursorStop
    {
        double x = 0; // in the line's layout
        int position = 0;
    };
    // A run of one colour within a block, in characters of the block.
    struct Range
    {
        int from;
        int length;
        QColor color;
    };
    bool stripReady = false;
    bool stripByGlyphs = false; // the pieces draw the strip as the document's layout would
    std::vector<StripPiece> pieces;
    std::vector<StripLine> stripLines;
    std::vector<CursorStop> stops; // empty when the first line does not read left to right

    bool IsEmpty() const { return doc->characterCount() <= 1; }

    void Prepare(const TRichTextSource& from)
    {
        if (doc && source == from.Document && serial == from.Serial)
            return;
        source = from.Document;
        serial = from.Serial;
        textColor = from.TextColor;
        if (from.LedPixels) {
            copy.reset();
            doc = from.Document;
        } else {
            PrepareCopy();
        }
        mode = Mode::None;
        naturalWidth = -1;
        linesOnly = doc->rootFrame()->childFrames().isEmpty();
        for (QTextBlock block = doc->begin(); linesOnly && block.isValid(); block = block.next())
            linesOnly =
                !block.textList() && !block.blockFormat().hasProperty(QTextFormat::BackgroundBrush);
    }

    void PrepareCopy()
    {
        copy.reset(source->clone());
        doc = copy.get();
        doc->setDocumentMargin(0);
        doc->setDefaultFont(RtfFormat::LedPixelFont(source->defaultFont()));
        doc->setUndoRedoEnabled(false);
        // Collect first: changing formats while walking the fragments would move them.
        struct Range
        {
            int position;
            int length;
            QTextCharFormat format;
        };
        std::vector<Range> ranges;
        std::vector<std::pair<int, QTextCharFormat>> blockFormats;
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            blockFormats.emplace_back(block.position(),
                                      RtfFormat::LedPixelFormat(block.charFormat()));
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                ranges.push_back({fragment.position(), fragment.length(),
                                  RtfFormat::LedPixelFormat(fragment.charFormat())});
            }
        }
        QTextCursor cursor(doc);
        cursor.beginEditBlock();
        for (const auto& [position, format] : blockFormats) {
            cursor.setPosition(position);
            cursor.setBlockCharFormat(format);
        }
        for (const Range& range : ranges) {
            cursor.setPosition(range.position);
            cursor.setPosition(range.position + range.length, QTextCursor::KeepAnchor);
            cursor.setCharFormat(range.format);
        }
        cursor.endEditBlock();
    }

    void Apply(Mode newMode, double newWidth)
    {
        if (mode == newMode && width == newWidth)
            return;
        // The strip does not wrap, so its lines are the same at every width; where no line is
        // placed by the width either, the strip measured without one is already laid out as it
        // would be at this width, and laying it out again would only shape every glyph again.
        if (mode == Mode::Strip && newMode == Mode::Strip && width < 0 && PlacedFromTheLeft()) {
            width = newWidth;
            return;
        }
        QTextOption option = doc->defaultTextOption();
        if (newMode == Mode::Wrapped) {
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            option.setFlags(option.flags() & ~QTextOption::IncludeTrailingSpaces);
        } else {
            // The strip keeps trailing blanks: they space the text from its next repetition.
            option.setWrapMode(QTextOption::NoWrap);
            option.setFlags(option.flags() | QTextOption::IncludeTrailingSpaces);
        }
        doc->setDefaultTextOption(option);
        doc->setTextWidth(newWidth);
        mode = newMode;
        width = newWidth;
        CollectLines();
    }

    // Whether every line starts at its block's left edge whatever the width: plain paragraphs
    // (linesOnly), left to right, aligned to the left.
    bool PlacedFromTheLeft() const
    {
        if (!linesOnly)
            return false;
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            // A block's own alignment, else the document's, as the layout takes it.
            const QTextBlockFormat format = block.blockFormat();
            const Qt::Alignment alignment = format.hasProperty(QTextFormat::BlockAlignment)
                                                ? format.alignment()
                                                : doc->defaultTextOption().alignment();
            const Qt::Alignment horizontal =
                alignment & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
            if (block.textDirection() != Qt::LeftToRight || horizontal != Qt::AlignLeft)
                return false;
        }
        return true;
    }

    void CollectLines()
    {
        lines.clear();
        stripReady = false;
        pieces.clear();
        stripLines.clear();
        stops.clear();
        const double documentHeight = doc->documentLayout()->documentSize().height();
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            if (!layout)
                continue;
            const QTextBlockFormat format = block.blockFormat();
            const QPointF position = layout->position();
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                Line info;
                info.top = std::round(position.y() + line.y() + SlotAdjustment(format, line));
                info.firstChar = block.position() + line.textStart();
                info.endChar = info.firstChar + line.textLength();
                info.layout = layout;
                info.index = i;
                lines.push_back(info);
            }
            if (!lines.empty())
                lines.back().endChar = block.position() + block.length();
        }
        // Each line takes the room down to the next one (spacing included); the first line
        // starts the document, the last one ends it.
        if (!lines.empty())
            lines.front().top = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const double bottom =
                i + 1 < lines.size() ? lines[i + 1].top : std::ceil(documentHeight - kEpsilon);
            lines[i].height = std::max(0.0, bottom - lines[i].top);
        }
    }

    // The distance from a line's glyph box up to the top of the room its spacing gives it:
    // exact spacing puts the baseline at four fifths of the line, at-least spacing puts the
    // extra room above the glyphs.
    static double SlotAdjustment(const QTextBlockFormat& format, const QTextLine& line)
    {
        switch (format.lineHeightType()) {
        case QTextBlockFormat::FixedHeight:
            return line.ascent() + std::max(line.leading(), 0.0) - format.lineHeight() * 4 / 5;
        case QTextBlockFormat::MinimumHeight: {
            const double raw = std::ceil(line.ascent() + line.descent() + line.leading());
            return line.height() - std::max(format.lineHeight(), raw);
        }
        default:
            return 0;
        }
    }

    double NaturalWidth()
    {
        if (naturalWidth < 0) {
            Apply(Mode::Strip, -1);
            naturalWidth = doc->idealWidth();
        }
        return naturalWidth;
    }

    double TallestLine() const
    {
        double tallest = 0;
        for (const Line& line : lines)
            tallest = std::max(tallest, line.height);
        return tallest;
    }

    // Draws the lines the document's layout would draw under the clip `visible`, looking only
    // at lines first - 1 .. last + 1 of `lines` (a page's own lines and their neighbours).
    // False when the document needs its whole layout to draw (then nothing is drawn).
    bool DrawLines(QImage& image, const QPointF& origin, const QRectF& visible, size_t first,
                   size_t last)
    {
        if (!linesOnly || lines.empty())
            return false;
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.translate(origin);
        painter.setPen(textColor);
        const size_t from = first > 0 ? first - 1 : 0;
        const size_t to = std::min(last + 1, lines.size() - 1);
        for (size_t i = from; i <= to; ++i) {
            const QTextLine line = lines[i].layout->lineAt(lines[i].index);
            const QPointF position = lines[i].layout->position();
            const double y = position.y() + line.y();
            // The document layout's own test of a line against the clip.
            if (y > visible.bottom() || y + line.height() < visible.top())
                continue;
            line.draw(&painter, position);
        }
        return true;
    }

    // Cuts the laid-out strip into glyph pieces and cursor stops (see StripPiece). The pieces
    // are made only where bare glyphs draw the text exactly: plain paragraphs of plain
    // left-to-right text whose formats draw nothing but glyphs in a plain colour.
    void PrepareStrip()
    {
        if (stripReady)
            return;
        stripReady = true;
        const QTextOption::Flags shown = QTextOption::ShowTabsAndSpaces |
                                         QTextOption::ShowLineAndParagraphSeparators |
                                         QTextOption::SuppressColors;
        stripByGlyphs = linesOnly && !lines.empty() && !(doc->defaultTextOption().flags() & shown);
        struct BlockRanges
        {
            QTextBlock block;
            bool plain;
            std::vector<Range> ranges;
        };
        std::vector<BlockRanges> blocks;
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            if (!block.layout())
                continue;
            BlockRanges entry{block,
                              block.textDirection() != Qt::RightToLeft &&
                                  IsPlainLeftToRight(block.text()),
                              {}};
            if (!entry.plain)
                stripByGlyphs = false;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QTextCharFormat format = fragment.charFormat();
                if (!DrawsAsBareGlyphs(format))
                    stripByGlyphs = false;
                const QColor color = format.foreground().style() == Qt::NoBrush
                                         ? textColor
                                         : format.foreground().color();
                const int from = fragment.position() - block.position();
                Range* last = entry.ranges.empty() ? nullptr : &entry.ranges.back();
                if (last && last->color == color && last->from + last->length == from)
                    last->length += fragment.length();
                else
                    entry.ranges.push_back({from, fragment.length(), color});
            }
            blocks.push_back(std::move(entry));
        }
        size_t lineAt = 0;
        for (const BlockRanges& entry : blocks) {
            const QTextLayout* layout = entry.block.layout();
            const QString text = entry.block.text();
            const double left = layout->position().x();
            for (int i = 0; i < layout->lineCount(); ++i, ++lineAt) {
                const QTextLine line = layout->lineAt(i);
                const bool withStops = lineAt == 0 && entry.plain;
                double textEnd = std::nan("");
                if (withStops)
                    stops.push_back({line.x(), line.textStart()});
                if (!stripByGlyphs && !withStops)
                    continue;
                StripLine strip{lineAt, pieces.size(), pieces.size()};
                const int lineEnd = line.textStart() + line.textLength();
                // Asking the line for the glyphs of a range goes over the whole line, so the
                // line is asked once where its glyphs can be told apart by where they stand.
                if (!AddLineGlyphs(line, text, entry.ranges, *layout, left, stripByGlyphs,
                                   withStops)) {
                    for (const Range& range : entry.ranges) {
                        if (range.from >= lineEnd || range.from + range.length <= line.textStart())
                            continue;
                        const QList<QGlyphRun> runs = line.glyphRuns(range.from, range.length);
                        if (stripByGlyphs)
                            AddPieces(runs, range.color, left);
                        if (withStops)
                            AddStops(line, runs, text, range.from, range.length, *layout, textEnd);
                    }
                }
                strip.endPiece = pieces.size();
                stripLines.push_back(strip);
                if (withStops)
                    AddStop(line.x() + line.naturalTextWidth(), lineEnd);
            }
        }
        if (!stripByGlyphs) {
            pieces.clear();
            stripLines.clear();
        }
    }

    // The pieces (and the stops, of the first line) of a whole line at once, where its glyphs
    // sorted by where they stand are its characters one for one (tabs have none, a character
    // beyond 16 bits has one), which is how a left-to-right line of plain glyphs stands. False,
    // with nothing added, where the glyphs cannot be matched to the characters so.
    bool AddLineGlyphs(const QTextLine& line, const QString& text, const std::vector<Range>& ranges,
                       const QTextLayout& layout, double left, bool withPieces, bool withStops)
    {
        const QList<QGlyphRun> runs = line.glyphRuns();
        struct Glyph
        {
            double x;
            int run;
            int index;
            int character = 0;
            int range = 0;
        };
        std::vector<QList<quint32>> indexes;
        std::vector<QList<QPointF>> positions;
        std::vector<Glyph> glyphs;
        for (const QGlyphRun& run : runs) {
            indexes.push_back(run.glyphIndexes());
            positions.push_back(run.positions());
            const qsizetype count = std::min(indexes.back().size(), positions.back().size());
            for (qsizetype k = 0; k < count; ++k)
                glyphs.push_back({positions.back()[k].x(), int(indexes.size() - 1), int(k)});
        }
        std::stable_sort(glyphs.begin(), glyphs.end(),
                         [](const Glyph& a, const Glyph& b) { return a.x < b.x; });
        const int lineEnd = line.textStart() + line.textLength();
        size_t at = 0;
        size_t range = 0;
        for (int i = line.textStart(); i < lineEnd && i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('\t') ||
                (i > 0 && text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate()))
                continue;
            if (at == glyphs.size())
                return false;
            while (range < ranges.size() && ranges[range].from + ranges[range].length <= i)
                ++range;
            if (range == ranges.size())
                return false;
            glyphs[at].character = i;
            glyphs[at].range = int(range);
            ++at;
        }
        if (at != glyphs.size())
            return false;
        // Glyphs standing at the same place in different runs keep no order of their own: if
        // their colours differ, which colour goes with which glyph is not known.
        for (size_t j = 1; j < glyphs.size(); ++j) {
            if (glyphs[j].x == glyphs[j - 1].x && glyphs[j].run != glyphs[j - 1].run &&
                ranges[size_t(glyphs[j].range)].color != ranges[size_t(glyphs[j - 1].range)].color)
                return false;
        }
        if (withStops) {
            for (const Glyph& glyph : glyphs) {
                if (layout.isValidCursorPosition(glyph.character))
                    AddStop(glyph.x, glyph.character);
            }
        }
        if (!withPieces)
            return true;
        // Pieces of glyphs next to each other in one colour and one font.
        for (size_t j = 0; j < glyphs.size();) {
            const Glyph& first = glyphs[j];
            const QColor& color = ranges[size_t(first.range)].color;
            size_t end = j + 1;
            while (end < glyphs.size() && end - j < size_t(kPieceGlyphs) &&
                   glyphs[end].run == first.run && ranges[size_t(glyphs[end].range)].color == color)
                ++end;
            const QGlyphRun& run = runs[first.run];
            const QRawFont font = run.rawFont();
            StripPiece piece;
            piece.color = color;
            piece.run.setRawFont(font);
            piece.run.setFlags(run.flags());
            QList<quint32> pieceIndexes;
            QList<QPointF> piecePositions;
            pieceIndexes.reserve(qsizetype(end - j));
            piecePositions.reserve(qsizetype(end - j));
            double low = first.x;
            double high = first.x;
            for (size_t k = j; k < end; ++k) {
                pieceIndexes.append(indexes[size_t(glyphs[k].run)][glyphs[k].index]);
                piecePositions.append(positions[size_t(glyphs[k].run)][glyphs[k].index]);
                low = std::min(low, glyphs[k].x);
                high = std::max(high, glyphs[k].x);
            }
            piece.run.setGlyphIndexes(pieceIndexes);
            piece.run.setPositions(piecePositions);
            const double reach = GlyphReach(font);
            piece.left = left + low - reach;
            piece.right = left + high + reach;
            pieces.push_back(std::move(piece));
            j = end;
        }
        return true;
    }

    // How far a glyph of the font may reach beyond its advance (italic, bold, wide marks): a
    // piece's span is kept generous, so that it is drawn into every tile it may touch.
    static double GlyphReach(const QRawFont& font)
    {
        return std::max(2 * font.maxCharWidth() + font.ascent() + font.descent(),
                        3 * font.pixelSize()) +
               2;
    }

    void AddPieces(const QList<QGlyphRun>& runs, const QColor& color, double left)
    {
        for (const QGlyphRun& run : runs) {
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            const QRawFont font = run.rawFont();
            const double reach = GlyphReach(font);
            const qsizetype count = std::min(glyphs.size(), positions.size());
            for (qsizetype at = 0; at < count; at += kPieceGlyphs) {
                const qsizetype n = std::min(kPieceGlyphs, count - at);
                StripPiece piece;
                piece.color = color;
                piece.run.setRawFont(font);
                piece.run.setFlags(run.flags());
                piece.run.setGlyphIndexes(glyphs.mid(at, n));
                piece.run.setPositions(positions.mid(at, n));
                double low = positions[at].x();
                double high = low;
                for (qsizetype k = at; k < at + n; ++k) {
                    low = std::min(low, positions[k].x());
                    high = std::max(high, positions[k].x());
                }
                piece.left = left + low - reach;
                piece.right = left + high + reach;
                pieces.push_back(std::move(piece));
            }
        }
    }

    // The stops of characters from .. from + length of a left-to-right line, whose glyphs are
    // `runs`. Between tabs (which have no glyph), with one glyph per character, each character
    // that a cursor may stand before gets a stop where its glyph starts; otherwise the piece of
    // text gets one stop where its first glyph starts. A tab starts where the text before it
    // ends (`textEnd`, carried from piece to piece; not known after a tab).
    void AddStops(const QTextLine& line, const QList<QGlyphRun>& runs, const QString& text,
                  int from, int length, const QTextLayout& layout, double& textEnd)
    {
        const int end = std::min(from + length, int(text.size()));
        int piece = from;
        while (piece < end) {
            int pieceEnd = piece;
            while (pieceEnd < end && text.at(pieceEnd) != QLatin1Char('\t'))
                ++pieceEnd;
            if (pieceEnd > piece) {
                AddPieceStops(pieceEnd - piece == length ? runs
                                                         : line.glyphRuns(piece, pieceEnd - piece),
                              text, piece, pieceEnd - piece, layout, textEnd);
            }
            if (pieceEnd < end) { // a tab
                if (!std::isnan(textEnd))
                    AddStop(textEnd, pieceEnd);
                textEnd = std::nan("");
            }
            piece = pieceEnd + 1;
        }
    }

    void AddPieceStops(const QList<QGlyphRun>& runs, const QString& text, int from, int length,
                       const QTextLayout& layout, double& textEnd)
    {
        // Runs of one font are merged, so glyphs come in the order of the text only once they
        // are sorted by where they stand.
        std::vector<double> starts;
        for (const QGlyphRun& run : runs) {
            for (const QPointF& position : run.positions())
                starts.push_back(position.x());
            const double right = run.boundingRect().right();
            textEnd = std::isnan(textEnd) ? right : std::max(textEnd, right);
        }
        if (starts.empty())
            return;
        std::stable_sort(starts.begin(), starts.end());
        const auto secondHalf = [&](int i) {
            return i > from && text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate();
        };
        size_t characters = 0;
        for (int i = from; i < from + length; ++i)
            characters += !secondHalf(i);
        if (starts.size() != characters) {
            AddStop(starts.front(), from);
            return;
        }
        size_t glyph = 0;
        for (int i = from; i < from + length; ++i) {
            if (secondHalf(i))
                continue;
            if (layout.isValidCursorPosition(i))
                AddStop(starts[glyph], i);
            ++glyph;
        }
    }

    void AddStop(double x, int position)
    {
        if (stops.empty() || stops.back().position != position)
            stops.push_back({x, position});
    }

    // The cursor positions nearest to x = 0, width, 2 width ... count widths on the strip's
    // first line, as a click there would place the cursor.
    std::vector<int> StripBorders(int count, int width)
    {
        std::vector<int> borders(size_t(count) + 1, 0);
        if (lines.empty())
            return borders;
        PrepareStrip();
        const QTextLayout& layout = *lines.front().layout;
        const QTextLine line = layout.lineAt(lines.front().index);
        // Between two stops with no cursor position between them the nearer one is taken; where
        // the glyphs leave positions between two stops unplaced (ligatures, composed marks, a
        // tab after a tab) or do not follow the text at all (right to left), the line is asked.
        size_t at = 0; // the last stop at or left of x
        for (int i = 0; i <= count; ++i) {
            const double x = double(i) * width;
            while (at + 1 < stops.size() && stops[at + 1].x <= x)
                ++at;
            if (stops.empty()) {
                borders[size_t(i)] = line.xToCursor(x);
            } else if (at + 1 >= stops.size() || x < stops[at].x) {
                borders[size_t(i)] = stops[at].position; // before or after the glyphs
            } else {
                const CursorStop& left = stops[at];
                const CursorStop& right = stops[at + 1];
                if (layout.nextCursorPosition(left.position) == right.position && right.x >= left.x)
                    borders[size_t(i)] =
                        x <= (left.x + right.x) / 2 ? left.position : right.position;
                else
                    borders[size_t(i)] = line.xToCursor(x);
            }
        }
        return borders;
    }

    // Draws the strip's glyph pieces that reach into `visible`, on the lines the document's
    // layout would draw there. False when the strip needs the document's own drawing (then
    // nothing is drawn).
    bool DrawStrip(QImage& image, const QPointF& origin, const QRectF& visible)
    {
        PrepareStrip();
        if (!stripByGlyphs)
            return false;
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.translate(origin);
        QColor pen;
        for (const StripLine& strip : stripLines) {
            const Line& info = lines[strip.line];
            const QTextLine line = info.layout->lineAt(info.index);
            const QPointF position = info.layout->position();
            const double y = position.y() + line.y();
            if (y > visible.bottom() || y + line.height() < visible.top())
                continue;
            for (size_t i = strip.firstPiece; i < strip.endPiece; ++i) {
                const StripPiece& piece = pieces[i];
                if (piece.right < visible.left() || piece.left > visible.right())
                    continue;
                if (piece.color != pen || i == strip.firstPiece) {
                    pen = piece.color;
                    painter.setPen(pen);
                }
                painter.drawGlyphRun(position, piece.run);
            }
        }
        return true;
    }

    void Draw(QImage& image, const QPointF& origin, const QRectF& visible)
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.translate(origin);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, textColor);
        context.clip = visible;
        doc->documentLayout()->draw(&painter, context);
    }
};

TRichTextBoxConveter::TRichTextBoxConveter() : mLayout(std::make_unique<Layout>()) {}

TRichTextBoxConveter::~TRichTextBoxConveter() = default;

int TRichTextBoxConveter::PixelsToTwips(int pixels, int dpi)
{
    return dpi > 0 ? int(qint64(pixels) * RtfFormat::kTwipsPerInch / dpi) : 0;
}

int TRichTextBoxConveter::TwipsToPixels(int twips, int dpi)
{
    return int(qint64(twips) * dpi / RtfFormat::kTwipsPerInch);
}

int TRichTextBoxConveter::MaxPageHeight() const
{
    int tallest = 0;
    for (const TRtfPageInfo* page : mPages)
        tallest = std::max(tallest, page->Height);
    return tallest;
}

int TRichTextBoxConveter::Paginate(const TRichTextSource& source, int width, bool singleLine,
                                   int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    if (!mProbing) {
        mPages.Clear();
        mStripPages = StripKey();
    }
    mLayout->Prepare(source);
    if (mLayout->IsEmpty())
        return 0;
    mLayout->Apply(Layout::Mode::Wrapped, width);
    // Greedy pages of whole lines; a line taller than the page still makes a page of its own,
    // so no text is lost.
    const auto& lines = mLayout->lines;
    int count = 0;
    size_t first = 0;
    while (first < lines.size()) {
        size_t last = first; // inclusive
        if (!singleLine) {
            while (last + 1 < lines.size() &&
                   lines[last + 1].top + lines[last + 1].height - lines[first].top <=
                       height + kEpsilon)
                ++last;
        }
        ++count;
        if (!mProbing) {
            auto page = std::make_unique<TRtfPageInfo>();
            page->PageNumber = count;
            page->FirstChar = lines[first].firstChar;
            page->EndChar = lines[last].endChar;
            page->Top = int(std::lround(lines[first].top));
            page->Height = int(std::lround(lines[last].top + lines[last].height)) - page->Top;
            page->Width = width;
            page->SingleLine = singleLine;
            mPages.Add(std::move(page));
        }
        first = last + 1;
    }
    return count;
}

int TRichTextBoxConveter::CountStripPages(const TRichTextSource& source, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    const StripKey key{source.Document, source.Serial, width, height};
    if (!mProbing && key == mStripPages && !mPages.IsEmpty())
        return mPages.Count();
    if (!mProbing) {
        mPages.Clear();
        mStripPages = StripKey();
    }
    mLayout->Prepare(source);
    if (mLayout->IsEmpty())
        return 0;
    const int natural = CeilPixels(mLayout->NaturalWidth());
    const int count = std::max(1, (natural + width - 1) / width);
    if (mProbing)
        return count;
    mLayout->Apply(Layout::Mode::Strip, double(count) * width);
    const int lineHeight = CeilPixels(mLayout->TallestLine());
    // Each slice ends where the next begins.
    const std::vector<int> borders = mLayout->StripBorders(count, width);
    for (int i = 1; i <= count; ++i) {
        auto page = std::make_unique<TRtfPageInfo>();
        page->PageNumber = i;
        page->FirstChar = borders[size_t(i) - 1];
        page->EndChar = borders[size_t(i)];
        page->Height = lineHeight;
        page->Width = width;
        page->SingleLine = true;
        mPages.Add(std::move(page));
    }
    mStripPages = key;
    mStripLineHeight = lineHeight;
    return count;
}

int TRichTextBoxConveter::MeasureTailWidth(const TRichTextSource& source, int width,
                                           int& textHeight, int height)
{
    const int count = CountStripPages(source, width, height);
    if (count <= 0)
        return 0;
    textHeight = 0;
    // The natural width of the whole text in its own formats, one character or many.
    const int fitted = CeilPixels(mLayout->NaturalWidth());
    return std::max(0, count * width - fitted);
}

int TRichTextBoxConveter::LastPageHeight(const TRichTextSource& source, int width, int height)
{
    if (Paginate(source, width, false, height) <= 0 || mPages.IsEmpty())
        return 0;
    return std::max(0, mPages.Last()->Height);
}

int TRichTextBoxConveter::VerticalOffset(const TRtfPageInfo& page, int bitmapHeight) const
{
    return VerticalOffset(page.VertAlignment, page.SingleLine ? MaxPageHeight() : page.Height,
                          bitmapHeight);
}

int TRichTextBoxConveter::VerticalOffset(int alignment, int used, int bitmapHeight)
{
    switch (alignment) {
    case vaTop:
        return 0;
    case vaCenter:
        return (bitmapHeight - used) / 2; // a taller text moves up
    case vaBottom:
        return bitmapHeight - used;
    default:
        ThrowBadAlignment();
    }
}

TLedBitmap TRichTextBoxConveter::RenderPage(const TRichTextSource& source, int width,
                                            int vertAlignment, int pageNumber, int height)
{
    QImage image = PageImage(source, width, vertAlignment, pageNumber, height);
    if (image.isNull())
        return TLedBitmap();
    image.reinterpretAsFormat(QImage::Format_ARGB32);
    return TLedBitmap(std::move(image));
}

QImage TRichTextBoxConveter::PageImage(const TRichTextSource& source, int width, int vertAlignment,
                                       int pageNumber, int height)
{
    if (vertAlignment < vaTop || vertAlignment > vaBottom)
        ThrowBadAlignment();
    if (mPages.IsEmpty() || pageNumber < 1 || pageNumber > mPages.Count() || width <= 0 ||
        height <= 0)
        return QImage();
    TRtfPageInfo& page = *mPages[pageNumber - 1];
    page.VertAlignment = std::uint8_t(vertAlignment);
    const int offset = VerticalOffset(page, height);

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    mLayout->Prepare(source);
    mLayout->Apply(Layout::Mode::Wrapped, width);
    // Only the page's own lines: the clip ends just inside the page's first and last line.
    const QRectF lines(0, page.Top + 0.25, width, std::max(0.5, page.Height - 0.5));
    const auto& laid = mLayout->lines;
    const auto first = std::lower_bound(
        laid.begin(), laid.end(), page.FirstChar,
        [](const Layout::Line& line, int position) { return line.firstChar < position; });
    const auto end = std::lower_bound(
        first, laid.end(), page.EndChar,
        [](const Layout::Line& line, int position) { return line.firstChar < position; });
    const bool drawn =
        first != laid.end() && end != first &&
        mLayout->DrawLines(image, QPointF(0, offset - page.Top), lines,
                           size_t(first - laid.begin()), size_t(end - laid.begin()) - 1);
    if (!drawn)
        mLayout->Draw(image, QPointF(0, offset - page.Top), lines);
    return image;
}

TLedBitmap TRichTextBoxConveter::RenderStripSlice(const TRichTextSource& source, int width,
                                                  int vertAlignment, int sliceNumber, int height)
{
    const QImage slice = StripSliceShare(source, width, vertAlignment, sliceNumber, height);
    return slice.isNull() ? TLedBitmap() : TLedBitmap(slice.convertToFormat(QImage::Format_ARGB32));
}

QImage TRichTextBoxConveter::StripSlice(const TRichTextSource& source, int width, int vertAlignment,
                                        int sliceNumber, int height)
{
    return StripSliceShare(source, width, vertAlignment, sliceNumber, height)
        .convertToFormat(QImage::Format_RGB888);
}

QImage TRichTextBoxConveter::StripSliceShare(const TRichTextSource& source, int width,
                                             int vertAlignment, int sliceNumber, int height)
{
    if (vertAlignment < vaTop || vertAlignment > vaBottom)
        ThrowBadAlignment();
    const int count = mPages.Count();
    if (count == 0 || sliceNumber < 1 || sliceNumber > count || width <= 0 || height <= 0)
        return QImage();
    TRtfPageInfo& page = *mPages[sliceNumber - 1];
    page.VertAlignment = std::uint8_t(vertAlignment);
    // A single-line page is placed by the tallest line of the strip; the slices of a counted
    // strip all take its line height.
    const StripKey key{source.Document, source.Serial, width, height};
    const int used = key == mStripPages ? mStripLineHeight : MaxPageHeight();
    const int offset = VerticalOffset(vertAlignment, used, height);

    mLayout->Prepare(source);
    mLayout->Apply(Layout::Mode::Strip, double(count) * width);
    const QRgb back = mBackColor | 0xFF000000u;
    const bool sameStrip = mTile.document == source.Document && mTile.serial == source.Serial &&
                           mTile.stripWidth == count * width && mTile.sliceWidth == width &&
                           mTile.height == height && mTile.offset == offset &&
                           mTile.backColor == back;
    if (!sameStrip || sliceNumber < mTile.firstSlice ||
        sliceNumber >= mTile.firstSlice + mTile.slices) {
        // A tile of about kTileWidth pixels of whole slices, starting at the asked slice.
        const int perTile = std::max(1, kTileWidth / width);
        mTile.document = source.Document;
        mTile.serial = source.Serial;
        mTile.stripWidth = count * width;
        mTile.sliceWidth = width;
        mTile.height = height;
        mTile.offset = offset;
        mTile.backColor = back;
        mTile.firstSlice = sliceNumber;
        mTile.slices = std::min(perTile, count - sliceNumber + 1);
        // 32-bit RGB, which glyphs are drawn into fastest and the colour filter reads as it
        // stands: a slice goes to it without conversion. The last tile's pixels are drawn over
        // when no slice handed out still shows them.
        const QSize size(mTile.slices * width, height);
        if (mTile.image.size() != size || !mTile.image.isDetached())
            mTile.image = QImage(size, QImage::Format_RGB32);
        mTile.image.fill(QColor::fromRgb(back));
        const double left = double(sliceNumber - 1) * width;
        const QPointF origin(-left, offset);
        const QRectF visible(left, -offset, mTile.image.width(), height);
        if (!mLayout->DrawStrip(mTile.image, origin, visible))
            mLayout->Draw(mTile.image, origin, visible);
    }
    // A read-only view into the tile that holds a share of the tile until it is gone, so the
    // tile's next redraw (into a new image) never changes a slice handed out.
    const QImage& tile = mTile.image;
    const uchar* bits = tile.constBits() + qsizetype(sliceNumber - mTile.firstSlice) * width * 4;
    return QImage(
        bits, width, height, tile.bytesPerLine(), tile.format(),
        [](void* share) { delete static_cast<QImage*>(share); }, new QImage(tile));
}
