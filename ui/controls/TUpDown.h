// The pair of small arrow buttons beside a spin edit's text: reports which arrow was pressed;
// the spin edit owns the value.
#pragma once

#include <QWidget>

class QToolButton;

class TUpDown : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 17;

    explicit TUpDown(QWidget* parent = nullptr);

    QToolButton* UpButton() const { return mUp; }
    QToolButton* DownButton() const { return mDown; }

signals:
    // `up` is true for the upper arrow.
    void Clicked(bool up);

private:
    QToolButton* mUp;
    QToolButton* mDown;
};
