// The main window's property panel: the screen information, the program panel or the region
// panel, whichever the document's selection asks for, filled with the panel's events off; the
// one change handler of every panel control, which writes the control's value into the selected
// region or program; and the page label. What only the window can do (the bottom area's two
// boxes and its height, the screen information's labels, the page label, the caption) it
// gives as functions, so tests drive the panel without a window.
#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class ProjectDocument;
class TFrameOptionDynamicBackground;
class TFrameOptionProgram;
class TLedFactory;
class TProgramInfo;
class TRegionFlashBorder;
class TRegionFrames;
class TRegionInfo;
class TRegionPanel;

class RegionPanelController
{
public:
    // What the screen information shows of a screen.
    struct ScreenInfo
    {
        QString CardModel;
        QString Width;
        QString Height;
        QString ColorMode;
        QString ConnectMode;
        QString ConnectPort;
    };

    struct View
    {
        // The bottom area shows the property panel's box, or the screen information.
        std::function<void(bool shown)> ShowPanelBox;
        std::function<void(bool shown)> ShowScreenInfoBox;
        std::function<void(const ScreenInfo& info)> ShowScreenInfo;
        // The page label's text; empty takes the label away.
        std::function<void(const QString& text)> ShowPageText;
        // The bottom area takes the height the panel shown asks for.
        std::function<void()> FitBottomArea;
    };

    // The option frames shown in the panel: the region kinds', the program's and the dynamic
    // background's (both may be null).
    struct Frames
    {
        TRegionFrames* Regions = nullptr;
        TFrameOptionProgram* Program = nullptr;
        TFrameOptionDynamicBackground* DynamicBackground = nullptr;
    };

    RegionPanelController(ProjectDocument& document, TRegionPanel& panel, Frames frames, View view);
    ~RegionPanelController();
    RegionPanelController(const RegionPanelController&) = delete;
    RegionPanelController& operator=(const RegionPanelController&) = delete;

    // False while a fill runs: changes the controls report then only set the border
    // controls' enabled states.
    bool EventsEnabled() const { return mEventsEnabled; }

    // The panel of the selection's level: the screen information for a screen, the program
    // frame with the border for a program, the region panel for a region (given here); with
    // nothing selected, the first screen's level, and without screens only the page label.
    void ShowPropertyPanel(TRegionInfo* region);
    // Fills and shows the region panel for the region; not shown, the panel's box only hides.
    void ShowRegionPanel(bool show, TRegionInfo* region);
    void ShowFlashBorder(TRegionFlashBorder* border);
    // A control of the panel changed: its value goes into the selected region or program.
    void OptionChanged(int tag);
    // The regions' and the frames' callbacks: the panel shows the selected region anew.
    void RegionPositionChanged(TRegionInfo* region);
    void PictureEntryChanged(TRegionInfo* region);
    void ContentChanged();
    void ShowScreenInfo();
    void ShowPageInfo(TRegionInfo* region);
    // The shown option frame's place takes the frame's width, then the bottom area its height.
    void FitRegionFrame();

private:
    class EventsOff;
    void FollowSelection(TLedFactory* screen, TProgramInfo* program, TRegionInfo* region);
    void ShowOnlyRegionFrame(QWidget* frame);
    void SetContinuousTopFor(TRegionInfo* region);
    void SetFlashBorderEnables();
    void ApplyOption(int tag);

    ProjectDocument& mDocument;
    TRegionPanel& mPanel;
    Frames mFrames;
    View mView;
    bool mEventsEnabled = true;
    // The option frame shown in the panel's frame place, if any.
    QPointer<QWidget> mShownFrame;
    QMetaObject::Connection mSelectionConnection;
    QMetaObject::Connection mResetConnection;
    QMetaObject::Connection mPageConnection;
    QMetaObject::Connection mChangeConnection;
};
