/*
 * Stands in for the screen canvas. SetScreen stores the screen and program index and sizes the
 * widget to the screen's settings times the zoom; paintEvent fills it black and outlines the
 * chosen program's regions.
 */
#include "ui/mainwindow/TCanvasStandIn.h"

#include "model/project/TLedFactory.h"
#include "model/regions/TRegionInfo.h"

#include <QPainter>

TCanvasStandIn::TCanvasStandIn(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MonitorFrame"));
    resize(0, 0);
}

void TCanvasStandIn::SetScreen(TLedFactory* screen, int programIndex)
{
    mScreen = screen;
    mProgramIndex = programIndex;
    if (!screen) {
        resize(0, 0);
    } else {
        const TMonitorInfo& settings = screen->Settings();
        resize(settings.Width() * mZoom, settings.Height() * mZoom);
    }
    update();
}

void TCanvasStandIn::paintEvent(QPaintEvent*)
{
    if (!mScreen)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const TProgramInfo* program = nullptr;
    // An index outside the screen's programs, such as the default -1, falls back to the screen's
    // current program.
    if (mProgramIndex >= 0 && mProgramIndex < mScreen->Programs().Count())
        program = mScreen->Programs().Items(mProgramIndex);
    else
        program = mScreen->GetCurrentProgram();
    if (!program)
        return;
    painter.setPen(QColor(0, 160, 255));
    for (const TRegionInfo* region : program->Regions()) {
        const QRect area = region->GetRect();
        // Each region's rectangle is scaled by the zoom and shrunk by one pixel right and bottom,
        // so the outline lies inside the region's area.
        painter.drawRect(QRect(area.topLeft() * mZoom, area.size() * mZoom).adjusted(0, 0, -1, -1));
    }
}
