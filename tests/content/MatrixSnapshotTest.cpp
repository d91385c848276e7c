// Approved card data of one clock, one watch, one count-down and one temperature region, each
// built from a small region at a pinned moment with the pinned font and written as its region
// content file. The file is compared with the approved copy in fixtures/content/snapshots/, and
// its pictures are read back from the file by a plane reader of this test's own (stride rounded
// up to 16 pixels, plane p at bit p x plane size, first bit in the high bit of each byte) and
// compared with the PNG renders stored beside it, which are there for a reviewer to look at;
// the faces' planes of the file built are also read by netpbm and must light the same LEDs. So
// that the approved files do not only repeat what the program drew, one glyph set of each
// snapshot is checked against the pinned font drawn by this test into a one-bit picture, and a
// watch hand against a frame worked out by hand.
// DORVESSA_UPDATE_SNAPSHOTS=1 rewrites the approved files and their renders.
#include "content/cardfiles/ACFBinaryFile.h"

#include "content/matrices/ClockMatrix.h"
#include "content/matrices/DialMatrix.h"
#include "content/matrices/TempretureMatrix.h"
#include "content/matrices/TimingMatrix.h"
#include "core/helpers/NowSource.h"
#include "model/regions/TClockRegionInfo.h"
#include "model/regions/TRegionBaseInfo.h"
#include "model/regions/TTempretureRegionInfo.h"
#include "model/regions/TTimingRegionInfo.h"
#include "model/regions/TWatchRegionInfo.h"
#include "tests/content/CardFileStructure.h"
#include "tests/content/CardFileTestSupport.h"
#include "tests/content/MatrixTestSupport.h"
#include "tests/content/NetpbmTools.h"
#include "tests/model/FakeRegionPreview.h"
#include "tests/support/PinnedFont.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

using CardFileStructure::U16;
using CardFileStructure::U32;

