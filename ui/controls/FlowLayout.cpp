// Rows of widgets that wrap at the layout's width.
#include "ui/controls/FlowLayout.h"

#include <QWidget>

#include <algorithm>

namespace {

// A widget takes the narrowest width its contents allow, so as many as possible share a row.
int ItemWidth(const QLayoutItem* item)
{
    // A minimum width of zero or less means the widget states none, so its size hint is used
    // instead; for example a minimum of 0 with a hint of 80 gives 80.
    const int least = item->minimumSize().width();
    return least > 0 ? least : item->sizeHint().width();
}

} // namespace

FlowLayout::FlowLayout(QWidget* parent) : QLayout(parent) {}

FlowLayout::~FlowLayout()
{
    // takeAt(0) returns nullptr once the list is empty, which ends the loop; the layout owns its
    // items and deletes each one here.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    mItems.append(item);
}

int FlowLayout::count() const
{
    return int(mItems.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < mItems.size() ? mItems.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < mItems.size() ? mItems.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    // The layout asks for no extra room in either direction, so the parent gives it only what
    // heightForWidth reports.
    return {};
}

int FlowLayout::heightForWidth(int width) const
{
    // Measures only, without moving widgets; the rectangle's height is ignored because Arrange
    // stacks rows downward from the top.
    return Arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::sizeHint() const
{
    // A single row of every shown widget: for example widths 50, 60 and 70 with spacing 6 give 180
    // + 2 × 6 = 192, plus the side margins.
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem* item : mItems) {
        if (item->isEmpty())
            continue;
        width += ItemWidth(item);
        height = std::max(height, item->sizeHint().height());
        ++shown;
    }
    const QMargins m = contentsMargins();
    // A negative spacing counts as no gap, and zero or one shown widget adds no gap at all.
    return {width + std::max(0, shown - 1) * std::max(0, spacing()) + m.left() + m.right(),
            height + m.top() + m.bottom()};
}

QSize FlowLayout::minimumSize() const
{
    // The widest single widget and the tallest minimum height, so a width of one widget per row
    // still fits.
    QSize size;
    for (const QLayoutItem* item : mItems)
        if (!item->isEmpty())
            size = size.expandedTo(QSize(ItemWidth(item), item->minimumSize().height()));
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    // The base call keeps the layout's geometry before the widgets are placed in it.
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

int FlowLayout::RowCount(int width) const
{
    int rows = 0;
    Arrange(QRect(0, 0, width, 0), false, &rows);
    return rows;
}

int FlowLayout::Arrange(const QRect& rect, bool apply, int* rows) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = std::max(0, spacing());
    // The rows first, so each widget can take its row's height.
    QList<QList<QLayoutItem*>> lines;
    int x = 0;
    for (QLayoutItem* item : mItems) {
        if (item->isEmpty())
            continue;
        const int width = ItemWidth(item);
        // A new row starts for the first widget, or when the next one would pass the right edge. A
        // widget wider than the whole area still goes alone on a row of its own, because x is 0
        // there. For example, at width 100 with gap 6, a widget of 60 leaves x at 66, and 66 + 50
        // > 100 puts the next widget of 50 on a new row.
        if (lines.isEmpty() || (x > 0 && x + width > area.width())) {
            lines.append(QList<QLayoutItem*>());
            x = 0;
        }
        lines.last().append(item);
        x += width + gap;
    }
    int y = area.top();
    for (const QList<QLayoutItem*>& line : lines) {
        int height = 0;
        for (const QLayoutItem* item : line)
            height = std::max(height, item->sizeHint().height());
        if (apply) {
            int left = area.left();
            for (QLayoutItem* item : line) {
                const int width = ItemWidth(item);
                // A widget fills the row's height when it can grow vertically or its maximum
                // height allows it; otherwise it keeps its own hinted height at the top of the
                // row.
                const int itemHeight = item->expandingDirections() & Qt::Vertical ||
                                               item->maximumSize().height() >= height
                                           ? height
                                           : item->sizeHint().height();
                item->setGeometry(QRect(left, y, width, itemHeight));
                left += width + gap;
            }
        }
        y += height + gap;
    }
    if (rows)
        *rows = int(lines.size());
    const QMargins m = contentsMargins();
    // The gap after the last row is taken off again; no shown widgets give a height of only the
    // margins. For example, rows of 20 and 30 with gap 6 use 20 + 6 + 30 = 56.
    const int used = lines.isEmpty() ? 0 : y - gap - area.top();
    return used + m.top() + m.bottom();
}
