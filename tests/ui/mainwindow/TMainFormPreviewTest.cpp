// The main window's canvas commands in the window: F9 and the lock the preview puts on the
// window, the preview's draw threads, the zoom through the canvas's buttons, and the project tree
// coming back from the picture library.
#include "ui/mainwindow/TMainForm.h"

#include "model/project/ProjectDocument.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TRegionInfo.h"
#include "model/regions/TRtfRegion.h"
#include "model/regions/TTextRegionInfo.h"
#include "core/helpers/NowSource.h"
#include "model/regions/TRegionImagePreview.h"
#include "render/preview/AnimatorImagePlayer.h"
#include "render/preview/TDrawBitmapThread.h"
#include "render/preview/TRegionImage.h"
#include "tests/ui/mainwindow/MainFormTestSupport.h"
#include "ui/mainwindow/TMainCommandTable.h"
#include "ui/mainwindow/TProjectTreeRules.h"
#include "tests/support/EventWait.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QScrollArea>
#include <QToolBar>
#include <QTreeWidget>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

#include <algorithm>

using namespace mainformtest;
using namespace Qt::StringLiterals;

namespace {

// The draw threads of a region's player and of its control's border players still running.
int RunningDrawThreads(TRegionInfo& region)
{
    // Adds up the thread counts of the region's animator and of the four side players of its
    // preview control. A player that is not an AnimatorImagePlayer adds nothing, and so does a
    // preview that is not a TRegionImagePreview. A region with neither therefore counts 0.
    int threads = 0;
    if (auto* player = dynamic_cast<AnimatorImagePlayer*>(region.Animator()))
        threads += player->Player().ThreadCount();
    // Sides 0 to 3 are the border's side players, and each is counted the same way as the
    // animator.
    if (auto* preview = dynamic_cast<TRegionImagePreview*>(region.Preview()))
        for (int side = 0; side < 4; ++side)
            if (auto* player = dynamic_cast<AnimatorImagePlayer*>(preview->Control()->SidePlayer(side)))
                threads += player->Player().ThreadCount();
    return threads;
}

// The frames the current draw threads of a region's player and of its border's side players
// have delivered so far.
int FramesDelivered(TRegionInfo& region)
{
    // Yields 0 for a player of another kind and for an image player that has no current thread.
    // Only the current thread's count is read, so a region whose threads have ended reports no
    // frames.
    const auto delivered = [](IRegionPlayer* player) {
        auto* image = dynamic_cast<AnimatorImagePlayer*>(player);
        TDrawBitmapThread* thread = image ? image->Player().Thread() : nullptr;
        return thread ? thread->FramesDelivered() : 0;
    };
    // Example: an animator thread that delivered 3 frames and two side threads with 1 frame each
    // give 5.
    int frames = delivered(region.Animator());
    if (auto* preview = dynamic_cast<TRegionImagePreview*>(region.Preview()))
        for (int side = 0; side < 4; ++side)
            frames += delivered(preview->Control()->SidePlayer(side));
    return frames;
}

} // namespace

