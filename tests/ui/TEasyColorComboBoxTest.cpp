// The colour list: filling by colour mode, colour texts, the picker in place of the list.
#include "ui/controls/TDialogColorPicker.h"
#include "ui/controls/TEasyColorComboBox.h"

#include "tests/ui/frames/LanguageScope.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Collects every item's text in list order, so a whole list can be compared in one expectation.
QStringList Items(const QComboBox& box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

} // namespace

TEST(TEasyColorComboBoxTest, ListIsFilledByTheColourMode)
{
    // white goes to ResetColors before SetColorMode. The cases show mode 1 listing red, yellow and
    // lime, and every other mode a single colour: white when white is set, else red.
    struct Case
    {
        bool white;
        quint8 mode;
        QStringList items;
    } cases[] = {
        {false, 0, {QStringLiteral("clRed")}},
        {false, 1, {QStringLiteral("clRed"), QStringLiteral("clYellow"), QStringLiteral("clLime")}},
        {false, 2, {QStringLiteral("clRed")}},
        {true, 2, {QStringLiteral("clWhite")}},
        {false, 7, {QStringLiteral("clRed")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        TEasyColorComboBox box;
        // The refill below assumes SetColorMode leaves the list untouched when the mode does not
        // change, and that the mode after ResetColors is 2 with white and 0 without.
        box.ResetColors(c.white);
        box.SetColorMode(c.mode);
        if (c.mode == (c.white ? 2 : 0)) { // unchanged: refill by hand
            box.clear();
            box.FillItems();
        }
        EXPECT_EQ(Items(box), c.items);
        // Whatever the fill, the first item ends up selected.
        EXPECT_EQ(box.currentIndex(), 0);
    }
}

TEST(TEasyColorComboBoxTest, SelectedColorRoundTripsThroughItsText)
{
    TEasyColorComboBox box;
    // Before any mode fills the list, no item is selected, so the box reports clNone.
    EXPECT_EQ(box.SelectedColor(), TEasyColorComboBox::clNone); // nothing listed yet
    box.SetColorMode(1);
    EXPECT_EQ(box.SelectedColor(), 0x0000FFu); // clRed
    box.SetSelectedColor(0x00FFFF);            // yellow is listed
    EXPECT_EQ(box.currentIndex(), 1);
    EXPECT_EQ(box.count(), 3);

    // A colour not yet listed is appended as an RGB text with the low byte as red. Setting it
    // again finds that item instead of adding a fifth.
    box.SetSelectedColor(0x030201); // red 1, green 2, blue 3
    EXPECT_EQ(box.count(), 4);
    EXPECT_EQ(box.currentText(), QStringLiteral("RGB(1,2,3)"));
    EXPECT_EQ(box.SelectedColor(), 0x030201u);
    box.SetSelectedColor(0x030201);
    EXPECT_EQ(box.count(), 4);
    EXPECT_EQ(box.IndexOfColor(0x030201), 3);
    EXPECT_EQ(box.IndexOfColor(0x123456), -1);

    // ParseColor is static and reads both colour names and RGB texts. "RGB(255,0,16)" gives
    // 0x1000FF, red in the low byte and blue in the high one. Any other text gives clNone.
    struct Case
    {
        const char* text;
        quint32 color;
    } cases[] = {
        {"clRed", 0x0000FF},   {"clLime", 0x00FF00},        {"clYellow", 0x00FFFF},
        {"clWhite", 0xFFFFFF}, {"RGB(255,0,16)", 0x1000FF}, {"nothing", TEasyColorComboBox::clNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TEasyColorComboBox::ParseColor(QString::fromLatin1(c.text)), c.color);
    }
}

TEST(TEasyColorComboBoxTest, GreyLevelsOpenThePickerInPlaceOfTheList)
{
    QWidget window;
    window.resize(200, 200);
    auto* box = new TEasyColorComboBox(&window);
    // The box sits near the window's bottom, and the picker is expected to open directly above it,
    // its bottom edge on the box's top.
    box->setGeometry(20, 150, 100, 22);
    window.show();
    box->SetColorMode(2);
    EXPECT_FALSE(box->UsePicker());
    // Mode 2 alone does not bring the picker; grey levels must be set too.
    box->SetColorGrayed(COLORG_256);
    EXPECT_TRUE(box->UsePicker());

    QTest::mouseClick(box, Qt::LeftButton);
    TDialogColorPicker* picker = box->Picker();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_FALSE(box->view()->isVisible());
    EXPECT_EQ(picker->pos(), box->mapToGlobal(QPoint(0, 0)) - QPoint(0, picker->height()));
    QTest::mouseClick(box, Qt::LeftButton); // a second click closes it
    EXPECT_FALSE(picker->isVisible());

    // Choosing a swatch selects its colour (appended when new) and reports the change.
    QSignalSpy changes(box, &TEasyColorComboBox::OnChange);
    box->TogglePicker();
    // Clicking a swatch closes the picker and selects that colour. Because the box text puts the
    // low byte first, 0xFF0000 reads as RGB(0,0,255).
    picker->PanelClick(picker->Panels().at(13)); // 0xFF0000
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(box->SelectedColor(), 0xFF0000u);
    EXPECT_EQ(box->currentText(), QStringLiteral("RGB(0,0,255)"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(picker->CurrentColor(), 0xFF0000u);
    EXPECT_TRUE(picker->Panels().at(13)->Selected());

    // The standard dialog's colour arrives the same way.
    picker->SetColorDialog([](QWidget*, quint32& color) {
        color = 0x445566;
        return true;
    });
    picker->PanelMoreColorClick();
    EXPECT_EQ(box->SelectedColor(), 0x445566u);
    // One OnChange per accepted colour: the swatch, then the dialog.
    EXPECT_EQ(changes.count(), 2);

    // Without grey levels a click drops the list down.
    box->SetColorGrayed(COLORG_NONE);
    EXPECT_FALSE(box->UsePicker());
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(box->view()->isVisible());
    EXPECT_FALSE(picker->isVisible());
    // Closes the dropped-down list before the window and box are destroyed.
    box->hidePopup();
}

TEST(TDialogColorPickerTest, SwatchesInTableOrderEightToARow)
{
    TDialogColorPicker picker;
    // There are 40 swatches, eight to a row at an 18-pixel pitch. Swatch 9 is therefore row 1,
    // column 1, 18 pixels right and down from swatch 0.
    EXPECT_EQ(picker.size(), QSize(144, 115));
    ASSERT_EQ(picker.Panels().size(), 40u);
    EXPECT_EQ(picker.Panels()[0]->Color(), 0x010101u);
    EXPECT_EQ(picker.Panels()[39]->Color(), 0xFFFFFFu);
    EXPECT_EQ(picker.Panels()[9]->pos() - picker.Panels()[0]->pos(), QPoint(18, 18));
    EXPECT_EQ(picker.PanelMoreColor()->height(), 25);
    EXPECT_EQ(picker.CurrentColor(), 0u); // matches no swatch
    picker.SelectColor(0x808080);
    EXPECT_EQ(picker.CurrentColor(), 0x808080u);
    EXPECT_TRUE(picker.Panels()[15]->Selected());
    picker.SelectColor(0x123456); // no swatch: the colour stays, its swatch is cleared
    EXPECT_EQ(picker.CurrentColor(), 0x808080u);
    EXPECT_FALSE(picker.Panels()[15]->Selected());
    // Grey is selected again so that swatch 15 is drawn selected for the grab below.
    picker.SelectColor(0x808080);
    EXPECT_EQ(TDialogColorPicker::FormatRgb(0x030201), QStringLiteral("RGB(1,2,3)"));

    // A selected swatch shows its colour inside the selection frame.
    const QImage image = picker.Panels()[15]->grab().toImage();
    // The centre pixel shows the swatch's own colour, while the two corner pixels belong to the
    // frame drawn around it.
    EXPECT_EQ(QColor(image.pixel(9, 9)), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(0x00, 0x00, 0x80));
    EXPECT_EQ(QColor(image.pixel(1, 1)), QColor(0xF9, 0xB3, 0x30));
}

TEST(TDialogColorPickerTest, TheMoreColoursTextFollowsTheLanguage)
{
    // The picker is built once, and its text follows each Switch without being rebuilt.
    LanguageScope language;
    TDialogColorPicker picker;
    EXPECT_EQ(picker.PanelMoreColor()->text(), QStringLiteral(u"更多"));
    language.Switch(QStringLiteral("en"));
    EXPECT_EQ(picker.PanelMoreColor()->text(), QStringLiteral("More colours..."));
    // The English text must fit within the picker's width.
    EXPECT_LE(
        picker.PanelMoreColor()->fontMetrics().horizontalAdvance(picker.PanelMoreColor()->text()),
        picker.width());
    language.Switch(QStringLiteral("zh-CN"));
    EXPECT_EQ(picker.PanelMoreColor()->text(), QStringLiteral(u"更多"));
}
