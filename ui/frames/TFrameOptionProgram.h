// The play options of the selected program, under the main window's program panel: in turn, for
// a fixed length, or in a time window on chosen week days. Every change is written at once into
// the program through its setters, which mark the project modified.
//
// The main window calls `SetProgram` when a program is selected; filling the controls writes
// nothing back. The texts follow the language: the frame translates itself when created and on
// every QEvent::LanguageChange (the main window sends one to the application after switching
// the language), or when `Translate` is called.
#pragma once

#include "ui/frames/ProgramOptionRules.h"

#include <QFrame>

#include <array>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QRadioButton;
class QTimeEdit;
class TEasySpinEdit;

class TFrameOptionProgram : public QFrame
{
    Q_OBJECT

public:
    explicit TFrameOptionProgram(QWidget* parent = nullptr);

    TProgramInfo* Program() const { return mRules.Program(); }
    // Shows the program's options (null: none shown, nothing written).
    void SetProgram(TProgramInfo* program);
    bool Active() const { return mRules.Active(); }
    void Translate();

    const ProgramOptionRules& Rules() const { return mRules; }
    QRadioButton* PlayModeButton(int playMode) const { return mPlayModes.at(playMode); }
    TEasySpinEdit* HeartInterval() const { return mHeartInterval; }
    QWidget* SetTimeParams() const { return mSetTimeParams; }
    QDateEdit* StartDate() const { return mStartDate; }
    QTimeEdit* StartTime() const { return mStartTime; }
    QDateEdit* EndDate() const { return mEndDate; }
    QTimeEdit* EndTime() const { return mEndTime; }
    // 0 Sunday .. 6 Saturday.
    QCheckBox* WeekDayBox(int day) const { return mWeekDays.at(day); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void PlayModeClicked(int playMode);
    void ApplyEnabled(int playMode);
    std::uint8_t WeekDayBoxes() const;

    ProgramOptionRules mRules;
    QGroupBox* mGroup;
    std::array<QRadioButton*, 3> mPlayModes;
    TEasySpinEdit* mHeartInterval;
    QWidget* mSetTimeParams;
    QLabel* mStartLabel;
    QDateEdit* mStartDate;
    QTimeEdit* mStartTime;
    QLabel* mEndLabel;
    QDateEdit* mEndDate;
    QTimeEdit* mEndTime;
    std::array<QCheckBox*, 7> mWeekDays;
};
