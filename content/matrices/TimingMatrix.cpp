// Count-down faces, label strips and digit glyphs for the card's own counting.
#include "content/matrices/TimingMatrix.h"

#include "content/matrices/DataConverts.h"
#include "core/color/TColorFilter.h"
#include "model/regions/TTimingRegionInfo.h"
#include "render/makers/TimingMaker.h"
#include "core/language/TextSection.h"

#include <QPainter>

#include <algorithm>

// Each shown unit sets its own bit in the top four bits. Day and second give 0x9000, no unit gives
// 0, and the low twelve bits stay clear.
quint16 TimingMatrix::TimingFlags(bool day, bool hour, bool minute, bool second)
{
    return quint16((day ? 0x8000 : 0) | (hour ? 0x4000 : 0) | (minute ? 0x2000 : 0) |
                   (second ? 0x1000 : 0));
}

// An empty text returns null without rendering, and so does a failed render. Otherwise the
// rendered frame comes back as a QImage.
std::unique_ptr<QImage> TimingMatrix::RenderPiece(const QFont& font, TLedColor color,
                                                  const QString& text) const
{
    if (text.isEmpty())
        return nullptr;
    std::unique_ptr<TLedBitmap> frame = ClockMaker::RenderText(font, color, text, ColorFilter());
    return frame ? std::make_unique<QImage>(*frame) : nullptr;
}

// Only the title is drawn on the face; the group is placed but not drawn, and the returned point
// is where it starts. Without a group the result is (0, 0), even when a title is drawn.
QPoint TimingMatrix::PlaceTitleAndGroup(QImage& face, const QImage* title, QSize groupSize,
                                        bool twoLine)
{
    const bool hasGroup = !groupSize.isEmpty();
    int totalX = 0;
    int totalY = 0;
    int highest = 0;
    if (title) {
        // The title's third argument is true only when no group follows it; the group's is always
        // true.
        TimingMaker::AdvanceBySize(title->size(), totalX, !hasGroup, twoLine, totalY);
        highest = title->height();
    }
    if (hasGroup) {
        TimingMaker::AdvanceBySize(groupSize, totalX, true, twoLine, totalY);
        highest = std::max(highest, groupSize.height());
    }
    // One line centres the row across and the tallest piece down: a 100 x 32 face with a 60-pixel
    // row and a 16-pixel tallest piece starts at (20, 8). Two lines start at x 0 and centre the
    // stacked height.
    const int x0 = twoLine ? 0 : (face.width() - totalX) / 2;
    const int y0 = twoLine ? (face.height() - totalY) / 2 : (face.height() - highest) / 2;
    int pos = 0;
    if (title) {
        // The painter lives only inside this block, so it has ended before the face is used again.
        QPainter painter(&face);
        TimingMaker::PlacePiece(title, pos, x0, y0, painter, twoLine, face.width());
    }
    if (!hasGroup)
        return QPoint(0, 0);
    return TimingMaker::PlaceSize(groupSize, pos, x0, y0, twoLine, face.width());
}

void TimingMatrix::FillDigits(DigitalsInfo& digits, const GlyphFrames& glyphs, TLedColor background,
                              int colorMode, const QString& regionName)
{
    // GlyphCellBytes turns the cell's pixel size into the byte fields, with the region's name for
    // its errors. The same pair fills both cell fields.
    const auto [w, h] = GlyphCellBytes(glyphs.CellWidth, glyphs.CellHeight, regionName);
    digits.SetCellWidth(w);
    digits.SetCellHeight(h);
    digits.SetCellWidth2(w);
    digits.SetCellHeight2(h);
    DigitalsInfo::GlyphList& list = digits.EnsureGlyphs();
    // Each frame is converted and appended as one glyph, in the order GlyphFrames holds them.
    for (const TLedBitmap& frame : glyphs.Frames)
        list.Add(std::make_unique<TUInt16DynArray>(ConvertFrame(frame, background, colorMode)));
}

