// The rules of the clock, watch, timing and temperature option frames.
#include "ui/frames/TimerOptionRules.h"

#include "ui/frames/ProgramOptionRules.h"

// Finds `stored` by exact, case-sensitive match. For example, "MM/DD/YYYY" in DateFormats gives 1,
// and any other spelling gives -1.
int FormatItem(const QStringList& formats, const QString& stored)
{
    return int(formats.indexOf(stored));
}

// --- Clock

const QStringList& ClockOptionRules::DateFormats()
{
    // A function-local static built on first use. Its order fixes the item indices that are stored
    // together with the format text.
    static const QStringList formats = {QStringLiteral("YYYY/MM/DD"), QStringLiteral("MM/DD/YYYY"),
                                        QStringLiteral("DD/MM/YYYY"),
                                        QStringLiteral("YYYY年MM月DD日")};
    return formats;
}

const QStringList& ClockOptionRules::WeekFormats()
{
    static const QStringList formats = {QStringLiteral("星期一"), QStringLiteral("Mon"),
                                        QStringLiteral("Monday")};
    return formats;
}

const QStringList& ClockOptionRules::TimeFormats()
{
    static const QStringList formats = {
        QStringLiteral("HH:MM:SS"),     QStringLiteral("HH:MM"),
        QStringLiteral("HH时MM分SS秒"), QStringLiteral("HH时MM分"),
        QStringLiteral("HH時MM分SS秒"), QStringLiteral("HH時MM分")};
    return formats;
}

void ClockOptionRules::MultiLineChosen(bool multiLine)
{
    if (TClockRegionInfo* region = Target())
        region->SetMultiLine(multiLine);
}

void ClockOptionRules::FieldSpaceChanged(int space)
{
    if (TClockRegionInfo* region = Target())
        region->SetFieldSpace(space);
}

void ClockOptionRules::DateWeekExchangeChanged(bool exchange)
{
    if (TClockRegionInfo* region = Target())
        region->SetDateWeekExchange(exchange);
}

void ClockOptionRules::ShowDateChanged(bool show)
{
    if (TClockRegionInfo* region = Target())
        region->SetShowDate(show);
}

void ClockOptionRules::DateFormatChosen(int item)
{
    TClockRegionInfo* region = Target();
    // An item of -1 (no selection) or one past the list's end writes nothing. Otherwise the text
    // and the index are written together, so they stay matched.
    if (!region || item < 0 || item >= DateFormats().size())
        return;
    region->SetDateFormat(DateFormats()[item]);
    region->SetDateFormatIndex(item);
}

void ClockOptionRules::DateColorChosen(quint32 color)
{
    if (TClockRegionInfo* region = Target())
        region->SetDateColor(color);
}

void ClockOptionRules::ShowWeekChanged(bool show)
{
    if (TClockRegionInfo* region = Target())
        region->SetShowWeek(show);
}

void ClockOptionRules::WeekFormatChosen(int item)
{
    // For the week only the index is stored; -1 from an empty selection is ignored.
    if (TClockRegionInfo* region = Target(); region && item >= 0)
        region->SetWeekFormat(item);
}

void ClockOptionRules::WeekColorChosen(quint32 color)
{
    if (TClockRegionInfo* region = Target())
        region->SetWeekColor(color);
}

void ClockOptionRules::ShowTimeChanged(bool show)
{
    if (TClockRegionInfo* region = Target())
        region->SetShowTime(show);
}

void ClockOptionRules::TimeFormatChosen(int item)
{
    TClockRegionInfo* region = Target();
    if (!region || item < 0 || item >= TimeFormats().size())
        return;
    region->SetTimeFormat(TimeFormats()[item]);
    region->SetTimeFormatIndex(item);
}

void ClockOptionRules::TimeColorChosen(quint32 color)
{
    if (TClockRegionInfo* region = Target())
        region->SetTimeColor(color);
}

// --- Watch

int WatchOptionRules::MaxWidth(Pair pair)
{
    // Minute ticks and the second hand allow width 1 only; every other pair allows up to 9.
    return pair == MinuteTick || pair == SecondHand ? 1 : 9;
}

TWidthColor WatchOptionRules::Value(const TWatchRegionInfo& region, Pair pair)
{
    switch (pair) {
    case HourTick:
        return region.DrawHourTick();
    case Tick369:
        return region.Draw369Tick();
    case MinuteTick:
        return region.DrawMinuteTick();
    case HourHand:
        return region.DrawHourHand();
    case MinuteHand:
        return region.DrawMinuteHand();
    case SecondHand:
    // A value outside the enum falls through to the second hand.
    default:
        return region.DrawSecondHand();
    }
}

