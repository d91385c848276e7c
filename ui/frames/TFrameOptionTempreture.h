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

class TFrameOptionTempreture : public TimerOptionFrame
{
    Q_OBJECT

public:
    explicit TFrameOptionTempreture(QWidget* parent = nullptr);

    TTempretureRegionInfo* Region() const { return mRules.GetRegion(); }
    void SetRegion(TTempretureRegionInfo* region);
    bool Active() const { return mRules.Active(); }
    void Translate() override;

private:
    void ApplyEnabled();

    TempretureOptionRules mRules;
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
