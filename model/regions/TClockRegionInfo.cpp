// The digital clock region.
#include "model/regions/TClockRegionInfo.h"

#include "core/database/DbQuery.h"
#include "core/helpers/DateTimeFormatter.h"

#include <QMutexLocker>

namespace {

// These are bound by position after the font row's columns: the value list in SaveTo must keep
// exactly this order.
const QStringList kClockColumns = {
    QStringLiteral("MultiLine"),        QStringLiteral("FieldSpace"),
    QStringLiteral("DateWeekExchange"), QStringLiteral("ShowDate"),
    QStringLiteral("DateFormat"),       QStringLiteral("DateFormatIndex"),
    QStringLiteral("DateColor"),        QStringLiteral("ShowWeek"),
    QStringLiteral("WeekFormat"),       QStringLiteral("WeekColor"),
    QStringLiteral("ShowTime"),         QStringLiteral("TimeFormat"),
    QStringLiteral("TimeFormatIndex"),  QStringLiteral("TimeColor")};

const RegionFontRow& ClockRow()
{
    // Built once, on the first save or load of any clock region, and then shared by all of them.
    static const RegionFontRow row =
        TTimerRegionInfo::TimerRow(QStringLiteral("ClockRegionParams"), kClockColumns);
    return row;
}

} // namespace

TClockRegionInfo::TClockRegionInfo(std::unique_ptr<IRegionPreview> preview, int maxHeight,
                                   int maxWidth, const TRegionBaseInfo* copyFrom)
    : TTimerRegionInfo(rtClock, std::move(preview), maxHeight, maxWidth, copyFrom)
{
    // One colour list per possible text line, each starting with a single colour of 255;
    // GetDisplayText overwrites the first entry of each.
    for (int i = 0; i < 4; ++i)
        mColourLists.append(QList<TLedColor>{TLedColor::Create(255)});
    FinishConstruction();
}

TClockRegionInfo::~TClockRegionInfo()
{
    // The player's thread draws from these members until it has ended.
    ReleasePlayer();
}

QString TClockRegionInfo::FormatDate(const QDateTime& moment) const
{
    return DateTimeFormatter::Format(mDateFormat, moment);
}

QString TClockRegionInfo::FormatTime(const QDateTime& moment) const
{
    return DateTimeFormatter::Format(mTimeFormat, moment);
}

QString TClockRegionInfo::FormatWeek(const QDateTime& moment) const
{
    return DateTimeFormatter::FormatWeek(mWeekFormat, moment.date());
}

QStringList TClockRegionInfo::GetWeekNames() const
{
    QStringList names = DateTimeFormatter::WeekNames(mWeekFormat);
    // Formats 1 and 2 are the English ones and are kept whole. For any other format, two leading
    // characters are cut from each name ("星期一" becomes "一"), and Sunday is then set to "日"
    // whatever its cut name was.
    if (mWeekFormat != 1 && mWeekFormat != 2) {
        for (QString& name : names)
            name.remove(0, 2);
        names[0] = QStringLiteral(u"日");
    }
    return names;
}

ClockTextSettings TClockRegionInfo::TextSettings() const
{
    ClockTextSettings s;
    s.ShowDate = mShowDate;
    s.DateFormat = mDateFormat;
    s.ShowWeek = mShowWeek;
    s.WeekFormat = mWeekFormat;
    s.ShowTime = mShowTime;
    s.TimeFormat = mTimeFormat;
    return s;
}

ClockLineSettings TClockRegionInfo::LineSettings() const
{
    ClockLineSettings s;
    s.EnabledText = EnabledText();
    s.Text = Text();
    s.FontColor = FontColor();
    s.DateWeekExchange = mDateWeekExchange;
    s.ShowDate = mShowDate;
    s.DateFormat = mDateFormat;
    s.DateColor = mDateColor;
    s.ShowWeek = mShowWeek;
    s.WeekFormat = mWeekFormat;
    s.WeekColor = mWeekColor;
    s.ShowTime = mShowTime;
    s.TimeFormat = mTimeFormat;
    s.TimeColor = mTimeColor;
    return s;
}