TTextRect WatchOptionRules::Moved(const TTextRect& rect, Move move)
{
    TTextRect moved = rect;
    // For example, {0,0,0,0} with MoveRight gives Right = 1. Every other value, MoveCenter
    // included, gives a value-initialised rectangle.
    switch (move) {
    case MoveLeft:
        ++moved.Left;
        break;
    case MoveUp:
        ++moved.Top;
        break;
    case MoveRight:
        ++moved.Right;
        break;
    case MoveDown:
        ++moved.Bottom;
        break;
    default:
        moved = TTextRect{};
        break;
    }
    return moved;
}

void WatchOptionRules::StyleChosen(int item)
{
    // The list's item index is stored as the style number; -1 is ignored.
    if (TWatchRegionInfo* region = Target(); region && item >= 0)
        region->SetStyle(item);
}

void WatchOptionRules::SetPair(Pair pair, const TWidthColor& value)
{
    TWatchRegionInfo* region = Target();
    if (!region)
        return;
    // A pair value outside the enum, kPairCount included, writes nothing.
    switch (pair) {
    case HourTick:
        region->SetDrawHourTick(value.Width, value.Color);
        break;
    case Tick369:
        region->SetDraw369Tick(value.Width, value.Color);
        break;
    case MinuteTick:
        region->SetDrawMinuteTick(value.Width, value.Color);
        break;
    case HourHand:
        region->SetDrawHourHand(value.Width, value.Color);
        break;
    case MinuteHand:
        region->SetDrawMinuteHand(value.Width, value.Color);
        break;
    case SecondHand:
        region->SetDrawSecondHand(value.Width, value.Color);
        break;
    default:
        break;
    }
}

void WatchOptionRules::PairWidthChanged(Pair pair, int width)
{
    // The pair's current colour is read back from the region, so only the width changes. Setting
    // HourHand to width 3 keeps its colour.
    if (const TWatchRegionInfo* region = Target())
        SetPair(pair, TWidthColor{width, Value(*region, pair).Color});
}

void WatchOptionRules::PairColorChanged(Pair pair, quint32 color)
{
    // Likewise the current width is kept and only the colour is replaced.
    if (const TWatchRegionInfo* region = Target())
        SetPair(pair, TWidthColor{Value(*region, pair).Width, color});
}

void WatchOptionRules::TextMoved(Move move)
{
    // Each call reads the stored rectangle, moves it one step and writes the whole rectangle back.
    if (TWatchRegionInfo* region = Target())
        region->SetTextRect(Moved(region->TextRect(), move));
}

// --- Timing

void TimingOptionRules::ModeChosen(int mode)
{
    if (TTimingRegionInfo* region = Target())
        region->SetMode(mode);
}

void TimingOptionRules::DestChanged(const QDate& date, const QTime& time)
{
    // The date and time are joined first, and only a valid result is written.
    const QDateTime value = ProgramOptionRules::JoinDateTime(date, time);
    TTimingRegionInfo* region = Target();
    if (region && value.isValid())
        region->SetDestDateTime(value);
}

void TimingOptionRules::ShowDayChanged(bool show)
{
    // Each show flag is written on its own; these handlers do not keep any other flag on.
    if (TTimingRegionInfo* region = Target())
        region->SetShowDay(show);
}

void TimingOptionRules::ShowHourChanged(bool show)
{
    if (TTimingRegionInfo* region = Target())
        region->SetShowHour(show);
}

void TimingOptionRules::ShowMinuteChanged(bool show)
{
    if (TTimingRegionInfo* region = Target())
        region->SetShowMinute(show);
}

void TimingOptionRules::ShowSecondChanged(bool show)
{
    if (TTimingRegionInfo* region = Target())
        region->SetShowSecond(show);
}

// --- Temperature

void TempretureOptionRules::ModeChosen(int mode)
{
    if (TTempretureRegionInfo* region = Target())
        region->SetMode(mode);
}

void TempretureOptionRules::DeltChanged(double delt)
{
    // The offset is passed to the region as given, with no check in this handler.
    if (TTempretureRegionInfo* region = Target())
        region->SetDelt(delt);
}
