// The region kinds as the window knows them: one row per type code with the kind's picture
// (its tree image and tool button), its insert command, its option frame and how the region
// panel shows it. The type codes are those of the model's kinds (RegionKinds); the program's
// table of kinds registers the rows at start-up.
#pragma once

#include "ui/mainwindow/Pictograms.h"
#include "ui/mainwindow/TCommandId.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <optional>

class TRegionInfo;

struct TRegionKindUi
{
    // Which of the panel's continuous check boxes the kind shows in the moving display modes.
    enum class Continuous
    {
        None,
        Left, // the text region's run to the left
        Top,  // a picture region's rich-text entry's run upwards
    };

    int TypeCode = 0;
    // The image of the kind's nodes in the project tree (TProjectTree's image numbers).
    int TreeImage = -1;
    // The colour and pictogram of the kind's tree image and tool button.
    QColor Color;
    Pictograms::Kind Pictogram{};
    // The command that inserts a region of the kind: its row in the Insert menu (name, built-in
    // caption, shortcut, separator, hidden; the id is the registration's, the menu the table's).
    TCommandInfo InsertCommand{};
    // Its tool button among the kinds' buttons (name and built-in caption; no name: none), with
    // a separator before it. The command it runs is the registration's.
    TToolButtonInfo ToolButton{};
    bool ToolSeparatorBefore = false;
    // The option frame: its object name, a new one, the region it shows (null: it lets go of
    // the one it shows), and the screen's colour mode and grey setting.
    const char* FrameName = nullptr;
    QWidget* (*MakeFrame)() = nullptr;
    void (*ShowRegion)(QWidget* frame, TRegionInfo* region) = nullptr;
    void (*SetColors)(QWidget* frame, quint8 colorMode, quint8 colorGrayed) = nullptr;
    // The panel's display group: shown at all, and with the style list in place of the mode
    // list.
    bool DisplayGroup = false;
    bool StyleList = false;
    Continuous ContinuousCheck = Continuous::None;
    // Whether a region of the kind shows anything, for the send's check of empty regions; the
    // send marks a region of such a kind empty or not before the build. Null: a region of the
    // kind always counts as content and keeps its mark.
    bool (*HasContent)(TRegionInfo& region) = nullptr;
};

namespace RegionKindsUi {

// Every kind registered, in type-code order.
const QList<TRegionKindUi>& All();
// The kind of a type code; null for a code this program does not know.
const TRegionKindUi* Find(int typeCode);
// Adds a kind, or puts it in place of the row of its type code. Its insert command takes the id
// the program names it by, or else keeps the one given before or is given the next free one
// from TCommandId::FirstGivenId on.
const TRegionKindUi& Register(TRegionKindUi kind, std::optional<TCommandId> namedCommand);
void Unregister(int typeCode);
// Counts the registrations, so the command table knows when its rows are out of date.
int Revision();

// The parts of a kind's row for an option frame of class Frame showing regions of class
// Region: a new frame, a region shown or let go, the screen's colours (with the grey setting
// when kGrey; the picture frame's editors keep their own).
template <class Frame> QWidget* NewFrame()
{
    return new Frame;
}

template <class Frame, class Region> void ShowIn(QWidget* frame, TRegionInfo* region)
{
    auto* typed = static_cast<Frame*>(frame);
    auto* shown = dynamic_cast<Region*>(region);
    // The text, flash-text and picture frames load a region with SetRegionInfo, the timer-like
    // frames with SetRegion.
    if constexpr (requires { typed->SetRegionInfo(shown); })
        typed->SetRegionInfo(shown);
    else
        typed->SetRegion(shown);
}

template <class Frame, bool kGrey> void ColorsOf(QWidget* frame, quint8 colorMode, quint8 grayed)
{
    auto* typed = static_cast<Frame*>(frame);
    typed->SetColorMode(colorMode);
    if constexpr (kGrey)
        typed->SetColorGrayed(grayed);
}

} // namespace RegionKindsUi
