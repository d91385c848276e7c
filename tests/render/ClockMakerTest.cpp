// Texts drawn as LED frames and the layout of clock pieces.
#include "render/makers/ClockMaker.h"

#include "core/color/TColorFilter.h"
#include "core/helpers/CommonFunctions.h"
#include "tests/support/PinnedFont.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// TLedColor::Create takes red in the low byte: this value is red here, and the same value draws
// Qt::red in the preview tests below.
const TLedColor kRed = TLedColor::Create(0x0000FF);

quint32 BackgroundArgb()
{
    return TColorFilter::DefaultBackgroundColor().Argb();
}

// Reads each scan line as 32-bit words, which matches the ARGB32 frames checked alongside it; the
// set holds each distinct raw pixel value.
QSet<quint32> Colours(const QImage& image)
{
    QSet<quint32> colours;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            colours.insert(row[x]);
    }
    return colours;
}

// The smallest rectangle holding every pixel that is not the background.
QRect LitBounds(const QImage& image)
{
    // Starts as a null rect, so an image of only background yields a null result; each lit pixel
    // is united in as a 1 x 1 rect.
    QRect lit;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != BackgroundArgb())
                lit |= QRect(x, y, 1, 1);
    return lit;
}

TEST(ClockMakerTest, PixelSizeIsPointsAt96Dpi)
{
    struct Case
    {
        int points;
        int pixels;
    };
    // MulDiv(pt, 96, 72) with halves away from zero.
    const Case cases[] = {{9, 12}, {11, 15}, {12, 16}, {3, 4}, {1, 1}};
    // Worked: 11 pt x 96 / 72 = 14.67, rounded to 15; 1 pt gives 1.33, rounded to 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        const QFont font = testsupport::PinnedFont(c.points);
        const QFont led = ClockMaker::LedFont(font);
        EXPECT_EQ(led.pixelSize(), c.pixels);
        // LedFont adds NoAntialias to the given font's strategy, and the next check expects flags
        // already on the passed font to survive.
        EXPECT_TRUE(led.styleStrategy() & QFont::NoAntialias);
        EXPECT_TRUE(led.styleStrategy() & QFont::NoFontMerging) << "caller's flags are kept";
    }
}

TEST(ClockMakerTest, EmptyAndBlankTexts)
{
    const QFont font = testsupport::PinnedFont(12);
    // An empty string gives nullptr from both functions.
    EXPECT_EQ(ClockMaker::RenderText(font, kRed, QString(), TColorFilter()), nullptr);
    EXPECT_EQ(ClockMaker::RenderTextInBox(QSize(16, 16), font, QString(), kRed), nullptr);

    // Blank text splits the two: RenderText still returns a frame of positive width that is
    // background everywhere, while RenderTextInBox returns nullptr for spaces and a TAB.
    const auto blank = ClockMaker::RenderText(font, kRed, QStringLiteral("  "), TColorFilter());
    ASSERT_NE(blank, nullptr);
    EXPECT_GT(blank->width(), 0);
    EXPECT_EQ(Colours(*blank), QSet<quint32>{BackgroundArgb()});
    EXPECT_EQ(ClockMaker::RenderTextInBox(QSize(16, 16), font, QStringLiteral("  \t"), kRed),
              nullptr);
}

TEST(ClockMakerTest, GlyphPixelsAreTheColourOrTheBackground)
{
    for (const bool cjk : {false, true}) {
        SCOPED_TRACE(cjk);
        const QFont font = testsupport::PinnedFont(12, cjk);
        const QString text = cjk ? QStringLiteral(u"星期一 12:34") : QStringLiteral("12:34 Wed.");
        const auto frame = ClockMaker::RenderText(font, kRed, text, TColorFilter());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->format(), QImage::Format_ARGB32);
        EXPECT_EQ(frame->size(), ClockMaker::MeasureTextWithFont(text, font));
        // Exactly two colours: with antialiasing off every pixel is either the glyph colour or the
        // background.
        EXPECT_EQ(Colours(*frame), (QSet<quint32>{BackgroundArgb(), kRed.Argb()}));
        // Nothing is cut at the frame's edges: a wider box shows the same lit pixels.
        const QSize wider = frame->size() + QSize(10, 10);
        const auto roomy = ClockMaker::RenderTextInBox(wider, font, text, kRed);
        ASSERT_NE(roomy, nullptr);
        EXPECT_EQ(LitBounds(*roomy).size(), LitBounds(*frame).size());
    }
}

