// The small conversions the matrices and card files share: grey levels and their codes, the
// colour mode of a screen, the play helpers of a program and date-time parts.
#pragma once

#include <QDateTime>
#include <QtGlobal>

class TMonitorInfo;

// Static operations applied to a screen's settings.
class ScreenInfo
{
public:
    ScreenInfo() = delete;

    // ColorGrayed 1 gives 32, 2 gives 256, anything else 0.
    static int GetGreyLevels(const TMonitorInfo& monitor);
    // 0 sets ColorGrayed 0, 32 sets 1, 256 sets 2; other values change nothing.
    static void SetGreyLevels(TMonitorInfo& monitor, int levels);
    // 32 gives 5, 256 gives 8, else 0; and back.
    static int GreyLevelsToCode(int levels);
    static int CodeToGreyLevels(int code);
    // ColorMode + 1: 1 single, 2 dual, 3 full colour.
    static int GetColorMode(const TMonitorInfo& monitor);
    // Sets ColorMode to n - 1.
    static void SetColorModeFromCount(TMonitorInfo& monitor, int count);
    // The screen's card model is "MB1", whose words and grey bits are ordered high first.
    static bool IsMb1(const TMonitorInfo& monitor);
};

struct DateTimeParts
{
    int Year = 0;
    int Month = 0;
    int Day = 0;
    // 0 Sunday .. 6 Saturday.
    int DayOfWeek = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;

    bool operator==(const DateTimeParts&) const = default;
};

DateTimeParts DecodeDateTimeParts(const QDateTime& value);

// A program plays between two date-times unless its play mode is 0 (in turn) or 1 (a fixed
// length).
bool IsTimedPlay(int playMode);
// The play length in seconds: the heart interval for play mode 1, else 0.
int GetPlayLength(int playMode, int heartInterval);
// Bits 0 to 6 of the week days (bit 0 Sunday).
quint8 GetWeekDayMask(int playWeekDays);
