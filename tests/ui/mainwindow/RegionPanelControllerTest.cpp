// The property panel without a window: what it shows for the document's selection, what each
// control writes into the selected region or program and what it shows back, and that filling
// it changes nothing in the project.
#include "ui/mainwindow/RegionPanelController.h"

#include "model/project/ProjectDocument.h"
#include "model/regions/TRegionFlashBorder.h"
#include "model/regions/TRegionInfo.h"
#include "tests/ui/mainwindow/MainFormTestSupport.h"
#include "ui/editors/TDlgRtfEditor.h"
#include "ui/frames/TFrameOptionClock.h"
#include "ui/frames/TFrameOptionDynamicBackground.h"
#include "ui/frames/TFrameOptionFlashText.h"
#include "ui/frames/TFrameOptionPicture.h"
#include "ui/frames/TFrameOptionProgram.h"
#include "ui/frames/TFrameOptionText.h"
#include "ui/mainwindow/TMainFormRules.h"
#include "ui/mainwindow/TRegionFrames.h"
#include "ui/mainwindow/TRegionPanel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace mainformtest;
using Part = TRegionPanel::Part;
using Rules = TRegionOptionRules;

namespace {

// A fixture that builds the property panel without a window. It gets one option frame per region
// kind, a program frame and a dynamic background frame, plus a controller whose View callbacks
// only record what they are told. The document holds one screen, one program, a text region and a
// clock region, so each test starts from the same unmodified project.
class RegionPanelControllerTest : public ::testing::Test
{
protected:
    RegionPanelControllerTest()
    {
        // Each frame the table creates is handed straight to the panel through this callback, so
        // the panel holds every kind's frame before the controller exists.
        mFrames.Create([this](QWidget* frame) { mPanel.AddRegionFrame(frame); });
        // The picture frame gets the fixture's own editor; the picture test later expects exactly
        // this editor to be the dialog that is run.
        mFrames.FrameAs<TFrameOptionPicture>(rtPicture)->SetRtfEditor(&mEditor);
        mProgramFrame = new TFrameOptionProgram;
        mPanel.AddRegionFrame(mProgramFrame);
        mBackgroundFrame = new TFrameOptionDynamicBackground;
        mPanel.AddDynamicBackgroundFrame(mBackgroundFrame);
        // The dynamic background starts hidden; only selecting a program shows it again.
        mPanel.ShowPart(Part::DynamicBackground, false);
        // The border patterns and every speed list are filled before the controller is made, so
        // that selecting a region can show a pattern or speed by its index.
        mPanel.FillBorderPatterns();
        const QStringList speeds = TMainFormRules::SpeedItems();
        for (QComboBox* list : mPanel.SpeedLists())
            mPanel.FillSpeedList(list, speeds);

        // Each callback stores its argument in a field, so the tests read the boxes, the screen
        // information and the page text the controller would have shown.
        RegionPanelController::View view;
        view.ShowPanelBox = [this](bool shown) { mPanelBox = shown; };
        view.ShowScreenInfoBox = [this](bool shown) { mScreenInfoBox = shown; };
        view.ShowScreenInfo = [this](const RegionPanelController::ScreenInfo& info) {
            mScreenInfo = info;
        };
        view.ShowPageText = [this](const QString& text) { mPageText = text; };
        // The bottom area has nothing to fit without a window.
        view.FitBottomArea = [] {};
        mController = std::make_unique<RegionPanelController>(
            mDocument, mPanel,
            RegionPanelController::Frames{&mFrames, mProgramFrame, mBackgroundFrame},
            std::move(view));

        // The screen and regions are added after the controller exists. The text region sits at
        // (0, 0) and is 64 by 32; the clock sits at (64, 0) and is 32 by 32.
        mScreen = mDocument.AddScreen(PlainScreen());
        mProgram = AddProgram(*mScreen, QStringLiteral(u"节目"));
        mText = AddRegion(*mProgram, rtText, QStringLiteral(u"字幕1"), 0, 0, 64, 32);
        mClock = AddRegion(*mProgram, rtClock, QStringLiteral(u"时钟1"), 64, 0, 32, 32);
        // Adding the screen and regions marked the document; clearing the flag lets each test see
        // only the changes it makes itself.
        mDocument.SetModified(false);
    }
    ~RegionPanelControllerTest() override
    {
        // The frames let go of their regions before the regions go.
        mFrames.Release();
        // Like the region frames, the program and background frames drop their program, and the
        // editor its region. The controller goes only after that.
        mProgramFrame->SetProgram(nullptr);
        mBackgroundFrame->SetProgram(nullptr);
        mEditor.SetRegion(nullptr);
        mController.reset();
    }