TEST(ClockMakerTest, MeasureIsAdvanceAndHeightPlusItalicOverhang)
{
    QFont upright = ClockMaker::LedFont(testsupport::PinnedFont(12));
    const QFontMetrics metrics(upright);
    const QString text = QStringLiteral("Af");
    // Upright size is the whole string's advance by the metrics' height; MeasureText with style 0
    // builds the same font from the family and points.
    EXPECT_EQ(ClockMaker::MeasureTextWithFont(text, upright),
              QSize(metrics.horizontalAdvance(text), metrics.height()));
    EXPECT_EQ(ClockMaker::MeasureText(text, testsupport::PinnedLatinFamily(), 12, 0),
              ClockMaker::MeasureTextWithFont(text, upright));

    QFont italic(upright);
    italic.setItalic(true);
    const int overhang = GetItalicOverhang(text, italic);
    // Without a positive overhang the italic width check below could not tell italic from upright.
    ASSERT_GT(overhang, 0) << "the pinned oblique face leans past its cell";
    const QSize italicSize = ClockMaker::MeasureTextWithFont(text, italic);
    EXPECT_EQ(italicSize.width(), QFontMetrics(italic).horizontalAdvance(text) + overhang);
    EXPECT_EQ(ClockMaker::MeasureText(text, testsupport::PinnedLatinFamily(), 12,
                                      ClockMaker::fsItalic),
              italicSize);
    // A last character above code 255 adds nothing.
    const QString wide = QStringLiteral(u"Af\u00C0\u4E2D");
    // The string ends in a CJK character above code 255, so the italic width is the bare advance
    // with no overhang.
    EXPECT_EQ(ClockMaker::MeasureTextWithFont(wide, italic).width(),
              QFontMetrics(italic).horizontalAdvance(wide));
}

TEST(ClockMakerTest, ZeroWidthTextGetsHalfItsHeight)
{
    const QFont font = testsupport::PinnedFont(12);
    const QString zeroWidth = QStringLiteral(u"\u200B");
    const QSize measured = ClockMaker::MeasureTextWithFont(zeroWidth, font);
    ASSERT_EQ(measured.width(), 0);
    const auto frame = ClockMaker::RenderText(font, kRed, zeroWidth, TColorFilter());
    ASSERT_NE(frame, nullptr);
    // A text of zero measured width still gets a frame half its height wide, rounded up: a height
    // of 15 would give (15 + 1) / 2 = 8.
    EXPECT_EQ(frame->size(), QSize((measured.height() + 1) / 2, measured.height()));
    EXPECT_EQ(frame->format(), QImage::Format_ARGB32);
}

TEST(ClockMakerTest, TextInBoxIsCentredInExactlyThatSize)
{
    const QFont font = testsupport::PinnedFont(9);
    const auto cell = ClockMaker::RenderTextInBox(QSize(21, 25), font, QStringLiteral("8"), kRed);
    ASSERT_NE(cell, nullptr);
    // The box fixes the frame size exactly; the lit digit must sit within 2 pixels of centre
    // across and 3 down, comparing each margin with the opposite one.
    EXPECT_EQ(cell->size(), QSize(21, 25));
    EXPECT_EQ(Colours(*cell), (QSet<quint32>{BackgroundArgb(), kRed.Argb()}));
    const QRect lit = LitBounds(*cell);
    EXPECT_LE(std::abs(lit.left() - (cell->width() - 1 - lit.right())), 2);
    EXPECT_LE(std::abs(lit.top() - (cell->height() - 1 - lit.bottom())), 3);
    // The same digit in a box of the text's own size matches RenderText.
    const auto alone = ClockMaker::RenderText(font, kRed, QStringLiteral("8"), TColorFilter());
    const auto sameSize =
        ClockMaker::RenderTextInBox(alone->size(), font, QStringLiteral("8"), kRed);
    // With the box exactly the text's own size, RenderTextInBox draws the same pixels as
    // RenderText.
    EXPECT_EQ(*alone, *sameSize);
}

TEST(ClockMakerTest, ClockTextsFollowTheShownPieces)
{
    const QDateTime monday(QDate(2013, 5, 20), QTime(9, 4, 3));
    ClockTextSettings settings;
    // Default settings show all three pieces: a slash date, the weekday in Chinese and the time
    // with seconds; the slots are fixed by piece.
    auto texts = ClockMaker::GetClockTexts(settings, monday);
    EXPECT_EQ(texts[0], QStringLiteral("2013/05/20"));
    EXPECT_EQ(texts[1], QStringLiteral(u"星期一"));
    EXPECT_EQ(texts[2], QStringLiteral("09:04:03"));

    settings.ShowDate = false;
    settings.WeekFormat = 2;
    // In TimeFormat, MM gives minutes (04 here), not the month (05); WeekFormat 2 gives the
    // English day name.
    settings.TimeFormat = QStringLiteral(u"HH时MM分");
    texts = ClockMaker::GetClockTexts(settings, monday);
    EXPECT_TRUE(texts[0].isEmpty());
    EXPECT_EQ(texts[1], QStringLiteral("Monday"));
    EXPECT_EQ(texts[2], QStringLiteral(u"09时04分"));

    settings.ShowWeek = false;
    settings.ShowTime = false;
    texts = ClockMaker::GetClockTexts(settings, monday);
    // A hidden piece leaves its own slot empty rather than shifting the others.
    EXPECT_TRUE(texts[1].isEmpty());
    EXPECT_TRUE(texts[2].isEmpty());
}

