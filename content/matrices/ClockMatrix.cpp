// Clock faces, glyph places and glyph sets for the card's own clock drawing.
#include "content/matrices/ClockMatrix.h"

#include "core/Exception.h"
#include "core/color/TColorFilter.h"
#include "core/config/TSystemConfigHandler.h"
#include "model/regions/TClockRegionInfo.h"
#include "model/regions/TRegionFlashBorder.h"
#include "render/makers/ClockMaker.h"
#include "core/language/TLanguageHandler.h"
#include "core/language/TextSection.h"

#include <QPainter>

#include <algorithm>

namespace {

// Clamps each coordinate into 0..65535 before narrowing. A negative x from a piece centred on a
// face narrower than itself becomes 0 instead of wrapping, and 70000 becomes 65535.
MatrixPoint ToPoint(int x, int y)
{
    return MatrixPoint{quint16(std::clamp(x, 0, 0xFFFF)), quint16(std::clamp(y, 0, 0xFFFF))};
}

// A field text drawn character by character: fixed characters in the field's colour, the
// others left as background with their x offsets recorded.
struct FieldPiece
{
    // Null when the text is empty; Build then treats the field as absent.
    std::unique_ptr<QImage> Image;
    // The x offsets in pixels, from the left of Image, of every character not in FixedChars, in
    // text order.
    QList<int> Placeholders;
};

// Measures the whole text once for the image size, then walks the characters, advancing x by each
// one's own measured width. For "12:30" with 8-pixel digits and a 4-pixel colon, only ':' is drawn
// and Placeholders becomes [0, 8, 20, 28].
FieldPiece DrawField(const QString& text, const QFont& font, TLedColor color, TLedColor background,
                     const TColorFilter& filter)
{
    FieldPiece piece;
    // An empty text gives no image and no placeholders, so the field takes no room in the layout.
    if (text.isEmpty())
        return piece;
    const QSize size = ClockMaker::MeasureTextWithFont(text, font);
    // At least 1×1, so a text that measures to zero still yields a usable image.
    piece.Image = std::make_unique<QImage>(std::max(size.width(), 1), std::max(size.height(), 1),
                                           QImage::Format_ARGB32);
    // Characters that are not fixed are never drawn, so their cells stay this colour for the card
    // to fill with glyphs.
    piece.Image->fill(background.Argb());
    QPainter painter(piece.Image.get());
    int x = 0;
    for (const QChar ch : text) {
        const QString one(ch);
        const int width = ClockMaker::MeasureTextWithFont(one, font).width();
        // The test is made on a one-character string, so only the single characters in FixedChars
        // are drawn; digits and letters become placeholders.
        if (ClockMatrix::FixedChars().contains(one)) {
            // If rendering yields nothing, the cell stays background but is not recorded as a
            // placeholder either.
            if (auto glyph = ClockMaker::RenderText(font, color, one, filter))
                painter.drawImage(x, 0, *glyph);
        } else {
            piece.Placeholders.append(x);
        }
        x += width;
    }
    return piece;
}

} // namespace

// A function-local static built once on first use. In this file only contains() reads it, so the
// order of the entries has no effect here.
const QStringList& ClockMatrix::FixedChars()
{
    static const QStringList chars = {
        QStringLiteral(u"年"), QStringLiteral(u"月"), QStringLiteral(u"日"), QStringLiteral(u"/"),
        QStringLiteral(u","),  QStringLiteral(u"星"), QStringLiteral(u"期"), QStringLiteral(u"时"),
        QStringLiteral(u"分"), QStringLiteral(u"秒"), QStringLiteral(u"時"), QStringLiteral(u":")};
    return chars;
}

// For example, date, week and time with format 0 give 0xF000 + 0x800 + 0x700 + 0x40 = 0xFF40; time
// alone with format 1 gives 0x600 + 0x40 = 0x640.
quint16 ClockMatrix::ClockFlags(bool showDate, bool showWeek, bool showTime, int timeFormatIndex)
{
    quint16 flags = 0;
    // flags is still 0 here, so assigning is the same as adding.
    if (showDate)
        flags = 0xF000;
    if (showWeek)
        flags += 0x800;
    if (showTime)
        flags +=
            (timeFormatIndex == 0 || timeFormatIndex == 2 || timeFormatIndex == 4) ? 0x700 : 0x600;
    // 0x40 is added whatever is shown, so the result is never 0.
    return quint16(flags + 0x40);
}

