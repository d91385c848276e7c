// The options of the selected timing region: counting down to or up from a target date and
// time, which units it shows, the colours of numbers and units, and the fixed text (on a line
// of its own when "换行" is ticked) with its font. Each change is written at once into the
// region (see TimerOptionFrame for how the main window drives the frame).
#pragma once

#include "ui/frames/TimerFrameControls.h"
#include "ui/frames/TimerOptionFrame.h"
#include "ui/frames/TimerOptionRules.h"

#include <array>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QRadioButton;
class QTimeEdit;

class TFrameOptionTiming : public TimerRegionFrame<TimingOptionRules>
{
    Q_OBJECT

public:
    explicit TFrameOptionTiming(QWidget* parent = nullptr);

    void Translate() override;

private:
    void Fill(TTimingRegionInfo& region) override;
    void ApplyEnabled() override;

    QGroupBox* mGroup;
    QRadioButton* mCountDown;
    QRadioButton* mCountUp;
    QLabel* mDestLabel;
    QDateEdit* mDestDate;
    QTimeEdit* mDestTime;
    QLabel* mFormatLabel;
    std::array<QCheckBox*, 4> mUnits; // day, hour, minute, second
    QLabel* mNumberColorLabel;
    TEasyColorComboBox* mNumberColor;
    QLabel* mUnitColorLabel;
    TEasyColorComboBox* mUnitColor;
    FontControls mFont;
    QCheckBox* mTwoLine;
};
