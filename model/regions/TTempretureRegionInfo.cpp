// The temperature region.
#include "model/regions/TTempretureRegionInfo.h"

#include "core/database/DbQuery.h"
#include "core/database/Tdm.h"
#include "core/language/TLanguageHandler.h"
#include "core/log/TLogHandler.h"
#include "core/types/TLedFont.h"
#include "model/regions/RegionFontRow.h"
#include "render/makers/ClockMaker.h"

#include <cmath>

TTempretureRegionInfo::TTempretureRegionInfo(std::unique_ptr<IRegionPreview> preview, int maxHeight,
                                             int maxWidth, const TRegionBaseInfo* copyFrom)
    : TRegionInfo(rtTempreture, std::move(preview), maxHeight, maxWidth, copyFrom)
{
    // Each list starts with two colours from 255. GetDisplayText overwrites list 0's first entry
    // and both entries of list 1 before each draw.
    const QList<TLedColor> two(2, TLedColor::Create(255));
    mColourLists = {two, two};
    const TLanguageHandler& language = TLanguageHandler::Current();
    mFont = QFont(language.GetDefaultFontName());
    // A zero or negative default size becomes 1, since a point size must be positive.
    mFont.setPointSize(std::max(1, language.GetDefaultFontSize()));
    // Until this flag is set, GetDisplayText returns empty and Redraw does nothing, so nothing
    // draws with an unset font. The Redraw below is the first real drawing.
    mKindReady = true;
    Redraw();
}

void TTempretureRegionInfo::SetFont(const QFont& font, quint32 color)
{
    mFont = font;
    mFontColor = color;
    // There is no equality check here, unlike Change, so an unchanged font still counts as a
    // modification.
    DoModified();
    Redraw();
}

QString TTempretureRegionInfo::GetDisplayText(std::array<QString, 2>* parts)
{
    if (!mKindReady)
        return {};
    const QString value = TimerRegionTexts::TempretureValueText(mMode, mDelt);
    const QString unit = GetUnitText();
    if (parts)
        *parts = {value, unit};
    const QString line = value + QLatin1Char('\t') + unit;
    // List 0 is only recoloured while the fixed text is on; otherwise it keeps its last colours.
    if (mEnabledText)
        mColourLists[0][0] = TLedColor::Create(mFontColor);
    mColourLists[1][0] = TLedColor::Create(mNumberColor);
    mColourLists[1][1] = TLedColor::Create(mUnitColor);
    // With mText "Room" and the text on, the result is "Room", a line feed, then value TAB unit.
    // With the text off, it is only value TAB unit.
    return mEnabledText ? mText + QLatin1Char('\n') + line : line;
}

void TTempretureRegionInfo::Redraw()
{
    if (!mKindReady || !Preview())
        return;
    QImage& bitmap = Preview()->ContentBitmap();
    // A null content bitmap skips the drawing, but the preview is still repainted.
    if (!bitmap.isNull()) {
        bitmap.fill(Qt::black);
        QString text = GetDisplayText();
        // The value line is always line 1.
        if (!mEnabledText)
            text.prepend(QLatin1Char('\n'));
        ClockMaker::DrawText(bitmap, text, mColourLists, mTwoLine, kGap, mFont,
                             TLedColor::Create(mFontColor));
    }
    Preview()->Repaint();
}

void TTempretureRegionInfo::UpdateContent(TEasyOleRichEdit*)
{
    // The rich edit is not used; content is rebuilt from the fields alone.
    if (mKindReady)
        Redraw();
}

std::unique_ptr<TRegionInfo> TTempretureRegionInfo::Clone() const
{
    return CloneAs<TTempretureRegionInfo>();
}

namespace {

const RegionFontRow& TempretureRow()
{
    // Built once on first use. The column order here matches the value order that SaveTo and the
    // Load callback use.
    static const RegionFontRow row(QStringLiteral("TempretureRegionParams"),
                                   {QStringLiteral("EnabledText"), QStringLiteral("Mode"),
                                    QStringLiteral("Delt"), QStringLiteral("NumberColor"),
                                    QStringLiteral("UnitColor"), QStringLiteral("TwoLine")});
    return row;
}

} // namespace

void TTempretureRegionInfo::SaveTo(int regionParamsId) const
{
    // Every save takes a fresh row id, which SaveParams ties to the region's parameters row.
    const int rowId = dm.GetNextId(TempretureRow().Table());
    SaveParams(regionParamsId, rowId);
    // Delt is stored through RoundDelt. The colours are widened to qint64 so every 32-bit unsigned
    // value fits the column.
    TempretureRow().Save(rowId, mFont, mFontColor, mText,
                         {mEnabledText ? 1 : 0, int(mMode), TimerRegionTexts::RoundDelt(mDelt),
                          qint64(mNumberColor), qint64(mUnitColor), mTwoLine ? 1 : 0});
}

void TTempretureRegionInfo::LoadFrom(int regionParamsId)
{
    const int rowId = LoadParams(regionParamsId);
    // Values are read into locals first and copied to the fields only after Load succeeds. If Load
    // returns false, the region keeps its current values.
    try {
        TLedFont font;
        QString text;
        bool enabled = false;
        quint8 mode = 0;
        double delt = 0;
        quint32 number = 0;
        quint32 unit = 0;
        bool twoLine = false;
        if (!TempretureRow().Load(rowId, font, text, [&](const DbQuery& q) {
                enabled = q.Bool(QStringLiteral("EnabledText"));
                mode = quint8(q.Int(QStringLiteral("Mode")));
                delt = q.Double(QStringLiteral("Delt"));
                // The stored 64-bit colour is cut back to its low 32 bits.
                number = quint32(q.Int64(QStringLiteral("NumberColor")));
                unit = quint32(q.Int64(QStringLiteral("UnitColor")));
                twoLine = q.Bool(QStringLiteral("TwoLine"));
            }))
            return;
        font.ToFont(mFont, mFontColor);
        mText = text;
        mEnabledText = enabled;
        mMode = mode;
        // The correction the temperature options offer, at most 100 degrees either way.
        constexpr double kMaxDelt = 100;
        // Example: a stored 250 becomes 100, -300 becomes -100, and NaN or infinity becomes 0.
        // Each replacement is logged; NaN compares unequal to itself, so it is logged too.
        const double usedDelt = std::isfinite(delt) ? std::clamp(delt, -kMaxDelt, kMaxDelt) : 0;
        if (usedDelt != delt)
            TLogHandler::Log(QStringLiteral("%1 %2: Delt %3 replaced by %4")
                                 .arg(TempretureRow().Table())
                                 .arg(rowId)
                                 .arg(delt)
                                 .arg(usedDelt));
        mDelt = usedDelt;
        mNumberColor = number;
        mUnitColor = unit;
        mTwoLine = twoLine;
    } catch (const Exception& e) {
        // A read error is logged, not passed up. A failure inside Load leaves every field as it
        // was.
        Tdm::LogReadError(TempretureRow().Table(), rowId, e);
    }
}