// For a "YYYY年MM月DD日" piece the eight digit places have indices 0..7. Each group takes the first
// of its two places, so format 0 reads year high at 0, year low at 2, month at 4 and day at 6.
std::array<MatrixPoint, 4> ClockMatrix::DatePositions(int dateFormatIndex, QPoint placed,
                                                      const QList<int>& placeholders)
{
    std::array<MatrixPoint, 4> positions{};
    // (0, 0) is what Build's placeOf reports for an absent piece, so all four positions stay zero.
    if (placed == QPoint(0, 0))
        return positions;
    std::array<int, 4> used{};
    switch (dateFormatIndex) {
    case 0:
    case 3:
        used = {0, 2, 4, 6};
        break;
    // Month and day come before the year: year high at place 4, year low at 6, month at 0, day at
    // 2.
    case 1:
        used = {4, 6, 0, 2};
        break;
    // Day first, then month, then year: year at places 4 and 6, month at 2, day at 0.
    case 2:
        used = {4, 6, 2, 0};
        break;
    // An unknown format leaves every position zero.
    default:
        return positions;
    }
    // A group whose place index is past the placeholders found stays zero instead of reading past
    // the list. With six places under format 0, for instance, the day group (index 6) stays zero.
    for (int k = 0; k < 4; ++k)
        if (used[k] < placeholders.size())
            positions[k] = ToPoint(placed.x() + placeholders[used[k]], placed.y());
    return positions;
}

// Time digits come in pairs, so hour, minute and second start at places 0, 2 and 4. "12:30:45"
// gives six places and all three groups; "12:30" gives four and leaves the second group zero.
std::array<MatrixPoint, 3> ClockMatrix::TimePositions(QPoint placed, const QList<int>& placeholders)
{
    std::array<MatrixPoint, 3> positions{};
    if (placed == QPoint(0, 0))
        return positions;
    if (placeholders.size() > 0)
        positions[0] = ToPoint(placed.x() + placeholders[0], placed.y());
    if (placeholders.size() > 2)
        positions[1] = ToPoint(placed.x() + placeholders[2], placed.y());
    if (placeholders.size() > 4)
        positions[2] = ToPoint(placed.x() + placeholders[4], placed.y());
    return positions;
}

// Ordered "0" to "9", so frame k of a digit set is digit k.
const QStringList& ClockMatrix::Digits()
{
    static const QStringList digits = {
        QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
        QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
        QStringLiteral("8"), QStringLiteral("9")};
    return digits;
}

// The single conversion from a region's font to the drawing font, so measuring in CheckGlyphCell
// and drawing in MakeGlyphFrames and Build use the same font.
QFont ClockMatrix::GlyphFont(const QFont& regionFont)
{
    return ClockMaker::LedFont(regionFont);
}

