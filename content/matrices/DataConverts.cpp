// Grey levels, colour modes, play helpers and date-time parts.
#include "content/matrices/DataConverts.h"

#include "core/settings/TMonitorInfo.h"

// Any ColorGrayed other than 1 or 2 reads as 0 levels.
int ScreenInfo::GetGreyLevels(const TMonitorInfo& monitor)
{
    switch (monitor.ColorGrayed()) {
    case 1:
        return 32;
    case 2:
        return 256;
    default:
        return 0;
    }
}

void ScreenInfo::SetGreyLevels(TMonitorInfo& monitor, int levels)
{
    switch (levels) {
    case 0:
        monitor.SetColorGrayed(0);
        break;
    case 32:
        monitor.SetColorGrayed(1);
        break;
    case 256:
        monitor.SetColorGrayed(2);
        break;
    default:
        break;
    }
}

int ScreenInfo::GreyLevelsToCode(int levels)
{
    // The inverse of CodeToGreyLevels for 0, 32 and 256; any other level maps to code 0, which
    // maps back to 0.
    return levels == 32 ? 5 : levels == 256 ? 8 : 0;
}

int ScreenInfo::CodeToGreyLevels(int code)
{
    return code == 5 ? 32 : code == 8 ? 256 : 0;
}

int ScreenInfo::GetColorMode(const TMonitorInfo& monitor)
{
    // For example, ColorMode 2 gives 3.
    return monitor.ColorMode() + 1;
}

void ScreenInfo::SetColorModeFromCount(TMonitorInfo& monitor, int count)
{
    monitor.SetColorMode(uint8_t(count - 1));
}

bool ScreenInfo::IsMb1(const TMonitorInfo& monitor)
{
    return monitor.ControlCardInfo().Model() == QStringLiteral("MB1");
}

DateTimeParts DecodeDateTimeParts(const QDateTime& value)
{
    DateTimeParts parts;
    // An invalid value leaves every field at 0.
    if (!value.isValid())
        return parts;
    const QDate date = value.date();
    const QTime time = value.time();
    parts.Year = date.year();
    parts.Month = date.month();
    parts.Day = date.day();
    // Qt numbers Monday 1 to Sunday 7, so % 7 turns Sunday into 0 and leaves Monday to Saturday at
    // 1 to 6.
    parts.DayOfWeek = date.isValid() ? date.dayOfWeek() % 7 : 0; // Qt: 7 Sunday
    parts.Hour = time.hour();
    parts.Minute = time.minute();
    parts.Second = time.second();
    return parts;
}

bool IsTimedPlay(int playMode)
{
    return playMode != 0 && playMode != 1;
}

int GetPlayLength(int playMode, int heartInterval)
{
    return playMode == 1 ? heartInterval : 0;
}

quint8 GetWeekDayMask(int playWeekDays)
{
    // 0xFF gives 0x7F: bit 7 is dropped.
    return quint8(playWeekDays & 0x7F);
}
