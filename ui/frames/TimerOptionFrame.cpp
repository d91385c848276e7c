// The shared part of the timer option frames.
#include "ui/frames/TimerOptionFrame.h"

#include "ui/controls/TEasyColorComboBox.h"
#include "ui/frames/FrameTexts.h"

#include <QEvent>

TimerOptionFrame::TimerOptionFrame(QWidget* parent) : QFrame(parent) {}

void TimerOptionFrame::SetColorMode(quint8 mode)
{
    if (mode == mColorMode)
        return;
    mColorMode = mode;
    for (TEasyColorComboBox* list : mColorLists)
        list->SetColorMode(mode);
}

void TimerOptionFrame::SetColorGrayed(quint8 grayed)
{
    if (grayed == mColorGrayed)
        return;
    mColorGrayed = grayed;
    for (TEasyColorComboBox* list : mColorLists)
        list->SetColorGrayed(grayed);
}

FrameTexts TimerOptionFrame::Texts() const
{
    return FrameTexts(QString::fromLatin1(metaObject()->className()));
}

void TimerOptionFrame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Translate();
    QFrame::changeEvent(event);
}
