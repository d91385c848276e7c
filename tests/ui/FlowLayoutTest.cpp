// The wrapping layout of the property panel: rows at a width, their heights, hidden widgets.
#include "ui/controls/FlowLayout.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

TEST(FlowLayoutTest, WidgetsWrapToANewRowWhenTheNextDoesNotFit)
{
    struct Case
    {
        int width;
        int rows;
        int height;
        std::vector<QPoint> places;
    } cases[] = {
        {400, 1, 60, {{0, 0}, {106, 0}, {232, 0}}}, // all in one row
        {312, 1, 60, {{0, 0}, {106, 0}, {232, 0}}}, // exactly wide enough
        {311, 2, 116, {{0, 0}, {106, 0}, {0, 56}}}, // one pixel short: the third wraps
        {90, 3, 162, {{0, 0}, {0, 56}, {0, 102}}},  // narrower than any: one a row
    };
    QWidget panel;
    auto* layout = new FlowLayout(&panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const QSize sizes[] = {{100, 50}, {120, 40}, {80, 60}};
    std::vector<QWidget*> widgets;
    for (const QSize& size : sizes) {
        auto* widget = new QWidget(&panel);
        widget->setFixedSize(size);
        layout->addWidget(widget);
        widgets.push_back(widget);
    }
    EXPECT_EQ(layout->sizeHint(), QSize(312, 60));
    EXPECT_EQ(layout->minimumSize().width(), 120);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(layout->RowCount(c.width), c.rows);
        EXPECT_EQ(layout->heightForWidth(c.width), c.height);
        layout->setGeometry(QRect(0, 0, c.width, c.height));
        for (std::size_t i = 0; i < widgets.size(); ++i)
            EXPECT_EQ(widgets[i]->pos(), c.places[i]) << i;
    }

    // A hidden widget takes no room.
    widgets[1]->hide();
    EXPECT_EQ(layout->RowCount(186), 1);
    EXPECT_EQ(layout->heightForWidth(186), 60);
}
