// The options of the selected clock region: one or more lines, spacing, which of date, week day
// and time it shows in which format and colour, the time offset, the fixed text and the font.
// Each change is written at once into the region (see TimerOptionFrame for how the main window
// drives the frame).
#pragma once

#include "ui/frames/TimerFrameControls.h"
#include "ui/frames/TimerOptionFrame.h"
#include "ui/frames/TimerOptionRules.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class TEasySpinEdit;

class TFrameOptionClock : public TimerRegionFrame<ClockOptionRules>
{
    Q_OBJECT

public:
    explicit TFrameOptionClock(QWidget* parent = nullptr);

    void Translate() override;

private:
    void Fill(TClockRegionInfo& region) override;
    void ApplyEnabled() override;

    QGroupBox* mGroup;
    QRadioButton* mOneLine;
    QRadioButton* mMultiLine;
    QLabel* mFieldSpaceLabel;
    TEasySpinEdit* mFieldSpace;
    QCheckBox* mDateWeekExchange;
    QCheckBox* mShowDate;
    QComboBox* mDateFormat;
    TEasyColorComboBox* mDateColor;
    QCheckBox* mShowWeek;
    QComboBox* mWeekFormat;
    TEasyColorComboBox* mWeekColor;
    QCheckBox* mShowTime;
    QComboBox* mTimeFormat;
    TEasyColorComboBox* mTimeColor;
    TimeDeltControls mDelt;
    FontControls mFont;
};
