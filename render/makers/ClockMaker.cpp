// Texts drawn as LED frames and the layout of a clock screen's pieces.
#include "render/makers/ClockMaker.h"

#include "core/color/TColorFilter.h"
#include "core/helpers/CommonFunctions.h"
#include "core/helpers/DateTimeFormatter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Pixels per inch used to turn point sizes into pixel sizes in LedFont: 9 pt becomes MulDiv(9, 96,
// 72) = 12 px.
constexpr int kDpi = 96;
// QImage's default resolution is 96 DPI; every frame is measured and drawn at it.
constexpr int kDotsPerMeter = 3780;

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c)
{
    // The product is taken in 64 bits, so large operands do not overflow int before the division.
    // For example, MulDiv(11, 96, 72) gives (1056 + 36) / 72 = 15, and MulDiv(-11, 96, 72) gives
    // (-1056 - 36) / 72 = -15.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return int(product >= 0 ? (product + half) / c : (product - half) / c);
}

// The one pixel is never drawn on; the image only gives QFontMetrics a device at the frames'
// resolution, so measured sizes match what DrawCentred later draws.
QImage MeasureDevice()
{
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(kDotsPerMeter);
    device.setDotsPerMeterY(kDotsPerMeter);
    return device;
}

QColor Background()
{
    // Centred frames always take the default background, not the background of the filter a caller
    // passes to RenderText.
    return TColorFilter::DefaultBackgroundColor().ToQColor();
}

// A frame of that size on the filter's background with the text drawn without smoothing,
// centred both ways (the baseline where the font's height is centred in the frame).
std::unique_ptr<TLedBitmap> DrawCentred(QSize size, const QFont& font, const QString& text,
                                        TLedColor color)
{
    auto frame = std::make_unique<TLedBitmap>(size.width(), size.height());
    frame->setDotsPerMeterX(kDotsPerMeter);
    frame->setDotsPerMeterY(kDotsPerMeter);
    // The painter only sets the pixels of the glyphs, so the frame is filled first; every other
    // pixel must already be background.
    frame->fill(Background());
    QPainter painter(frame.get());
    // With both hints off, each pixel ends up either the pen colour or the background, never a
    // blend.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    painter.setPen(color.ToQColor());
    // Metrics are taken on the frame itself, which has the same resolution as the measuring
    // device, so the width used here matches the width MeasureTextWithFont reported.
    const QFontMetrics metrics(font, frame.get());
    const int textWidth = metrics.horizontalAdvance(text);
    // Integer halves truncate toward zero, as a text box centres its line.
    const int x = (size.width() - textWidth) / 2;
    // Worked example: frame height 16, font height 12, ascent 10 gives a baseline at (16 - 12) / 2
    // + 10 = 12.
    const int y = (size.height() - metrics.height()) / 2 + metrics.ascent();
    painter.drawText(QPoint(x, y), text);
    return frame;
}

// The lines of a preview text: split at line feeds, each cut at its first carriage return.
QStringList PreviewLines(const QString& text)
{
    // A trailing line feed leaves a final empty line, so "12\n" gives two lines. Carriage-return
    // handling turns "ab\r\ncd" into "ab" and "cd".
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        const qsizetype cr = line.indexOf(QLatin1Char('\r'));
        if (cr >= 0)
            line.truncate(cr);
    }
    return lines;
}

QString WithoutTabs(QString line)
{
    return line.remove(QLatin1Char('\t'));
}

} // namespace

QFont ClockMaker::LedFont(const QFont& font)
{
    QFont led(font);
    // pixelSize() is not positive when the size was set in points. A point size that is not
    // positive falls back to 9 pt, which is 12 px.
    if (font.pixelSize() <= 0) {
        // A fractional size is rounded first: 10.5 pt becomes 11 pt, which is 15 px. A tiny size
        // such as 0.4 pt rounds to 0 pt, and max keeps it at 1 px.
        const int points = qRound(font.pointSizeF() > 0 ? font.pointSizeF() : 9.0);
        led.setPixelSize(std::max(1, MulDiv(points, kDpi, 72)));
    }
    // Keeps the caller's other strategy flags (a test's NoFontMerging, for one).
    led.setStyleStrategy(QFont::StyleStrategy((font.styleStrategy() & ~QFont::PreferAntialias) |
                                              QFont::NoAntialias));
    // Whole-pixel advances, so that what is measured is what is drawn.
    led.setHintingPreference(QFont::PreferFullHinting);
    return led;
}

