// Whether the selected program has an animated background, which of the twelve and how fast;
// under the main window's program panel beside the play options. Every change is written at
// once into the program through its setters, which mark the project modified.
//
// The main window calls `SetProgram` when a program is selected (null: none); filling writes
// nothing back. The speed list holds the speeds 1 to 20, filled here. The texts follow the
// language: translated when created and on every QEvent::LanguageChange, or by `Translate`.
#pragma once

#include "ui/frames/ProgramOptionRules.h"

#include <QFrame>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

class TFrameOptionDynamicBackground : public QFrame
{
    Q_OBJECT

public:
    explicit TFrameOptionDynamicBackground(QWidget* parent = nullptr);

    TProgramInfo* Program() const { return mRules.Program(); }
    void SetProgram(TProgramInfo* program);
    bool Active() const { return mRules.Active(); }
    void Translate();

    QCheckBox* EnabledBox() const { return mEnabled; }
    QComboBox* StyleList() const { return mStyle; }
    QComboBox* SpeedList() const { return mSpeed; }
    // The frame's highlight image: hidden when the frame is made, and again whenever the main
    // window shows a screen.
    QLabel* HighlightImage() const { return mImageLight; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void ApplyEnabled();

    DynamicBackgroundRules mRules;
    QGroupBox* mGroup;
    QCheckBox* mEnabled;
    QLabel* mStyleLabel;
    QComboBox* mStyle;
    QLabel* mSpeedLabel;
    QComboBox* mSpeed;
    QLabel* mImageLight;
};
