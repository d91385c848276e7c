// What the clock, watch, timing and temperature option frames share as widgets: the screen's
// colour mode and grey setting handed to every colour list of the frame, and re-translation
// when the language changes (QEvent::LanguageChange, which the main window sends to the
// application after switching the language, or a call of `Translate`).
//
// The main window shows the frame of the selected region's kind, calls `SetColorMode` and
// `SetColorGrayed` with the screen's settings, then the frame's `SetRegion`. Filling the
// controls for a region never writes into it: the frame's `Active` flag is off meanwhile.
#pragma once

#include "core/language/TextSection.h"

#include <QFrame>

#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

class QGroupBox;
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
    // A colour list as a new frame has it (single colour, item 0 chosen), wide enough to show
    // its colour, following the frame's colour mode.
    void AddSingleColorList(TEasyColorComboBox* list);
    // The frame's own group on the left and the shared groups stacked at the top on the right,
    // each side half the width.
    void LayOutSides(QGroupBox* group, std::initializer_list<QWidget*> right);
    // The texts of the frame's own section (its class name).
    TextSection Texts() const;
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

// A timer option frame showing one region of its kind through its rules: selecting a region
// fills the controls under the `Active` guard, then sets what the controls enable.
template <class Rules>
class TimerRegionFrame : public TimerOptionFrame
{
public:
    using RegionInfo = std::remove_pointer_t<decltype(std::declval<const Rules&>().GetRegion())>;

    RegionInfo* Region() const { return mRules.GetRegion(); }
    // Shows the region's options (null: none shown, nothing written).
    void SetRegion(RegionInfo* region)
    {
        mRules.SetRegion(region);
        {
            FrameFilling<Rules> filling(mRules);
            if (region)
                Fill(*region);
        }
        ApplyEnabled();
    }
    bool Active() const { return mRules.Active(); }

protected:
    explicit TimerRegionFrame(QWidget* parent) : TimerOptionFrame(parent) {}
    // The region's values on the controls.
    virtual void Fill(RegionInfo& region) = 0;
    // What the switches of the frame enable.
    virtual void ApplyEnabled() = 0;

    Rules mRules;
};
