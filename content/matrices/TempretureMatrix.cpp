// Temperature faces, unit signs and digit glyphs for the card's own readings.
#include "content/matrices/TempretureMatrix.h"

#include "core/Exception.h"
#include "core/color/TColorFilter.h"
#include "model/regions/TTempretureRegionInfo.h"
#include "core/language/TLanguageHandler.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

// Multiplies by ten and truncates toward zero, so 1.27 gives 12 and -0.35 gives -3. The bound is
// checked on the double before narrowing, so 3276.8 (32768 tenths) is refused instead of wrapping.
// A NaN or infinite correction fails the isfinite test.
qint16 TempretureMatrix::DeltField(double delt, const QString& regionName)
{
    const double tenths = std::trunc(delt * 10.0);
    if (!std::isfinite(tenths) || tenths < -32768.0 || tenths > 32767.0)
        throw Exception(TLanguageHandler::Current().GetMessageFmt(
                            QStringLiteral("Comm.TemperatureCorrectionOutOfRange"),
                            QStringLiteral(u"区域 %s 的温度修正值 %s 超出控制卡允许的范围。"),
                            {regionName, QString::number(delt)}),
                        QStringLiteral("temperature correction out of range"));
    return qint16(tenths);
}

// Returns null for any source that is not a temperature region. The correction is checked before
// the frame or any image is made, so an out-of-range value throws before any drawing starts.
std::unique_ptr<BinaryMatrixInfo> TempretureMatrix::Build(const MatrixSource& source,
                                                          quint8 colorMode, const QRect&)
{
    const TTempretureRegionInfo* region = MatrixSourceAs<TTempretureRegionInfo>(source);
    if (!region)
        return nullptr;
    const TLedColor back = ColorFilter().BackgroundColor();
    const QString& name = region->Name();
    const FlashBorderSettings border = ClockMatrix::BorderOf(*region);
    const QRect rect = region->GetRect();

    auto result = std::make_unique<TempretureBinaryMatrixInfo>();
    result->SetDelt(DeltField(region->Delt(), name));
    SetRegionFrame(*result, rect, border, colorMode, name);

    static const QStringList texts = {
        QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
        QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
        QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("."), QStringLiteral("-")};
    // The glyph cell the card can take, before anything is drawn.
    ClockMatrix::CheckGlyphCell(texts, region->Font(), name);
    const QFont font = ClockMatrix::GlyphFont(region->Font());
    std::unique_ptr<QImage> sign =
        RenderPiece(font, TLedColor::Create(region->UnitColor()), region->GetUnitText());
    // Mode 1 sets the Fahrenheit flag; every other mode leaves the flags at 0.
    result->SetFlags(region->Mode() == 1 ? TempretureBinaryMatrixInfo::kFahrenheitFlag : 0);
    // An empty unit text gives a null sign, so no unit words are set.
    if (sign && !sign->isNull() && !sign->size().isEmpty()) {
        // Opaque on the background before it is converted.
        QImage unit(sign->size(), QImage::Format_ARGB32);
        // The image is filled first and the sign drawn over it, so the sign's transparent pixels
        // take the background colour. The painter's block closes before the image is converted.
        unit.fill(back.Argb());
        {
            QPainter painter(&unit);
            painter.drawImage(0, 0, *sign);
        }
        result->SetUnitWidth(quint16(unit.width()));
        result->SetUnitHeight(quint16(unit.height()));
        result->SetUnitWords(std::make_unique<WordList>(ConvertFrame(unit, back, colorMode)));
    }

    const QRect inner = GetInnerRect(rect, border);
    // At least 1 x 1, so a border that takes the whole rectangle still gives a valid image.
    QImage face(std::max(inner.width(), 1), std::max(inner.height(), 1), QImage::Format_ARGB32);
    face.fill(back.Argb());
    std::unique_ptr<QImage> title;
    if (region->EnabledText() && !region->Text().isEmpty())
        title = RenderPiece(font, TLedColor::Create(region->FontColor()), region->Text());
    // Without a sign the group size is empty and the digits start at (0, 0). The sign is never
    // drawn on the face; it reaches the card as the unit words.
    const QPoint at =
        PlaceTitleAndGroup(face, title.get(), sign ? sign->size() : QSize(), region->TwoLine());
    // Clamped into 16 bits before narrowing, so an x of 40000 is sent as 32767.
    result->Digits().SetX(qint16(std::clamp(at.x(), -32768, 32767)));
    result->Digits().SetY(qint16(std::clamp(at.y(), -32768, 32767)));
    result->SetFaceWords(std::make_unique<WordList>(ConvertFrame(face, back, colorMode)));

    // The glyphs come from the same twelve texts whose cell was checked above, drawn in the number
    // colour.
    FillDigits(result->Digits(),
               ClockMatrix::MakeGlyphFrames(texts, region->Font(),
                                            TLedColor::Create(region->NumberColor()), back, name),
               back, colorMode, name);
    return result;
}
