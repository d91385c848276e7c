// Display settings, the card's on/off timer text and display reply, and the `DisplayInfo` row.
#include "core/settings/TDisplayInfo.h"

#include "core/database/DbQuery.h"
#include "core/database/EDatabaseError.h"
#include "core/database/Tdm.h"
#include "core/helpers/ModelThread.h"
#include "core/language/TLanguageHandler.h"
#include "core/settings/CardReplyText.h"
#include "core/settings/ECardReplyError.h"

#include <functional>
#include <vector>

namespace {

// The timer text's parts: the leading 1, thirteen mask bits, then the date and time.
constexpr int kFirstMaskPart = 1;
// With the leading 1 at part 0, the mask bits are parts 1 to 13 and the time starts at part 14. A
// full timer text has 20 parts.
constexpr int kMaskBitCount = 13;
constexpr int kFirstTimePart = kFirstMaskPart + kMaskBitCount;
constexpr int kTimerPartCount = kFirstTimePart + 6;

// One shared format string. Its six fields are separated by dashes, so a time adds exactly six
// parts to a timer text.
const QString& TimerTimeFormat()
{
    static const QString format = QStringLiteral("yyyy-MM-dd-HH-mm-ss");
    return format;
}

struct TimerValue
{
    // Bits 1 to 13 hold the parts of the timer text and bit 0 is never set, so the largest mask is
    // 0x3FFE.
    std::uint16_t mask = 0;
    QDateTime time;
};

// Reads one timer text without touching a display object and raises ECardReplyError on any fault,
// so callers can read every timer before setting anything.
TimerValue ReadTimer(const QString& text)
{
    // Empty parts are dropped, so the trailing dash GetTimerMaskText leaves and any doubled dash
    // do not count. Parts past the twentieth are ignored, and the leading part is not checked.
    const QStringList parts = text.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (parts.size() < kTimerPartCount)
        throw ECardReplyError(QStringLiteral("timer text \"%1\" has %2 of its %3 parts")
                                  .arg(text)
                                  .arg(parts.size())
                                  .arg(kTimerPartCount));
    TimerValue timer;
    for (int bit = 1; bit <= kMaskBitCount; ++bit) {
        const QString& part = parts[kFirstMaskPart + bit - 1];
        // Each mask part must be exactly "0" or "1": part 1 sets bit 1 and part 13 sets bit 13.
        if (part == QLatin1String("1"))
            timer.mask |= static_cast<std::uint16_t>(1u << bit);
        else if (part != QLatin1String("0"))
            throw ECardReplyError(
                QStringLiteral("timer text \"%1\": bit %2 is \"%3\"").arg(text).arg(bit).arg(part));
    }
    int numbers[6] = {};
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        // The parts are read in base 10, so a part such as 08 reads as 8.
        numbers[i] = parts[kFirstTimePart + i].toInt(&ok, 10);
        if (!ok)
            throw ECardReplyError(QStringLiteral("timer text \"%1\": \"%2\" is not a number")
                                      .arg(text, parts[kFirstTimePart + i]));
    }
    // An impossible value such as month 13 or hour 25 gives an invalid QDate or QTime, which the
    // check below refuses.
    const QDate date(numbers[0], numbers[1], numbers[2]);
    const QTime time(numbers[3], numbers[4], numbers[5]);
    timer.time = QDateTime(date, time);
    if (!date.isValid() || !time.isValid() || !TDisplayInfo::IsValidTimerTime(timer.time))
        throw ECardReplyError(QStringLiteral("timer text \"%1\" holds no valid time").arg(text));
    return timer;
}

using Step = std::function<void(TDisplayInfo&)>;

