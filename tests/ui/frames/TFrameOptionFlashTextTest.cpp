// The flash-text region's frame: loading, the 25-character limit, font and text written into
// the region.
#include "ui/frames/TFrameOptionFlashText.h"

#include "ui/controls/TEasyColorComboBox.h"
#include "tests/ui/editors/EditorTestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Tests the flash-text frame against a region held by a RegionProbe. They check that loading a
// region fills the controls without writing back, that the text box stops at 25 characters, and
// that font edits reach the region. The frame is pointed at the region with SetRegionInfo. The
// probe's modified counter, read before and after a step, shows whether the frame wrote anything.
class FlashTextFrameTest : public InstallationTest
{
protected:
    // The region is built at 96 by 32. The tests read probe.modified to tell whether the frame
    // wrote into this region.
    RegionProbe<TFlashTextRegionInfo> probe{96, 32};
    TFrameOptionFlashText frame;
};

} // namespace

TEST_F(FlashTextFrameTest, LoadsTheRegionWithoutWritingBack)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(20);
    font.setItalic(true);
    probe.region->SetFont(font, 0x00FFFF);
    probe.region->SetText(QStringLiteral("SALE"));
    frame.SetColorMode(1);
    // The counter snapshot and the spy are taken before SetRegionInfo, so any write or OnChange
    // made while loading would show up in the last two checks.
    const int modified = probe.modified;
    QSignalSpy changes(&frame, &TFrameOptionFlashText::OnChange);
    frame.SetRegionInfo(probe.region.get());
    EXPECT_EQ(frame.TextEdit()->text(), QStringLiteral("SALE"));
    EXPECT_EQ(frame.FontNameBox()->currentText(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(frame.FontSizeBox()->currentText(), QStringLiteral("20"));
    EXPECT_TRUE(frame.findChild<QToolButton*>(QStringLiteral("ToolButtonItalic"))->isChecked());
    EXPECT_FALSE(frame.findChild<QToolButton*>(QStringLiteral("ToolButtonBold"))->isChecked());
    EXPECT_EQ(frame.FontColorBox()->SelectedColor(), 0x00FFFFu);
    EXPECT_EQ(probe.modified, modified);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(FlashTextFrameTest, TheTwentySixthCharacterIsRefused)
{
    frame.SetRegionInfo(probe.region.get());
    frame.show();
    frame.TextEdit()->setFocus();
    const QString twentyFive = QStringLiteral("abcdefghijklmnopqrstuvwxy");
    // Twenty-six clicks, where the last one, Z, is the twenty-sixth character. Both the box and
    // the region must end with only the first 25.
    QTest::keyClicks(frame.TextEdit(), twentyFive + QStringLiteral("Z"));
    EXPECT_EQ(frame.TextEdit()->text(), twentyFive);
    EXPECT_EQ(probe.region->Text(), twentyFive);

    // Chinese characters count one each.
    frame.TextEdit()->clear();
    // The string is 26 characters (ten, ten, then six), inserted at once rather than typed. Both
    // the box and the region keep 25, so each character counts as one.
    frame.TextEdit()->insert(QString::fromUtf8("一二三四五六七八九十一二三四五六七八九十一二三四五六"));
    EXPECT_EQ(frame.TextEdit()->text().size(), 25);
    EXPECT_EQ(probe.region->Text().size(), 25);
    frame.hide();
}

TEST_F(FlashTextFrameTest, FontEditsAreStoredInTheRegion)
{
    frame.SetRegionInfo(probe.region.get());
    QSignalSpy changes(&frame, &TFrameOptionFlashText::OnChange);
    frame.findChild<QToolButton*>(QStringLiteral("ToolButtonBold"))->click();
    EXPECT_TRUE(probe.region->Font().bold());
    frame.FontSizeBox()->setCurrentText(QStringLiteral("30"));
    EXPECT_EQ(probe.region->Font().pointSize(), 30);
    EXPECT_GE(changes.count(), 2);
    EXPECT_GT(probe.modified, 0);

    // Without a region nothing is written anywhere.
    frame.SetRegionInfo(nullptr);
    // With no region attached, this click still toggles the button. The region keeps the bold set
    // by the first click, which shows the click went nowhere.
    frame.findChild<QToolButton*>(QStringLiteral("ToolButtonBold"))->click();
    EXPECT_TRUE(probe.region->Font().bold());
}