QFont ClockMaker::MakeFont(const QString& fontName, int fontSize, int fontStyle)
{
    QFont font(fontName);
    // A size of 0 or below is clamped to 1 pt, which LedFont turns into MulDiv(1, 96, 72) = 1 px.
    // The style bits combine, so a style of 3 is bold italic.
    font.setPointSize(std::max(1, fontSize));
    font.setBold((fontStyle & fsBold) != 0);
    font.setItalic((fontStyle & fsItalic) != 0);
    font.setUnderline((fontStyle & fsUnderline) != 0);
    font.setStrikeOut((fontStyle & fsStrikeOut) != 0);
    return LedFont(font);
}

QSize ClockMaker::MeasureText(const QString& text, const QString& fontName, int fontSize,
                              int fontStyle)
{
    return MeasureTextWithFont(text, MakeFont(fontName, fontSize, fontStyle));
}

QSize ClockMaker::MeasureTextWithFont(const QString& text, const QFont& font)
{
    QImage device = MeasureDevice();
    // LedFont runs again even when the font came from MakeFont; a font that already has a pixel
    // size passes through with the same strategy flags.
    const QFont led = LedFont(font);
    const QFontMetrics metrics(led, &device);
    const int width = metrics.horizontalAdvance(text) + GetItalicOverhang(text, led, &device);
    // The height is the font's, not the text's. An empty text measures 0 wide but still has the
    // full line height.
    return QSize(width, metrics.height());
}

std::unique_ptr<TLedBitmap> ClockMaker::RenderText(const QFont& font, TLedColor color,
                                                   const QString& text,
                                                   const TColorFilter& filter)
{
    // Returns before measuring, so an empty text never yields a frame, not even one with a height.
    if (text.isEmpty())
        return nullptr;
    const QFont led = LedFont(font);
    QSize size = MeasureTextWithFont(text, led);
    if (size.height() <= 0)
        return nullptr;
    // The frame is exactly advance plus overhang wide. DrawCentred then starts the glyphs at half
    // the overhang: advance 20 and overhang 3 give a width of 23 and x = 1.
    if (size.width() > 0)
        return DrawCentred(size, led, text, color);

    // Nothing measurable (zero-width characters): draw smoothed into a frame half as wide as
    // high and let the filter decide which pixels are lit.
    size.setWidth((size.height() + 1) / 2);
    TLedBitmap smooth(size.width(), size.height());
    smooth.setDotsPerMeterX(kDotsPerMeter);
    smooth.setDotsPerMeterY(kDotsPerMeter);
    smooth.fill(filter.BackgroundColor().ToQColor());
    {
        // The painter lives inside this block, so drawing is finished before smooth is handed to
        // the filter.
        QFont soft(led);
        // Only NoAntialias is taken off here, so this one drawing can come out smoothed.
        soft.setStyleStrategy(QFont::StyleStrategy(led.styleStrategy() & ~QFont::NoAntialias));
        QPainter painter(&smooth);
        painter.setFont(soft);
        painter.setPen(color.ToQColor());
        painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, text);
    }
    const TLedBitmap mapped = filter.WithBlueAsYellow().FilterBitmap(smooth, false, false);
    // The mapped frame is returned as 32-bit ARGB.
    return std::make_unique<TLedBitmap>(mapped.convertToFormat(QImage::Format_ARGB32));
}