QString TClockRegionInfo::GetDisplayText()
{
    if (!KindReady())
        return {};
    // The lines are built from the current settings at the time moved by the offset; before the
    // kind is ready the text is empty and the colour lists are not touched.
    const ClockLines lines = TimerRegionTexts::BuildClockLines(LineSettings(), GetAdjustedNow());
    // Bounded by both sizes: with only date and time shown there are 2 colours, so lists 0 and 1
    // are set and lists 2 and 3 keep their old first colour. A list found empty is given one entry
    // first, so index 0 exists.
    for (int k = 0; k < lines.Colours.size() && k < mColourLists.size(); ++k) {
        if (mColourLists[k].isEmpty())
            mColourLists[k].append(TLedColor());
        mColourLists[k][0] = TLedColor::Create(lines.Colours[k]);
    }
    return lines.Text;
}

void TClockRegionInfo::DrawTo(QImage& target)
{
    if (!KindReady() || target.isNull())
        return;
    // Black first, because DrawText only draws the glyphs over what is already there.
    target.fill(Qt::black);
    // The lines and their colours are worked out apart from the region's colour lists: the
    // player's thread draws too.
    const ClockLines lines = TimerRegionTexts::BuildClockLines(LineSettings(), GetAdjustedNow());
    QList<QList<TLedColor>> colours;
    for (const quint32 c : lines.Colours)
        colours.append(QList<TLedColor>{TLedColor::Create(c)});
    QString text = lines.Text;
    // A switched-on but empty fixed text still owns line 0.
    if (EnabledText() && Text().isEmpty())
        text.prepend(QLatin1Char('\n'));
    ClockMaker::DrawText(target, text, colours, mMultiLine, mFieldSpace, Font(),
                         TLedColor::Create(FontColor()));
}

std::unique_ptr<TRegionInfo> TClockRegionInfo::Clone() const
{
    return CloneAs<TClockRegionInfo>();
}

void TClockRegionInfo::SaveTo(int regionParamsId) const
{
    // Flags are stored as 0 or 1 and colours are widened to qint64; the order follows
    // kClockColumns.
    SaveTimerRow(regionParamsId, ClockRow(),
                 {mMultiLine ? 1 : 0, mFieldSpace, mDateWeekExchange ? 1 : 0, mShowDate ? 1 : 0,
                  mDateFormat, mDateFormatIndex, qint64(mDateColor), mShowWeek ? 1 : 0, mWeekFormat,
                  qint64(mWeekColor), mShowTime ? 1 : 0, mTimeFormat, mTimeFormatIndex,
                  qint64(mTimeColor)});
}

void TClockRegionInfo::LoadFrom(int regionParamsId)
{
    LoadTimerRow(regionParamsId, ClockRow(), [this](const DbQuery& q) {
        mMultiLine = q.Bool(QStringLiteral("MultiLine"));
        // Clamped quietly, without logging: a stored 250 becomes 100 and -3 becomes 0.
        mFieldSpace = std::clamp(q.Int(QStringLiteral("FieldSpace")), 0, kMaxFieldSpace);
        mDateWeekExchange = q.Bool(QStringLiteral("DateWeekExchange"));
        mShowDate = q.Bool(QStringLiteral("ShowDate"));
        mDateFormat = q.Text(QStringLiteral("DateFormat"));
        mDateFormatIndex = q.Int(QStringLiteral("DateFormatIndex"));
        // Read as 64-bit and cut to 32 bits, the reverse of the widening done in SaveTo.
        mDateColor = quint32(q.Int64(QStringLiteral("DateColor")));
        mShowWeek = q.Bool(QStringLiteral("ShowWeek"));
        mWeekFormat = q.Int(QStringLiteral("WeekFormat"));
        mWeekColor = quint32(q.Int64(QStringLiteral("WeekColor")));
        mShowTime = q.Bool(QStringLiteral("ShowTime"));
        mTimeFormat = q.Text(QStringLiteral("TimeFormat"));
        mTimeFormatIndex = q.Int(QStringLiteral("TimeFormatIndex"));
        mTimeColor = quint32(q.Int64(QStringLiteral("TimeColor")));
    });
}