// Builds one window per test on a card model with clocks off, shown and active at 1280 x 800.
// mScreen is its first screen, and mRegions collects what AddFourBorderedRegions adds. Dialogs run
// through the window's dialog runner are counted in mDialogs and rejected instead of shown.
class TMainFormPreview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TCardModelInfo model = RoomyModel(QStringLiteral("MA2"));
        // The add commands that follow the card model: no clocks on this one.
        model.ClockEnabled = false;
        // Set before the window is built, so the window starts on this model; the F9 test checks
        // that the clock command follows it.
        mInstallation.SetCardModels({model});
        mServices = QuietServices();
        mForm = std::make_unique<TMainForm>(*mServices, QuietOptions());
        ASSERT_TRUE(mForm->Created());
        mForm->resize(1280, 800);
        mForm->show();
        mForm->activateWindow();
        // The keyboard tests send F9 and shortcuts to the form, so it must be the active window
        // first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(mForm.get()));
        mScreen = mForm->Screens()[0];
        // Each dialog the window runs counts up mDialogs and answers Rejected. This lets the F9
        // test prove that no command opened one while the window was locked.
        mForm->SetDialogRunner([this](QDialog&) {
            ++mDialogs;
            return int(QDialog::Rejected);
        });
    }
    void TearDown() override
    {
        mForm->SetModified(false);
        // The form was given *mServices, so it goes before the services.
        mForm.reset();
        mServices.reset();
    }

    // Looks up a command by object name in the window's command table.
    QAction* Action(const char* name) { return mForm->Commands().Action(QLatin1String(name)); }
    // Finds the canvas tool bar's action by object name; the result is nullptr where none has that
    // name.
    QAction* ClientButton(const char* name)
    {
        return mForm->ClientToolBar()->findChild<QAction*>(QLatin1String(name));
    }
    // Four regions, each with its flash border, in one program.
    void AddFourBorderedRegions()
    {
        // An ASSERT_NE failing inside this void helper returns only from the helper, so the
        // calling test carries on with fewer regions. mRegions keeps the regions in this order.
        for (int type : {rtText, rtPicture, rtTiming, rtFlashText}) {
            TRegionInfo* region = mForm->AddRegion(type, true);
            ASSERT_NE(region, nullptr);
            region->GetFlashBorder()->SetEnabled(true);
            mRegions.push_back(region);
        }
    }

    Installation mInstallation;
    FakeMessageBoxService mBoxes;
    std::unique_ptr<ProgramServices> mServices;
    std::unique_ptr<TMainForm> mForm;
    TLedFactory* mScreen = nullptr;
    std::vector<TRegionInfo*> mRegions;
    int mDialogs = 0;
};

// With one text region, F9 must enter preview and lock everything but the preview command and the
// canvas zoom; a second F9 must undo the lock.
TEST_F(TMainFormPreview, F9LocksTheWindowAndF9AgainRestoresIt)
{
    mForm->AddRegion(rtText, true);
    // The clock command starts disabled because the card model has no clock. The end of the test
    // checks that the unlock leaves it disabled rather than turning it on.
    EXPECT_FALSE(Action("ActionAddClock")->isEnabled());
    QTest::keyClick(mForm.get(), Qt::Key_F9);
    ASSERT_TRUE(mScreen->Previewing());
    EXPECT_FALSE(mForm->Tree()->isEnabled());
    EXPECT_FALSE(mForm->BottomPanel()->isEnabled());
    EXPECT_FALSE(mForm->menuBar()->isEnabled());
    EXPECT_FALSE(mForm->Monitor()->PanelProgramMonitor()->isEnabled());
    for (QAction* action : mForm->MainToolBar()->actions()) {
        if (!action->isSeparator()) {
            // Exactly one tool-bar action, the preview command, stays enabled. Separators are
            // skipped.
            EXPECT_EQ(action->isEnabled(), action == Action("ActionPreview"))
                << action->objectName().toStdString();
        }
    }
    EXPECT_FALSE(ClientButton("ToolButtonRegionRight")->isEnabled());
    EXPECT_FALSE(ClientButton("ToolButtonNextRegionPage")->isEnabled());
    // Zoom stays usable during preview, while region moves and page turns are locked.
    EXPECT_TRUE(ClientButton("ToolButtonZoomOut")->isEnabled());
    // The preview command's caption switches to its stop text while previewing, and back to its
    // first text at the second F9.
    EXPECT_EQ(Action("ActionPreview")->text(), u"停止"_s);

    // Shortcuts of other commands reach nothing meanwhile.
    QTest::keyClick(mForm.get(), Qt::Key_2, Qt::ControlModifier);
    // Commands run straight through the table, not only through their shortcuts, must also do
    // nothing.
    mForm->Commands().Run(TCommandId::ActionAddText);
    mForm->Commands().Run(TCommandId::ActionAddMonitor);
    QTest::keyClick(mForm.get(), Qt::Key_F10);
    // Still one region, one screen and no dialog: the add-text shortcut, both add commands and F10
    // were all ignored.
    EXPECT_EQ(mScreen->Programs()[0]->Regions().Count(), 1);
    EXPECT_EQ(mForm->Screens().Count(), 1);
    EXPECT_EQ(mDialogs, 0);

    QTest::keyClick(mForm.get(), Qt::Key_F9);
    EXPECT_FALSE(mScreen->Previewing());
    EXPECT_TRUE(mForm->Tree()->isEnabled());
    EXPECT_TRUE(mForm->BottomPanel()->isEnabled());
    EXPECT_TRUE(mForm->menuBar()->isEnabled());
    EXPECT_TRUE(ClientButton("ToolButtonRegionRight")->isEnabled());
    for (QAction* action : mForm->MainToolBar()->actions())
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_EQ(Action("ActionPreview")->text(), u"预览"_s);
    // The add commands follow the card model again.
    EXPECT_TRUE(Action("ActionAddText")->isEnabled());
    EXPECT_FALSE(Action("ActionAddClock")->isEnabled());
}

