// The paginator on the bundled CJK font: pages cover the text with whole lines, a line taller
// than the page is kept, strip slices and tail widths, pixels drawn on or off.
#include "render/richtext/TRichTextBoxConveter.h"

#include "core/Exception.h"
#include "render/richtext/TEasyOleRichEdit.h"
#include "tests/support/PinnedFont.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QSet>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// RTF in the bundled font at a size in half-points; the text is given as \u escapes.
QString RtfOf(const QString& text, int halfPoints = 24, const char* extra = "")
{
    QString body;
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\n'))
            body += QStringLiteral("\\par ");
        else if (ch.unicode() < 0x80)
            body += ch;
        else
            body += QStringLiteral("\\u%1?").arg(qint16(ch.unicode()));
    }
    return (QStringLiteral("{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 ") +
            testsupport::PinnedCjkFamily() +
            QStringLiteral(";}}{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green255\\blue0;}"
                           "\\pard\\f0\\fs%1%2 %3}"))
        .arg(halfPoints)
        .arg(QLatin1String(extra))
        .arg(body);
}

QString Chinese(int count)
{
    const QString sample = QString::fromUtf8("欢迎光临显示屏节目文字测试");
    QString out;
    for (int i = 0; i < count; ++i)
        out += sample.at(i % sample.size());
    return out;
}

// Rows that hold at least one pixel different from the background.
QList<int> LitRows(const QImage& image, QRgb background = qRgb(0, 0, 0))
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] | 0xFF000000u) != (background | 0xFF000000u)) {
                rows.append(y);
                break;
            }
        }
    }
    return rows;
}

QSet<QRgb> Colours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            colours.insert(line[x] | 0xFF000000u);
    }
    return colours;
}

class TRichTextBoxConveterTest : public ::testing::Test
{
protected:
    // The height one line of the text's font takes.
    int LineHeight()
    {
        TRichTextBoxConveter probe;
        EXPECT_GT(probe.Paginate(edit, 1000, true, 1000), 0);
        return probe.Pages().IsEmpty() ? 0 : probe.Pages()[0]->Height;
    }

    TEasyOleRichEdit edit;
    TRichTextBoxConveter converter;
};

} // namespace

TEST_F(TRichTextBoxConveterTest, PagesCoverTheTextWithWholeLines)
{
    edit.SetRTF(RtfOf(Chinese(100)));
    const int line = LineHeight();
    ASSERT_GE(line, 16);
    const int characters = edit.document()->characterCount();
    struct Case
    {
        int width;
        int height;
        int pages; // 16 px characters: width / 16 per line
    };
    const Case cases[] = {
        {128, 3 * line + 1, 5}, // 13 lines, 3 per page
        {128, 3 * line, 5},     // exactly three lines fit
        {128, 3 * line - 1, 7}, // only two fit
        {64, 16 * line, 2},     // 25 lines, 16 per page
        {1700, line, 1},        // one line
        {128, line - 4, 13},    // every line taller than the page: one line per page
        {8, 10 * line, 10},     // narrower than a character: one character per line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ASSERT_EQ(converter.Paginate(edit, c.width, false, c.height), c.pages);
        ASSERT_EQ(converter.Pages().Count(), c.pages);
        int expectedFirst = 0;
        for (int i = 0; i < c.pages; ++i) {
            const TRtfPageInfo& page = *converter.Pages()[i];
            EXPECT_EQ(page.PageNumber, i + 1);
            EXPECT_EQ(page.FirstChar, expectedFirst);
            EXPECT_GT(page.EndChar, page.FirstChar);
            EXPECT_EQ(page.Height % line, 0) << "a page holds whole lines";
            EXPECT_TRUE(page.Height <= c.height || page.Height == line);
            EXPECT_EQ(page.Width, c.width);
            expectedFirst = page.EndChar;
        }
        EXPECT_EQ(expectedFirst, characters) << "the pages end where the text ends";
        const int lastHeight = converter.Pages().Last()->Height;
        EXPECT_EQ(converter.LastPageHeight(edit, c.width, c.height), lastHeight);
    }
}

