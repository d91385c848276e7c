// What the program option frames do with a program: how each control's value is written into
// it and how its values map onto the controls. Plain code, driven by the frames' widgets and by
// tests without a window.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstdint>
#include <functional>

class TProgramInfo;

// The guard both program frames share: a handler writes only while the frame is active (not
// filling its controls), visible, and showing a program.
class ProgramFrameGuard
{
public:
    TProgramInfo* Program() const { return mProgram; }
    void SetProgram(TProgramInfo* program) { mProgram = program; }
    bool Active() const { return mActive; }
    void SetActive(bool active) { mActive = active; }
    // Asked before every write; none means visible.
    void SetVisibleQuery(std::function<bool()> query) { mVisible = std::move(query); }
    // The program to write into, or null while a handler must do nothing.
    TProgramInfo* Target() const;

private:
    TProgramInfo* mProgram = nullptr;
    bool mActive = true;
    std::function<bool()> mVisible;
};

class ProgramOptionRules : public ProgramFrameGuard
{
public:
    static constexpr int kModeNormal = 0; // in turn
    static constexpr int kModeHeart = 1;  // a fixed length
    static constexpr int kModeSetTime = 2; // in a time window on chosen week days
    static constexpr int kMinHeartInterval = 1;
    static constexpr int kMaxHeartInterval = 2147483647;

    // Which controls a play mode enables: the interval only for a fixed length, the time
    // window only for timed play.
    static bool HeartIntervalEnabled(int playMode) { return playMode == kModeHeart; }
    static bool TimeParamsEnabled(int playMode) { return playMode == kModeSetTime; }

    // Week day `day` (0 Sunday .. 6 Saturday) of a week-day byte.
    static bool WeekDayChecked(std::uint8_t weekDays, int day);
    // `weekDays` with bits 0 to 6 replaced by the boxes' bits, bit 7 kept.
    static std::uint8_t ReplaceWeekDays(std::uint8_t weekDays, std::uint8_t boxes);
    // The date and the time as the frame writes them: "yyyy-mm-dd hh:mm:ss" read back, so the
    // value holds whole seconds only.
    static QDateTime JoinDateTime(const QDate& date, const QTime& time);

    // The handlers.
    void PlayModeChosen(int playMode);
    void HeartIntervalChanged(int seconds);
    void StartChanged(const QDate& date, const QTime& time);
    void EndChanged(const QDate& date, const QTime& time);
    // Bit n set when the box of day n (0 Sunday) is checked.
    void WeekDaysChanged(std::uint8_t boxes);
};

class DynamicBackgroundRules : public ProgramFrameGuard
{
public:
    static constexpr int kStyleCount = 12;
    static constexpr int kMinSpeed = 1;
    static constexpr int kMaxSpeed = 20;

    // The speed list's item of a speed (-1 outside 1..20), and the speed of an item.
    static int SpeedItem(int speed);
    static int ItemSpeed(int item) { return item + 1; }
    // The style list's item of a style (-1 outside 0..11).
    static int StyleItem(int style);

    void EnabledChanged(bool enabled);
    void StyleChosen(int item);
    void SpeedChosen(int item);
};
