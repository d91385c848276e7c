// Pagination and rendering of rich text for LED regions. Layout runs on a prepared copy of the
// control's document: font sizes turned into pixels at 96 DPI and glyphs without antialiasing,
// so that a page comes out the same on every machine and every pixel is on or off.
#include "render/richtext/TRichTextBoxConveter.h"

#include "core/Exception.h"
#include "platform/rtf/RtfFormat.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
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
constexpr int kTileWidth = 16384;

int CeilPixels(double value)
{
    return int(std::ceil(value - kEpsilon));
}

QTextCharFormat PixelFormat(QTextCharFormat format)
{
    if (format.hasProperty(QTextFormat::FontPointSize)) {
        const double points = format.fontPointSize();
        format.clearProperty(QTextFormat::FontPointSize);
        format.setProperty(QTextFormat::FontPixelSize,
                           std::max(1, int(std::lround(points * RtfFormat::kLayoutDpi / 72.0))));
    }
    format.setFontStyleStrategy(QFont::NoAntialias);
    return format;
}

QFont PixelFont(QFont font)
{
    if (font.pixelSize() <= 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pointSizeF() * RtfFormat::kLayoutDpi / 72.0))));
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

[[noreturn]] void ThrowBadAlignment()
{
    throw Exception(QStringLiteral(u"TextVerticalAlignment不存在的值。"),
                    QStringLiteral("vertical alignment outside 0..2"));
}

} // namespace