namespace {

// The moment every snapshot is built at: a Wednesday morning.
const QDateTime kPinnedNow(QDate(2026, 12, 16), QTime(9, 41, 7));

bool Updating()
{
    return qEnvironmentVariableIntValue("DORVESSA_UPDATE_SNAPSHOTS") == 1;
}

QString SnapshotPath(const QString& name)
{
    return QStringLiteral(DORVESSA_FIXTURES_DIR "/content/snapshots/") + name;
}

// ---- Reading pictures back from a file ----

constexpr QRgb kUnlit = qRgb(0, 0, 0);
constexpr QRgb kGap = qRgb(72, 72, 72); // between glyph cells in a render; never an LED colour

// The colour a lit LED shows for the planes set at one pixel.
QRgb LedColour(int planes, int colours)
{
    if (planes == 0)
        return kUnlit;
    if (colours == 1)
        return qRgb(255, 0, 0);
    return qRgb(planes & 1 ? 255 : 0, planes & 2 ? 255 : 0, planes & 4 ? 255 : 0);
}

struct Decoded
{
    QImage Image;       // width x height, one pixel per LED
    qint64 End = 0;     // the file position after the picture's words
    int StrayBits = 0;  // bits set in the padding columns from width up to the stride
    bool Inside = true; // the picture's words lie inside the file
};

// One picture of `colours` planes at file position `at`. `pairsSwapped`: the words were
// written high byte first, so the two bytes of every word are swapped against packed order.
Decoded ReadPlanes(const QByteArray& file, qint64 at, int width, int height, int colours,
                   bool pairsSwapped = false)
{
    Decoded result;
    const int stride = (width + 15) / 16 * 16;
    const qint64 plane = qint64(stride) * height;
    result.End = at + plane * colours / 8;
    result.Image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    result.Image.fill(kUnlit);
    if (at < 0 || result.End > file.size()) {
        result.Inside = false;
        return result;
    }
    const auto bit = [&](qint64 index) {
        qint64 byte = index / 8;
        if (pairsSwapped)
            byte ^= 1;
        return (quint8(file[at + byte]) >> (7 - index % 8)) & 1;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < stride; ++x) {
            const qint64 k = x + qint64(y) * stride;
            int planes = 0;
            for (int p = 0; p < colours; ++p)
                planes |= bit(k + p * plane) << p;
            if (x >= width)
                result.StrayBits += planes != 0;
            else
                result.Image.setPixel(x, y, LedColour(planes, colours));
        }
    return result;
}

int LitCount(const QImage& image)
{
    int lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            lit += image.pixel(x, y) != kUnlit && image.pixel(x, y) != kGap;
    return lit;
}

// Glyph cells side by side, one gap column between them.
QImage CellStrip(const QList<QImage>& cells)
{
    if (cells.isEmpty())
        return QImage();
    const int w = cells.first().width(), h = cells.first().height();
    QImage strip(int(cells.size()) * (w + 1) - 1, h, QImage::Format_RGB32);
    strip.fill(kGap);
    QPainter painter(&strip);
    for (int i = 0; i < cells.size(); ++i)
        painter.drawImage(i * (w + 1), 0, cells[i]);
    return strip;
}

// Lit pixels of `layer` drawn over `target` at (x, y), as the card puts a glyph on its face.
void Overlay(QImage& target, const QImage& layer, int x, int y)
{
    for (int ly = 0; ly < layer.height(); ++ly)
        for (int lx = 0; lx < layer.width(); ++lx)
            if (layer.pixel(lx, ly) != kUnlit && target.rect().contains(x + lx, y + ly))
                target.setPixel(x + lx, y + ly, layer.pixel(lx, ly));
}

// A render for people: every LED an 8 x 8 square with a one-pixel dark seam.
QImage LedRender(const QImage& leds)
{
    constexpr int kScale = 8;
    QImage render(leds.width() * kScale, leds.height() * kScale, QImage::Format_RGB32);
    render.fill(qRgb(28, 28, 28));
    QPainter painter(&render);
    for (int y = 0; y < leds.height(); ++y)
        for (int x = 0; x < leds.width(); ++x)
            painter.fillRect(x * kScale, y * kScale, kScale - 1, kScale - 1,
                             QColor::fromRgb(leds.pixel(x, y)));
    return render;
}

// The pictures of one file, by render name.
using Pictures = QList<std::pair<QString, QImage>>;

struct ReadBack
{
    Pictures Renders;
    QStringList Problems;
};

// A glyph set of `count` cells at `at`: the cells and the position after them.
QList<QImage> ReadCells(const QByteArray& file, qint64 at, int cellAt, int count, int colours,
                        bool swapped, QStringList& problems, qint64* end = nullptr)
{
    const int w = quint8(file[cellAt]), h = quint8(file[cellAt + 1]);
    if (quint8(file[cellAt + 2]) != w || quint8(file[cellAt + 3]) != h)
        problems << QStringLiteral("cell at %1 not written twice").arg(cellAt);
    if (w == 0 || h == 0)
        problems << QStringLiteral("empty cell at %1").arg(cellAt);
    QList<QImage> cells;
    for (int i = 0; i < count; ++i) {
        const Decoded glyph = ReadPlanes(file, at, w, h, colours, swapped);
        if (!glyph.Inside || glyph.StrayBits)
            problems << QStringLiteral("glyph %1 at %2 outside the file or with stray bits")
                            .arg(i)
                            .arg(at);
        cells << glyph.Image;
        at = glyph.End;
    }
    if (end)
        *end = at;
    return cells;
}

// The glyph words of a set end where the next part of the file begins.
void ExpectEndsAt(qint64 end, qint64 next, const QString& what, QStringList& problems)
{
    if (end != next)
        problems << QStringLiteral("%1 end at %2, the next part starts at %3")
                        .arg(what)
                        .arg(end)
                        .arg(next);
}

void ExpectDistinctLitCells(const QList<QImage>& cells, const QString& what, QStringList& problems)
{
    std::set<QByteArray> seen;
    for (int i = 0; i < cells.size(); ++i) {
        if (LitCount(cells[i]) == 0)
            problems << QStringLiteral("%1 %2 is dark").arg(what).arg(i);
        const QImage& c = cells[i];
        if (!seen.insert(QByteArray(reinterpret_cast<const char*>(c.constBits()), c.sizeInBytes()))
                 .second)
            problems << QStringLiteral("%1 %2 repeats an earlier glyph").arg(what).arg(i);
    }
}

// The face of a file: the region's rectangle (no border), words at the offset at file 20.
Decoded ReadFace(const QByteArray& file, int colours, bool swapped, QStringList& problems)
{
    if (file[28] != 0 || file[29] != 0)
        problems << QStringLiteral("the snapshots are built without border");
    const Decoded face =
        ReadPlanes(file, U32(file, 20), U16(file, 16), U16(file, 18), colours, swapped);
    if (!face.Inside || face.StrayBits)
        problems << QStringLiteral("face outside the file or with stray bits");
    return face;
}

// Clock: the face, the three glyph sets, and the face with the glyphs of the pinned moment put
// at the recorded positions as the card would show it.
ReadBack ReadClock(const QByteArray& file, int colours, bool swapped)
{
    ReadBack back;
    const Decoded face = ReadFace(file, colours, swapped, back.Problems);
    qint64 end = 0;
    const QList<QImage> date =
        ReadCells(file, U32(file, 64), 44, 10, colours, swapped, back.Problems, &end);
    ExpectEndsAt(face.End, U32(file, 64), QStringLiteral("face"), back.Problems);
    ExpectEndsAt(end, U32(file, 76), QStringLiteral("date glyphs"), back.Problems);
    const QList<QImage> week =
        ReadCells(file, U32(file, 76), 68, 7, colours, swapped, back.Problems, &end);
    ExpectEndsAt(end, U32(file, 96), QStringLiteral("week glyphs"), back.Problems);
    const QList<QImage> time =
        ReadCells(file, U32(file, 96), 80, 10, colours, swapped, back.Problems, &end);
    ExpectEndsAt(end, U32(file, 24), QStringLiteral("time glyphs"), back.Problems);
    ExpectDistinctLitCells(date, QStringLiteral("date digit"), back.Problems);
    ExpectDistinctLitCells(week, QStringLiteral("week day"), back.Problems);
    ExpectDistinctLitCells(time, QStringLiteral("time digit"), back.Problems);

    // Two digits per position, the second one cell further right.
    QImage shown = face.Image.copy();
    const auto put = [&](const QList<QImage>& digits, int at, int value) {
        const int x = U16(file, at), y = U16(file, at + 2);
        if (x == 0 && y == 0)
            return;
        Overlay(shown, digits[value / 10], x, y);
        Overlay(shown, digits[value % 10], x + digits[0].width(), y);
    };
    const QDate day = kPinnedNow.date();
    const QTime moment = kPinnedNow.time();
    const int dateValues[4] = {day.year() / 100, day.year() % 100, day.month(), day.day()};
    for (int k = 0; k < 4; ++k)
        put(date, 48 + 4 * k, dateValues[k]);
    const int timeValues[3] = {moment.hour(), moment.minute(), moment.second()};
    for (int k = 0; k < 3; ++k)
        put(time, 84 + 4 * k, timeValues[k]);
    if (U16(file, 72) || U16(file, 74))
        Overlay(shown, week[day.dayOfWeek() % 7], U16(file, 72), U16(file, 74));

    back.Renders = {{QStringLiteral("face"), face.Image},
                    {QStringLiteral("date_glyphs"), CellStrip(date)},
                    {QStringLiteral("week_glyphs"), CellStrip(week)},
                    {QStringLiteral("time_glyphs"), CellStrip(time)},
                    {QStringLiteral("shown_at_09_41_07"), shown}};
    return back;
}

// Watch: the face, one hand frame, and the face with the three hands of the pinned moment.
ReadBack ReadDial(const QByteArray& file, int colours, bool swapped)
{
    ReadBack back;
    const Decoded face = ReadFace(file, colours, swapped, back.Problems);
    struct Frame
    {
        QRect rect;
        QImage image;
    };
    QList<Frame> frames;
    qint64 next = face.End;
    for (int f = 0; f < 180; ++f) {
        const int at = 40 + 12 * f;
        const QRect rect(qint16(U16(file, at)), qint16(U16(file, at + 2)), U16(file, at + 4),
                         U16(file, at + 6));
        ExpectEndsAt(next, U32(file, at + 8), QStringLiteral("words before frame %1").arg(f),
                     back.Problems);
        const Decoded hand =
            ReadPlanes(file, U32(file, at + 8), rect.width(), rect.height(), colours, swapped);
        if (!hand.Inside || hand.StrayBits)
            back.Problems
                << QStringLiteral("hand frame %1 outside the file or with stray bits").arg(f);
        if (rect.isEmpty() || LitCount(hand.Image) == 0)
            back.Problems << QStringLiteral("hand frame %1 is empty").arg(f);
        next = hand.End;
        frames.append({rect, hand.Image});
    }
    ExpectEndsAt(U32(file, 20), 40 + 12 * 180 + 2, QStringLiteral("hand tables"), back.Problems);
    ExpectEndsAt(next, U32(file, 24), QStringLiteral("second hand frames"), back.Problems);

    const QTime moment = kPinnedNow.time();
    const Frame& hour = frames[(moment.hour() % 12 * 60 + moment.minute()) / 12];
    const Frame& minute = frames[60 + moment.minute()];
    const Frame& second = frames[120 + moment.second()];
    QImage shown = face.Image.copy();
    for (const Frame* hand : {&hour, &minute, &second})
        Overlay(shown, hand->image, hand->rect.x(), hand->rect.y());
    back.Renders = {{QStringLiteral("face"), face.Image},
                    {QStringLiteral("minute_hand_41"), minute.image},
                    {QStringLiteral("shown_at_09_41_07"), shown}};
    return back;
}

// Count-down: the face, the label strip and the digits.
ReadBack ReadTiming(const QByteArray& file, int colours, bool swapped)
{
    ReadBack back;
    const Decoded face = ReadFace(file, colours, swapped, back.Problems);
    ExpectEndsAt(face.End, U32(file, 64), QStringLiteral("face"), back.Problems);
    const Decoded strip =
        ReadPlanes(file, U32(file, 64), U16(file, 60), U16(file, 62), colours, swapped);
    if (!strip.Inside || strip.StrayBits || LitCount(strip.Image) == 0)
        back.Problems << QStringLiteral("label strip outside the file, with stray bits or dark");
    ExpectEndsAt(strip.End, U32(file, 56), QStringLiteral("label strip"), back.Problems);
    qint64 end = 0;
    const QList<QImage> digits =
        ReadCells(file, U32(file, 56), 48, 10, colours, swapped, back.Problems, &end);
    ExpectEndsAt(end, U32(file, 24), QStringLiteral("digits"), back.Problems);
    ExpectDistinctLitCells(digits, QStringLiteral("digit"), back.Problems);

    // The group at the recorded place: the first shown unit's number, then the strip, whose
    // empty places take the other numbers (3 hours 25 minutes 9 seconds to go).
    QImage shown = face.Image.copy();
    const int values[4] = {0, 3, 25, 9};
    const int flags = U16(file, 38);
    int x = qint16(U16(file, 52));
    const int y = qint16(U16(file, 54));
    int stripX = -1;
    for (int unit = 0; unit < 4; ++unit) {
        if (!(flags & (0x8000 >> unit)))
            continue;
        Overlay(shown, digits[values[unit] / 10], x, y);
        Overlay(shown, digits[values[unit] % 10], x + digits[0].width(), y);
        x += 2 * digits[0].width();
        if (stripX < 0)
            stripX = x;
        x += quint8(file[32 + unit]);
    }
    if (stripX >= 0)
        Overlay(shown, strip.Image, stripX, y);
    back.Renders = {{QStringLiteral("face"), face.Image},
                    {QStringLiteral("label_strip"), strip.Image},
                    {QStringLiteral("digits"), CellStrip(digits)},
                    {QStringLiteral("shown_03_25_09_to_go"), shown}};
    return back;
}

// Temperature: the face, the unit sign and the twelve glyphs.
ReadBack ReadTempreture(const QByteArray& file, int colours, bool swapped)
{
    ReadBack back;
    const Decoded face = ReadFace(file, colours, swapped, back.Problems);
    ExpectEndsAt(face.End, U32(file, 52), QStringLiteral("face"), back.Problems);
    const Decoded unit =
        ReadPlanes(file, U32(file, 52), U16(file, 48), U16(file, 50), colours, swapped);
    if (!unit.Inside || unit.StrayBits || LitCount(unit.Image) == 0)
        back.Problems << QStringLiteral("unit sign outside the file, with stray bits or dark");
    ExpectEndsAt(unit.End, U32(file, 44), QStringLiteral("unit sign"), back.Problems);
    qint64 end = 0;
    const QList<QImage> glyphs =
        ReadCells(file, U32(file, 44), 36, 12, colours, swapped, back.Problems, &end);
    ExpectEndsAt(end, U32(file, 24), QStringLiteral("glyphs"), back.Problems);
    ExpectDistinctLitCells(glyphs, QStringLiteral("glyph"), back.Problems);
    back.Renders = {{QStringLiteral("face"), face.Image},
                    {QStringLiteral("unit_sign"), unit.Image},
                    {QStringLiteral("glyphs"), CellStrip(glyphs)}};
    return back;
}

// ---- Pictures made apart from the program ----

// The pinned font as the card's glyphs are drawn: a point is 96/72 of a pixel (7 points are
// 9.33, so 9 pixels), every pixel lit or dark, whole-pixel advances.
QFont GlyphFontApart(int pointSize, bool cjk)
{
    QFont font = testsupport::PinnedFont(pointSize, cjk);
    font.setPixelSize(int(std::lround(pointSize * 96.0 / 72.0)));
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::NoAntialias));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// `text` drawn by QPainter into a one-bit picture of `cell`, placed as the card's glyph cells
// are: its advance centred across (a half pixel left over goes right), the font's height
// centred down.
QImage DrawnApart(const QFont& font, QSize cell, const QString& text)
{
    QImage bits(cell, QImage::Format_MonoLSB);
    bits.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    bits.fill(0);
    QPainter painter(&bits);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    painter.setPen(QColor(Qt::white));
    const QFontMetrics metrics(font, &bits);
    painter.drawText(QPoint((cell.width() - metrics.horizontalAdvance(text)) / 2,
                            (cell.height() - metrics.height()) / 2 + metrics.ascent()),
                     text);
    return bits;
}