TEST(ClockMakerTest, PlacingAndAdvancingPieces)
{
    TLedBitmap wide(20, 10);
    wide.fill(Qt::red);
    TLedBitmap narrow(9, 8);
    narrow.fill(Qt::green);
    TLedBitmap target(64, 40);
    target.fill(Qt::black);
    QPainter painter(&target);

    // Stacked: centred in the region's width (halves truncated), FieldSpace between.
    const PieceLayout stacked{true, 2, 64};
    int pos = 0;
    // Stacked, x0 of 7 does not enter: the wide piece is centred at (64 - 20) / 2 = 22 with y 3 +
    // 0, and pos grows by height 10 plus FieldSpace 2 to 12.
    EXPECT_EQ(ClockMaker::PlaceClockPiece(&wide, pos, 7, 3, painter, stacked), QPoint(22, 3));
    EXPECT_EQ(pos, 12);
    // The narrow piece lands at (64 - 9) / 2 = 27.5 truncated to 27, y 3 + 12 = 15, and pos
    // becomes 12 + 8 + 2 = 22.
    EXPECT_EQ(ClockMaker::PlaceClockPiece(&narrow, pos, 7, 3, painter, stacked), QPoint(27, 15));
    EXPECT_EQ(pos, 22);
    // A null piece is not placed, returns (0, 0) and leaves pos unchanged.
    EXPECT_EQ(ClockMaker::PlaceClockPiece(nullptr, pos, 7, 3, painter, stacked), QPoint(0, 0));
    EXPECT_EQ(pos, 22);

    // In a row: from x0, y fixed.
    const PieceLayout row{false, 3, 64};
    pos = 0;
    // In a row x is x0 plus pos and y stays y0: the wide piece lands at (1, 2), pos becomes 20 + 3
    // = 23, the narrow one at 1 + 23 = 24, and pos ends at 23 + 9 + 3 = 35.
    EXPECT_EQ(ClockMaker::PlaceClockPiece(&wide, pos, 1, 2, painter, row), QPoint(1, 2));
    EXPECT_EQ(ClockMaker::PlaceClockPiece(&narrow, pos, 1, 2, painter, row), QPoint(24, 2));
    EXPECT_EQ(pos, 35);
    painter.end();
    // Placing also paints: (35, 22) is the bottom-right pixel of the narrow piece placed at (27,
    // 15), and (36, 15) just past it is still black.
    EXPECT_EQ(target.pixel(22, 3), QColor(Qt::red).rgba());
    EXPECT_EQ(target.pixel(27 + 8, 15 + 7), QColor(Qt::green).rgba());
    EXPECT_EQ(target.pixel(27 + 9, 15), QColor(Qt::black).rgba());

    // Advancing: the last piece adds no gap; in a row y becomes the piece's height.
    int x = 0, y = 0;
    // Stacked: the wide piece adds 10 + 2, the null one nothing, the last narrow one only its
    // height 8, so y ends at 20 and x stays 0.
    ClockMaker::AdvanceClockPiece(&wide, x, y, stacked, false);
    ClockMaker::AdvanceClockPiece(nullptr, x, y, stacked, false);
    ClockMaker::AdvanceClockPiece(&narrow, x, y, stacked, true);
    EXPECT_EQ(QPoint(x, y), QPoint(0, 20));
    x = 0;
    y = 0;
    // In a row: 20 + 3, then 9 with no gap, gives x 32, and y is set to the last piece's height 8,
    // not the wide piece's 10.
    ClockMaker::AdvanceClockPiece(&wide, x, y, row, false);
    ClockMaker::AdvanceClockPiece(&narrow, x, y, row, true);
    EXPECT_EQ(QPoint(x, y), QPoint(32, 8));
}

TEST(ClockMakerTest, DrawPieceInRowSkipsNull)
{
    TLedBitmap piece(5, 4);
    piece.fill(Qt::red);
    TLedBitmap target(20, 4);
    target.fill(Qt::black);
    QPainter painter(&target);
    // Each drawn piece moves x by its width with no gap and null is skipped: 2 to 7 to 12, so the
    // second piece covers columns 7 to 11, red at 11 and black at 12.
    int x = 2;
    ClockMaker::DrawPieceInRow(&piece, x, painter);
    ClockMaker::DrawPieceInRow(nullptr, x, painter);
    ClockMaker::DrawPieceInRow(&piece, x, painter);
    painter.end();
    EXPECT_EQ(x, 12);
    EXPECT_EQ(target.pixel(11, 3), QColor(Qt::red).rgba());
    EXPECT_EQ(target.pixel(12, 0), QColor(Qt::black).rgba());
}

} // namespace