// Adds the steps that set one timer, in the order time, mask, enabled.
void AddTimerSteps(std::vector<Step>& steps, const TimerValue& timer, bool openTimer)
{
    // A timer counts as enabled exactly when at least one mask bit is set.
    const bool enabled = timer.mask != 0;
    if (openTimer) {
        steps.push_back([timer](TDisplayInfo& d) { d.SetAutoOpenScreenTime(timer.time); });
        steps.push_back([timer](TDisplayInfo& d) { d.SetAutoOpenScreenBitControl(timer.mask); });
        steps.push_back([enabled](TDisplayInfo& d) { d.SetEnableAutoOpenScreen(enabled); });
    } else {
        steps.push_back([timer](TDisplayInfo& d) { d.SetAutoCloseScreenTime(timer.time); });
        steps.push_back([timer](TDisplayInfo& d) { d.SetAutoCloseScreenBitControl(timer.mask); });
        steps.push_back([enabled](TDisplayInfo& d) { d.SetEnableAutoCloseScreen(enabled); });
    }
}

} // namespace

// The clock and both timer times start at ZeroDateTime rather than at an invalid QDateTime.
TDisplayInfo::TDisplayInfo()
    : mTiming(ZeroDateTime()), mAutoOpenScreenTime(ZeroDateTime()),
      mAutoCloseScreenTime(ZeroDateTime())
{}

TDisplayInfo::TDisplayInfo(const TDisplayInfo& other)
    : mOpenScreen(other.mOpenScreen), mTiming(other.mTiming), mAutoBright(other.mAutoBright),
      mBrightValue(other.mBrightValue), mEnableAutoOpenScreen(other.mEnableAutoOpenScreen),
      mEnableAutoCloseScreen(other.mEnableAutoCloseScreen),
      mAutoOpenScreenTime(other.mAutoOpenScreenTime),
      mAutoCloseScreenTime(other.mAutoCloseScreenTime),
      mAutoOpenScreenBitControl(other.mAutoOpenScreenBitControl),
      mAutoCloseScreenBitControl(other.mAutoCloseScreenBitControl)
{}

// The value used for times that are not set and for stored times that read as invalid.
QDateTime TDisplayInfo::ZeroDateTime()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0));
}

void TDisplayInfo::DoChange()
{
    if (mOnChange) {
        ModelThread::Check("TDisplayInfo");
        mOnChange(this);
    }
}

void TDisplayInfo::SetOpenScreen(bool value)
{
    mOpenScreen = value;
    DoChange();
}

void TDisplayInfo::SetTiming(const QDateTime& value)
{
    mTiming = value;
    DoChange();
}

void TDisplayInfo::SetAutoBright(bool value)
{
    mAutoBright = value;
    DoChange();
}

void TDisplayInfo::SetBrightValue(int value)
{
    mBrightValue = value;
    DoChange();
}

void TDisplayInfo::SetEnableAutoOpenScreen(bool value)
{
    mEnableAutoOpenScreen = value;
    DoChange();
}

void TDisplayInfo::SetEnableAutoCloseScreen(bool value)
{
    mEnableAutoCloseScreen = value;
    DoChange();
}

// A valid time is a real date and time with a year from 1 to 9999.
bool TDisplayInfo::IsValidTimerTime(const QDateTime& value)
{
    return value.isValid() && value.date().year() >= 1 && value.date().year() <= 9999;
}

namespace {

void CheckTimerTime(const QDateTime& value, const char* timer)
{
    if (TDisplayInfo::IsValidTimerTime(value))
        return;
    // The message comes from the current language. The detail names the timer ("on" or "off") and
    // gives the refused value in ISO form.
    throw Exception(TLanguageHandler::Current().GetMessage(
                        QStringLiteral("Comm.InvalidTimerTime"),
                        QStringLiteral("定时开关屏的时间无效！")),
                    QStringLiteral("%1 timer time \"%2\"")
                        .arg(QLatin1String(timer), value.toString(Qt::ISODate)));
}

} // namespace

// A refused time throws before the field changes, so no event fires.
void TDisplayInfo::SetAutoOpenScreenTime(const QDateTime& value)
{
    CheckTimerTime(value, "on");
    mAutoOpenScreenTime = value;
    DoChange();
}

void TDisplayInfo::SetAutoCloseScreenTime(const QDateTime& value)
{
    CheckTimerTime(value, "off");
    mAutoCloseScreenTime = value;
    DoChange();
}

void TDisplayInfo::SetAutoOpenScreenBitControl(std::uint16_t mask)
{
    mAutoOpenScreenBitControl = mask;
    DoChange();
}