std::unique_ptr<TLedBitmap> ClockMaker::RenderTextInBox(QSize size, const QFont& font,
                                                        const QString& text, TLedColor color)
{
    // A text of only spaces also gives null. A text wider than the box starts at a negative x, and
    // the frame clips it on both sides.
    if (text.trimmed().isEmpty() || size.width() <= 0 || size.height() <= 0)
        return nullptr;
    return DrawCentred(size, LedFont(font), text, color);
}

std::array<QString, 3> ClockMaker::GetClockTexts(const ClockTextSettings& settings,
                                                 const QDateTime& now)
{
    std::array<QString, 3> texts;
    if (settings.ShowDate)
        texts[0] = DateTimeFormatter::Format(settings.DateFormat, now);
    if (settings.ShowWeek)
        texts[1] = DateTimeFormatter::FormatWeek(settings.WeekFormat, now.date());
    if (settings.ShowTime)
        texts[2] = DateTimeFormatter::Format(settings.TimeFormat, now);
    return texts;
}

QPoint ClockMaker::PlaceSize(QSize size, int& pos, int x0, int y0, const PieceLayout& layout)
{
    QPoint place;
    if (layout.MultiLine) {
        // When stacked, x0 is ignored and the piece is centred in RegionWidth: a width of 64 and a
        // piece 40 wide give x = 12.
        place = QPoint((layout.RegionWidth - size.width()) / 2, y0 + pos);
        pos += size.height() + layout.Gap;
    } else {
        place = QPoint(x0 + pos, y0);
        // Row example: pieces 20, 10 and 20 wide with a gap of 2 land at x0 + 0, x0 + 22 and x0 +
        // 34. pos ends at 56, because the gap after the last piece is counted too.
        pos += size.width() + layout.Gap;
    }
    return place;
}

QPoint ClockMaker::PlaceClockPiece(const QImage* piece, int& pos, int x0, int y0,
                                   QPainter& graphics, const PieceLayout& layout)
{
    // pos does not move, so the next piece closes up with no room left for the missing one.
    if (!piece || piece->isNull())
        return QPoint(0, 0);
    const QPoint place = PlaceSize(piece->size(), pos, x0, y0, layout);
    graphics.drawImage(place, *piece);
    return place;
}

void ClockMaker::AdvanceBySize(QSize size, int& x, int& y, const PieceLayout& layout, bool isLast)
{
    if (layout.MultiLine) {
        y += size.height() + (isLast ? 0 : layout.Gap);
    } else {
        // Unlike PlaceSize, the last piece adds no gap: the same three pieces give x = 54.
        x += size.width() + (isLast ? 0 : layout.Gap);
        // y is overwritten rather than summed, so after a row it holds the height of the last
        // non-null piece, not the tallest one.
        y = size.height();
    }
}

void ClockMaker::AdvanceClockPiece(const QImage* piece, int& x, int& y, const PieceLayout& layout,
                                   bool isLast)
{
    if (!piece || piece->isNull())
        return;
    AdvanceBySize(piece->size(), x, y, layout, isLast);
}

void ClockMaker::DrawPieceInRow(const QImage* piece, int& x, QPainter& graphics)
{
    if (!piece || piece->isNull())
        return;
    // Pieces are top-aligned at y = 0 and touch, with no gap between them.
    graphics.drawImage(QPoint(x, 0), *piece);
    x += piece->width();
}

