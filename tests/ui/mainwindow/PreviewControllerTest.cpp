// The canvas commands without a window: the preview's lock and its button, the zoom and the
// canvas's place in its box, the placing and page buttons on the selected region, and the
// picture library's switch and picker (answered by the runner, never shown), whose region the
// tree's commands add.
#include "ui/mainwindow/PreviewController.h"

#include "core/cardmodels/TCardModelInfoHandler.h"
#include "model/project/ProjectDocument.h"
#include "model/project/RegionFactory.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TRtfRegion.h"
#include "tests/ui/mainwindow/MainFormTestSupport.h"
#include "ui/dialogs/resources/TDlgSystemResources.h"
#include "ui/frames/TFrameMonitor.h"
#include "ui/frames/TFrameOptionPicture.h"
#include "ui/mainwindow/AddScreenCommand.h"
#include "ui/mainwindow/LeftPanel.h"
#include "ui/mainwindow/ProjectCommands.h"
#include "ui/mainwindow/ProjectTreeController.h"
#include "ui/mainwindow/RegionKindsUi.h"
#include "ui/mainwindow/TMainCommandTable.h"
#include "ui/mainwindow/TProjectTree.h"
#include "ui/mainwindow/TProjectTreeRules.h"

#include <QAction>
#include <QListWidget>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace mainformtest;
using namespace Qt::StringLiterals;