    // isVisibleTo the panel answers from the frames' own hidden flags, so it works although the
    // panel is never shown.
    bool Shown(QWidget* frame) const { return frame->isVisibleTo(&mPanel); }
    template <class Frame> Frame* FrameOf(int type) const { return mFrames.FrameAs<Frame>(type); }
    // Tags are the rule constants such as Rules::kName; the panel maps each tag to its control.
    QWidget* ControlOf(int tag) const { return qobject_cast<QWidget*>(mPanel.Control(tag)); }
    // This assumes the tag's control is a button. click() toggles it and emits the same signals a
    // user's click would, so the controller reacts as in the window.
    void Click(int tag) { qobject_cast<QAbstractButton*>(mPanel.Control(tag))->click(); }
    // The border's six controls after its switch: enabled or not.
    QList<bool> BorderEnables() const
    {
        // The order below is fixed because the tests compare the result with literal lists in the
        // same order.
        QList<bool> enabled;
        for (int tag :
             {Rules::kBorderOneColor, Rules::kBorderOneColorList, Rules::kBorderFlashColor,
              Rules::kBorderFlashColorList, Rules::kBorderSpeed, Rules::kBorderDirection})
            enabled.append(ControlOf(tag)->isEnabled());
        return enabled;
    }

    // Members are built in the order declared, so the installation, message boxes and services
    // exist before the document and the panel, and the controller is made last in the constructor
    // body.
    Installation mInstallation;
    FakeMessageBoxService mBoxes;
    std::unique_ptr<ProgramServices> mServices = QuietServices();
    ProjectDocument mDocument;
    TDlgRtfEditor mEditor;
    TRegionPanel mPanel;
    TRegionFrames mFrames;
    TFrameOptionProgram* mProgramFrame = nullptr;
    TFrameOptionDynamicBackground* mBackgroundFrame = nullptr;
    std::unique_ptr<RegionPanelController> mController;

    bool mPanelBox = false;
    bool mScreenInfoBox = false;
    RegionPanelController::ScreenInfo mScreenInfo;
    // "unset" shows that ShowPageText was never called, as opposed to being called with an empty
    // text.
    QString mPageText = QStringLiteral("unset");

    TLedFactory* mScreen = nullptr;
    TProgramInfo* mProgram = nullptr;
    TRegionInfo* mText = nullptr;
    TRegionInfo* mClock = nullptr;
};

} // namespace