void ClockMaker::DrawText(QImage& bitmap, const QString& text,
                          const QList<QList<TLedColor>>& colourLists, bool multiLine, int gap,
                          const QFont& font, TLedColor fontColor)
{
    if (bitmap.isNull() || text.isEmpty())
        return;
    const QFont led = LedFont(font);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(led);
    const QFontMetrics metrics(led, &bitmap);
    const int lineHeight = metrics.height();
    const int width = bitmap.width();
    const int height = bitmap.height();
    TLedColor current = fontColor;
    const auto colourOf = [&](int line, int piece) {
        // Lines are looked up by their index in the split text, empty ones included. This keeps
        // each line tied to its own colour list.
        if (line < colourLists.size() && piece < colourLists[line].size())
            current = colourLists[line][piece];
        return current.ToQColor();
    };
    const auto draw = [&](int x, int top, const QString& piece, QColor colour) {
        painter.setPen(colour);
        painter.drawText(QPoint(x, top + metrics.ascent()), piece);
    };
    const auto overhang = [&](const QString& s) { return GetItalicOverhang(s, led, &bitmap); };

    const QStringList lines = PreviewLines(text);
    if (multiLine) {
        int block = 0;
        int shown = 0;
        for (const QString& line : lines) {
            // A line made only of TABs counts as empty and takes no room.
            if (WithoutTabs(line).isEmpty())
                continue;
            block += lineHeight;
            ++shown;
        }
        // Example: three lines, one of them empty, a line height of 12 and a gap of 2 give a block
        // of 24 + 2 = 26. In a bitmap 32 high, the block starts at (32 - 26) / 2 = 3.
        block += gap * std::max(0, shown - 1);
        // A block taller than the bitmap starts at a negative top and is clipped above and below.
        int top = (height - block) / 2;
        for (int j = 0; j < lines.size(); ++j) {
            const QString& line = lines[j];
            const QString plain = WithoutTabs(line);
            if (plain.isEmpty())
                continue;
            if (!line.contains(QLatin1Char('\t'))) {
                draw((width - metrics.horizontalAdvance(line)) / 2, top, line, colourOf(j, 0));
            } else {
                // The width includes the overhang and rounds up: a width of 64, an advance of 30
                // and an overhang of 3 give x = (64 - 33 + 1) / 2 = 16. Pieces then move on by
                // their advance alone.
                int x = (width - (metrics.horizontalAdvance(plain) + overhang(plain)) + 1) / 2;
                // k counts only the pieces that are drawn, so "a\t\tb" uses colour entries 0 and
                // 1.
                int k = 0;
                for (const QString& piece : line.split(QLatin1Char('\t'))) {
                    if (piece.isEmpty())
                        continue;
                    draw(x, top, piece, colourOf(j, k));
                    x += metrics.horizontalAdvance(piece);
                    ++k;
                }
            }
            // top advances only for lines that were drawn, so empty lines leave no gap.
            top += lineHeight + gap;
        }
        return;
    }

    // A lone line ignores the colour lists and is not split at TABs. It is drawn whole in the font
    // colour.
    if (lines.size() == 1) {
        const QString& line = lines.first();
        painter.setPen(current.ToQColor());
        draw((width - metrics.horizontalAdvance(line)) / 2, (height - lineHeight) / 2, line,
             current.ToQColor());
        return;
    }
    const QString joined = WithoutTabs(lines.join(QString()));
    // Example: lines "12" and "34", each 14 px wide with no overhang and a gap of 4, give a row
    // width of 32. In a bitmap 64 wide, the row starts at x = 16.
    const int rowWidth = metrics.horizontalAdvance(joined) + overhang(joined) +
                         gap * int(lines.size() - 1);
    int x = (width - rowWidth) / 2;
    const int top = (height - lineHeight) / 2;
    for (int j = 0; j < lines.size(); ++j) {
        const QString& line = lines[j];
        const QString plain = WithoutTabs(line);
        if (!line.contains(QLatin1Char('\t'))) {
            if (!line.isEmpty())
                draw(x, top, line, colourOf(j, 0));
        } else {
            int px = x;
            int k = 0;
            for (const QString& piece : line.split(QLatin1Char('\t'))) {
                if (piece.isEmpty())
                    continue;
                draw(px, top, piece, colourOf(j, k));
                // Within a line, each piece moves on by its advance plus its own overhang.
                px += metrics.horizontalAdvance(piece) + overhang(piece);
                ++k;
            }
        }
        // Continuing the example, the second line starts at 16 + 14 + 4 = 34. An empty line draws
        // nothing but still takes its gap, as rowWidth counted one gap per line after the first.
        x += metrics.horizontalAdvance(plain) + overhang(plain) + gap;
    }
}
