// The options of the selected watch region: the dial's style, the width and colour of its marks
// and hands, the time offset, and the fixed text with its font and the buttons that move it.
// Each change is written at once into the region (see TimerOptionFrame for how the main window
// drives the frame).
#pragma once

#include "ui/frames/TimerFrameControls.h"
#include "ui/frames/TimerOptionFrame.h"
#include "ui/frames/TimerOptionRules.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QToolButton;
class TEasySpinEdit;

class TFrameOptionWatch : public TimerRegionFrame<WatchOptionRules>
{
    Q_OBJECT

public:
    explicit TFrameOptionWatch(QWidget* parent = nullptr);

    void Translate() override;

private:
    void Fill(TWatchRegionInfo& region) override;
    void ApplyEnabled() override;

    struct PairRow
    {
        QLabel* label;
        TEasySpinEdit* width;
        TEasyColorComboBox* color;
    };

    QGroupBox* mGroup;
    QLabel* mStyleLabel;
    QComboBox* mStyle;
    std::array<QLabel*, 4> mColumnLabels; // tick width, tick colour, line width, line colour
    std::array<PairRow, WatchOptionRules::kPairCount> mPairs;
    FontControls mFont;
    std::array<QToolButton*, WatchOptionRules::kMoveCount> mMoves;
    TimeDeltControls mDelt;
};