TEST_F(TRichTextBoxConveterTest, SizesAndEmptyTextGiveNoPages)
{
    edit.SetRTF(RtfOf(QStringLiteral("text")));
    EXPECT_EQ(converter.Paginate(edit, 0, false, 16), 0);
    EXPECT_EQ(converter.Paginate(edit, 16, false, -1), 0);
    EXPECT_EQ(converter.CountStripPages(edit, 0, 16), 0);
    EXPECT_TRUE(converter.Pages().IsEmpty());
    edit.SetRTF(QString());
    EXPECT_EQ(converter.Paginate(edit, 64, false, 16), 0);
    EXPECT_EQ(converter.CountStripPages(edit, 64, 16), 0);
    EXPECT_EQ(converter.LastPageHeight(edit, 64, 16), 0);
    EXPECT_TRUE(converter.RenderPage(edit, 64, vaTop, 1, 16).isNull());
    EXPECT_TRUE(converter.RenderStripSlice(edit, 64, vaTop, 1, 16).isNull());
}

TEST_F(TRichTextBoxConveterTest, TrailingBlanksAtAWrapTakeNoLine)
{
    // 4 wide letters, blanks beyond the width, then a word: the blanks hang at the wrap.
    edit.SetRTF(RtfOf(QStringLiteral("WWWW                                        WW")));
    QFont font(testsupport::PinnedCjkFamily());
    font.setPixelSize(16);
    const int width = QFontMetrics(font).horizontalAdvance(QStringLiteral("WWWW")) + 2;
    ASSERT_EQ(converter.Paginate(edit, width, true, 100), 2);
    const QString text = edit.document()->toPlainText();
    EXPECT_EQ(converter.Pages()[1]->FirstChar, text.lastIndexOf(QStringLiteral("WW")) - 0)
        << "the second line starts with the word after the blanks";
}

TEST_F(TRichTextBoxConveterTest, ProbingLeavesPagesAlone)
{
    edit.SetRTF(RtfOf(Chinese(20)));
    ASSERT_EQ(converter.Paginate(edit, 64, false, 1000), 1);
    converter.SetProbing(true);
    EXPECT_EQ(converter.Paginate(edit, 16, true, 1000), 20);
    converter.SetProbing(false);
    EXPECT_EQ(converter.Pages().Count(), 1);
}

TEST_F(TRichTextBoxConveterTest, StripSlicesAndTailWidth)
{
    struct Case
    {
        int characters;
        int width;
        int slices;
        int tail;
    };
    const Case cases[] = {
        {20, 64, 5, 0},  // 320 px in 64 px slices
        {21, 64, 6, 48}, // 336 px: 48 px left in the last slice
        {3, 128, 1, 80}, // fits in one slice
        {2000, 128, 250, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.characters << " characters, " << c.width);
        edit.SetRTF(RtfOf(Chinese(c.characters)));
        EXPECT_EQ(converter.CountStripPages(edit, c.width, 16), c.slices);
        EXPECT_EQ(converter.Pages().Count(), c.slices);
        int textHeight = 7;
        EXPECT_EQ(converter.MeasureTailWidth(edit, c.width, textHeight, 16), c.tail);
        EXPECT_EQ(textHeight, 0);
        EXPECT_EQ(converter.Pages().Count(), c.slices);
    }
}

TEST_F(TRichTextBoxConveterTest, TailOfOneCharacterIsMeasuredInItsOwnFormat)
{
    edit.SetRTF(RtfOf(QStringLiteral("W"), 72, "\\b"));
    QFont font(testsupport::PinnedCjkFamily());
    font.setPixelSize(48);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    const int advance = QFontMetrics(font).horizontalAdvance(QLatin1Char('W'));
    int textHeight = 0;
    const int tail = converter.MeasureTailWidth(edit, 128, textHeight, 64);
    EXPECT_NEAR(tail, 128 - advance, 2); // synthetic bold may add a pixel or two
    QFont small(testsupport::PinnedCjkFamily());
    small.setPixelSize(16);
    EXPECT_LT(tail, 128 - QFontMetrics(small).horizontalAdvance(QLatin1Char('W')) - 20);
}