namespace {

// A library of a few plain pictures per category.
class FewPictures : public ResourceLibrary
{
public:
    // Ignores the category and returns five 128 x 128 images whose hues step by 60 (0, 60, … 240),
    // so rows 0 to 4 exist in any picker list.
    std::vector<QImage> LoadImages(int) const override
    {
        std::vector<QImage> images;
        for (int i = 0; i < 5; ++i) {
            QImage image(128, 128, QImage::Format_ARGB32);
            image.fill(QColor::fromHsv(i * 60, 200, 200));
            images.push_back(image);
        }
        return images;
    }
    // Reports no stored bytes for any picture; the tests check only the entry type and names of
    // what gets added.
    bool LoadImage(int, int, QByteArray&) const override { return false; }
    // Categories 8 and up count as animated, which matches the two children the library tree shows
    // under its second root.
    bool IsAnimated(int category) const override { return category >= 8; }
};

// Test fixture that builds, without a main window, the same chain the window builds: the left
// panel, then the add-screen command, then the project commands, then the tree controller, then
// the preview controller. Each later object is handed the earlier ones, so construction follows
// that order. The constructor ends with a 1024 x 128 screen whose single program is on the
// monitor.
class PreviewControllerTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, so mInstallation already points the folders at the
    // temporary copy before this body writes the card models and creates the services that read
    // them.
    PreviewControllerTest()
    {
        // A card model with room for pictures, which the screen below uses.
        mInstallation.SetCardModels({RoomyModel(u"MA2"_s)});
        mServices = QuietServices();
        // The left panel as the window lays it out, the tree's commands on its tree.
        mProjectTree = new TProjectTree;
        // The tree and the library are reparented to mLeft by LayLeftPanel, which then owns them;
        // the raw pointers only observe them.
        mPictures = new QTreeWidget;
        const LeftPanel::Widgets left = LayLeftPanel(mLeft, mProjectTree, mPictures);
        mPicturesButton = left.PicturesButton;
        mLeftPanel = std::make_unique<LeftPanel>(mDocument, left);
        AddScreenCommand::View screens;
        screens.RunDialog = [](QDialog&) { return int(QDialog::Rejected); };
        // The lambda reads mMonitor when it is called, not when it is made, so it is valid even
        // though mMonitor is only set further down.
        screens.PreviewMaker = [this] { return mMonitor->PreviewMaker(); };
        mAddScreen =
            std::make_unique<AddScreenCommand>(mDocument, *mLeftPanel, mServices->Config(),
                                               mServices->CardModels(), std::move(screens));
        ProjectCommands::View project;
        project.MessageTitle = [] { return u"title"_s; };
        mProject = std::make_unique<ProjectCommands>(mDocument, mServices->Config(),
                                                     mServices->CardModels(), *mAddScreen,
                                                     std::move(project));
        ProjectTreeController::View tree;
        tree.MessageTitle = [] { return u"title"_s; };
        tree.PreviewMaker = [this] { return mMonitor->PreviewMaker(); };
        // A fixed zoom of 1 for the tree's region placement; the zoom tests read the monitor's own
        // factor instead.
        tree.Zoom = [] { return 1; };
        tree.HighlightDynamicBackground = [] {};
        mTree = std::make_unique<ProjectTreeController>(mDocument, *mProjectTree, *mLeftPanel,
                                                        *mAddScreen, *mProject, mCommands,
                                                        mServices->Config(), std::move(tree));

        // Not resizable, so the monitor keeps its own size and the controller positions it inside
        // the viewport; the centring test depends on this.
        mBox.setWidgetResizable(false);
        // The scroll area takes ownership of the monitor through setWidget.
        mMonitor = new TFrameMonitor;
        mBox.setWidget(mMonitor);
        mPageLabel = new QWidget(&mCanvasBar);
        mCanvasBar.addWidget(mPageLabel);
        // Fills the main bar with the command table's actions; the preview test checks each of
        // them for being enabled.
        mCommands.BuildToolBar(&mMainBar);

        PreviewController::Widgets widgets;
        widgets.Monitor = mMonitor;
        widgets.MonitorBox = &mBox;
        widgets.CanvasBar = &mCanvasBar;
        widgets.PageLabel = mPageLabel;
        // These widgets are disabled while a preview runs and enabled again when it stops.
        widgets.Locked = {&mBottom, &mLeft};
        widgets.MainToolBar = &mMainBar;
        widgets.Pictures = mPictures;
        PreviewController::View view;
        // Dialogs go through mAnswer, so a test can swap the answer after the fixture is built; by
        // default every dialog is rejected and none is shown.
        view.RunDialog = [this](QDialog& dialog) { return mAnswer(dialog); };
        // The add commands and the page label follow the document.
        QObject::connect(&mDocument, &ProjectDocument::PreviewingChanged, &mDocument,
                         [this](TLedFactory*, bool on) {
                             // Counts only stop events; the preview test expects this counter to
                             // read 0 while previewing and 1 after the stop.
                             if (!on)
                                 ++mAddActionsEnabled;
                         });
        QObject::connect(&mDocument, &ProjectDocument::RegionPageShown, &mDocument,
                         [this](TRegionInfo* region) { mPagesShown.append(region); });
        // The picture frame shows the new picture region as the panel would, when told to.
        QObject::connect(&mDocument, &ProjectDocument::RegionAdded, &mDocument,
                         [this](TProgramInfo*, TRegionInfo* region) {
                             // Off by default; only the picture test turns it on, to route the new
                             // region through the picture frame.
                             if (mFrameShowsNewRegion)
                                 RegionKindsUi::Find(rtPicture)->ShowRegion(&mPictureFrame, region);
                         });
        view.PictureFrame = [this] { return &mPictureFrame; };
        mController = std::make_unique<PreviewController>(mDocument, mCommands, *mLeftPanel, *mTree,
                                                          std::move(widgets), std::move(view));

        // A 1024 x 128 screen with one program on the canvas.
        auto screen = std::make_unique<TLedFactory>(mMonitor->PreviewMaker());
        screen->Settings().SetWidth(1024);
        screen->Settings().SetHeight(128);
        // The same model name as the table written above, so this screen's card allows picture
        // regions.
        screen->Settings().ControlCardInfo().SetModel(u"MA2"_s);
        mScreen = mDocument.AddScreen(std::move(screen));
        const TProgramInfo::PreviewMaker maker = mMonitor->PreviewMaker();
        // The constructor takes height before width (128, 1024), while SetSize takes width then
        // height.
        auto program = std::make_unique<TProgramInfo>(maker(), 128, 1024, maker);
        program->SetSize(1024, 128);
        program->SetScreen(mScreen);
        mProgram = program.get();
        mScreen->Programs().Add(std::move(program));
        // Puts program 0 of the screen on the canvas, so the zoom and placement tests have content
        // of 1024 x 128.
        mMonitor->SetScreen(mScreen, 0, false, -1);
    }
    ~PreviewControllerTest() override
    {
        // Detaches the picture frame before the regions it may show are freed with the document.
        RegionKindsUi::Find(rtPicture)->ShowRegion(&mPictureFrame, nullptr);
        mMonitor->SetScreen(nullptr, -1, false, -1);
        // The controller and the tree controller are released before the document they were given
        // is cleared.
        mController.reset();
        mTree.reset();
        mDocument.Clear();
    }

