// Building content in the real window as a user does: programs and regions added with their
// keys, text typed and formatted in the frames and editors, pictures edited and picked from the
// library, the card model's limits met, and a program's play mode, background and border set.
// Each journey is a few steps with one verdict, read from the model and the canvas.
#include "tests/journeys/ContentJourneySupport.h"

#include "model/regions/TRegionDisplayInfo.h"
#include "model/regions/TTextRegionInfo.h"
#include "render/richtext/TEasyOleRichEdit.h"
#include "ui/editors/RichTextFormat.h"
#include "ui/mainwindow/TRegionPanel.h"

#include <QCheckBox>
#include <QToolButton>

using namespace journey;

namespace {

TProgramInfo* ProgramAt(TLedFactory& screen, int index)
{
    return index < screen.Programs().Count() ? screen.Programs().Items(index) : nullptr;
}

TRegionInfo* RegionAt(TProgramInfo* program, int index)
{
    return program && index < program->Regions().Count() ? program->Regions().Items(index)
                                                         : nullptr;
}

// The region's rectangle in LED pixels.
QRect LedRect(const TRegionInfo& region)
{
    return QRect(region.GetX(), region.GetY(), region.GetWidth(), region.GetHeight());
}

} // namespace

// 3. A text region typed in its frame, bold, red and centred, moved in from the right without
// a gap at speed 5 for 3 seconds: the region holds all of it and the canvas shows red text in
// the region's place.
TEST_F(Journey, TextRegionTypedInItsFrameShowsOnTheCanvas)
{
    Press(Qt::Key_0, Qt::ControlModifier);
    Press(Qt::Key_2, Qt::ControlModifier);
    TRegionInfo* region = RegionAt(ProgramAt(Screen(), 0), 0);
    ASSERT_NE(region, nullptr);
    ASSERT_EQ(region->RegionType(), rtText);
    TFrameOptionText* frame = mForm->TextFrame();
    ASSERT_TRUE(frame->isVisible());

    auto* editor = Find<TEasyOleRichEdit>(frame, "edtRegionText");
    ASSERT_NE(editor, nullptr);
    QTest::mouseClick(editor->viewport(), Qt::LeftButton);
    QTest::keyClicks(editor, QStringLiteral("HELLO"));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    Click(Find<QToolButton>(frame, "ToolButtonBold"));
    Pick(Find<QComboBox>(frame, "cmbFontColor"), QStringLiteral("clRed"));
    Click(Find<QToolButton>(frame, "ToolButtonCenter"));

    TRegionPanel& panel = *mForm->RegionPanel();
    TypeNumber(panel.edtRegionWidth, 256);
    TypeNumber(panel.edtRegionHeight, 32);
    TypeNumber(panel.edtRegionX, 64);
    TypeNumber(panel.edtRegionY, 16);
    Pick(panel.cmbDisplayMode, QStringLiteral(u"从右到左移入"));
    ASSERT_TRUE(panel.chkContinuousLeft->isVisible());
    Click(panel.chkContinuousLeft);
    Pick(panel.cmbSpeed, QStringLiteral("5"));
    TypeNumber(panel.edtDisplayDelay, 3);

    EXPECT_EQ(LedRect(*region), QRect(64, 16, 256, 32));
    const TRegionDisplayInfo& display = *region->DisplayInfo();
    EXPECT_EQ(display.GetModeIndex(), 3);
    EXPECT_TRUE(display.GetContinuousLeft());
    EXPECT_EQ(display.GetEffectCode(), 51);
    EXPECT_EQ(display.GetSpeed(), 5);
    EXPECT_EQ(display.GetDelay(), 3);
    auto* text = dynamic_cast<TTextRegionInfo*>(region);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->RtfInfo()->HorzAlignment(), RichTextFormat::kCenter);
    TEasyOleRichEdit stored;
    stored.SetRTF(text->Rtf());
    EXPECT_EQ(stored.toPlainText(), QStringLiteral("HELLO"));
    stored.selectAll();
    const RichTextFormat::SelectionState format = RichTextFormat::ReadSelection(stored);
    EXPECT_TRUE(format.bold);
    EXPECT_EQ(RichTextFormat::FromWindowsColor(format.color), QColor(Qt::red));
    EXPECT_EQ(format.alignment, RichTextFormat::kCenter);

    const QRect place = OnCanvas(*mForm, LedRect(*region));
    PixelCount red;
    EXPECT_TRUE(WaitFor([&] {
        red = CountPixels(Canvas(*mForm), place, IsRed);
        return red.count > 40;
    })) << red.count;
    EXPECT_TRUE(place.contains(red.bounds)) << red.bounds.x() << "," << red.bounds.width();
    // Centred: the text stands about as far from either side of the region.
    EXPECT_LT(std::abs(red.bounds.center().x() - place.center().x()), place.width() / 8)
        << red.bounds.center().x() << " vs " << place.center().x();
}