TEST_F(TRichTextBoxConveterTest, SlicesJoinIntoTheWholeStrip)
{
    edit.SetRTF(RtfOf(Chinese(23) + QStringLiteral(" Ag|"), 24, "\\qc"));
    const int width = 40;
    const int slices = converter.CountStripPages(edit, width, 20);
    ASSERT_GT(slices, 5);
    QImage joined(slices * width, 20, QImage::Format_ARGB32);
    {
        QPainter painter(&joined);
        for (int i = 1; i <= slices; ++i) {
            const QImage slice = converter.RenderStripSlice(edit, width, vaCenter, i, 20);
            ASSERT_EQ(slice.size(), QSize(width, 20));
            painter.drawImage((i - 1) * width, 0, slice);
        }
    }
    // The same strip as one slice of the whole width.
    TRichTextBoxConveter whole;
    ASSERT_EQ(whole.CountStripPages(edit, slices * width, 20), 1);
    const QImage reference = whole.RenderStripSlice(edit, slices * width, vaCenter, 1, 20);
    EXPECT_EQ(joined.convertToFormat(QImage::Format_RGB32),
              reference.convertToFormat(QImage::Format_RGB32));
    EXPECT_FALSE(LitRows(reference).isEmpty());
    EXPECT_TRUE(converter.RenderStripSlice(edit, width, vaTop, slices + 1, 20).isNull());
    EXPECT_TRUE(converter.RenderStripSlice(edit, width, vaTop, 0, 20).isNull());
}

// A long strip of mixed text, cut in slices that fall on both sides of the strip's drawing tiles,
// joins into the very pixels of the same text drawn as one whole line (a page as wide as the
// strip), whether its glyphs are drawn one by one or the text needs its layout's own drawing.
TEST_F(TRichTextBoxConveterTest, LongMixedStripJoinsIntoTheWholeLine)
{
    const QString cjk = testsupport::PinnedCjkFamily();
    const QString latin = testsupport::PinnedLatinFamily();
    struct Case
    {
        const char* name;
        QString piece; // repeated into `size` characters of RTF, a strip over 33,000 px long
        int size;
        bool leftToRight;
    };
    const Case cases[] = {
        {"fonts, colours, bold, italic, spacing, a tab",
         QStringLiteral("\\f0\\cf1 \\u27426?\\u-28722?\\u20809? \\f1\\cf2\\b Bold W\\b0  "
                        "\\i ital\\i0\\tab\\cf3\\fs32 Big\\fs24  \\f0\\expndtw30 "
                        "\\u20020?sp\\expndtw0\\cf0  plain "),
         42000, true},
        {"underlined and struck-out text",
         QStringLiteral("\\f0\\cf1 \\u27426?\\u-28722? \\ul under\\ulnone  \\cf2\\strike "
                        "gone\\strike0  "),
         42000, true},
        {"right-to-left text among left-to-right text",
         QStringLiteral("\\f1\\cf2 \\u1513?\\u1500?\\u1493?\\u1501? \\cf1 abc 123 "), 42000, false},
        {"composed marks and ligatures",
         QStringLiteral("\\f1\\cf1 e\\u769?e office \\cf2 ffi\\f0\\u27426?\\tab "), 11200, true},
        {"glyphs wider than a slice", QStringLiteral("\\f0\\fs192\\cf1 \\u27426?\\cf2 W"), 4200,
         true},
    };
    const int width = 100; // 163 slices to a tile of 16,300 px: tile borders cut glyphs
    const int height = 24;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString body;
        while (body.size() < c.size)
            body += c.piece;
        body += QStringLiteral("\\f0\\cf1 \\u27426?");
        edit.SetRTF(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil %1;}{\\f1\\fswiss %2;}}"
                                   "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green255"
                                   "\\blue0;\\red255\\green255\\blue0;}\\pard\\qc\\f0\\fs24 %3}")
                        .arg(cjk, latin, body));
        TRichTextBoxConveter strip;
        const int slices = strip.CountStripPages(edit, width, height);
        ASSERT_GT(slices * width, 2 * 16384) << "the strip spans three tiles";
        QImage joined(slices * width, height, QImage::Format_RGB32);
        {
            QPainter painter(&joined);
            for (int i = 1; i <= slices; ++i) {
                const QImage slice = strip.RenderStripSlice(edit, width, vaCenter, i, height);
                ASSERT_EQ(slice.size(), QSize(width, height));
                painter.drawImage((i - 1) * width, 0, slice);
            }
        }
        // The strip has no blanks at its end, so one line of a page as wide as the strip is
        // laid out and placed as the strip is, and drawn by the line itself.
        TRichTextBoxConveter page;
        ASSERT_EQ(page.Paginate(edit, slices * width, false, height), 1);
        const QImage whole = page.RenderPage(edit, slices * width, vaCenter, 1, height);
        ASSERT_EQ(whole.size(), joined.size());
        EXPECT_FALSE(LitRows(whole).isEmpty());
        const QImage expected = whole.convertToFormat(QImage::Format_RGB32);
        // Looked for column by column only when the two differ.
        int firstDifference = joined == expected ? joined.width() : -1;
        for (int x = 0; x < joined.width() && firstDifference < 0; ++x) {
            for (int y = 0; y < height; ++y) {
                if (joined.pixel(x, y) != expected.pixel(x, y)) {
                    firstDifference = x;
                    break;
                }
            }
        }
        EXPECT_EQ(firstDifference, joined.width())
            << "first column that differs (slice " << firstDifference / width + 1 << ")";
        // The slices hand on their characters without a gap, from the first to the last.
        const int characters = edit.document()->characterCount() - 1;
        int next = strip.Pages()[0]->FirstChar;
        for (const TRtfPageInfo* info : strip.Pages()) {
            EXPECT_EQ(info->FirstChar, next);
            next = info->EndChar;
            if (c.leftToRight) {
                EXPECT_GE(info->EndChar, info->FirstChar);
            }
        }
        if (c.leftToRight) {
            EXPECT_EQ(strip.Pages()[0]->FirstChar, 0);
            EXPECT_EQ(next, characters);
        }
    }
}