    // A region of the program, on the canvas.
    TRegionInfo* AddShownRegion(int type, int width, int height)
    {
        // Height and width are passed as 128, 1024. No position is set, so the region starts at
        // (0, 0).
        std::unique_ptr<TRegionInfo> region =
            RegionFactory::Create(type, mMonitor->PreviewMaker()(), 128, 1024);
        TRegionInfo* added = region.get();
        mProgram->Regions().Add(std::move(region));
        added->BaseInfo()->SetWidth(width);
        added->BaseInfo()->SetHeight(height);
        return added;
    }
    QAction* CanvasButton(const char* name) const
    {
        // Looks the action up by object name among the bar's children and returns null if it is
        // absent. The tests dereference the result directly, so every name they use must exist.
        return mCanvasBar.findChild<QAction*>(QLatin1String(name));
    }
    QAction* Command(TCommandId id) const { return mCommands.Action(id); }

    Installation mInstallation;
    FakeMessageBoxService mBoxes;
    std::unique_ptr<ProgramServices> mServices;
    QWidget mOwner;
    // Uses mOwner, which is declared just above and so is already constructed here.
    TMainCommandTable mCommands{&mOwner};
    QToolBar mMainBar;
    QWidget mBottom;
    QWidget mLeft;
    TProjectTree* mProjectTree = nullptr;
    QTreeWidget* mPictures = nullptr;
    QWidget* mPicturesButton = nullptr;
    QScrollArea mBox;
    TFrameMonitor* mMonitor = nullptr;
    QToolBar mCanvasBar;
    QWidget* mPageLabel = nullptr;
    TFrameOptionPicture mPictureFrame;
    ProjectDocument mDocument;
    std::unique_ptr<LeftPanel> mLeftPanel;
    std::unique_ptr<AddScreenCommand> mAddScreen;
    std::unique_ptr<ProjectCommands> mProject;
    std::unique_ptr<ProjectTreeController> mTree;
    std::unique_ptr<PreviewController> mController;

    // Rejecting is the default, so any picker a test opens without setting an answer adds nothing.
    std::function<int(QDialog&)> mAnswer = [](QDialog&) { return int(QDialog::Rejected); };
    bool mFrameShowsNewRegion = false;
    int mAddActionsEnabled = 0;
    QList<TRegionInfo*> mPagesShown;
    TLedFactory* mScreen = nullptr;
    TProgramInfo* mProgram = nullptr;
};

} // namespace

