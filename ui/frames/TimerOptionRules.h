// What the option frames of clock, watch, timing and temperature regions do with their region:
// how each control's value is written through the region's setters (which mark the project
// modified and redraw the region's preview), and how stored values map onto list items. Plain
// code, driven by the frames' widgets and by tests without a window.
#pragma once

#include "model/regions/TClockRegionInfo.h"
#include "model/regions/TTempretureRegionInfo.h"
#include "model/regions/TTimingRegionInfo.h"
#include "model/regions/TWatchRegionInfo.h"

#include <QDate>
#include <QFont>
#include <QStringList>
#include <QTime>

// The font style bits of the style buttons.
enum TFontStyleBit : int
{
    kStyleBold = 1,
    kStyleItalic = 2,
    kStyleUnderline = 4,
};

// The shown region, the `Active` guard (off while a frame fills its controls) and the handlers
// of the font, fixed-text and offset controls every frame shares. Region is one of the timer
// kinds or the temperature region: each has Font/SetFont, SetText and SetEnabledText.
template <class Region>
class TimerFrameRules
{
public:
    Region* GetRegion() const { return mRegion; }
    void SetRegion(Region* region) { mRegion = region; }
    bool Active() const { return mActive; }
    void SetActive(bool active) { mActive = active; }
    // The region to write into, or null while a handler must do nothing.
    Region* Target() const { return mActive ? mRegion : nullptr; }

    void FontNameChosen(const QString& name)
    {
        if (Region* region = Target()) {
            QFont font = region->Font();
            font.setFamily(name);
            region->SetFont(font, region->FontColor());
        }
    }
    // The size list's text, in points; a text that is no positive number is ignored.
    void FontSizeChosen(const QString& text)
    {
        bool ok = false;
        const int size = text.trimmed().toInt(&ok);
        Region* region = Target();
        if (!region || !ok || size <= 0)
            return;
        QFont font = region->Font();
        font.setPointSize(size);
        region->SetFont(font, region->FontColor());
    }
    void FontColorChosen(quint32 color)
    {
        if (Region* region = Target())
            region->SetFont(region->Font(), color);
    }
    void FontStyleToggled(int styleBit, bool on)
    {
        Region* region = Target();
        if (!region)
            return;
        QFont font = region->Font();
        if (styleBit == kStyleBold)
            font.setBold(on);
        else if (styleBit == kStyleItalic)
            font.setItalic(on);
        else if (styleBit == kStyleUnderline)
            font.setUnderline(on);
        else
            return;
        region->SetFont(font, region->FontColor());
    }
    // The style bits of a font (bold 1, italic 2, underline 4).
    static int FontStyles(const QFont& font)
    {
        return (font.bold() ? kStyleBold : 0) | (font.italic() ? kStyleItalic : 0) |
               (font.underline() ? kStyleUnderline : 0);
    }

    void TextChanged(const QString& text)
    {
        if (Region* region = Target())
            region->SetText(text);
    }
    void EnabledTextChanged(bool enabled)
    {
        if (Region* region = Target())
            region->SetEnabledText(enabled);
    }

    // The offset of clock and watch regions: sign item 0 "(-)", 1 "(+)"; hours and minutes
    // by item index.
    void DeltSignChosen(int item)
    {
        if (Region* region = Target(); region && item >= 0)
            region->SetTimeDeltSign(item == 1);
    }
    void DeltHourChosen(int item)
    {
        if (Region* region = Target(); region && item >= 0)
            region->SetTimeDeltHour(item);
    }
    void DeltMinuteChosen(int item)
    {
        if (Region* region = Target(); region && item >= 0)
            region->SetTimeDeltMinute(item);
    }

private:
    Region* mRegion = nullptr;
    bool mActive = true;
};

// The item of `stored` in a list of format texts; -1 when it is none of them.
int FormatItem(const QStringList& formats, const QString& stored);

class ClockOptionRules : public TimerFrameRules<TClockRegionInfo>
{
public:
    // The format lists: their texts are what the region stores, so they are never translated.
    static const QStringList& DateFormats();
    static const QStringList& WeekFormats();
    static const QStringList& TimeFormats();

    void MultiLineChosen(bool multiLine);
    void FieldSpaceChanged(int space);
    void DateWeekExchangeChanged(bool exchange);
    void ShowDateChanged(bool show);
    // The item's text becomes the format, then its index the format's index.
    void DateFormatChosen(int item);
    void DateColorChosen(quint32 color);
    void ShowWeekChanged(bool show);
    void WeekFormatChosen(int item);
    void WeekColorChosen(quint32 color);
    void ShowTimeChanged(bool show);
    void TimeFormatChosen(int item);
    void TimeColorChosen(quint32 color);
};

class WatchOptionRules : public TimerFrameRules<TWatchRegionInfo>
{
public:
    // The six width-colour pairs in the order of the frame's rows.
    enum Pair
    {
        HourTick,
        Tick369,
        MinuteTick,
        HourHand,
        MinuteHand,
        SecondHand,
        kPairCount
    };
    // The largest width of each pair's edit.
    static int MaxWidth(Pair pair);
    static TWidthColor Value(const TWatchRegionInfo& region, Pair pair);

    // The fixed text's move buttons.
    enum Move
    {
        MoveLeft,
        MoveUp,
        MoveRight,
        MoveDown,
        MoveCenter,
        kMoveCount
    };
    // The rectangle one step on: left, up, right and down add 1 to the left, top, right and
    // bottom value; the centre puts all four back to 0.
    static TTextRect Moved(const TTextRect& rect, Move move);

    void StyleChosen(int item);
    // One value of a pair changed; the other is taken from the region.
    void PairWidthChanged(Pair pair, int width);
    void PairColorChanged(Pair pair, quint32 color);
    void TextMoved(Move move);

private:
    void SetPair(Pair pair, const TWidthColor& value);
};

// The handlers timing and temperature share: the colours of numbers and units and the fixed
// text on a line of its own. Region is TTimingRegionInfo or TTempretureRegionInfo.
template <class Region>
class NumberUnitRules : public TimerFrameRules<Region>
{
public:
    using TimerFrameRules<Region>::Target;

    void NumberColorChosen(quint32 color)
    {
        if (Region* region = Target())
            region->SetNumberColor(color);
    }
    void UnitColorChosen(quint32 color)
    {
        if (Region* region = Target())
            region->SetUnitColor(color);
    }
    void TwoLineChanged(bool twoLine)
    {
        if (Region* region = Target())
            region->SetTwoLine(twoLine);
    }
    // The fixed text on or off; off also takes the text off its own line.
    void EnabledTextChanged(bool enabled)
    {
        Region* region = Target();
        if (!region)
            return;
        region->SetEnabledText(enabled);
        if (!enabled)
            region->SetTwoLine(false);
    }
};

class TimingOptionRules : public NumberUnitRules<TTimingRegionInfo>
{
public:
    void ModeChosen(int mode);
    // The date as "yyyy-mm-dd", a blank and the time as "hh:mm:ss", read back.
    void DestChanged(const QDate& date, const QTime& time);
    void ShowDayChanged(bool show);
    void ShowHourChanged(bool show);
    void ShowMinuteChanged(bool show);
    void ShowSecondChanged(bool show);
};

class TempretureOptionRules : public NumberUnitRules<TTempretureRegionInfo>
{
public:
    static constexpr double kMinDelt = -100;
    static constexpr double kMaxDelt = 100;

    // 0 Celsius, 1 Fahrenheit.
    void ModeChosen(int mode);
    void DeltChanged(double delt);
};