// First compares the drawing font against the pixel size of the largest configured font, then
// measures every text and keeps the widest.
QSize ClockMatrix::CheckGlyphCell(const QStringList& texts, const QFont& regionFont,
                                  const QString& regionName)
{
    const QFont font = GlyphFont(regionFont);
    // A size the frames do not offer (from a hostile file) is refused before it is measured.
    const int maxSize = TSystemConfigHandler::GetMaxFontSize();
    // Being static, it is worked out from the configured maximum on the first call and kept for
    // the rest of the process.
    static const int maxPixels =
        GlyphFont(ClockMaker::MakeFont(QString(), maxSize, 0)).pixelSize();
    // The size named in the message is the point size when one is set, else the pixel size; the
    // log text gives pixels.
    if (font.pixelSize() > maxPixels)
        throw Exception(
            TLanguageHandler::Current().GetMessageFmt(
                QStringLiteral("Comm.FontSizeOutOfRange"),
                QStringLiteral(u"区域 %s 的字号 %d 超出范围（最大 %d）。"),
                {regionName,
                 regionFont.pointSize() > 0 ? regionFont.pointSize() : regionFont.pixelSize(),
                 maxSize}),
            QStringLiteral("font of %1 px in region %2, at most %3 px")
                .arg(font.pixelSize())
                .arg(regionName)
                .arg(maxPixels));
    // Starts as the default QSize, which is empty, so the first text always sets it; with no texts
    // the empty default is returned.
    QSize cell;
    for (const QString& text : texts) {
        const QSize size = ClockMaker::MeasureTextWithFont(text, font);
        // Only a strictly wider text replaces the cell. On equal widths the first text's height is
        // kept, even if a later text is taller.
        if (size.width() > cell.width() || cell.isEmpty())
            cell = size;
    }
    // The larger side decides: a 300×40 cell fails on its 300.
    const int largest = std::max(cell.width(), cell.height());
    if (largest > 255) {
        // The cell is stored in bytes: a larger one would wrap and the card draw garbage.
        const int size = regionFont.pointSize() > 0 ? regionFont.pointSize()
                                                    : std::max(regionFont.pixelSize(), 1);
        // Scales the region's size by 255/largest with integer division, at least 1. Size 48 with
        // a 300-pixel side gives 48*255/300 = 40.
        const int fits = std::max(1, size * 255 / largest);
        throw Exception(TLanguageHandler::Current().GetMessageFmt(
                            QStringLiteral("Comm.GlyphTooLarge"),
                            QStringLiteral(u"区域 %s 的字符大小为 %s×%s 点，超出控制卡允许的 255 "
                                           u"点；请把字号改为 %s 或更小。"),
                            {regionName, QString::number(cell.width()),
                             QString::number(cell.height()), QString::number(fits)}),
                        QStringLiteral("glyph cell %1x%2 in region %3, font size %4 fits")
                            .arg(cell.width())
                            .arg(cell.height())
                            .arg(regionName)
                            .arg(fits));
    }
    return cell;
}

// The cell is checked first, so an oversized set throws before any frame is rendered. Every frame
// then has the same cell size whatever its text.
GlyphFrames ClockMatrix::MakeGlyphFrames(const QStringList& texts, const QFont& regionFont,
                                         TLedColor color, TLedColor background,
                                         const QString& regionName)
{
    const QFont font = GlyphFont(regionFont);
    const QSize cell = CheckGlyphCell(texts, regionFont, regionName);
    GlyphFrames glyphs;
    glyphs.CellWidth = cell.width();
    glyphs.CellHeight = cell.height();
    for (const QString& text : texts) {
        std::unique_ptr<TLedBitmap> frame =
            cell.isEmpty() ? nullptr : ClockMaker::RenderTextInBox(cell, font, text, color);
        if (frame) {
            glyphs.Frames.append(*frame);
        } else {
            // A failed or skipped render still appends a frame of at least 1×1, so Frames keeps
            // one entry per text and frame k stays text k.
            TLedBitmap empty(std::max(cell.width(), 1), std::max(cell.height(), 1));
            empty.fill(background.Argb());
            glyphs.Frames.append(empty);
        }
    }
    return glyphs;
}

void ClockMatrix::FillGlyphs(DateTimeCharactersInfo& set, const GlyphFrames& glyphs,
                             TLedColor background, int colorMode, const QString& regionName)
{
    // GlyphCellBytes turns the cell into the byte sizes stored in the set, taking the region name
    // for its messages. Both cell size pairs receive the same values.
    const auto [w, h] = GlyphCellBytes(glyphs.CellWidth, glyphs.CellHeight, regionName);
    set.SetCellWidth(w);
    set.SetCellHeight(h);
    set.SetCellWidth2(w);
    set.SetCellHeight2(h);
    // Frames are added in order, so glyph k of the set matches texts[k] of the set's making.
    for (const TLedBitmap& frame : glyphs.Frames)
        set.Glyphs()->Add(std::make_unique<WordList>(ConvertFrame(frame, background, colorMode)));
}

FlashBorderSettings ClockMatrix::BorderOf(const TRegionInfo& region)
{
    return BorderOf(region.GetFlashBorder());
}

// A null border gives default-constructed settings.
FlashBorderSettings ClockMatrix::BorderOf(const TRegionFlashBorder* border)
{
    FlashBorderSettings settings;
    if (border) {
        settings.Enabled = border->Enabled();
        settings.Width = border->GetWidth();
        // The enums are stored as plain ints.
        settings.StyleIndex = int(border->StyleIndex());
        settings.OneColorStyle = border->IsOneColor();
        settings.Speed = border->Speed();
        settings.Direction = int(border->Direction());
    }
    return settings;
}

