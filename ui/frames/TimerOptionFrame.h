// What the clock, watch, timing and temperature option frames share as widgets: the screen's
// colour mode and grey setting handed to every colour list of the frame, and re-translation
// when the language changes (QEvent::LanguageChange, which the main window sends to the
// application after switching the language, or a call of `Translate`).
//
// The main window shows the frame of the selected region's kind, calls `SetColorMode` and
// `SetColorGrayed` with the screen's settings, then the frame's `SetRegion`. Filling the
// controls for a region never writes into it: the frame's `Active` flag is off meanwhile.
#pragma once

#include <QFrame>

#include <vector>

class FrameTexts;
class TEasyColorComboBox;

class TimerOptionFrame : public QFrame
{
    Q_OBJECT

public:
    quint8 ColorMode() const { return mColorMode; }
    // A different mode is stored and given to every colour list.
    void SetColorMode(quint8 mode);
    quint8 ColorGrayed() const { return mColorGrayed; }
    void SetColorGrayed(quint8 grayed);
    virtual void Translate() = 0;

protected:
    explicit TimerOptionFrame(QWidget* parent);
    void AddColorList(TEasyColorComboBox* list) { mColorLists.push_back(list); }
    // The texts of the frame's own section (its class name).
    FrameTexts Texts() const;
    void changeEvent(QEvent* event) override;

private:
    std::vector<TEasyColorComboBox*> mColorLists;
    quint8 mColorMode = 0;
    quint8 mColorGrayed = 0;
};

// The frame's `Active` guard off while the controls are filled, on again even when filling
// fails.
template <class Rules>
class FrameFilling
{
public:
    explicit FrameFilling(Rules& rules) : mRules(rules) { mRules.SetActive(false); }
    ~FrameFilling() { mRules.SetActive(true); }
    FrameFilling(const FrameFilling&) = delete;
    FrameFilling& operator=(const FrameFilling&) = delete;

private:
    Rules& mRules;
};