TEST_F(PreviewControllerTest, ThePreviewLocksEditingAndItsStopRestoresIt)
{
    // Without a current screen there is nothing to preview.
    mController->Preview();
    // No screen is selected yet, so Preview leaves the screen idle.
    EXPECT_FALSE(mScreen->Previewing());

    mDocument.Select(mScreen, mProgram);
    // The command's handler starts it.
    ASSERT_TRUE(mCommands.Run(TCommandId::ActionPreview));
    ASSERT_TRUE(mScreen->Previewing());
    EXPECT_FALSE(mLeft.isEnabled());
    EXPECT_FALSE(mBottom.isEnabled());
    EXPECT_FALSE(mMonitor->PanelProgramMonitor()->isEnabled());
    for (QAction* action : mMainBar.actions()) {
        // Separators are not commands and are skipped. Every other action except preview itself
        // must be disabled.
        if (!action->isSeparator()) {
            EXPECT_EQ(action->isEnabled(), action == Command(TCommandId::ActionPreview))
                << action->objectName().toStdString();
        }
    }
    for (const char* name :
         {"ToolButtonRegionLeft", "ToolButtonRegionRight", "ToolButtonRegionTop",
          "ToolButtonRegionBottom", "ToolButtonLastRegionPage", "ToolButtonNextRegionPage"}) {
        EXPECT_FALSE(CanvasButton(name)->isEnabled()) << name;
    }
    // Zoom stays usable while previewing; placing regions and paging does not.
    for (const char* name : {"ToolButtonZoomInit", "ToolButtonZoomIn", "ToolButtonZoomOut"}) {
        EXPECT_TRUE(CanvasButton(name)->isEnabled()) << name;
    }
    EXPECT_EQ(Command(TCommandId::ActionPreview)->text(), u"停止"_s);
    EXPECT_EQ(Command(TCommandId::ActionPreview)->toolTip(), u"停止"_s);
    EXPECT_EQ(mController->PreviewImageIndex(), 12);
    EXPECT_EQ(mAddActionsEnabled, 0);

    // A second Preview call toggles the preview off and restores everything it locked.
    mController->Preview();
    EXPECT_FALSE(mScreen->Previewing());
    EXPECT_TRUE(mLeft.isEnabled());
    EXPECT_TRUE(mBottom.isEnabled());
    EXPECT_TRUE(mMonitor->PanelProgramMonitor()->isEnabled());
    EXPECT_TRUE(CanvasButton("ToolButtonRegionRight")->isEnabled());
    for (QAction* action : mMainBar.actions())
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_EQ(Command(TCommandId::ActionPreview)->text(), u"预览"_s);
    EXPECT_EQ(mController->PreviewImageIndex(), 8);
    // The add commands follow the card model again.
    EXPECT_EQ(mAddActionsEnabled, 1);
}