// A prepared copy of one control's document and its lines at the last layout width.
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
    enum class Mode { None, Wrapped, Strip };

    const QTextDocument* source = nullptr;
    quint64 serial = 0;
    QColor textColor;
    std::unique_ptr<QTextDocument> doc;
    Mode mode = Mode::None;
    double width = -1;
    std::vector<Line> lines;
    double naturalWidth = -1; // the text as one line, measured once per content
    // Plain paragraphs only (no tables, frames, lists or block backgrounds): then a page draws
    // its own lines rather than the whole document under a clip.
    bool linesOnly = false;

    bool IsEmpty() const { return doc->characterCount() <= 1; }

    void Prepare(TEasyOleRichEdit& edit)
    {
        if (doc && source == edit.document() && serial == edit.ContentSerial())
            return;
        source = edit.document();
        serial = edit.ContentSerial();
        textColor = edit.DefaultTextColor();
        doc.reset(source->clone());
        doc->setDocumentMargin(0);
        doc->setDefaultFont(PixelFont(source->defaultFont()));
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
            blockFormats.emplace_back(block.position(), PixelFormat(block.charFormat()));
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                ranges.push_back(
                    {fragment.position(), fragment.length(), PixelFormat(fragment.charFormat())});
            }
        }
        QTextCursor cursor(doc.get());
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
        mode = Mode::None;
        naturalWidth = -1;
        linesOnly = doc->rootFrame()->childFrames().isEmpty();
        for (QTextBlock block = doc->begin(); linesOnly && block.isValid(); block = block.next())
            linesOnly = !block.textList() && !block.blockFormat().hasProperty(
                                                  QTextFormat::BackgroundBrush);
    }

    void Apply(Mode newMode, double newWidth)
    {
        if (mode == newMode && width == newWidth)
            return;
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

    void CollectLines()
    {
        lines.clear();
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

int TRichTextBoxConveter::Paginate(TEasyOleRichEdit& edit, int width, bool singleLine, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    if (!mProbing) {
        mPages.Clear();
        mStripPages = StripKey();
    }
    mLayout->Prepare(edit);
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
            while (last + 1 < lines.size()
                   && lines[last + 1].top + lines[last + 1].height - lines[first].top
                          <= height + kEpsilon)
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

int TRichTextBoxConveter::CountStripPages(TEasyOleRichEdit& edit, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    const StripKey key{edit.document(), edit.ContentSerial(), width, height};
    if (!mProbing && key == mStripPages && !mPages.IsEmpty())
        return mPages.Count();
    if (!mProbing) {
        mPages.Clear();
        mStripPages = StripKey();
    }
    mLayout->Prepare(edit);
    if (mLayout->IsEmpty())
        return 0;
    const int natural = CeilPixels(mLayout->NaturalWidth());
    const int count = std::max(1, (natural + width - 1) / width);
    if (mProbing)
        return count;
    mLayout->Apply(Layout::Mode::Strip, double(count) * width);
    const int lineHeight = CeilPixels(mLayout->TallestLine());
    const QTextLayout* layout = mLayout->doc->begin().layout();
    const QTextLine line = layout && layout->lineCount() > 0 ? layout->lineAt(0) : QTextLine();
    // Each slice ends where the next begins: the line is asked once per slice border.
    int start = line.isValid() ? line.xToCursor(0) : 0;
    for (int i = 1; i <= count; ++i) {
        auto page = std::make_unique<TRtfPageInfo>();
        page->PageNumber = i;
        if (line.isValid()) {
            page->FirstChar = start;
            page->EndChar = line.xToCursor(double(i) * width);
            start = page->EndChar;
        }
        page->Height = lineHeight;
        page->Width = width;
        page->SingleLine = true;
        mPages.Add(std::move(page));
    }
    mStripPages = key;
    return count;
}

int TRichTextBoxConveter::MeasureTailWidth(TEasyOleRichEdit& edit, int width, int& textHeight,
                                           int height)
{
    const int count = CountStripPages(edit, width, height);
    if (count <= 0)
        return 0;
    textHeight = 0;
    // The natural width of the whole text in its own formats, one character or many.
    const int fitted = CeilPixels(mLayout->NaturalWidth());
    return std::max(0, count * width - fitted);
}

int TRichTextBoxConveter::LastPageHeight(TEasyOleRichEdit& edit, int width, int height)
{
    if (Paginate(edit, width, false, height) <= 0 || mPages.IsEmpty())
        return 0;
    return std::max(0, mPages.Last()->Height);
}

int TRichTextBoxConveter::VerticalOffset(const TRtfPageInfo& page, int bitmapHeight) const
{
    const int used = page.SingleLine ? MaxPageHeight() : page.Height;
    switch (page.VertAlignment) {
    case vaTop: return 0;
    case vaCenter: return (bitmapHeight - used) / 2; // a taller text moves up
    case vaBottom: return bitmapHeight - used;
    default: ThrowBadAlignment();
    }
}

TLedBitmap TRichTextBoxConveter::RenderPage(TEasyOleRichEdit& edit, int width, int vertAlignment,
                                            int pageNumber, int height)
{
    if (vertAlignment < vaTop || vertAlignment > vaBottom)
        ThrowBadAlignment();
    if (mPages.IsEmpty() || pageNumber < 1 || pageNumber > mPages.Count() || width <= 0
        || height <= 0)
        return TLedBitmap();
    TRtfPageInfo& page = *mPages[pageNumber - 1];
    page.VertAlignment = std::uint8_t(vertAlignment);
    const int offset = VerticalOffset(page, height);

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    mLayout->Prepare(edit);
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
    image.reinterpretAsFormat(QImage::Format_ARGB32);
    return TLedBitmap(std::move(image));
}

TLedBitmap TRichTextBoxConveter::RenderStripSlice(TEasyOleRichEdit& edit, int width,
                                                  int vertAlignment, int sliceNumber, int height)
{
    if (vertAlignment < vaTop || vertAlignment > vaBottom)
        ThrowBadAlignment();
    const int count = mPages.Count();
    if (count == 0 || sliceNumber < 1 || sliceNumber > count || width <= 0 || height <= 0)
        return TLedBitmap();
    TRtfPageInfo& page = *mPages[sliceNumber - 1];
    page.VertAlignment = std::uint8_t(vertAlignment);
    // A single-line page is placed by the tallest line of the strip.
    const int offset = VerticalOffset(page, height);

    mLayout->Prepare(edit);
    mLayout->Apply(Layout::Mode::Strip, double(count) * width);
    const QRgb back = mBackColor | 0xFF000000u;
    const bool sameStrip = mTile.document == edit.document()
                           && mTile.serial == edit.ContentSerial()
                           && mTile.stripWidth == count * width && mTile.sliceWidth == width
                           && mTile.height == height && mTile.offset == offset
                           && mTile.backColor == back;
    if (!sameStrip || sliceNumber < mTile.firstSlice
        || sliceNumber >= mTile.firstSlice + mTile.slices) {
        // A tile of about kTileWidth pixels of whole slices, starting at the asked slice.
        const int perTile = std::max(1, kTileWidth / width);
        mTile.document = edit.document();
        mTile.serial = edit.ContentSerial();
        mTile.stripWidth = count * width;
        mTile.sliceWidth = width;
        mTile.height = height;
        mTile.offset = offset;
        mTile.backColor = back;
        mTile.firstSlice = sliceNumber;
        mTile.slices = std::min(perTile, count - sliceNumber + 1);
        mTile.image = QImage(mTile.slices * width, height, QImage::Format_RGB32);
        mTile.image.fill(back);
        const double left = double(sliceNumber - 1) * width;
        mLayout->Draw(mTile.image, QPointF(-left, offset),
                      QRectF(left, -offset, mTile.image.width(), height));
    }
    QImage image = mTile.image.copy((sliceNumber - mTile.firstSlice) * width, 0, width, height);
    image.reinterpretAsFormat(QImage::Format_ARGB32);
    return TLedBitmap(std::move(image));
}
