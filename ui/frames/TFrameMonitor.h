// The screen canvas in the middle of the main window: one black panel, the size of the shown
// screen times the zoom, centred in the frame, on which the shown program's canvas and its
// regions' preview controls lie. It shows one program of one screen at a time and follows the
// screen's size, the zoom and the program's flash border.
//
// The main window owns the frame and drives it: `SetScreen` when the selected screen changes
// (or its size, with `refresh`), `ShowProgram` when a program or region is selected, `SetZoom`
// from the zoom actions. Screens shown here make their controls through `PreviewMaker`, so the
// controls are children of the panel. A screen must be taken off the frame (`SetScreen` with
// another screen or none) before it is deleted, and the screens whose controls lie on the panel
// must be deleted before the frame (the controls are the panel's children).
#pragma once

#include "model/project/TProgramInfo.h"

#include <QFrame>

class TLedFactory;
class TRegionFlashBorder;

class TFrameMonitor : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 4;
    // The frame is this much wider and higher than the panel.
    static constexpr int kFrameMargin = 16;

    explicit TFrameMonitor(QWidget* parent = nullptr);
    ~TFrameMonitor() override;

    QWidget* PanelProgramMonitor() const { return mPanel; }
    // The shown screen (not owned), null at first.
    TLedFactory* LedFactory() const { return mLedFactory; }
    // The shown program's index in the screen's list; -1 when none is shown.
    int ProgramIndex() const { return mProgramIndex; }
    TProgramInfo* ShownProgram() const;
    int Zoom() const { return mZoom; }

    // Makes the preview controls of programs and regions as children of the panel; give it to
    // every screen (`TLedFactory`) that this frame will show.
    TProgramInfo::PreviewMaker PreviewMaker() const;

    // The panel becomes width x height screen pixels times the zoom, the shown program gets the
    // size, and the frame becomes the panel's size plus the margin.
    void SetCanvasSize(int width, int height);
    // With `refresh`: the shown screen's size is applied again (after its settings changed).
    // Otherwise a screen other than the shown one replaces it: every program of the old screen
    // is hidden, and program `programIndex` (0 when negative) of the new one is shown with
    // region `regionIndex` selected. The shown screen again changes nothing. Null takes the
    // shown screen off the frame.
    void SetScreen(TLedFactory* screen, int programIndex, bool refresh, int regionIndex);
    // Shows program `programIndex` of the shown screen in place of the shown one and selects
    // its region `regionIndex` (0 when negative, ignored outside the list); the program shown
    // already keeps its selection. An index outside the list hides every program and leaves
    // none shown (-1). The screen's preview program becomes the shown one.
    void ShowProgram(int programIndex, int regionIndex);
    // Selects region `regionIndex` of the shown program (nothing outside its list).
    void SelectRegion(int regionIndex);
    // The shown program's flash border changed: its content area moved, so the canvas is
    // sized again.
    void BorderChanged(const TRegionFlashBorder* border);
    // 1 to 4; any other value, or the current zoom, changes nothing.
    void SetZoom(int zoom);
    // Fires `OnResized`, then centres the panel in the frame.
    void FrameResize();

    QSize sizeHint() const override;

signals:
    void OnResized(TFrameMonitor* sender);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TProgramInfo* ProgramAt(int index) const;
    void HookBorder(TProgramInfo* program);
    void UnhookBorder(TProgramInfo* program);
    // The program is sized and zoomed like the panel, its canvas laid under its regions.
    void FitProgram(TProgramInfo* program);
    void UpdateFrameSize();

    QWidget* mPanel;
    TLedFactory* mLedFactory = nullptr;
    int mProgramIndex = -1;
    int mZoom = 1;
};