// Trace: Init gives 1; In at 1 stays at 1; Out three times gives 2, 3, 4; Out at 4 stays at 4; In
// gives 3; Init goes back to 1. The program panel's width follows the zoom, for example 1024 × 4 =
// 4096.
TEST_F(PreviewControllerTest, ZoomStaysWithinOneToFour)
{
    struct Case
    {
        const char* button;
        int expected;
    };
    // "ZoomIn" lowers the factor, "ZoomOut" raises it.
    const Case cases[] = {
        {"ToolButtonZoomInit", 1}, {"ToolButtonZoomIn", 1},   {"ToolButtonZoomOut", 2},
        {"ToolButtonZoomOut", 3},  {"ToolButtonZoomOut", 4},  {"ToolButtonZoomOut", 4},
        {"ToolButtonZoomIn", 3},   {"ToolButtonZoomInit", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        CanvasButton(c.button)->trigger();
        EXPECT_EQ(mMonitor->Zoom(), c.expected);
        EXPECT_EQ(mMonitor->PanelProgramMonitor()->width(), 1024 * c.expected);
    }
}

TEST_F(PreviewControllerTest, TheCanvasIsCentredWhenSmallerAndAtTheCornerWhenLarger)
{
    // Showing the box and processing events gives the viewport a real size before the canvas is
    // placed.
    mBox.resize(1240, 500);
    mBox.show();
    QCoreApplication::processEvents();
    QWidget* viewport = mBox.viewport();
    // 1024 x 128 at zoom 1 is narrower than the box.
    mController->PlaceCanvas();
    ASSERT_LT(mMonitor->width(), viewport->width());
    EXPECT_EQ(mMonitor->x(), (viewport->width() - mMonitor->width()) / 2);
    EXPECT_EQ(mMonitor->y(), (viewport->height() - mMonitor->height()) / 2);
    // At zoom 4 it is wider and higher than the box: it starts at the corner, placed as the
    // canvas reports its new size.
    for (int i = 0; i < 3; ++i)
        CanvasButton("ToolButtonZoomOut")->trigger();
    // Placement follows the canvas's size report, which arrives only once events are processed.
    QCoreApplication::processEvents();
    ASSERT_GT(mMonitor->width(), viewport->width());
    ASSERT_GT(mMonitor->height(), viewport->height());
    EXPECT_EQ(mMonitor->pos(), QPoint(0, 0));
    // CentredOffset halves the free space with integer division: (100 − 40) / 2 = 30, and (101 −
    // 40) / 2 = 61 / 2 = 30. When the inner size is larger, as with 40 and 100, it gives 0 rather
    // than −30.
    EXPECT_EQ(TProjectTreeRules::CentredOffset(100, 40), 30);
    EXPECT_EQ(TProjectTreeRules::CentredOffset(101, 40), 30);
    EXPECT_EQ(TProjectTreeRules::CentredOffset(40, 100), 0);
}

TEST_F(PreviewControllerTest, AlignAndPageButtonsActOnTheSelectedRegionOnly)
{
    TRegionInfo* region = AddShownRegion(rtText, 128, 128);
    mDocument.Select(mScreen, mProgram, region);
    ASSERT_EQ(region->GetRect(), QRect(0, 0, 128, 128));
    CanvasButton("ToolButtonRegionRight")->trigger();
    // Right-aligning a 128-wide region on a 1024-wide program gives x = 1024 − 128 = 896.
    EXPECT_EQ(region->GetX(), 1024 - 128);
    CanvasButton("ToolButtonRegionLeft")->trigger();
    EXPECT_EQ(region->GetX(), 0);
    // With the program selected the buttons do nothing.
    mDocument.Select(mScreen, mProgram);
    CanvasButton("ToolButtonRegionRight")->trigger();
    CanvasButton("ToolButtonNextRegionPage")->trigger();
    EXPECT_EQ(region->GetX(), 0);
    EXPECT_TRUE(mPagesShown.isEmpty());
    // A timer does not page, but the label is refreshed.
    TRegionInfo* timing = AddShownRegion(rtTiming, 64, 32);
    mDocument.Select(mScreen, mProgram, timing);
    CanvasButton("ToolButtonNextRegionPage")->trigger();
    CanvasButton("ToolButtonLastRegionPage")->trigger();
    EXPECT_EQ(timing->CurrentPage(), 1);
    EXPECT_EQ(mPagesShown, (QList<TRegionInfo*>{timing, timing}));
}

TEST_F(PreviewControllerTest, TheLibrarySwitchShowsTenCategoriesUnderTwoRoots)
{
    auto* left = static_cast<QVBoxLayout*>(mLeft.layout());
    EXPECT_FALSE(mPictures->isVisibleTo(&mLeft));
    // LayLeftPanel adds, in order, the tree's button (0), the tree (1), the library (2) and the
    // library's button (3).
    EXPECT_EQ(left->indexOf(mPicturesButton), 3);
    mLeftPanel->ShowPictures();
    EXPECT_TRUE(mPictures->isVisibleTo(&mLeft));
    EXPECT_FALSE(mProjectTree->isVisibleTo(&mLeft));
    // The library's button moves up under the tree's.
    EXPECT_EQ(left->indexOf(mPicturesButton), 1);
    // Eight categories under the first root and two under the second make the ten categories.
    ASSERT_EQ(mPictures->topLevelItemCount(), 2);
    EXPECT_EQ(mPictures->topLevelItem(0)->text(0), u"图片"_s);
    EXPECT_EQ(mPictures->topLevelItem(0)->childCount(), 8);
    EXPECT_EQ(mPictures->topLevelItem(1)->text(0), u"动画"_s);
    ASSERT_EQ(mPictures->topLevelItem(1)->childCount(), 2);
    EXPECT_EQ(mPictures->topLevelItem(1)->child(1)->text(0), u"表情"_s);
    mLeftPanel->ShowProjectTree();
    EXPECT_TRUE(mProjectTree->isVisibleTo(&mLeft));
    EXPECT_FALSE(mPictures->isVisibleTo(&mLeft));
    EXPECT_EQ(left->indexOf(mPicturesButton), 3);
}

TEST_F(PreviewControllerTest, ThreeLibraryPicturesBecomeOnePictureRegion)
{
    FewPictures library;
    mController->SetResourceLibrary(&library);
    mDocument.Select(mScreen, mProgram);
    int category = -1;
    // The picker is the only dialog expected here. It records the category, selects rows 1, 2 and
    // 4 of the five pictures and accepts, so result() reports Accepted.
    mAnswer = [&](QDialog& dialog) {
        auto* picker = dynamic_cast<TDlgSystemResources*>(&dialog);
        EXPECT_NE(picker, nullptr);
        if (!picker)
            return int(QDialog::Rejected);
        category = picker->Category();
        for (int row : {1, 2, 4})
            picker->ListViewResources()->item(row)->setSelected(true);
        dialog.accept();
        return dialog.result();
    };
    QTreeWidgetItem* faces = mPictures->topLevelItem(1)->child(1);
    ASSERT_EQ(faces->text(0), u"表情"_s);
    // A root opens nothing.
    mController->PicturesClicked(mPictures->topLevelItem(1));
    EXPECT_EQ(category, -1);

    // The pictures go in through the picture frame when it shows the new region, else into the
    // region itself.
    for (bool frameShowsRegion : {true, false}) {
        SCOPED_TRACE(frameShowsRegion ? "through the frame" : "into the region");
        mFrameShowsNewRegion = frameShowsRegion;
        // Each round starts from an empty program, so exactly one new region is expected.
        while (!mProgram->Regions().IsEmpty())
            mDocument.DeleteRegion(*mProgram->Regions()[0]);
        mLeftPanel->ShowPictures();
        category = -1;
        mController->PicturesClicked(faces);
        // The second animated child follows the eight picture categories (0 to 7) and category 8,
        // so it is category 9.
        EXPECT_EQ(category, 9);
        ASSERT_EQ(mProgram->Regions().Count(), 1);
        auto* region = dynamic_cast<TPictureRegionInfo*>(mProgram->Regions()[0]);
        ASSERT_NE(region, nullptr);
        QStringList names;
        for (const TRtfRegion* entry : region->Entries()) {
            EXPECT_EQ(entry->GetRtfType(), rtfSystem);
            names.append(entry->FileName());
        }
        // Each name joins the category's name, its number and the picked row, so rows 1, 2 and 4
        // give the suffixes _9_1, _9_2 and _9_4.
        EXPECT_EQ(names, (QStringList{u"表情_9_1"_s, u"表情_9_2"_s, u"表情_9_4"_s}));
        // The project tree is back.
        EXPECT_TRUE(mProjectTree->isVisibleTo(&mLeft));
        // Detaches the frame and selects the program again, so the next round adds its region to
        // the program and not next to the region just made.
        RegionKindsUi::Find(rtPicture)->ShowRegion(&mPictureFrame, nullptr);
        mDocument.Select(mScreen, mProgram);
    }

    // Cancelled, nothing is added.
    mAnswer = [](QDialog&) { return int(QDialog::Rejected); };
    // The picker is rejected for the first picture category, so the one region left from the last
    // round is still the only one.
    mController->PicturesClicked(mPictures->topLevelItem(0)->child(0));
    EXPECT_EQ(mProgram->Regions().Count(), 1);
}