// Walks the selection from a region to another region, a program, a screen, nothing, and an empty
// document. It checks which boxes, parts and frames are shown, and that none of it marks the
// project.
TEST_F(RegionPanelControllerTest, TheSelectionShowsItsPanelAndFillingChangesNothing)
{
    mDocument.Select(mScreen, mProgram, mText);
    EXPECT_TRUE(mPanelBox);
    EXPECT_FALSE(mScreenInfoBox);
    TRegionPanel::Values shown = mPanel.Read();
    EXPECT_EQ(*shown.Name, QStringLiteral(u"字幕1"));
    EXPECT_EQ(*shown.Width, 64);
    EXPECT_TRUE(mPanel.PartShown(Part::BaseInfo));
    EXPECT_TRUE(mPanel.PartShown(Part::DisplayInfo));
    // The text region's content is a single page.
    EXPECT_EQ(mPageText, QStringLiteral(u"第1页 / 共1页"));
    // The kind's own frame, and no other.
    EXPECT_TRUE(Shown(FrameOf<TFrameOptionText>(rtText)));
    EXPECT_FALSE(Shown(FrameOf<TFrameOptionClock>(rtClock)));

    // A clock has no display group; selecting it changes nothing in the project.
    mDocument.Select(mScreen, mProgram, mClock);
    EXPECT_FALSE(mPanel.PartShown(Part::DisplayInfo));
    EXPECT_TRUE(mPanel.PartShown(Part::BaseInfo));
    // The clock's X of 64 is now shown, replacing the text region's 0.
    EXPECT_EQ(*mPanel.Read().X, 64);
    EXPECT_TRUE(Shown(FrameOf<TFrameOptionClock>(rtClock)));
    EXPECT_FALSE(Shown(FrameOf<TFrameOptionText>(rtText)));
    EXPECT_FALSE(mDocument.Modified());

    // A program shows its frame, the border and the dynamic background, not the region groups.
    mDocument.Select(mScreen, mProgram);
    EXPECT_TRUE(mPanelBox);
    EXPECT_FALSE(mPanel.PartShown(Part::BaseInfo));
    EXPECT_FALSE(mPanel.PartShown(Part::DisplayInfo));
    EXPECT_TRUE(mPanel.PartShown(Part::FlashBorder));
    EXPECT_TRUE(Shown(mProgramFrame));
    EXPECT_FALSE(Shown(FrameOf<TFrameOptionClock>(rtClock)));
    EXPECT_TRUE(mPanel.PartShown(Part::DynamicBackground));
    EXPECT_TRUE(Shown(mBackgroundFrame));
    EXPECT_EQ(mProgramFrame->Program(), mProgram);
    EXPECT_EQ(mPageText, QString());
    EXPECT_FALSE(mDocument.Modified());

    // A screen shows its information.
    mDocument.Select(mScreen);
    EXPECT_TRUE(mScreenInfoBox);
    EXPECT_FALSE(mPanelBox);
    // The plain screen is 1024 wide and 128 high; the values arrive as strings.
    EXPECT_EQ(mScreenInfo.Width, QStringLiteral("1024"));
    EXPECT_EQ(mScreenInfo.Height, QStringLiteral("128"));
    EXPECT_FALSE(mDocument.Modified());

    // Nothing selected: the screen information's box (the first screen's), and no page.
    mPageText = QStringLiteral("unset");
    mScreen->Settings().SetWidth(512);
    mDocument.Select(nullptr);
    EXPECT_TRUE(mScreenInfoBox);
    EXPECT_FALSE(mPanelBox);
    EXPECT_EQ(mPageText, QString());
    EXPECT_EQ(mScreenInfo.Width, QStringLiteral("512"));

    // No screen left: nothing of the one that went.
    mFrames.Release();
    mProgramFrame->SetProgram(nullptr);
    mBackgroundFrame->SetProgram(nullptr);
    mDocument.Clear();
    EXPECT_TRUE(mScreenInfoBox);
    EXPECT_EQ(mScreenInfo.Width, QString());
    EXPECT_EQ(mScreenInfo.ConnectPort, QString());
    EXPECT_EQ(mScreenInfo.CardModel, QString());
}