// Returns null for any source that is not a timing region. The target date-time is decoded and
// narrowed into the record before anything is drawn.
std::unique_ptr<BinaryMatrixInfo> TimingMatrix::Build(const MatrixSource& source, quint8 colorMode,
                                                      const QRect&)
{
    const TTimingRegionInfo* region = MatrixSourceAs<TTimingRegionInfo>(source);
    if (!region)
        return nullptr;
    const TLedColor back = ColorFilter().BackgroundColor();
    const QString& name = region->Name();
    const FlashBorderSettings border = ClockMatrix::BorderOf(*region);
    const QRect rect = region->GetRect();

    auto result = std::make_unique<TimingBinaryMatrixInfo>();
    const DateTimeParts target = DecodeDateTimeParts(region->DestDateTime());
    result->SetTarget(DATETIMEPARADCB::CreateFull(
        quint16(target.Year), quint8(target.Month), quint8(target.Day), quint8(target.DayOfWeek),
        quint8(target.Hour), quint8(target.Minute), quint8(target.Second)));
    SetRegionFrame(*result, rect, border, colorMode, name);

    // The numbers and labels of the shown units, by slot (number, label) x (day .. second).
    const bool shown[4] = {region->ShowDay(), region->ShowHour(), region->ShowMinute(),
                           region->ShowSecond()};
    const TimingUnits units{shown[0], shown[1], shown[2], shown[3]};
    // Parts holds eight texts for day, hour, minute and second: slot 2 x unit is the number and
    // slot 2 x unit + 1 is the label.
    const TimingLine line = TimerRegionTexts::BuildTimingLine(region->GetRemaining(), units,
                                                              TimerRegionTexts::TimingLabels());
    // The digits' cell the card can take, before any piece is drawn; the labels and the title
    // are drawn in the same font.
    ClockMatrix::CheckGlyphCell(ClockMatrix::Digits(), region->Font(), name);
    const QFont font = ClockMatrix::GlyphFont(region->Font());
    const TLedColor unitColor = TLedColor::Create(region->UnitColor());
    std::array<std::unique_ptr<QImage>, 8> pieces;
    // The number is drawn in the background colour. It takes its width in the strip and the group
    // but shows nothing.
    for (int unit = 0; unit < 4; ++unit) {
        // The number's place stays empty: drawn in the background colour.
        pieces[2 * unit] = RenderPiece(font, back, line.Parts[std::size_t(2 * unit)]);
        pieces[2 * unit + 1] = RenderPiece(font, unitColor, line.Parts[std::size_t(2 * unit + 1)]);
    }
    // A slot whose text was empty has no piece and counts as 0 pixels wide.
    const auto widthOf = [&](int k) { return pieces[k] ? pieces[k]->width() : 0; };
    std::array<quint8, 4> labelWidths{};
    // All four label widths are set, shown or not. A label wider than 255 pixels is refused rather
    // than cut.
    for (int unit = 0; unit < 4; ++unit)
        labelWidths[std::size_t(unit)] =
            ToByteField(widthOf(2 * unit + 1),
                        TextSection::Messages().Text(QStringLiteral("Comm.FieldUnitWidth"),
                                                     QStringLiteral(u"单位宽度")),
                        name);
    result->SetLabelWidths(labelWidths);
    result->SetFlags(TimingFlags(shown[0], shown[1], shown[2], shown[3]));

    // The label strip: each shown label, each but the first after its number's empty place.
    int stripWidth = 0;
    int stripHeight = 0;
    bool first = true;
    for (int unit = 0; unit < 4; ++unit) {
        if (!shown[unit])
            continue;
        stripWidth += widthOf(2 * unit + 1) + (first ? 0 : widthOf(2 * unit));
        if (pieces[2 * unit + 1])
            stripHeight = std::max(stripHeight, pieces[2 * unit + 1]->height());
        first = false;
    }
    // When no shown label draws anything there is no strip, and the strip words stay null.
    if (stripWidth > 0 && stripHeight > 0) {
        QImage strip(stripWidth, stripHeight, QImage::Format_ARGB32);
        strip.fill(back.Argb());
        {
            QPainter painter(&strip);
            int x = 0;
            first = true;
            for (int unit = 0; unit < 4; ++unit) {
                if (!shown[unit])
                    continue;
                // The same gaps as the measuring loop, so each label lands where its width was
                // counted.
                if (!first)
                    x += widthOf(2 * unit);
                if (pieces[2 * unit + 1])
                    painter.drawImage(x, 0, *pieces[2 * unit + 1]);
                x += widthOf(2 * unit + 1);
                first = false;
            }
        }
        result->SetStripWidth(quint16(stripWidth));
        result->SetStripHeight(quint16(stripHeight));
        result->SetStripWords(std::make_unique<WordList>(ConvertFrame(strip, back, colorMode)));
    }

    // The face: the title with the group of all eight pieces after it.
    const QRect inner = GetInnerRect(rect, border);
    // At least 1 x 1, so a border that takes the whole rectangle still gives a valid image.
    QImage face(std::max(inner.width(), 1), std::max(inner.height(), 1), QImage::Format_ARGB32);
    face.fill(back.Argb());
    std::unique_ptr<QImage> title;
    if (region->EnabledText() && !region->Text().isEmpty())
        title = RenderPiece(font, TLedColor::Create(region->FontColor()), region->Text());
    int groupWidth = 0;
    int groupHeight = 0;
    std::array<const QImage*, 8> group{};
    for (int k = 0; k < 8; ++k)
        group[std::size_t(k)] = pieces[std::size_t(k)].get();
    // The group is measured over all eight slots, including those of hidden units.
    TimingMaker::MeasureRow(group, groupWidth, groupHeight);
    const QPoint at =
        PlaceTitleAndGroup(face, title.get(), QSize(groupWidth, groupHeight), region->TwoLine());
    // Clamped into 16 bits before narrowing, so a y of -40000 is sent as -32768.
    result->Digits().SetX(qint16(std::clamp(at.x(), -32768, 32767)));
    result->Digits().SetY(qint16(std::clamp(at.y(), -32768, 32767)));
    result->SetFaceWords(std::make_unique<WordList>(ConvertFrame(face, back, colorMode)));

    // The digit glyphs come from the same Digits() texts whose cell was checked above, drawn in
    // the number colour.
    FillDigits(result->Digits(),
               ClockMatrix::MakeGlyphFrames(ClockMatrix::Digits(), region->Font(),
                                            TLedColor::Create(region->NumberColor()), back, name),
               back, colorMode, name);
    return result;
}