void TDisplayInfo::SetAutoCloseScreenBitControl(std::uint16_t mask)
{
    mAutoCloseScreenBitControl = mask;
    DoChange();
}

// Copies field by field through the setters, so the handler fires once per field. The two time
// setters check their value, and a time they refuse throws after the first six fields are already
// copied.
void TDisplayInfo::Assign(const TDisplayInfo& other)
{
    SetOpenScreen(other.mOpenScreen);
    SetTiming(other.mTiming);
    SetAutoBright(other.mAutoBright);
    SetBrightValue(other.mBrightValue);
    SetEnableAutoOpenScreen(other.mEnableAutoOpenScreen);
    SetEnableAutoCloseScreen(other.mEnableAutoCloseScreen);
    SetAutoOpenScreenTime(other.mAutoOpenScreenTime);
    SetAutoCloseScreenTime(other.mAutoCloseScreenTime);
    SetAutoOpenScreenBitControl(other.mAutoOpenScreenBitControl);
    SetAutoCloseScreenBitControl(other.mAutoCloseScreenBitControl);
}

// Builds the leading 1 and the 13 mask parts, each followed by a dash. For example, a mask with
// bits 1 and 2 set gives 1-1-1- and then eleven 0- parts.
QString TDisplayInfo::GetTimerMaskText(std::uint16_t mask)
{
    QString text = QStringLiteral("1-");
    for (int bit = 1; bit <= kMaskBitCount; ++bit)
        text += (mask & (1u << bit)) ? QStringLiteral("1-") : QStringLiteral("0-");
    return text;
}

// Each timer is its key, the mask text, then its time in TimerTimeFormat, and each item ends with
// a comma. Because the mask text ends in a dash, the time joins on as parts 14 to 19, the layout
// ReadTimer reads back.
QString TDisplayInfo::GetScreenTimerText() const
{
    return QStringLiteral("N%1%2,F%3%4,")
        .arg(GetTimerMaskText(mAutoOpenScreenBitControl),
             mAutoOpenScreenTime.toString(TimerTimeFormat()),
             GetTimerMaskText(mAutoCloseScreenBitControl),
             mAutoCloseScreenTime.toString(TimerTimeFormat()));
}

// Reads every item first, turning each into a step with its value already parsed, and runs the
// steps in item order only after the loop. A bad number, date, time or timer throws from the loop
// before any field changes, and unknown keys are skipped.
void TDisplayInfo::ParseStatusText(const QString& text)
{
    // The clock's date and time come in separate items, each keeping the other half: follow
    // the clock as the items would set it.
    QDateTime timing = mTiming;
    std::vector<Step> steps;
    for (const QString& item : CardReplyText::Items(text)) {
        // Items leaves out empty items, so at(0) always has a character to read.
        const QChar key = item.at(0);
        const QString value = item.mid(1);
        switch (key.unicode()) {
        case 'S': {
            const bool on = CardReplyText::Number(value, key) != 0;
            steps.push_back([on](TDisplayInfo& d) { d.SetOpenScreen(on); });
            break;
        }
        // A date item replaces only the date half of the running clock, and a time item only the
        // time half. So D followed by T gives the card's date with the card's time, and each step
        // stores the clock as it stood at that item.
        case 'D':
            timing = QDateTime(CardReplyText::Date(value), timing.time());
            steps.push_back([timing](TDisplayInfo& d) { d.SetTiming(timing); });
            break;
        case 'T':
            timing = QDateTime(timing.date(), CardReplyText::Time(value));
            steps.push_back([timing](TDisplayInfo& d) { d.SetTiming(timing); });
            break;
        case 'L': {
            const int bright = CardReplyText::Number(value, key);
            steps.push_back([bright](TDisplayInfo& d) { d.SetBrightValue(bright); });
            break;
        }
        case 'l': {
            const bool automatic = CardReplyText::Number(value, key) != 0;
            steps.push_back([automatic](TDisplayInfo& d) { d.SetAutoBright(automatic); });
            break;
        }
        // ReadTimer has already checked the timer time, so the time setters these steps call do
        // not refuse it.
        case 'N':
            AddTimerSteps(steps, ReadTimer(value), true);
            break;
        case 'F':
            AddTimerSteps(steps, ReadTimer(value), false);
            break;
        default:
            break;
        }
    }
    for (const Step& step : steps)
        step(*this);
}