// Each of 20 rounds starts preview and waits until every region either has no running draw thread
// or has delivered a frame, then stops the preview. A failed round ends the test through ASSERT
// and names the round.
TEST_F(TMainFormPreview, PreviewOfFourBorderedRegionsStartsAndStopsTwentyTimes)
{
    AddFourBorderedRegions();
    for (int round = 0; round < 20; ++round) {
        mForm->ActionPreviewExecute();
        ASSERT_TRUE(mScreen->Previewing());
        // The stop comes once every region that plays (a timer region draws no frames of
        // its own) has delivered a frame.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return std::all_of(mRegions.begin(), mRegions.end(), [](TRegionInfo* region) {
                    // A region with no running thread passes at once, which is what lets the timer
                    // region through.
                    return RunningDrawThreads(*region) == 0 || FramesDelivered(*region) > 0;
                });
            },
            kEventWaitMs))
            << "round " << round;
        // The stop comes while other draw threads may still be drawing, so every round also tests
        // a stop in the middle of playback.
        mForm->ActionPreviewExecute();
        ASSERT_FALSE(mScreen->Previewing());
    }
    // Every draw thread ends. How long a stop takes is bench_main_window_preview's figure.
    const auto running = [&] {
        int count = 0;
        for (TRegionInfo* region : mRegions)
            count += RunningDrawThreads(*region);
        return count;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return running() == 0; }, kEventWaitMs)) << running();
    // The tree coming back enabled shows that the last stop also lifted the lock.
    EXPECT_TRUE(mForm->Tree()->isEnabled());
}

// btnPicturesClick swaps the project tree for the picture library, and adding a program must swap
// them back.
TEST_F(TMainFormPreview, AddingAnythingShowsTheProjectTreeAgain)
{
    auto* pictures = mForm->findChild<QTreeWidget*>(QStringLiteral("treePictures"));
    ASSERT_NE(pictures, nullptr);
    mForm->btnPicturesClick();
    EXPECT_TRUE(pictures->isVisibleTo(mForm.get()));
    EXPECT_FALSE(mForm->Tree()->isVisibleTo(mForm.get()));
    mForm->AddProgram(true);
    EXPECT_TRUE(mForm->Tree()->isVisibleTo(mForm.get()));
    EXPECT_FALSE(pictures->isVisibleTo(mForm.get()));
}