TEST_F(RegionPanelControllerTest, PositionBeyondTheBoundsIsStoredClippedAndShown)
{
    mDocument.Select(mScreen, mProgram, mText);
    // Each case types one field through a pointer to a member of Values. It reads the region back
    // through a getter, so one loop covers position and size.
    struct Case
    {
        const char* field;
        std::optional<int> TRegionPanel::Values::*value;
        int typed;
        int stored;
        int (TRegionInfo::*read)() const;
    };
    const Case cases[] = {
        // The largest X that keeps the 64 wide region on the 1024 wide screen.
        {"x", &TRegionPanel::Values::X, 5000, 1024 - 64, &TRegionInfo::GetX},
        {"height", &TRegionPanel::Values::Height, 500, 128, &TRegionInfo::GetHeight},
        // A size below the smallest is still being typed: the region keeps its size.
        {"width being typed", &TRegionPanel::Values::Width, 2, 64, &TRegionInfo::GetWidth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        TRegionPanel::Values typed;
        typed.*c.value = c.typed;
        mPanel.Fill(typed);
        EXPECT_EQ((mText->*c.read)(), c.stored);
        // Only values of 8 or more are read back from the panel; the width case types 2 and is
        // therefore not read back.
        if (c.typed >= 8) {
            EXPECT_EQ(*(mPanel.Read().*c.value), c.stored);
        }
    }
    // The stored X and height changes mark the project.
    EXPECT_TRUE(mDocument.Modified());
}

TEST_F(RegionPanelControllerTest, RenameMarksTheProjectAndAnEmptyNameRestoresTheOld)
{
    mDocument.Select(mScreen, mProgram, mText);
    // The region's tree node follows the document's rename.
    QSignalSpy renamed(&mDocument, &ProjectDocument::RegionRenamed);
    TRegionPanel::Values typed;
    typed.Name = QString();
    // An empty name is typed and committed through OptionChanged with the name's tag.
    mPanel.Fill(typed);
    mController->OptionChanged(Rules::kName);
    EXPECT_EQ(*mPanel.Read().Name, QStringLiteral(u"字幕1"));
    EXPECT_EQ(mText->Name(), QStringLiteral(u"字幕1"));
    EXPECT_FALSE(mDocument.Modified());
    // The rejected empty name neither marks the project nor tells the tree.
    EXPECT_EQ(renamed.count(), 0);

    typed.Name = QStringLiteral("News");
    mPanel.Fill(typed);
    mController->OptionChanged(Rules::kName);
    EXPECT_EQ(mText->Name(), QStringLiteral("News"));
    ASSERT_EQ(renamed.count(), 1);
    // The signal's first argument is the renamed region.
    EXPECT_EQ(renamed[0][0].value<TRegionInfo*>(), mText);
    // The rename is a change of the project: closing asks to save it.
    EXPECT_TRUE(mDocument.Modified());
}

// Mode index 3 shows the continuous-left switch and index 6 hides it. With index 3, the stored
// effect code is 3 while the switch is off and 51 while it is on.
TEST_F(RegionPanelControllerTest, ContinuousLeftFollowsTheMoveLeftMode)
{
    mDocument.Select(mScreen, mProgram, mText);
    const auto mode = [this](int index) {
        TRegionPanel::Values values;
        values.DisplayMode = index;
        mPanel.Fill(values);
    };
    mode(6);
    EXPECT_FALSE(mPanel.PartShown(Part::ContinuousLeft));
    mode(3);
    EXPECT_TRUE(mPanel.PartShown(Part::ContinuousLeft));
    EXPECT_EQ(mText->DisplayInfo()->GetModeIndex(), 3);
    // The switch is clicked only if it is checked, so the test starts from off whatever the
    // default is.
    if (*mPanel.Read().ContinuousLeft)
        Click(Rules::kContinuousLeft);
    EXPECT_FALSE(mText->DisplayInfo()->GetContinuousLeft());
    EXPECT_EQ(mText->DisplayInfo()->GetEffectCode(), 3);
    Click(Rules::kContinuousLeft);
    EXPECT_TRUE(mText->DisplayInfo()->GetContinuousLeft());
    EXPECT_EQ(mText->DisplayInfo()->GetEffectCode(), 51);
    mode(6);
    EXPECT_FALSE(mPanel.PartShown(Part::ContinuousLeft));
    TRegionPanel::Values speed;
    // Choosing speed item 9 in the list stores a speed of 10 in the region.
    speed.Speed = 9;
    mPanel.Fill(speed);
    EXPECT_EQ(mText->DisplayInfo()->GetSpeed(), 10);
}

TEST_F(RegionPanelControllerTest, FlashBorderControlsActOnTheSelectedRegionOrProgram)
{
    mDocument.Select(mScreen, mProgram, mText);
    // While the border is off, all six of its controls are disabled.
    EXPECT_EQ(BorderEnables(), QList<bool>({false, false, false, false, false, false}));
    // Checked with flash colours chosen: style 2 and the flash list's pattern.
    TRegionPanel::Values flash;
    flash.BorderOneColor = false;
    flash.BorderFlashColorPattern = 7;
    mPanel.Fill(flash);
    Click(Rules::kBorderEnabled);
    EXPECT_TRUE(mText->GetFlashBorder()->Enabled());
    EXPECT_EQ(mText->GetFlashBorder()->Style(), 2);
    EXPECT_EQ(mText->GetFlashBorder()->StyleIndex(), 7u);
    // With flash colours chosen, the one-colour list stays disabled while the rest are enabled.
    EXPECT_EQ(BorderEnables(), QList<bool>({true, false, true, true, true, true}));
    // Unchecked: the border is off and the six controls disabled.
    Click(Rules::kBorderEnabled);
    EXPECT_FALSE(mText->GetFlashBorder()->Enabled());
    EXPECT_EQ(BorderEnables(), QList<bool>({false, false, false, false, false, false}));

    // On a program the group acts on the program's border.
    mDocument.Select(mScreen, mProgram);
    TRegionPanel::Values one;
    one.BorderOneColor = true;
    mPanel.Fill(one);
    Click(Rules::kBorderEnabled);
    EXPECT_TRUE(mProgram->FlashBorder()->Enabled());
    EXPECT_EQ(mProgram->FlashBorder()->Style(), 1);
    // The program's border is changed; the text region's border stays off.
    EXPECT_FALSE(mText->GetFlashBorder()->Enabled());
    TRegionPanel::Values direction;
    direction.BorderDirection = 4;
    mPanel.Fill(direction);
    EXPECT_EQ(mProgram->FlashBorder()->Direction(), 4u);
    auto* directions = qobject_cast<QComboBox*>(mPanel.Control(Rules::kBorderDirection));
    // The direction list's tooltip follows its current text.
    EXPECT_EQ(directions->toolTip(), directions->currentText());

    // Selecting fills the group from the border shown, with its controls' states.
    mDocument.Select(mScreen, mProgram, mText);
    EXPECT_FALSE(*mPanel.Read().BorderEnabled);
    EXPECT_EQ(BorderEnables(), QList<bool>({false, false, false, false, false, false}));
    mDocument.Select(mScreen, mProgram);
    EXPECT_TRUE(*mPanel.Read().BorderEnabled);
    EXPECT_EQ(*mPanel.Read().BorderDirection, 4);
    // With one colour chosen, the one-colour list is enabled and the flash list disabled.
    EXPECT_EQ(BorderEnables(), QList<bool>({true, true, true, false, true, true}));

    // On a screen they act on nothing.
    mDocument.Select(mScreen);
    // The flag is cleared so the check below measures only the click.
    mDocument.SetModified(false);
    Click(Rules::kBorderEnabled);
    EXPECT_FALSE(mDocument.Modified());
}

TEST_F(RegionPanelControllerTest,
       FlashTextAndPictureRegionsGetTheirFramesAndANewPictureStartsARichText)
{
    // Flash-text and picture regions are added beside the existing two, and the flag is cleared
    // again.
    TRegionInfo* flash =
        AddRegion(*mProgram, rtFlashText, QStringLiteral(u"炫动字1"), 96, 0, 64, 32);
    TRegionInfo* picture =
        AddRegion(*mProgram, rtPicture, QStringLiteral(u"图文1"), 160, 0, 64, 32);
    mDocument.SetModified(false);
    mDocument.Select(mScreen, mProgram, flash);
    EXPECT_TRUE(Shown(FrameOf<TFrameOptionFlashText>(rtFlashText)));
    // Flash text chooses its dynamic style in place of the entry effect.
    EXPECT_TRUE(mPanel.PartShown(Part::StyleList));
    EXPECT_FALSE(mPanel.PartShown(Part::ModeList));
    TRegionPanel::Values style;
    style.DisplayStyle = 3;
    mPanel.Fill(style);
    EXPECT_EQ(flash->DisplayInfo()->Style(), 3);

    // The add-picture command's flag: filling the new region's panel opens the shared editor.
    QList<QDialog*> shown;
    auto* pictureFrame = FrameOf<TFrameOptionPicture>(rtPicture);
    // The runner replaces the dialog's own run. It records which dialog was asked for and answers
    // Rejected, so no modal loop starts.
    pictureFrame->SetDialogRunner([&shown](QDialog& dialog) {
        shown.append(&dialog);
        return int(QDialog::Rejected);
    });
    // The flag is set before selecting; showing the picture region consumes it, as the next checks
    // show.
    mDocument.SetStartNewEntry(true);
    mDocument.Select(mScreen, mProgram, picture);
    EXPECT_TRUE(Shown(pictureFrame));
    EXPECT_FALSE(mPanel.PartShown(Part::StyleList));
    EXPECT_FALSE(mDocument.StartNewEntry());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], &mEditor);
    // Only once.
    mDocument.Select(mScreen, mProgram, mText);
    mDocument.Select(mScreen, mProgram, picture);
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(RegionPanelControllerTest, TheRegionsCallbacksShowTheSelectedRegionOnly)
{
    mDocument.Select(mScreen, mProgram, mText);
    mClock->BaseInfo()->SetX(96);
    // The clock is not the selected region, so its move leaves the panel's X at the text region's
    // 0.
    mController->RegionPositionChanged(mClock);
    EXPECT_EQ(*mPanel.Read().X, 0);
    mText->BaseInfo()->SetX(8);
    mText->BaseInfo()->SetName(QStringLiteral("Moved"));
    mController->RegionPositionChanged(mText);
    EXPECT_EQ(*mPanel.Read().X, 8);
    EXPECT_EQ(*mPanel.Read().Name, QStringLiteral("Moved"));
    // Shown with the panel's events off: the region keeps what it has.
    EXPECT_EQ(mText->GetX(), 8);
    // Events are on again after the panel was refilled.
    EXPECT_TRUE(mController->EventsEnabled());

    mPageText.clear();
    mController->ContentChanged();
    EXPECT_EQ(mPageText, QStringLiteral(u"第1页 / 共1页"));
    mDocument.Select(mScreen, mProgram);
    // With a program selected, ContentChanged does not call ShowPageText, so "unset" stays.
    mPageText = QStringLiteral("unset");
    mController->ContentChanged();
    EXPECT_EQ(mPageText, QStringLiteral("unset"));
}