TimeOffsetBytes ClockMatrix::TimeOffsetOf(bool plus, int hours, int minutes, int seconds,
                                          const QString& regionName)
{
    // The sign is 1 for plus and 0 otherwise. Hours, minutes and seconds each go through
    // ToByteField with their localised field label and the region name.
    return TimeOffsetBytes{
        quint8(plus ? 1 : 0),
        ToByteField(hours,
                    TextSection::Messages().Text(QStringLiteral("Comm.FieldOffsetHours"),
                                                 QStringLiteral(u"时差小时")),
                    regionName),
        ToByteField(minutes,
                    TextSection::Messages().Text(QStringLiteral("Comm.FieldOffsetMinutes"),
                                                 QStringLiteral(u"时差分钟")),
                    regionName),
        ToByteField(seconds,
                    TextSection::Messages().Text(QStringLiteral("Comm.FieldOffsetSeconds"),
                                                 QStringLiteral(u"时差秒")),
                    regionName)};
}

// The order of work is: flags and offset, glyph-set checks, drawing the face with field
// placeholders, positions from where each piece landed, the region frame, then the three glyph
// sets. A source that is not a clock region gives null.
std::unique_ptr<BinaryMatrixInfo> ClockMatrix::Build(const MatrixSource& source, quint8 colorMode,
                                                     const QRect&)
{
    const TClockRegionInfo* region = MatrixSourceAs<TClockRegionInfo>(source);
    if (!region)
        return nullptr;
    // Taken at every build: the filter's colour may have changed since the last one.
    SetBackColor(ColorFilter().BackgroundColor());
    const TLedColor back = BackColor();
    const QString& name = region->Name();
    const FlashBorderSettings border = BorderOf(*region);
    const QRect rect = region->GetRect();

    auto result = std::make_unique<ClockBinaryMatrixInfo>();
    result->SetFlags(ClockFlags(region->ShowDate(), region->ShowWeek(), region->ShowTime(),
                                region->TimeFormatIndex()));
    const TTimeDelt& delt = region->TimeDelt();
    result->SetTimeOffset(TimeOffsetOf(delt.Sign, delt.Hours, delt.Minutes, delt.Seconds, name));

    // The glyph sets the card can take, before anything is drawn.
    CheckGlyphCell(Digits(), region->Font(), name);
    // The week names are checked as well, so the face is not drawn for a set that MakeGlyphFrames
    // would refuse later.
    CheckGlyphCell(region->GetWeekNames(), region->Font(), name);

    // The face.
    const QRect inner = GetInnerRect(rect, border);
    // The face covers only the area inside the flash border, at least 1×1. The background fill
    // leaves placeholder cells as background.
    QImage face(std::max(inner.width(), 1), std::max(inner.height(), 1), QImage::Format_ARGB32);
    face.fill(back.Argb());
    const QFont font = GlyphFont(region->Font());
    std::unique_ptr<QImage> title;
    // The title is drawn only when it is enabled and non-empty; a failed render leaves it absent.
    if (region->EnabledText() && !region->Text().isEmpty())
        if (auto text = ClockMaker::RenderText(font, TLedColor::Create(region->FontColor()),
                                               region->Text(), ColorFilter()))
            title = std::make_unique<QImage>(*text);

    // Only the fixed characters of these texts reach the face. The chosen moment therefore fixes
    // only the piece widths and the placeholder offsets.
    const QDateTime now = region->GetAdjustedNow();
    const QString dateText = region->ShowDate() ? region->FormatDate(now) : QString();
    QString weekText = region->ShowWeek() ? region->FormatWeek(now) : QString();
    if (!weekText.isEmpty()) {
        // "日" is in FixedChars and would be drawn into the face, leaving "星期日" with no placeholder
        // at all. "天" is not in FixedChars, so Sunday's name keeps a variable last character like
        // the other days.
        weekText.replace(QStringLiteral(u"日"), QStringLiteral(u"天"));
        if (region->WeekFormat() == 2)
            weekText = QStringLiteral("Wednesday"); // the place fits the longest name
    }
    const QString timeText = region->ShowTime() ? region->FormatTime(now) : QString();
    FieldPiece date = DrawField(dateText, font, TLedColor::Create(region->DateColor()), back,
                                ColorFilter());
    FieldPiece week = DrawField(weekText, font, TLedColor::Create(region->WeekColor()), back,
                                ColorFilter());
    FieldPiece time = DrawField(timeText, font, TLedColor::Create(region->TimeColor()), back,
                                ColorFilter());

    // Slot order is layout order: title, date, week, time. Absent pieces are null.
    const QImage* order[4] = {title.get(), date.Image.get(), week.Image.get(), time.Image.get()};
    // Exchanging puts the week piece before the date.
    if (region->DateWeekExchange())
        std::swap(order[1], order[2]);
    const PieceLayout layout{region->MultiLine(), region->FieldSpace(), face.width()};
    // The index of the last present piece, so that AdvanceClockPiece can handle the final piece
    // differently from the others.
    int last = -1;
    for (int k = 0; k < 4; ++k)
        if (order[k])
            last = k;
    int totalX = 0;
    int totalY = 0;
    int highest = 0;
    for (int k = 0; k < 4; ++k)
        if (order[k]) {
            ClockMaker::AdvanceClockPiece(order[k], totalX, totalY, layout, k == last);
            highest = std::max(highest, order[k]->height());
        }
    // A single line is centred across the face: a face 128 wide with totalX 100 gives x0 = 14. A
    // multi-line layout starts at the left edge.
    const int x0 = layout.MultiLine ? 0 : (face.width() - totalX) / 2;
    // A multi-line layout centres the total stack height; a single line centres the tallest piece:
    // a face 32 high with highest 16 gives y0 = 8.
    const int y0 = layout.MultiLine ? (face.height() - totalY) / 2 : (face.height() - highest) / 2;
    QPoint placed[4];
    {
        // The block ends the painter before the face is read by ConvertFrame.
        QPainter painter(&face);
        int pos = 0;
        for (int k = 0; k < 4; ++k)
            placed[k] = ClockMaker::PlaceClockPiece(order[k], pos, x0, y0, painter, layout);
    }
    // Finds where a piece landed by pointer. The null check stops an absent piece from matching an
    // empty slot and keeps (0, 0) as the absent answer that the position functions test for.
    const auto placeOf = [&](const QImage* piece) {
        for (int k = 0; k < 4; ++k)
            if (piece && order[k] == piece)
                return placed[k];
        return QPoint(0, 0);
    };
    const QPoint datePlace = placeOf(date.Image.get());
    const QPoint weekPlace = placeOf(week.Image.get());
    const QPoint timePlace = placeOf(time.Image.get());
    // The week position is the first placeholder, the one variable character of a name such as
    // "星期一", where 星 and 期 are fixed.
    if (weekPlace != QPoint(0, 0) && !week.Placeholders.isEmpty())
        result->WeekPosition() = ToPoint(weekPlace.x() + week.Placeholders[0], weekPlace.y());
    result->TimePositions() = TimePositions(timePlace, time.Placeholders);
    result->DatePositions() =
        DatePositions(region->DateFormatIndex(), datePlace, date.Placeholders);
    // Converted only after painting, with placeholder cells still background.
    result->SetFaceWords(std::make_unique<WordList>(ConvertFrame(face, back, colorMode)));

    // The region frame uses the full rect, while the face used only the inner rect.
    SetRegionFrame(*result, rect, border, colorMode, name);

    // The date and time sets are both made from the digits, each in its own field colour.
    const QStringList& digits = Digits();
    FillGlyphs(
        result->DateGlyphs(),
        MakeGlyphFrames(digits, region->Font(), TLedColor::Create(region->DateColor()), back, name),
        back, colorMode, name);
    // The week names are drawn in the week colour and kept in the order GetWeekNames returns them.
    FillGlyphs(result->WeekGlyphs(),
               MakeGlyphFrames(region->GetWeekNames(), region->Font(),
                               TLedColor::Create(region->WeekColor()), back, name),
               back, colorMode, name);
    FillGlyphs(
        result->TimeGlyphs(),
        MakeGlyphFrames(digits, region->Font(), TLedColor::Create(region->TimeColor()), back, name),
        back, colorMode, name);
    return result;
}