// A strip is measured before its width is known; text whose lines start at the left whatever the
// width keeps that layout, other text is laid out again at the strip's width. Either way the
// slices join into the line of a page as wide as the strip.
TEST_F(TRichTextBoxConveterTest, StripOfEveryAlignmentJoinsIntoAPageAsWideAsTheStrip)
{
    const QString cjk = testsupport::PinnedCjkFamily();
    const QString latin = testsupport::PinnedLatinFamily();
    struct Case
    {
        const char* name;
        const char* paragraph;
    };
    const Case cases[] = {
        {"no alignment", ""}, {"left", "\\ql"},  {"left, indented", "\\ql\\li300\\fi120"},
        {"centred", "\\qc"},  {"right", "\\qr"}, {"justified", "\\qj"},
    };
    const int width = 50;
    const int height = 24;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit.SetRTF(
            QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil %1;}{\\f1\\fswiss %2;}}"
                           "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green255"
                           "\\blue0;}\\pard%3\\f0\\fs24\\cf1 \\u27426?\\u-28722? \\f1\\cf2\\b Bold"
                           "\\b0  \\u20809?\\f0\\cf1 \\u27426?\\u20809?\\tab W\\u27426?}")
                .arg(cjk, latin, QLatin1String(c.paragraph)));
        TRichTextBoxConveter strip;
        const int slices = strip.CountStripPages(edit, width, height);
        ASSERT_GT(slices, 2);
        QImage joined(slices * width, height, QImage::Format_RGB32);
        {
            QPainter painter(&joined);
            for (int i = 1; i <= slices; ++i)
                painter.drawImage((i - 1) * width, 0,
                                  strip.RenderStripSlice(edit, width, vaTop, i, height));
        }
        TRichTextBoxConveter page;
        ASSERT_EQ(page.Paginate(edit, slices * width, false, height), 1);
        const QImage whole = page.RenderPage(edit, slices * width, vaTop, 1, height);
        EXPECT_FALSE(LitRows(whole).isEmpty());
        EXPECT_EQ(joined, whole.convertToFormat(QImage::Format_RGB32));
    }
}

// Each slice starts and ends where a click at its border would put the cursor on the same line:
// characters that each make a glyph, tabs, tabs after tabs, composed marks, ligatures and
// characters beyond 16 bits.
TEST_F(TRichTextBoxConveterTest, SliceBordersFallWhereTheCursorWould)
{
    const QString cases[] = {
        QStringLiteral("Plain text, 123 WWW iii."),
        QStringLiteral("\\u27426?\\u-28722?\\u20809?AB \\u20020?"),
        QStringLiteral("a\\tb\\tab\\tab\\tc\\tab "),
        QStringLiteral("e\\u769?e\\u769? fi fl ffi office \\u-10179?\\u-8704? x"),
    };
    const int width = 7;
    for (const QString& body : cases) {
        SCOPED_TRACE(body.toStdString());
        edit.SetRTF(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss %1;}}\\pard\\f0\\fs24 %2}")
                        .arg(testsupport::PinnedLatinFamily(), body));
        const int slices = converter.CountStripPages(edit, width, 32);
        ASSERT_GT(slices, 5);
        // The same characters in the same font as one line of its own.
        QFont font(testsupport::PinnedLatinFamily());
        font.setPixelSize(16);
        font.setStyleStrategy(QFont::NoAntialias);
        QTextLayout layout(edit.document()->toPlainText(), font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(slices * width);
        layout.endLayout();
        for (const TRtfPageInfo* page : converter.Pages()) {
            SCOPED_TRACE(page->PageNumber);
            EXPECT_EQ(page->FirstChar, line.xToCursor((page->PageNumber - 1) * width));
            EXPECT_EQ(page->EndChar, line.xToCursor(page->PageNumber * width));
        }
    }
}

