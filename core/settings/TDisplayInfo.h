// What a screen's card does with its display: on or off, its clock, brightness and the automatic
// on and off timers. Edited by the card-command dialogs, filled from the card's display reply.
#pragma once

#include "core/settings/ChangeHandler.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

class TDisplayInfo
{
public:
    // The timer masks use bits 1 to 13 (values 2 to 8192).
    static constexpr std::uint16_t kAllTimerBits = 0x3FFE;
    static constexpr int kDefaultBrightValue = 15;

    TDisplayInfo();
    // A copy carries the values only, no change handler.
    TDisplayInfo(const TDisplayInfo& other);
    TDisplayInfo& operator=(const TDisplayInfo&) = delete;

    // The zero date-time (1899-12-30 00:00:00) of a clock or timer never set.
    static QDateTime ZeroDateTime();

    bool OpenScreen() const { return mOpenScreen; }
    void SetOpenScreen(bool value);
    // The card's clock, local time.
    const QDateTime& Timing() const { return mTiming; }
    void SetTiming(const QDateTime& value);
    bool AutoBright() const { return mAutoBright; }
    void SetAutoBright(bool value);
    int BrightValue() const { return mBrightValue; }
    void SetBrightValue(int value);
    bool EnableAutoOpenScreen() const { return mEnableAutoOpenScreen; }
    void SetEnableAutoOpenScreen(bool value);
    bool EnableAutoCloseScreen() const { return mEnableAutoCloseScreen; }
    void SetEnableAutoCloseScreen(bool value);
    // The timer times go to the card as "yyyy-mm-dd-hh-mm-ss": a time that is not valid, or
    // whose year needs other than four digits, would give a text the card cannot read. The
    // setters refuse one with an Exception and keep the value (no change event).
    static bool IsValidTimerTime(const QDateTime& value);
    const QDateTime& AutoOpenScreenTime() const { return mAutoOpenScreenTime; }
    void SetAutoOpenScreenTime(const QDateTime& value);
    const QDateTime& AutoCloseScreenTime() const { return mAutoCloseScreenTime; }
    void SetAutoCloseScreenTime(const QDateTime& value);
    std::uint16_t AutoOpenScreenBitControl() const { return mAutoOpenScreenBitControl; }
    void SetAutoOpenScreenBitControl(std::uint16_t mask);
    std::uint16_t AutoCloseScreenBitControl() const { return mAutoCloseScreenBitControl; }
    void SetAutoCloseScreenBitControl(std::uint16_t mask);

    const TChangeHandler& OnChange() const { return mOnChange; }
    void SetOnChange(TChangeHandler handler) { mOnChange = std::move(handler); }

    // All ten values through the setters, in field order.
    void Assign(const TDisplayInfo& other);

    // "1-" followed by "1-" or "0-" for each mask bit 2, 4, ..., 8192.
    static QString GetTimerMaskText(std::uint16_t mask);
    // The on/off timer text sent to the card: "N<mask><time>,F<mask><time>," with times written
    // yyyy-mm-dd-hh-mm-ss.
    QString GetScreenTimerText() const;

    // Parses the card's display reply (items S, D, T, L, l, N, F separated by ","). The whole
    // reply is read first; only when every item is good are the values set, through the setters
    // in item order. An unreadable reply raises ECardReplyError and changes nothing.
    void ParseStatusText(const QString& text);
    // Parses one timer text (1, thirteen mask bits, year, month, day, hour, minute, second,
    // separated by "-") into the on timer or the off timer; the same all-or-nothing rule.
    void ParseTimerText(const QString& text, bool openTimer);

    // Inserts the row under Id; a failed insert raises EDatabaseError.
    void SaveToDb(int id) const;
    // Reads the row with Id and sets the fields without events; errors leave the values.
    void LoadFromDb(int id);

private:
    void DoChange();

    bool mOpenScreen = false;
    QDateTime mTiming;
    bool mAutoBright = false;
    int mBrightValue = kDefaultBrightValue;
    bool mEnableAutoOpenScreen = false;
    bool mEnableAutoCloseScreen = false;
    QDateTime mAutoOpenScreenTime;
    QDateTime mAutoCloseScreenTime;
    std::uint16_t mAutoOpenScreenBitControl = kAllTimerBits;
    std::uint16_t mAutoCloseScreenBitControl = kAllTimerBits;
    TChangeHandler mOnChange;
};
