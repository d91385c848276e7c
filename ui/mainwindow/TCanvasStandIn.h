// The screen's area on the main window until the screen canvas frame takes its place: the
// screen's LED area in the unlit colour at its size, the current program's regions outlined.
#pragma once

#include <QWidget>

class TLedFactory;

class TCanvasStandIn : public QWidget
{
    Q_OBJECT

public:
    explicit TCanvasStandIn(QWidget* parent = nullptr);

    // Null shows nothing; the canvas takes the screen's size times the zoom.
    void SetScreen(TLedFactory* screen, int programIndex);
    TLedFactory* Screen() const { return mScreen; }
    int ProgramIndex() const { return mProgramIndex; }
    int Zoom() const { return mZoom; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TLedFactory* mScreen = nullptr;
    int mProgramIndex = -1;
    int mZoom = 1;
};