// A slice handed out shares the drawn strip: drawing the next part of the strip leaves it as it
// was, and painting on it changes neither the strip nor the slices cut later.
TEST_F(TRichTextBoxConveterTest, SliceHandedOutKeepsItsPixels)
{
    edit.SetRTF(RtfOf(Chinese(3000)));
    const int width = 128;
    const int slices = converter.CountStripPages(edit, width, 16);
    ASSERT_GT(slices * width, 2 * 16384);
    QImage first = converter.StripSlice(edit, width, vaCenter, 1, 16);
    const QImage drawn = first.copy();
    ASSERT_FALSE(LitRows(drawn.convertToFormat(QImage::Format_RGB32)).isEmpty());
    EXPECT_EQ(converter.RenderStripSlice(edit, width, vaCenter, 1, 16)
                  .convertToFormat(QImage::Format_RGB888),
              drawn);
    // The first slice of the next tile, as wide as the first one.
    const QImage next = converter.StripSlice(edit, width, vaCenter, 16384 / width + 1, 16);
    ASSERT_FALSE(next.isNull());
    EXPECT_EQ(first, drawn) << "a new part of the strip was drawn over a slice handed out";
    first.fill(Qt::white);
    EXPECT_EQ(converter.StripSlice(edit, width, vaCenter, 1, 16), drawn);
    EXPECT_TRUE(converter.StripSlice(edit, width, vaCenter, slices + 1, 16).isNull());
}

// The share the colour filter reads: the slice's own pixels in 32-bit RGB, kept while the next
// tile of the strip is drawn.
TEST_F(TRichTextBoxConveterTest, SliceShareKeepsItsPixelsWhileTheNextTileIsDrawn)
{
    edit.SetRTF(RtfOf(Chinese(3000)));
    const int width = 128;
    const int slices = converter.CountStripPages(edit, width, 16);
    ASSERT_GT(slices * width, 2 * 16384);
    const QImage share = converter.StripSliceShare(edit, width, vaCenter, 1, 16);
    ASSERT_EQ(share.format(), QImage::Format_RGB32);
    const QImage drawn = share.copy();
    EXPECT_EQ(drawn.convertToFormat(QImage::Format_RGB888),
              converter.StripSlice(edit, width, vaCenter, 1, 16));
    ASSERT_FALSE(converter.StripSliceShare(edit, width, vaCenter, 16384 / width + 1, 16).isNull());
    EXPECT_EQ(share, drawn) << "a new part of the strip was drawn over a slice handed out";
    EXPECT_EQ(converter.StripSliceShare(edit, width, vaCenter, 1, 16), drawn);
    EXPECT_TRUE(converter.StripSliceShare(edit, width, vaCenter, slices + 1, 16).isNull());
}

TEST_F(TRichTextBoxConveterTest, PixelsAreOnOrOff)
{
    edit.SetRTF(RtfOf(Chinese(10) + QStringLiteral(" ABCxyz 123"), 21));
    ASSERT_GT(converter.Paginate(edit, 96, false, 32), 0);
    const QSet<QRgb> colours = Colours(converter.RenderPage(edit, 96, vaTop, 1, 32));
    EXPECT_EQ(colours, (QSet<QRgb>{qRgb(0, 0, 0), qRgb(255, 0, 0)}));

    converter.SetBackColor(qRgb(0, 0, 255));
    ASSERT_GT(converter.CountStripPages(edit, 96, 32), 0);
    EXPECT_EQ(Colours(converter.RenderStripSlice(edit, 96, vaTop, 1, 32)),
              (QSet<QRgb>{qRgb(0, 0, 255), qRgb(255, 0, 0)}));
}

