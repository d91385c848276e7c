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

    // Small hints: the pair takes the height its edit gives it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QToolButton* UpButton() const { return mUp; }
    QToolButton* DownButton() const { return mDown; }

signals:
    // `up` is true for the upper arrow.
    void Clicked(bool up);

private:
    static constexpr int kMinHeight = 8;

    QToolButton* mUp;
    QToolButton* mDown;
};