// Rows of '#' (lit) and '.' for a failure message.
QString Rows(const QImage& image, const std::function<bool(int, int)>& lit)
{
    QString rows;
    for (int y = 0; y < image.height(); ++y) {
        rows += QLatin1Char('\n');
        for (int x = 0; x < image.width(); ++x)
            rows += lit(x, y) ? QLatin1Char('#') : QLatin1Char('.');
    }
    return rows;
}

// A glyph set against its texts drawn apart: the cell is as wide as the widest advance and as
// high as the font, and each cell lights exactly the pixels drawn, all in `colour`.
void ExpectDrawnApart(const QList<QImage>& cells, const QStringList& texts, const QFont& font,
                      QRgb colour, const QString& what, QStringList& problems)
{
    if (cells.size() != texts.size()) {
        problems << QStringLiteral("%1: %2 cells for %3 texts")
                        .arg(what)
                        .arg(cells.size())
                        .arg(texts.size());
        return;
    }
    QImage device(1, 1, QImage::Format_MonoLSB);
    const QFontMetrics metrics(font, &device);
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    const QSize cell(widest, metrics.height());
    for (int i = 0; i < cells.size(); ++i) {
        const QString name = QStringLiteral("%1 \"%2\"").arg(what, texts[i]);
        if (cells[i].size() != cell) {
            problems << QStringLiteral("%1: cell %2 x %3, the font drawn apart needs %4 x %5")
                            .arg(name)
                            .arg(cells[i].width())
                            .arg(cells[i].height())
                            .arg(cell.width())
                            .arg(cell.height());
            continue;
        }
        const QImage drawn = DrawnApart(font, cell, texts[i]);
        int drawnLit = 0, differ = 0, otherColour = 0;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x) {
                const bool on = drawn.pixelIndex(x, y) == 1;
                const QRgb led = cells[i].pixel(x, y);
                drawnLit += on;
                if (on != (led != kUnlit))
                    ++differ;
                else if (on && led != colour)
                    ++otherColour;
            }
        if (drawnLit == 0)
            problems << QStringLiteral("%1 drawn apart lights nothing").arg(name);
        if (differ)
            problems << QStringLiteral("%1: %2 pixels differ from the font drawn apart; file:%3\n"
                                       "drawn apart:%4")
                            .arg(name)
                            .arg(differ)
                            .arg(Rows(cells[i],
                                      [&](int x, int y) { return cells[i].pixel(x, y) != kUnlit; }))
                            .arg(Rows(drawn,
                                      [&](int x, int y) { return drawn.pixelIndex(x, y) == 1; }));
        if (otherColour)
            problems
                << QStringLiteral("%1: %2 pixels lit in another colour").arg(name).arg(otherColour);
    }
}

