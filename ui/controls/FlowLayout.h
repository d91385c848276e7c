// A layout that sets its widgets left to right and starts a new row when the next one does not
// fit the width: the property panel's groups wrap instead of scrolling sideways on a narrow
// window. Every widget takes the narrowest width its contents allow; the widgets of a row
// share its height.
#pragma once

#include <QLayout>
#include <QList>

class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget* parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // One row of every widget.
    QSize sizeHint() const override;
    // As wide as the widest widget.
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

    // The number of rows at `width` (what a test or the window asks).
    int RowCount(int width) const;

private:
    // Lays the widgets out in `rect` (or only measures when `apply` is false); returns the
    // height used and the number of rows.
    int Arrange(const QRect& rect, bool apply, int* rows = nullptr) const;

    QList<QLayoutItem*> mItems;
};
