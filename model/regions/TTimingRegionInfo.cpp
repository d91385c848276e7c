// The timing region.
#include "model/regions/TTimingRegionInfo.h"

#include "core/database/DbQuery.h"
#include "core/helpers/NowSource.h"
#include "render/makers/ClockMaker.h"

namespace {

// The kind's columns in the order SaveTo lists its values; TimerRow puts the common columns before
// them.
const QStringList kTimingColumns = {
    QStringLiteral("Mode"),        QStringLiteral("DestDateTime"), QStringLiteral("ShowDay"),
    QStringLiteral("ShowHour"),    QStringLiteral("ShowMinute"),   QStringLiteral("ShowSecond"),
    QStringLiteral("NumberColor"), QStringLiteral("UnitColor"),    QStringLiteral("TwoLine")};

// Two lists of nine entries, matching the slots BuildDisplay writes: entry 0 of list 0 and slots 0
// to 8 of list 1.
QList<QList<TLedColor>> DefaultColourLists()
{
    const QList<TLedColor> nine(9, TLedColor::Create(255));
    return {nine, nine};
}

// Built on first use and shared by SaveTo and LoadFrom.
const RegionFontRow& TimingRow()
{
    static const RegionFontRow row =
        TTimerRegionInfo::TimerRow(QStringLiteral("TimingRegionParams"), kTimingColumns);
    return row;
}

} // namespace

// The target starts at the current time cut to whole seconds, so 10:15:30.750 becomes 10:15:30.
// FinishConstruction comes last, once the colour lists and the target are set.
TTimingRegionInfo::TTimingRegionInfo(std::unique_ptr<IRegionPreview> preview, int maxHeight,
                                     int maxWidth, const TRegionBaseInfo* copyFrom)
    : TTimerRegionInfo(rtTiming, std::move(preview), maxHeight, maxWidth, copyFrom),
      mColourLists(DefaultColourLists())
{
    // Whole seconds, as the project file keeps the target.
    const QDateTime now = NowSource::Now();
    mDestDateTime =
        QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    FinishConstruction();
}

TTimingRegionInfo::~TTimingRegionInfo()
{
    // The player's thread draws from these members until it has ended.
    ReleasePlayer();
}

TimingAmounts TTimingRegionInfo::GetRemaining() const
{
    return TimerRegionTexts::GetRemaining(mMode, mDestDateTime, NowSource::Now());
}

// Works on a copy of the colour lists, so it stays const and can run on the player's thread.
// Before the kind is ready, it returns empty text with the stored lists.
TTimingRegionInfo::Display TTimingRegionInfo::BuildDisplay() const
{
    Display display;
    display.Colours = mColourLists;
    if (!KindReady())
        return display;
    const TimingLine line =
        TimerRegionTexts::BuildTimingLine(GetRemaining(), mUnits, TimerRegionTexts::TimingLabels());
    if (EnabledText()) {
        display.Text = Text();
        // No line feed is added when the counting line is empty.
        if (!line.Line.isEmpty())
            display.Text += QLatin1Char('\n') + line.Line;
        display.Colours[0][0] = TLedColor::Create(FontColor());
    } else {
        display.Text = line.Line;
    }
    // Shown unit j takes two slots of list 1: the number at 2j and the label at 2j+1. With three
    // units, slots 0 to 5 are set and 6 to 8 keep their copied colours.
    for (int j = 0; j < line.ShownUnits; ++j) {
        display.Colours[1][2 * j] = TLedColor::Create(mNumberColor);
        display.Colours[1][2 * j + 1] = TLedColor::Create(mUnitColor);
    }
    display.Parts = line.Parts;
    return display;
}

// Unlike DrawTo, this stores the computed lists into mColourLists, so ColourLists reflects the
// last call. That store is why the method is not const.
QString TTimingRegionInfo::GetDisplayText(std::array<QString, 8>* parts)
{
    Display display = BuildDisplay();
    mColourLists = display.Colours;
    if (parts)
        *parts = display.Parts;
    return display.Text;
}

void TTimingRegionInfo::DrawTo(QImage& target)
{
    if (!KindReady() || target.isNull())
        return;
    target.fill(Qt::black);
    // Worked out apart from the region's colour lists: the player's thread draws too.
    const Display display = BuildDisplay();
    QString text = display.Text;
    // The counting line is always line 1.
    if (!EnabledText())
        text.prepend(QLatin1Char('\n'));
    ClockMaker::DrawText(target, text, display.Colours, mTwoLine, kGap, Font(),
                         TLedColor::Create(FontColor()));
}

std::unique_ptr<TRegionInfo> TTimingRegionInfo::Clone() const
{
    return CloneAs<TTimingRegionInfo>();
}

// Colours are widened to qint64, so a quint32 above the int range is stored with no sign change.
// Flags are stored as 1 or 0, and the target as DbQuery's date-time text.
void TTimingRegionInfo::SaveTo(int regionParamsId) const
{
    SaveTimerRow(regionParamsId, TimingRow(),
                 {int(mMode), DbQuery::DateTimeText(mDestDateTime), mUnits.Day ? 1 : 0,
                  mUnits.Hour ? 1 : 0, mUnits.Minute ? 1 : 0, mUnits.Second ? 1 : 0,
                  qint64(mNumberColor), qint64(mUnitColor), mTwoLine ? 1 : 0});
}

// The mode is narrowed to a byte.
void TTimingRegionInfo::LoadFrom(int regionParamsId)
{
    LoadTimerRow(regionParamsId, TimingRow(), [this](const DbQuery& q) {
        mMode = quint8(q.Int(QStringLiteral("Mode")));
        const QDateTime dest = q.DateTime(QStringLiteral("DestDateTime"));
        // An invalid stored target keeps the one set at construction.
        if (dest.isValid())
            mDestDateTime = dest;
        mUnits.Day = q.Bool(QStringLiteral("ShowDay"));
        mUnits.Hour = q.Bool(QStringLiteral("ShowHour"));
        mUnits.Minute = q.Bool(QStringLiteral("ShowMinute"));
        mUnits.Second = q.Bool(QStringLiteral("ShowSecond"));
        mNumberColor = quint32(q.Int64(QStringLiteral("NumberColor")));
        mUnitColor = quint32(q.Int64(QStringLiteral("UnitColor")));
        mTwoLine = q.Bool(QStringLiteral("TwoLine"));
    });
}