// A picture against rows of '#' (lit in `colour`) and '.' (dark) worked out by hand.
void ExpectRows(const QImage& image, const QStringList& rows, QRgb colour, const QString& what,
                QStringList& problems)
{
    const QString shown = Rows(image, [&](int x, int y) { return image.pixel(x, y) != kUnlit; });
    const QString expected = QLatin1Char('\n') + rows.join(QLatin1Char('\n'));
    bool same = shown == expected;
    for (int y = 0; same && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            same = same && (image.pixel(x, y) == kUnlit || image.pixel(x, y) == colour);
    if (!same)
        problems << QStringLiteral("%1 is:%2\nworked out by hand:%3").arg(what, shown, expected);
}

const QStringList& Digits()
{
    static const QStringList digits = {
        QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
        QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
        QStringLiteral("8"), QStringLiteral("9")};
    return digits;
}

// Clock: the date, week and time glyphs in the Chinese pinned font at 7 points.
QStringList ClockApart(const QByteArray& file)
{
    QStringList problems;
    const QFont font = GlyphFontApart(7, true);
    ExpectDrawnApart(ReadCells(file, U32(file, 64), 44, 10, 3, false, problems), Digits(), font,
                     qRgb(255, 0, 0), QStringLiteral("date digit"), problems);
    const QStringList week = {QStringLiteral(u"日"), QStringLiteral(u"一"), QStringLiteral(u"二"),
                              QStringLiteral(u"三"), QStringLiteral(u"四"), QStringLiteral(u"五"),
                              QStringLiteral(u"六")};
    ExpectDrawnApart(ReadCells(file, U32(file, 76), 68, 7, 3, false, problems), week, font,
                     qRgb(255, 255, 0), QStringLiteral("week day"), problems);
    ExpectDrawnApart(ReadCells(file, U32(file, 96), 80, 10, 3, false, problems), Digits(), font,
                     qRgb(0, 255, 0), QStringLiteral("time digit"), problems);
    return problems;
}

// Watch: the hour hand at three o'clock (frame 15 of the hour table), worked out by hand. On a
// 32 x 32 dial the centre is (16, 16) and the hour hand 32 / 3 / 1.25 = 8.53 long; a hand of
// width 1 is the four-sided shape through (16, 18), (12, 16), (16, 14) and (24.53, 16). Its
// bounds, rounded, are x 12 to 25 and y 14 to 18, so the frame is 13 x 4 at (12, 14). A pixel
// is lit when its centre lies inside: in the rows at y 14.5 and 17.5 the edges are at x 15 and
// 18.13 (pixels 15 to 17), in the rows at 15.5 and 16.5 at x 13 and 22.4 (pixels 13 to 21).
QStringList DialApart(const QByteArray& file)
{
    QStringList problems;
    const int at = 40 + 12 * 15;
    const QRect rect(qint16(U16(file, at)), qint16(U16(file, at + 2)), U16(file, at + 4),
                     U16(file, at + 6));
    if (rect != QRect(12, 14, 13, 4)) {
        problems << QStringLiteral("the hour hand at three is %1 x %2 at (%3, %4), worked out by "
                                   "hand 13 x 4 at (12, 14)")
                        .arg(rect.width())
                        .arg(rect.height())
                        .arg(rect.x())
                        .arg(rect.y());
        return problems;
    }
    const Decoded hand = ReadPlanes(file, U32(file, at + 8), 13, 4, 2);
    ExpectRows(hand.Image,
               {QStringLiteral("...###......."), QStringLiteral(".#########..."),
                QStringLiteral(".#########..."), QStringLiteral("...###.......")},
               qRgb(255, 0, 0), QStringLiteral("the hour hand at three"), problems);
    return problems;
}

// Count-down: the digits in the Chinese pinned font at 7 points.
QStringList TimingApart(const QByteArray& file)
{
    QStringList problems;
    ExpectDrawnApart(ReadCells(file, U32(file, 56), 48, 10, 3, false, problems), Digits(),
                     GlyphFontApart(7, true), qRgb(0, 255, 0), QStringLiteral("digit"), problems);
    return problems;
}

// Temperature: the digits, the point and the minus sign in the Latin pinned font at 7 points.
QStringList TempretureApart(const QByteArray& file)
{
    QStringList problems;
    ExpectDrawnApart(ReadCells(file, U32(file, 44), 36, 12, 1, false, problems),
                     Digits() + QStringList{QStringLiteral("."), QStringLiteral("-")},
                     GlyphFontApart(7, false), LedColour(1, 1), QStringLiteral("glyph"), problems);
    return problems;
}

// ---- The regions ----

template <typename T> std::unique_ptr<T> MakeRegion(const QString& name, int width, int height)
{
    TRegionBaseInfo base(nullptr);
    base.SetName(name);
    base.SetX(0);
    base.SetY(0);
    base.SetWidth(width);
    base.SetHeight(height);
    auto preview = std::make_unique<FakeRegionPreview>();
    preview->content = QImage(width, height, QImage::Format_ARGB32);
    return std::make_unique<T>(std::move(preview), 256, 256, &base);
}

// Colours are stored blue-green-red.
constexpr quint32 kRed = 0x0000FF;
constexpr quint32 kGreen = 0x00FF00;
constexpr quint32 kYellow = 0x00FFFF;

struct Snapshot
{
    const char* name; // file stem in fixtures/content/snapshots/
    int colours;      // 1 single, 2 dual, 3 full colour
    std::function<QByteArray(const TMonitorInfo&, bool bigEndianWords)> build;
    std::function<ReadBack(const QByteArray&, int, bool)> read;
    // Pictures of the file (words low byte first) checked against pictures made apart from the
    // program: glyph cells against the pinned font drawn by this test, or a cell worked out by
    // hand. Gives the problems found.
    std::function<QStringList(const QByteArray&)> checkApart;
};

void PrintTo(const Snapshot& snapshot, std::ostream* out)
{
    *out << snapshot.name;
}

template <typename Matrix, typename File, typename Result, typename Region>
QByteArray Build(const TMonitorInfo& screen, const Region& region, int colours,
                 bool bigEndianWords)
{
    Matrix matrix;
    matrix.SetDisplayParams(&screen);
    const Region* source = &region;
    const auto made = matrix.Make(MatrixSource(source), quint8(colours),
                                  QRect(0, 0, region.GetWidth(), region.GetHeight()));
    const auto* result = dynamic_cast<const Result*>(made.get());
    EXPECT_NE(result, nullptr);
    if (!result)
        return QByteArray();
    File file(result);
    file.SetBigEndianWords(bigEndianWords);
    return CardFileTestSupport::Bytes(file);
}

std::vector<Snapshot> Snapshots()
{
    return {
        {"clock_64x32_full", 3,
         [](const TMonitorInfo& screen, bool bigEndianWords) {
             auto clock = MakeRegion<TClockRegionInfo>(QStringLiteral("Clock"), 64, 32);
             clock->SetFont(testsupport::PinnedFont(7, true), kRed);
             clock->SetDateFormat(QStringLiteral("YYYY/MM/DD"));
             clock->SetDateFormatIndex(0);
             clock->SetDateColor(kRed);
             clock->SetWeekColor(kYellow);
             clock->SetTimeFormat(QStringLiteral("HH:MM:SS"));
             clock->SetTimeFormatIndex(0);
             clock->SetTimeColor(kGreen);
             return Build<ClockMatrix, ClockACFBinaryFile, ClockBinaryMatrixInfo>(screen, *clock, 3,
                                                                                  bigEndianWords);
         },
         ReadClock, ClockApart},
        {"dial_32x32_dual", 2,
         [](const TMonitorInfo& screen, bool bigEndianWords) {
             auto watch = MakeRegion<TWatchRegionInfo>(QStringLiteral("Watch"), 32, 32);
             watch->SetDrawHourTick(2, kRed);
             watch->SetDraw369Tick(2, kYellow);
             watch->SetDrawHourHand(1, kRed);
             watch->SetDrawMinuteHand(1, kGreen);
             watch->SetDrawSecondHand(1, kYellow);
             return Build<DialMatrix, DialACFBinaryFile, DialBinaryMatrixInfo>(screen, *watch, 2,
                                                                              bigEndianWords);
         },
         ReadDial, DialApart},
        {"timing_64x32_full", 3,
         [](const TMonitorInfo& screen, bool bigEndianWords) {
             auto timing = MakeRegion<TTimingRegionInfo>(QStringLiteral("Count-down"), 64, 32);
             timing->SetFont(testsupport::PinnedFont(7, true), kYellow);
             timing->SetText(QStringLiteral(u"倒计时"));
             timing->SetEnabledText(true);
             timing->SetTwoLine(true);
             timing->SetMode(0);
             timing->SetDestDateTime(kPinnedNow.addSecs(3 * 3600 + 25 * 60 + 9));
             timing->SetShowDay(false);
             timing->SetNumberColor(kGreen);
             timing->SetUnitColor(kRed);
             return Build<TimingMatrix, TimingACFBinaryFile, TimingBinaryMatrixInfo>(
                 screen, *timing, 3, bigEndianWords);
         },
         ReadTiming, TimingApart},
        {"temperature_48x16_single", 1,
         [](const TMonitorInfo& screen, bool bigEndianWords) {
             auto temperature =
                 MakeRegion<TTempretureRegionInfo>(QStringLiteral("Temperature"), 48, 16);
             // The Latin file: the Chinese one has no "℃".
             temperature->SetFont(testsupport::PinnedFont(7), kRed);
             temperature->SetText(QStringLiteral("Temp"));
             temperature->SetEnabledText(true);
             temperature->SetMode(0);
             temperature->SetDelt(-1.25);
             temperature->SetNumberColor(kRed);
             temperature->SetUnitColor(kRed);
             return Build<TempretureMatrix, TempretureACFBinaryFile, TempretureBinaryMatrixInfo>(
                 screen, *temperature, 1, bigEndianWords);
         },
         ReadTempreture, TempretureApart},
    };
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QString FirstDifference(const QByteArray& a, const QByteArray& b)
{
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return QStringLiteral("first difference at byte %1 (%2 against %3)")
                .arg(i)
                .arg(uint(quint8(a[i])), 2, 16, QLatin1Char('0'))
                .arg(uint(quint8(b[i])), 2, 16, QLatin1Char('0'));
    return QStringLiteral("lengths %1 and %2").arg(a.size()).arg(b.size());
}

class MatrixSnapshotTest : public ::testing::TestWithParam<Snapshot>
{
protected:
    void SetUp() override
    {
        if (testsupport::PinnedCjkFamily().isEmpty())
            GTEST_SKIP() << "the pinned font is not installed (run scripts/setup)";
    }

    // The snapshot's region built now at the pinned moment, in both word orders.
    static void BuildFiles(const Snapshot& snapshot, QByteArray& little, QByteArray& big)
    {
        NowSource::FixedScope pinned(kPinnedNow);
        auto screen = MatrixTest::MakeScreen(0, 1.0f);
        screen->SetColorMode(uint8_t(snapshot.colours - 1));
        little = snapshot.build(*screen, false);
        big = snapshot.build(*screen, true);
    }

    static QByteArray BuildLittle(const Snapshot& snapshot)
    {
        QByteArray little, big;
        BuildFiles(snapshot, little, big);
        return little;
    }
};

} // namespace

TEST_P(MatrixSnapshotTest, FileMatchesTheApprovedCopyAndItsRenders)
{
    const Snapshot& snapshot = GetParam();
    QByteArray little, big;
    BuildFiles(snapshot, little, big);
    ASSERT_FALSE(little.isEmpty());
    CardFileStructure::ExpectSound(little, "ACF");
    CardFileStructure::ExpectSound(big, "ACF");

    // The pictures read from the file, in both word orders alike.
    const ReadBack back = snapshot.read(little, snapshot.colours, false);
    EXPECT_TRUE(back.Problems.isEmpty()) << back.Problems.join(QStringLiteral("; ")).toStdString();
    const ReadBack swapped = snapshot.read(big, snapshot.colours, true);
    EXPECT_TRUE(swapped.Problems.isEmpty())
        << swapped.Problems.join(QStringLiteral("; ")).toStdString();
    ASSERT_EQ(back.Renders.size(), swapped.Renders.size());
    for (int i = 0; i < back.Renders.size(); ++i)
        EXPECT_EQ(back.Renders[i].second, swapped.Renders[i].second)
            << back.Renders[i].first.toStdString();

    const QString stem = QString::fromLatin1(snapshot.name);
    const QString approvedPath = SnapshotPath(stem + QStringLiteral(".acf"));
    const auto renderPath = [&](const QString& render) {
        return SnapshotPath(stem + QLatin1Char('_') + render + QStringLiteral(".png"));
    };
    if (Updating()) {
        WriteFile(approvedPath, little);
        for (const auto& [render, image] : back.Renders)
            ASSERT_TRUE(LedRender(image).save(renderPath(render), "PNG")) << render.toStdString();
    }

    const QByteArray approved = ReadFile(approvedPath);
    ASSERT_FALSE(approved.isEmpty())
        << approvedPath.toStdString() << " is missing; DORVESSA_UPDATE_SNAPSHOTS=1 makes it";
    EXPECT_TRUE(little == approved)
        << stem.toStdString() << ": " << FirstDifference(little, approved).toStdString()
        << "; look at the renders and set DORVESSA_UPDATE_SNAPSHOTS=1 when the change is meant";

    // The stored renders show the approved file.
    const ReadBack approvedBack = snapshot.read(approved, snapshot.colours, false);
    for (const auto& [render, image] : approvedBack.Renders) {
        const QImage stored = QImage(renderPath(render)).convertToFormat(QImage::Format_RGB32);
        EXPECT_FALSE(stored.isNull()) << renderPath(render).toStdString() << " is missing";
        EXPECT_TRUE(stored == LedRender(image))
            << renderPath(render).toStdString() << " does not show the approved file";
    }
}

// The glyph cells (or, for the watch, a hand frame) of the file built now against pictures
// made apart from the program, so the approved files cannot just repeat what the program drew.
TEST_P(MatrixSnapshotTest, CellsMatchPicturesMadeApart)
{
    const Snapshot& snapshot = GetParam();
    const QByteArray file = BuildLittle(snapshot);
    ASSERT_GT(file.size(), 30);
    const QStringList problems = snapshot.checkApart(file);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("\n")).toStdString();
}

