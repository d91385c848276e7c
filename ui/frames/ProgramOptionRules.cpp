// The program option frames' rules.
#include "ui/frames/ProgramOptionRules.h"

#include "core/helpers/CommonFunctions.h"
#include "model/project/TProgramInfo.h"

TProgramInfo* ProgramFrameGuard::Target() const
{
    // The guard is inactive while the frame fills its controls, so the change signals fired by
    // filling write nothing back into the program.
    if (!mActive || !mProgram)
        return nullptr;
    // The visibility query is asked on every write; without a query the frame counts as visible.
    if (mVisible && !mVisible())
        return nullptr;
    return mProgram;
}

bool ProgramOptionRules::WeekDayChecked(std::uint8_t weekDays, int day)
{
    // Days outside 0..6 read as unchecked, so bit 7 is never reported as a day.
    return day >= 0 && day < 7 && (weekDays & (1u << day)) != 0;
}

std::uint8_t ProgramOptionRules::ReplaceWeekDays(std::uint8_t weekDays, std::uint8_t boxes)
{
    // For example, weekDays 0x81 (Sunday plus bit 7) with boxes 0x3E (Monday to Friday) gives
    // 0xBE. Bit 7 of boxes is ignored.
    return std::uint8_t((weekDays & 0x80) | (boxes & 0x7F));
}

QDateTime ProgramOptionRules::JoinDateTime(const QDate& date, const QTime& time)
{
    // Going through text drops milliseconds, so 10:15:30.500 becomes 10:15:30. The handlers below
    // write the value only if it comes back valid.
    return StrToDateTimeAuto(date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
                             time.toString(QStringLiteral("HH:mm:ss")));
}

void ProgramOptionRules::PlayModeChosen(int playMode)
{
    if (TProgramInfo* program = Target())
        program->SetPlayMode(std::uint8_t(playMode));
}

void ProgramOptionRules::HeartIntervalChanged(int seconds)
{
    if (TProgramInfo* program = Target())
        program->SetHeartInterval(seconds);
}

void ProgramOptionRules::StartChanged(const QDate& date, const QTime& time)
{
    const QDateTime value = JoinDateTime(date, time);
    TProgramInfo* program = Target();
    if (program && value.isValid())
        program->SetStartDateTime(value);
}

void ProgramOptionRules::EndChanged(const QDate& date, const QTime& time)
{
    const QDateTime value = JoinDateTime(date, time);
    TProgramInfo* program = Target();
    if (program && value.isValid())
        program->SetEndDateTime(value);
}

void ProgramOptionRules::WeekDaysChanged(std::uint8_t boxes)
{
    if (TProgramInfo* program = Target())
        program->SetPlayWeekDays(ReplaceWeekDays(program->PlayWeekDays(), boxes));
}

int DynamicBackgroundRules::SpeedItem(int speed)
{
    // Speeds 1..20 sit at items 0..19: speed 5 is item 4, and ItemSpeed(4) gives 5 back.
    return speed >= kMinSpeed && speed <= kMaxSpeed ? speed - 1 : -1;
}

int DynamicBackgroundRules::StyleItem(int style)
{
    return style >= 0 && style < kStyleCount ? style : -1;
}

void DynamicBackgroundRules::EnabledChanged(bool enabled)
{
    if (TProgramInfo* program = Target())
        program->SetEnabledDynamicBackground(enabled);
}

void DynamicBackgroundRules::StyleChosen(int item)
{
    TProgramInfo* program = Target();
    // Item -1, which a combo box reports when nothing is selected, writes nothing.
    if (program && item >= 0)
        program->SetDynamicBackgroundStyle(item);
}

void DynamicBackgroundRules::SpeedChosen(int item)
{
    TProgramInfo* program = Target();
    if (program && item >= 0)
        program->SetDynamicBackgroundSpeed(ItemSpeed(item));
}