TEST_F(TRichTextBoxConveterTest, VerticalAlignmentPlacesThePage)
{
    edit.SetRTF(RtfOf(Chinese(4)));
    const int line = LineHeight();
    const int height = line + 20;
    ASSERT_EQ(converter.Paginate(edit, 128, false, height), 1);
    const QList<int> top = LitRows(converter.RenderPage(edit, 128, vaTop, 1, height));
    const QList<int> centre = LitRows(converter.RenderPage(edit, 128, vaCenter, 1, height));
    const QList<int> bottom = LitRows(converter.RenderPage(edit, 128, vaBottom, 1, height));
    ASSERT_FALSE(top.isEmpty());
    EXPECT_EQ(centre.first() - top.first(), 10);
    EXPECT_EQ(bottom.first() - top.first(), 20);
    EXPECT_EQ(converter.Pages()[0]->VertAlignment, vaBottom);

    try {
        converter.RenderPage(edit, 128, 3, 1, height);
        FAIL() << "alignment 3 was accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral(u"TextVerticalAlignment不存在的值。"));
    }
    EXPECT_THROW(converter.RenderStripSlice(edit, 128, -1, 1, height), Exception);
}

TEST_F(TRichTextBoxConveterTest, CentredLineTallerThanThePageMovesUp)
{
    edit.SetRTF(RtfOf(Chinese(2), 96)); // 64 px characters in a 16 px page
    ASSERT_EQ(converter.Paginate(edit, 256, false, 16), 1);
    const int h = converter.Pages()[0]->Height;
    ASSERT_GT(h, 16);
    // The whole line drawn from the top of a bitmap as tall as the page ...
    const QImage full = converter.RenderPage(edit, 256, vaTop, 1, h);
    const QImage centre = converter.RenderPage(edit, 256, vaCenter, 1, 16);
    EXPECT_FALSE(LitRows(centre).isEmpty());
    // ... and the centred page shows its middle rows: the text moved up by half the overhang
    // (a pixel either way for the twip rounding), never down or not at all.
    const int up = (h - 16) / 2;
    int shift = -1;
    for (int k = std::max(1, up - 1); k <= up + 1 && shift < 0; ++k) {
        if (full.copy(0, k, 256, 16).convertToFormat(centre.format()) == centre)
            shift = k;
    }
    EXPECT_NE(shift, -1) << "the centred page is not the line moved up by about " << up;
}

TEST_F(TRichTextBoxConveterTest, PageDrawsOnlyItsOwnLines)
{
    // Line 1 red, line 2 green, line 3 red: page 2 of one-line pages shows green only.
    edit.SetRTF(QStringLiteral("{\\rtf1{\\fonttbl{\\f0 WenQuanYi Micro Hei;}}{\\colortbl ;"
                               "\\red255\\green0\\blue0;\\red0\\green255\\blue0;}\\f0\\fs24"
                               "\\cf1 \\u19968?\\u19968?\\par\\cf2 \\u20108?\\u20108?\\par"
                               "\\cf1 \\u19977?\\u19977?}"));
    const int line = LineHeight();
    ASSERT_EQ(converter.Paginate(edit, 64, false, line), 3);
    EXPECT_EQ(Colours(converter.RenderPage(edit, 64, vaTop, 2, line + 8)),
              (QSet<QRgb>{qRgb(0, 0, 0), qRgb(0, 255, 0)}));
    EXPECT_TRUE(converter.RenderPage(edit, 64, vaTop, 4, line).isNull());
}

TEST_F(TRichTextBoxConveterTest, ExactLineSpacingSetsTheLineHeight)
{
    edit.SetRTF(RtfOf(Chinese(16), 24, "\\sl-450\\slmult0")); // 30 px lines
    ASSERT_EQ(converter.Paginate(edit, 64, false, 1000), 1);
    EXPECT_EQ(converter.Pages()[0]->Height, 4 * 30);
    ASSERT_EQ(converter.Paginate(edit, 64, true, 1000), 4);
    for (const TRtfPageInfo* page : converter.Pages()) {
        EXPECT_EQ(page->Top, (page->PageNumber - 1) * 30);
        EXPECT_EQ(page->Height, 30);
    }
    EXPECT_EQ(converter.Paginate(edit, 64, false, 60), 2);
}

TEST(TRichTextBoxConveterUnits, TwipsAndPixels)
{
    EXPECT_EQ(TRichTextBoxConveter::PixelsToTwips(16, 96), 240);
    EXPECT_EQ(TRichTextBoxConveter::TwipsToPixels(240, 96), 16);
    EXPECT_EQ(TRichTextBoxConveter::TwipsToPixels(250, 96), 16); // truncated
    EXPECT_EQ(TRichTextBoxConveter::PixelsToTwips(1, 120), 12);
}