namespace {

// The rows and colours a preview text lights on a black 80 x 48 bitmap.
struct Drawn
{
    QImage image;
    // Only exact matches count; a null rect means the colour never appears.
    QRect Bounds(QColor colour) const
    {
        QRect r;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == colour.rgba())
                    r |= QRect(x, y, 1, 1);
        return r;
    }
};

Drawn DrawPreview(const QString& text, const QList<QList<TLedColor>>& lists, bool multiLine,
                  int gap)
{
    // A black 80 x 48 ARGB32 image with a 7 point pinned font; white, the font colour, shows up
    // only where no colour list entry applies.
    Drawn d{QImage(80, 48, QImage::Format_ARGB32)};
    d.image.fill(Qt::black);
    ClockMaker::DrawText(d.image, text, lists, multiLine, gap, testsupport::PinnedFont(7),
                         TLedColor::Create(0xFFFFFF));
    return d;
}

// Same low-byte red order as kRed: these three draw as Qt::red, Qt::green and Qt::blue in the
// checks below.
const TLedColor kListRed = TLedColor::Create(0x0000FF);
const TLedColor kListGreen = TLedColor::Create(0x00FF00);
const TLedColor kListBlue = TLedColor::Create(0xFF0000);

TEST(ClockMakerTest, PreviewTextStacksLinesInTheirColours)
{
    // Three lines, two colour lists: the last line keeps the colour used last.
    const Drawn d = DrawPreview(QStringLiteral("12\n34\n56"), {{kListRed}, {kListGreen}}, true, 2);
    const QRect red = d.Bounds(Qt::red);
    const QRect green = d.Bounds(Qt::green);
    ASSERT_TRUE(red.isValid());
    ASSERT_TRUE(green.isValid());
    // Red lies wholly above green, and only black, red and green appear, so the third line, with
    // no list of its own, is green too.
    EXPECT_LT(red.bottom(), green.top());
    EXPECT_TRUE(d.Bounds(Qt::white).isNull()) << "no line falls back to the font colour";
    // The block is centred vertically.
    EXPECT_LE(std::abs(red.top() - (d.image.height() - 1 - green.bottom())), 16);
    EXPECT_EQ(Colours(d.image), (QSet<quint32>{QColor(Qt::black).rgba(), QColor(Qt::red).rgba(),
                                               QColor(Qt::green).rgba()}));

    // An empty first line takes no room but keeps list 0.
    const Drawn shifted = DrawPreview(QStringLiteral("\n12"), {{kListRed}, {kListGreen}}, true, 2);
    EXPECT_TRUE(shifted.Bounds(Qt::red).isNull());
    EXPECT_TRUE(shifted.Bounds(Qt::green).isValid());
}

TEST(ClockMakerTest, PreviewTextPiecesAtTabs)
{
    // Stacked, with TABs: each piece in its entry.
    const Drawn stacked =
        DrawPreview(QStringLiteral("\n12\tAB\t34"), {{kListRed}, {kListGreen, kListBlue}}, true, 5);
    const QRect number = stacked.Bounds(Qt::green);
    const QRect unit = stacked.Bounds(Qt::blue);
    ASSERT_TRUE(number.isValid());
    ASSERT_TRUE(unit.isValid());
    EXPECT_LT(number.left(), unit.left());
    EXPECT_GT(unit.right(), number.right()) << "the third piece keeps the colour used last";

    // One row: lines side by side; a line beyond the colour lists keeps the current colour.
    const Drawn row =
        DrawPreview(QStringLiteral("12\n34\tC"), {{kListRed}}, false, 5);
    // With multiLine false both lines share one row, and the second, beyond the single list, keeps
    // red, so red spans over 20 columns.
    const QRect first = row.Bounds(Qt::red);
    ASSERT_TRUE(first.isValid());
    EXPECT_TRUE(row.Bounds(Qt::white).isNull());
    EXPECT_GT(first.width(), 20) << "both lines are red";

    // One line without line feeds: centred in the font colour.
    const Drawn single = DrawPreview(QStringLiteral("88"), {{kListRed}}, false, 0);
    const QRect white = single.Bounds(Qt::white);
    ASSERT_TRUE(white.isValid());
    // Centred within 2 pixels across and 4 down, comparing the gaps to columns 0 and 79 and rows 0
    // and 47.
    EXPECT_LE(std::abs(white.left() - (79 - white.right())), 2);
    EXPECT_LE(std::abs(white.top() - (47 - white.bottom())), 4);
}

} // namespace