TEST_F(TMainFormPreview, APressOnARegionOfTheCanvasSelectsItAndTheTreeFollows)
{
    TRegionInfo* first = mForm->AddRegion(rtText, true);
    ASSERT_NE(first, nullptr);
    // The second region starts at x 40, past the first one's width of 16, so the press at (2, 2)
    // is meant for the first alone.
    first->BaseInfo()->SetWidth(16);
    TRegionInfo* second = mForm->AddRegion(rtText, true);
    ASSERT_NE(second, nullptr);
    second->BaseInfo()->SetX(40);
    // Adding selects the new region, so the press has to move the selection from the second region
    // to the first.
    ASSERT_EQ(mForm->Document().CurrentRegion(), second);
    // The picture library is shown first, so the test can see the press bring the tree back.
    mForm->btnPicturesClick();
    // The spy is created after the setup, so only the press's own selection is counted.
    QSignalSpy selections(&mForm->Document(), &ProjectDocument::SelectionChanged);

    TRegionImage* control = static_cast<TRegionImagePreview*>(first->Preview())->Control();
    ASSERT_NE(control, nullptr);
    // Press and release at (2, 2), in the control's own coordinates.
    QTest::mousePress(control, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(control, Qt::LeftButton, {}, QPoint(2, 2));
    // One selection, the document's, with the region's screen and program.
    ASSERT_EQ(selections.count(), 1);
    // SelectionChanged carries the screen, the program and the region as its first three
    // arguments.
    EXPECT_EQ(selections[0].at(0).value<TLedFactory*>(), mScreen);
    EXPECT_EQ(selections[0].at(1).value<TProgramInfo*>(), mScreen->Programs()[0]);
    EXPECT_EQ(selections[0].at(2).value<TRegionInfo*>(), first);
    EXPECT_EQ(mForm->Document().CurrentRegion(), first);
    EXPECT_EQ(mForm->Tree()->currentItem(), mForm->Tree()->TreeNode(first));
    EXPECT_TRUE(mForm->Tree()->isVisibleTo(mForm.get()));
    EXPECT_TRUE(first->Preview()->Selected());
    EXPECT_FALSE(second->Preview()->Selected());
}

TEST_F(TMainFormPreview, TheCaptionFollowsTheSelectedScreenAndItsName)
{
    // Adding a second screen selects it, so the caption ends with that screen's default name and
    // then the project file's name.
    TLedFactory* second = mForm->AddScreen(true, true);
    ASSERT_NE(second, nullptr);
    const QString title = mForm->windowTitle();
    EXPECT_TRUE(title.endsWith(u" - 显示屏2 - "_s + mForm->ProjectFileName()))
        << title.toStdString();
    // Back on the first screen, the new region lands there; the press at the end relies on this.
    mForm->Tree()->setCurrentItem(mForm->Tree()->TreeNode(mScreen));
    TRegionInfo* region = mForm->AddRegion(rtText, true);
    ASSERT_NE(region, nullptr);
    mForm->Tree()->setCurrentItem(mForm->Tree()->TreeNode(second));
    EXPECT_TRUE(mForm->windowTitle().contains(u" - 显示屏2 - "_s));
    // FinishEdit renames the screen as an edit in the tree would, and the caption takes the new
    // name.
    mForm->Tree()->FinishEdit(mForm->Tree()->TreeNode(second), u"Hall"_s);
    EXPECT_TRUE(mForm->windowTitle().contains(u" - Hall - "_s))
        << mForm->windowTitle().toStdString();
    // A press on a region of the first screen selects that screen.
    QTest::mousePress(static_cast<TRegionImagePreview*>(region->Preview())->Control(),
                      Qt::LeftButton, {}, QPoint(2, 2));
    // The press switches the current screen, and the caption shows the first screen's name again.
    EXPECT_EQ(mForm->Document().CurrentScreen(), mScreen);
    EXPECT_TRUE(mForm->windowTitle().contains(u" - 显示屏1 - "_s));
}

// Builds its own window with a text region and a clock region, and grabs both controls before any
// zoom. It then runs all 81 sequences of four presses, each followed by a 1:1 press. The geometry
// is checked after every press and the pixels at the end of each sequence.
TEST(TMainFormZoom, RegionsKeepTheirRectangleAndPixelsThroughEveryZoomSequence)
{
    // A text region with text and a clock on a 1024 x 128 screen, the clock pinned.
    const NowSource::FixedScope now(QDateTime(QDate(2024, 5, 6), QTime(10, 20, 30)));
    Installation installation;
    installation.SetCardModels({RoomyModel(QStringLiteral("MA2"))});
    FakeMessageBoxService boxes;
    ProgramServices services(2052);
    TMainForm form(services, QuietOptions());
    form.resize(1280, 800);
    form.show();
    TLedFactory& screen = *form.Screens()[0];
    // The default screen must be 1024 x 128 for the coordinates below to fit; the clock ends at x
    // 428.
    ASSERT_EQ(QSize(screen.Settings().Width(), screen.Settings().Height()), QSize(1024, 128));
    auto* text = static_cast<TTextRegionInfo*>(form.AddRegion(rtText, true));
    ASSERT_NE(text, nullptr);
    text->SetRtf(
        QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 Hello zoom}"));
    text->BaseInfo()->SetX(8);
    text->BaseInfo()->SetY(4);
    text->BaseInfo()->SetWidth(200);
    text->BaseInfo()->SetHeight(100);
    TRegionInfo* clock = form.AddRegion(rtClock, true);
    ASSERT_NE(clock, nullptr);
    clock->BaseInfo()->SetX(300);
    clock->BaseInfo()->SetY(0);
    clock->BaseInfo()->SetWidth(128);
    clock->BaseInfo()->SetHeight(128);
    const std::vector<TRegionInfo*> regions{text, clock};
    // Reaches the widget that draws a region through the region's preview.
    const auto control = [](TRegionInfo* region) {
        return static_cast<TRegionImagePreview*>(region->Preview())->Control();
    };
    // Five passes of the event loop let queued repaints and relayouts happen before a grab or a
    // geometry check.
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    settle();
    std::vector<QImage> fresh;
    for (TRegionInfo* region : regions) {
        // These grabs at 1:1 are the images each sequence must come back to.
        fresh.push_back(control(region)->grab().toImage());
        // Something is drawn: the text and the clock's digits on the black ground.
        const QImage& image = fresh.back();
        // Counts the pixels that differ from the one at (width / 2, 1), which is taken as the
        // ground. More than 20 shows that something was drawn, so the later comparison is not one
        // between two blank images.
        int lit = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                lit += image.pixel(x, y) != image.pixel(image.width() / 2, 1) ? 1 : 0;
        ASSERT_GT(lit, 20);
    }

    // Every sequence of four presses of zoom in, zoom out and 1:1, each followed by 1:1.
    const char* const buttons[] = {"ToolButtonZoomOut", "ToolButtonZoomIn", "ToolButtonZoomInit"};
    // 81 is 3 to the fourth power. The sequence number, read in base 3 with the lowest digit
    // first, picks the four presses. Example: 5 is 12 in base 3, read as 2, 1, 0, 0, which gives
    // ZoomInit, ZoomIn, ZoomOut, ZoomOut.
    for (int sequence = 0; sequence < 81; ++sequence) {
        std::string presses;
        int code = sequence;
        std::vector<const char*> steps;
        for (int i = 0; i < 4; ++i, code /= 3) {
            steps.push_back(buttons[code % 3]);
            // Skipping 14 characters drops the shared prefix ToolButtonZoom, so the trace shows
            // only Out, In or Init.
            presses += std::string(buttons[code % 3] + 14) + " ";
        }
        // The closing 1:1 brings the zoom back, so the grabs can be compared with the first ones.
        steps.push_back("ToolButtonZoomInit");
        SCOPED_TRACE(presses);
        for (const char* button : steps) {
            form.ClientToolBar()->findChild<QAction*>(QLatin1String(button))->trigger();
            settle();
            // Each control must sit at its region's rectangle scaled by the monitor's zoom. With
            // zoom 2, the text region's control is at (16, 8) and is 400 x 200.
            const int zoom = form.Monitor()->Zoom();
            for (TRegionInfo* region : regions) {
                ASSERT_EQ(control(region)->geometry(),
                          QRect(region->GetX() * zoom, region->GetY() * zoom,
                                region->GetWidth() * zoom, region->GetHeight() * zoom))
                    << button << " at zoom " << zoom;
            }
        }
        // The final images must equal the first grabs pixel for pixel; the pinned time keeps the
        // clock's digits the same between grabs.
        for (std::size_t i = 0; i < regions.size(); ++i)
            ASSERT_EQ(control(regions[i])->grab().toImage(), fresh[i]) << "region " << i;
    }
    // The project keeps the sizes it had.
    EXPECT_EQ(text->GetHeight(), 100);
    EXPECT_EQ(clock->GetHeight(), 128);
    // Cleared so the form on the stack is destroyed as unmodified.
    form.SetModified(false);
}
