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
        // The arrows share whatever height the edit beside them has; their own hints (a tool
        // button is about 22 px high) would make the pair twice the edit's height.
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
        button->setMinimumSize(0, 0);
        layout->addWidget(button);
    }
    mUp->setArrowType(Qt::UpArrow);
    mDown->setArrowType(Qt::DownArrow);
    connect(mUp, &QToolButton::clicked, this, [this] { emit Clicked(true); });
    connect(mDown, &QToolButton::clicked, this, [this] { emit Clicked(false); });
    setFixedWidth(kWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

QSize TUpDown::sizeHint() const
{
    return {kWidth, kMinHeight * 2};
}

QSize TUpDown::minimumSizeHint() const
{
    return {kWidth, kMinHeight};
}
