// The options of the selected temperature region: the unit, the correction added to the
// measured value, the colours of number and unit, and the fixed text (on a line of its own when
// "换行" is ticked) with its font. Each change is written at once into the region (see
// TimerOptionFrame for how the main window drives the frame).
#pragma once

#include "ui/frames/TimerFrameControls.h"
#include "ui/frames/TimerOptionFrame.h"
#include "ui/frames/TimerOptionRules.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class TEasySpinFloatEdit;

class TFrameOptionTempreture : public TimerRegionFrame<TempretureOptionRules>
{
    Q_OBJECT

public:
    explicit TFrameOptionTempreture(QWidget* parent = nullptr);

    void Translate() override;

private:
    void Fill(TTempretureRegionInfo& region) override;
    void ApplyEnabled() override;

    QGroupBox* mGroup;
    QLabel* mModeLabel;
    QRadioButton* mCelsius;
    QRadioButton* mFahrenheit;
    QLabel* mDeltLabel;
    TEasySpinFloatEdit* mDelt;
    QLabel* mNumberColorLabel;
    TEasyColorComboBox* mNumberColor;
    QLabel* mUnitColorLabel;
    TEasyColorComboBox* mUnitColor;
    FontControls mFont;
    QCheckBox* mTwoLine;
};
