// The analogue watch region.
#include "model/regions/TWatchRegionInfo.h"

#include "core/database/DbQuery.h"
#include "model/regions/StoredLimits.h"

namespace {

// Style, then six width and colour pairs in the order SaveTo writes them. ReadPair reads each pair
// from its shared prefix.
const QStringList kWatchColumns = {QStringLiteral("Style"),
                                   QStringLiteral("DrawHourTickWidth"),
                                   QStringLiteral("DrawHourTickColor"),
                                   QStringLiteral("Draw369TickWidth"),
                                   QStringLiteral("Draw369TickColor"),
                                   QStringLiteral("DrawMinuteTickWidth"),
                                   QStringLiteral("DrawMinuteTickColor"),
                                   QStringLiteral("DrawHourHandWidth"),
                                   QStringLiteral("DrawHourHandColor"),
                                   QStringLiteral("DrawMinuteHandWidth"),
                                   QStringLiteral("DrawMinuteHandColor"),
                                   QStringLiteral("DrawSecondHandWidth"),
                                   QStringLiteral("DrawSecondHandColor")};

// The widest line the watch options offer.
constexpr int kMaxLineWidth = 9;

// For a prefix such as DrawHourTick, reads DrawHourTickWidth, bounded to 0 through kMaxLineWidth,
// and DrawHourTickColor narrowed to quint32. The width name is kept in a local Latin-1 byte array
// because Bounded takes a C string, which must stay valid for the call.
TWidthColor ReadPair(const DbQuery& q, const QString& table, int rowId, const QString& name)
{
    const QByteArray width = (name + QStringLiteral("Width")).toLatin1();
    return TWidthColor{StoredLimits::Bounded(table, rowId, width.constData(),
                                             q.Int64(QString::fromLatin1(width)), 0,
                                             kMaxLineWidth),
                       quint32(q.Int64(name + QStringLiteral("Color")))};
}

// Built on first use and shared by SaveTo and LoadFrom.
const RegionFontRow& WatchRow()
{
    static const RegionFontRow row =
        TTimerRegionInfo::TimerRow(QStringLiteral("WatchRegionParams"), kWatchColumns);
    return row;
}

} // namespace

// Only FinishConstruction runs, so every pair keeps its member default.
TWatchRegionInfo::TWatchRegionInfo(std::unique_ptr<IRegionPreview> preview, int maxHeight,
                                   int maxWidth, const TRegionBaseInfo* copyFrom)
    : TTimerRegionInfo(rtWatch, std::move(preview), maxHeight, maxWidth, copyFrom)
{
    FinishConstruction();
}

TWatchRegionInfo::~TWatchRegionInfo()
{
    // The player's thread draws from these members until it has ended.
    ReleasePlayer();
}

// A fresh snapshot is taken on each draw, so a changed hand, tick, text or filter shows from the
// next frame.
WatchSettings TWatchRegionInfo::GetWatchSettings() const
{
    WatchSettings s;
    s.Filter = ColorFilter();
    s.DrawHourTickWidth = mHourTick.Width;
    s.DrawHourTickColor = mHourTick.Color;
    s.Draw369TickWidth = m369Tick.Width;
    s.Draw369TickColor = m369Tick.Color;
    s.DrawMinuteTickWidth = mMinuteTick.Width;
    s.DrawMinuteTickColor = mMinuteTick.Color;
    s.DrawHourHandWidth = mHourHand.Width;
    s.DrawHourHandColor = mHourHand.Color;
    s.DrawMinuteHandWidth = mMinuteHand.Width;
    s.DrawMinuteHandColor = mMinuteHand.Color;
    s.DrawSecondHandWidth = mSecondHand.Width;
    s.DrawSecondHandColor = mSecondHand.Color;
    s.EnabledText = EnabledText();
    s.Text = Text();
    s.Font = Font();
    s.FontColor = FontColor();
    s.TextLeft = TextRect().Left;
    s.TextTop = TextRect().Top;
    s.TextRight = TextRect().Right;
    s.TextBottom = TextRect().Bottom;
    return s;
}

// The size of the maker comes from the target, so the watch fits whichever bitmap is drawn.
void TWatchRegionInfo::DrawTo(QImage& target)
{
    if (!KindReady() || target.isNull())
        return;
    target.fill(Qt::black);
    // The time is read once, so all three hands show the same moment, offset included.
    const QTime t = GetAdjustedNow().time();
    const TWatchMaker maker(GetWatchSettings(), target.width(), target.height());
    maker.DrawWatch(target, t.hour(), t.minute(), t.second());
}

std::unique_ptr<TRegionInfo> TWatchRegionInfo::Clone() const
{
    return CloneAs<TWatchRegionInfo>();
}

// Values in kWatchColumns order. Colours are widened to qint64 so a quint32 keeps its value.
void TWatchRegionInfo::SaveTo(int regionParamsId) const
{
    SaveTimerRow(regionParamsId, WatchRow(),
                 {int(mStyle), mHourTick.Width, qint64(mHourTick.Color), m369Tick.Width,
                  qint64(m369Tick.Color), mMinuteTick.Width, qint64(mMinuteTick.Color),
                  mHourHand.Width, qint64(mHourHand.Color), mMinuteHand.Width,
                  qint64(mMinuteHand.Color), mSecondHand.Width, qint64(mSecondHand.Color)});
}

// The style is narrowed to a byte. Each tick and hand pair goes through ReadPair.
void TWatchRegionInfo::LoadFrom(int regionParamsId)
{
    LoadTimerRow(regionParamsId, WatchRow(), [this, regionParamsId](const DbQuery& q) {
        mStyle = quint8(q.Int(QStringLiteral("Style")));
        // The width bounds are given this label and the RegionParams id, not the watch row's own
        // id.
        const QString table = WatchRow().Table() + QStringLiteral(" of region");
        const int rowId = regionParamsId;
        mHourTick = ReadPair(q, table, rowId, QStringLiteral("DrawHourTick"));
        m369Tick = ReadPair(q, table, rowId, QStringLiteral("Draw369Tick"));
        mMinuteTick = ReadPair(q, table, rowId, QStringLiteral("DrawMinuteTick"));
        mHourHand = ReadPair(q, table, rowId, QStringLiteral("DrawHourHand"));
        mMinuteHand = ReadPair(q, table, rowId, QStringLiteral("DrawMinuteHand"));
        // The stored width is kept (it decides whether the preview shows the
        // second hand at all).
        mSecondHand = ReadPair(q, table, rowId, QStringLiteral("DrawSecondHand"));
    });
}
