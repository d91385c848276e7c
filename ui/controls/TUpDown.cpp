// The arrow buttons of the spin edits.
#include "ui/controls/TUpDown.h"

#include <QToolButton>
#include <QVBoxLayout>

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent), mUp(new QToolButton(this)), mDown(new QToolButton(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* button : {mUp, mDown}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(button);
    }
    mUp->setArrowType(Qt::UpArrow);
    mDown->setArrowType(Qt::DownArrow);
    connect(mUp, &QToolButton::clicked, this, [this] { emit Clicked(true); });
    connect(mDown, &QToolButton::clicked, this, [this] { emit Clicked(false); });
    setFixedWidth(kWidth);
}