// The face's planes of the file built now read by netpbm, a reader nobody on the team wrote:
// each plane is a PBM (P4) raster of the stride's width, and its bits are the LEDs this test's
// reader lit in that plane.
TEST_P(MatrixSnapshotTest, FacePlanesReadAlikeByNetpbm)
{
    const QString decoder = QStandardPaths::findExecutable(QStringLiteral("pnmtoplainpnm"));
    if (decoder.isEmpty())
        GTEST_SKIP() << "netpbm (pnmtoplainpnm) is not installed";
    const Snapshot& snapshot = GetParam();
    const QByteArray file = BuildLittle(snapshot);
    ASSERT_GT(file.size(), 30);
    const int width = U16(file, 16), height = U16(file, 18);
    const int stride = (width + 15) / 16 * 16;
    const qint64 planeBytes = qint64(stride) * height / 8;
    const Decoded ours = ReadPlanes(file, U32(file, 20), width, height, snapshot.colours);
    ASSERT_TRUE(ours.Inside);
    TempFolder folder;
    for (int p = 0; p < snapshot.colours; ++p) {
        SCOPED_TRACE(p);
        const QString name = folder.File(QStringLiteral("plane%1.pbm").arg(p));
        WriteFile(name, QStringLiteral("P4\n%1 %2\n").arg(stride).arg(height).toLatin1() +
                            file.mid(U32(file, 20) + p * planeBytes, planeBytes));
        const std::vector<int> bits =
            NetpbmTools::PlainValues(NetpbmTools::RunTool(decoder, {name}), true);
        ASSERT_EQ(int(bits.size()), stride * height);
        int lit = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const QRgb colour = ours.Image.pixel(x, y);
                const int component = p == 0   ? qRed(colour)
                                      : p == 1 ? qGreen(colour)
                                               : qBlue(colour);
                const bool inPlane = snapshot.colours == 1 ? colour != kUnlit : component == 255;
                lit += inPlane;
                ASSERT_EQ(bits[std::size_t(y * stride + x)] == 1, inPlane)
                    << "x " << x << " y " << y;
            }
        if (p == 0) {
            EXPECT_GT(lit, 0) << "the face lights nothing in its first plane";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Regions, MatrixSnapshotTest, ::testing::ValuesIn(Snapshots()),
                         [](const ::testing::TestParamInfo<Snapshot>& info) {
                             return std::string(info.param.name);
                         });

// The plane reader itself against pictures worked out by hand, so a fault in it cannot hide a
// fault in the files.
TEST(MatrixSnapshotPlaneReaderTest, ReadsHandWorkedPlanes)
{
    struct Case
    {
        const char* what;
        int width, height, colours;
        QByteArray bytes;
        QList<std::pair<QPoint, QRgb>> lit;
        int strayBits;
    };
    const QRgb red = qRgb(255, 0, 0), yellow = qRgb(255, 255, 0);
    const Case cases[] = {
        // 3 x 1, one colour: stride 16, bits 0 and 2 of the row.
        {"single", 3, 1, 1, QByteArray::fromHex("a000"), {{{0, 0}, red}, {{2, 0}, red}}, 0},
        // 20 x 2, one colour: stride 32; the last pixel of row 1 is bit 32 + 19.
        {"stride",
         20,
         2,
         1,
         QByteArray::fromHex("80000000"
                             "00001000"),
         {{{0, 0}, red}, {{19, 1}, red}},
         0},
        // 2 x 1, two colours: plane 1 starts at bit 16.
        {"dual",
         2,
         1,
         2,
         QByteArray::fromHex("c000"
                             "4000"),
         {{{0, 0}, red}, {{1, 0}, yellow}},
         0},
        // 1 x 2, three colours: planes of 32 bits; pixel (0, 1) is bit 16 of each plane.
        {"full",
         1,
         2,
         3,
         QByteArray::fromHex("80000000"
                             "00008000"
                             "80008000"),
         {{{0, 0}, qRgb(255, 0, 255)}, {{0, 1}, qRgb(0, 255, 255)}},
         0},
        // A bit set beyond the width is padding, not a pixel.
        {"padding", 4, 1, 1, QByteArray::fromHex("0100"), {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage expected(c.width, c.height, QImage::Format_RGB32);
        expected.fill(kUnlit);
        for (const auto& [at, colour] : c.lit)
            expected.setPixel(at, colour);
        const Decoded packed = ReadPlanes(c.bytes, 0, c.width, c.height, c.colours);
        EXPECT_TRUE(packed.Inside);
        EXPECT_EQ(packed.End, c.bytes.size());
        EXPECT_EQ(packed.StrayBits, c.strayBits);
        EXPECT_EQ(packed.Image, expected);
        // The same words written high byte first.
        QByteArray swapped = c.bytes;
        for (int i = 0; i + 1 < swapped.size(); i += 2)
            std::swap(swapped[i], swapped[i + 1]);
        EXPECT_EQ(ReadPlanes(swapped, 0, c.width, c.height, c.colours, true).Image, expected);
        // One byte short: outside the file.
        EXPECT_FALSE(
            ReadPlanes(c.bytes.left(c.bytes.size() - 1), 0, c.width, c.height, c.colours).Inside);
    }
}
