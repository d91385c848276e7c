// The shared part of the timer option frames.
#include "ui/frames/TimerOptionFrame.h"

#include "core/language/TextSection.h"
#include "ui/controls/TEasyColorComboBox.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

TimerOptionFrame::TimerOptionFrame(QWidget* parent) : QFrame(parent) {}

void TimerOptionFrame::SetColorMode(quint8 mode)
{
    // An unchanged mode returns early, so the lists are not called again.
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

void TimerOptionFrame::AddSingleColorList(TEasyColorComboBox* list)
{
    // Each list set up here is also registered, so later mode and grey changes reach it.
    list->ResetColors(false);
    list->setMinimumWidth(72);
    AddColorList(list);
}

void TimerOptionFrame::LayOutSides(QGroupBox* group, std::initializer_list<QWidget*> right)
{
    auto* column = new QVBoxLayout;
    for (QWidget* widget : right)
        column->addWidget(widget);
    column->addStretch(1);
    // The layout is installed on the frame itself, so this is called once per frame. The group and
    // the column each get stretch 1.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(group, 1);
    layout->addLayout(column, 1);
}

TextSection TimerOptionFrame::Texts() const
{
    return TextSection::Of(this);
}

void TimerOptionFrame::changeEvent(QEvent* event)
{
    // Translate runs before the base handler on each language change.
    if (event->type() == QEvent::LanguageChange)
        Translate();
    QFrame::changeEvent(event);
}