// Reads a timer text that has no key, with the same checks and step order as the N and F items.
void TDisplayInfo::ParseTimerText(const QString& text, bool openTimer)
{
    std::vector<Step> steps;
    AddTimerSteps(steps, ReadTimer(text), openTimer);
    for (const Step& step : steps)
        step(*this);
}

// Bools are stored as 1 or 0, and each date time as the text DbQuery::DateTimeText gives.
void TDisplayInfo::SaveToDb(int id) const
{
    dm.ExecSQL(
        QStringLiteral("insert into DisplayInfo (ID, OpenScreen, Timing, AutoBright, "
                       "BrightValue, EnableAutoOpenScreen, EnableAutoCloseScreen, "
                       "AutoOpenScreenTime, AutoCloseScreenTime, AutoOpenScreenBitControl, "
                       "AutoCloseScreenBitControl) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {id, mOpenScreen ? 1 : 0, DbQuery::DateTimeText(mTiming), mAutoBright ? 1 : 0, mBrightValue,
         mEnableAutoOpenScreen ? 1 : 0, mEnableAutoCloseScreen ? 1 : 0,
         DbQuery::DateTimeText(mAutoOpenScreenTime), DbQuery::DateTimeText(mAutoCloseScreenTime),
         mAutoOpenScreenBitControl, mAutoCloseScreenBitControl});
}

// Every column is read into locals, and the fields are assigned only after all reads succeed. They
// are assigned directly, so no events fire and no timer time check runs; a missing row or a read
// error leaves every field as it was.
void TDisplayInfo::LoadFromDb(int id)
{
    // A stored time that DbQuery reads as invalid becomes ZeroDateTime.
    const auto dateTime = [](const DbQuery& query, const QString& column) {
        const QDateTime value = query.DateTime(column);
        return value.isValid() ? value : ZeroDateTime();
    };
    const auto mask = [](const DbQuery& query, const QString& column) {
        const int value = query.Int(column);
        // The range check keeps the narrowing cast from wrapping: 70000 would otherwise become
        // 4464.
        if (value < 0 || value > 0xFFFF)
            throw EDatabaseError(QStringLiteral("timer mask %1").arg(value));
        return static_cast<std::uint16_t>(value);
    };
    try {
        DbQuery query(dm.Connection(), QStringLiteral("select * from DisplayInfo where ID = ?"),
                      {id});
        if (!query.Next())
            return;
        const bool openScreen = query.Bool(QStringLiteral("OpenScreen"));
        const QDateTime timing = dateTime(query, QStringLiteral("Timing"));
        const bool autoBright = query.Bool(QStringLiteral("AutoBright"));
        const int brightValue = query.Int(QStringLiteral("BrightValue"));
        const bool enableOpen = query.Bool(QStringLiteral("EnableAutoOpenScreen"));
        const bool enableClose = query.Bool(QStringLiteral("EnableAutoCloseScreen"));
        const QDateTime openTime = dateTime(query, QStringLiteral("AutoOpenScreenTime"));
        const QDateTime closeTime = dateTime(query, QStringLiteral("AutoCloseScreenTime"));
        const std::uint16_t openMask = mask(query, QStringLiteral("AutoOpenScreenBitControl"));
        const std::uint16_t closeMask = mask(query, QStringLiteral("AutoCloseScreenBitControl"));
        mOpenScreen = openScreen;
        mTiming = timing;
        mAutoBright = autoBright;
        mBrightValue = brightValue;
        mEnableAutoOpenScreen = enableOpen;
        mEnableAutoCloseScreen = enableClose;
        mAutoOpenScreenTime = openTime;
        mAutoCloseScreenTime = closeTime;
        mAutoOpenScreenBitControl = openMask;
        mAutoCloseScreenBitControl = closeMask;
    } catch (const Exception& e) {
        Tdm::LogReadError(QStringLiteral("DisplayInfo"), id, e);
    }
}
