// What the content journeys share: the user's hands on the window's controls (typing into a
// field, picking a list item from its drop-down, clicking a button or a tree node) and the eyes
// on the screen canvas (the pixels a region shows there).
#pragma once

#include "tests/journeys/JourneySupport.h"

#include "ui/controls/TEasySpinEdit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QListWidget>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTreeWidget>

namespace journey {

// The child of `parent` with that object name; the journey fails when there is none.
template <typename Widget> Widget* Find(const QObject* parent, const char* name)
{
    Widget* found = parent->findChild<Widget*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Scrolls every scroll box around the widget until it shows, as the user scrolls to a control
// before using it: clicks land on what the window shows at the place.
inline void BringIntoView(QWidget* widget)
{
    QWidget* inner = widget;
    for (QWidget* outer = widget->parentWidget(); outer; outer = outer->parentWidget()) {
        if (auto* box = qobject_cast<QScrollArea*>(outer))
            box->ensureWidgetVisible(inner, 0, 0);
        inner = outer;
    }
}

// A left click on a button, or on the mark of a check box or radio button (a box laid out
// wider than its text takes clicks on its mark and text only).
inline void Click(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    BringIntoView(widget);
    ASSERT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
    QPoint at = widget->rect().center();
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        at = box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box).center();
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        at = radio->style()
                 ->subElementRect(QStyle::SE_RadioButtonClickRect, &option, radio)
                 .center();
    }
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
}

// Picks item `index` of a list as the user does: with the arrow keys on the list, which is
// "activated" at each step; the item shown already is chosen again from the drop-down. (The
// drop-down is a window of its own, which the offscreen platform may make the active window
// some time after it closed, so the window's shortcuts would no longer reach it: the keys
// avoid it where they can.)
inline void PickIndex(QComboBox* list, int index)
{
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isEnabled()) << list->objectName().toStdString();
    ASSERT_TRUE(index >= 0 && index < list->count()) << list->objectName().toStdString();
    BringIntoView(list);
    list->setFocus(Qt::MouseFocusReason);
    if (index != list->currentIndex()) {
        const Qt::Key step = index > list->currentIndex() ? Qt::Key_Down : Qt::Key_Up;
        for (int left = std::abs(index - list->currentIndex()); left > 0; --left)
            QTest::keyClick(list, step);
        EXPECT_EQ(list->currentIndex(), index) << list->objectName().toStdString();
        return;
    }
    list->showPopup();
    QAbstractItemView* view = list->view();
    QWidget* popup = view->window();
    // The drop-down open and holding the keys, closed again, and the list's window back.
    ASSERT_TRUE(
        WaitFor([popup] { return QGuiApplication::focusWindow() == popup->windowHandle(); }));
    view->setCurrentIndex(list->model()->index(index, list->modelColumn()));
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([view] { return !view->isVisible(); }));
    QWidget* window = list->window();
    ASSERT_TRUE(WaitFor([window] {
        if (QGuiApplication::focusWindow() == window->windowHandle())
            return true;
        window->activateWindow();
        return false;
    }));
    EXPECT_EQ(list->currentIndex(), index) << list->objectName().toStdString();
}

// The same for the item with that text.
inline void Pick(QComboBox* list, const QString& text)
{
    ASSERT_NE(list, nullptr);
    const int index = list->findText(text);
    ASSERT_GE(index, 0) << list->objectName().toStdString() << ": " << text.toStdString();
    PickIndex(list, index);
}

// Replaces the text of a line edit by typing.
inline void TypeInto(QLineEdit* edit, const QString& text)
{
    ASSERT_NE(edit, nullptr);
    BringIntoView(edit);
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Types a number into a spin edit over what it shows.
inline void TypeNumber(TEasySpinEdit* spin, int value)
{
    ASSERT_NE(spin, nullptr);
    TypeInto(spin->Edit(), QString::number(value));
    EXPECT_EQ(spin->Value(), value) << spin->objectName().toStdString();
}

// Clicks (or double-clicks) a line of a list.
inline void ClickLine(QListWidget* list, int row, bool twice = false)
{
    ASSERT_NE(list, nullptr);
    ASSERT_LT(row, list->count());
    BringIntoView(list);
    list->scrollToItem(list->item(row));
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // The test library's double click is the second press alone.
    if (twice) {
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
}

// Clicks a node of a tree, as the user selects it.
inline void ClickNode(QTreeWidget* tree, QTreeWidgetItem* node)
{
    ASSERT_NE(node, nullptr);
    tree->scrollToItem(node);
    const QRect place = tree->visualItemRect(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    EXPECT_EQ(tree->currentItem(), node) << node->text(0).toStdString();
}

// The screen canvas as the user sees it.
inline QImage Canvas(TMainForm& form)
{
    return form.Monitor()->PanelProgramMonitor()->grab().toImage().convertToFormat(
        QImage::Format_RGB32);
}

// The canvas pixels of a rectangle in screen pixels (LED pixels times the zoom).
inline QRect OnCanvas(TMainForm& form, const QRect& ledRect)
{
    const int zoom = form.Monitor()->Zoom();
    return QRect(ledRect.x() * zoom, ledRect.y() * zoom, ledRect.width() * zoom,
                 ledRect.height() * zoom);
}

// The pixels of `area` that pass `test`, and where they lie.
struct PixelCount
{
    int count = 0;
    QRect bounds;
};

template <typename Test> PixelCount CountPixels(const QImage& image, const QRect& area, Test test)
{
    PixelCount counted;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (!test(row[x]))
                continue;
            ++counted.count;
            counted.bounds |= QRect(x, y, 1, 1);
        }
    }
    return counted;
}

// A LED shining red: strong red, little green and blue.
inline bool IsRed(QRgb pixel)
{
    return qRed(pixel) > 160 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

inline bool IsLit(QRgb pixel)
{
    return qRed(pixel) + qGreen(pixel) + qBlue(pixel) > 96;
}

} // namespace journey
