// The property panel in the main window: the tree, the canvas and the panel following the
// document's selection, the bottom area's height and the window's size in both languages.
#include "ui/mainwindow/TMainForm.h"

#include "core/language/TLanguageHandler.h"
#include "model/regions/TRegionInfo.h"
#include "tests/ui/mainwindow/MainFormTestSupport.h"
#include "ui/controls/TEasySpinEdit.h"
#include "ui/controls/TFlashBorderComboBox.h"
#include "ui/frames/TFrameOptionDynamicBackground.h"
#include "ui/frames/TFrameOptionWatch.h"
#include "ui/mainwindow/TMainCommandTable.h"
#include "ui/mainwindow/TRegionPanel.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

using namespace mainformtest;

// Fixture: a quietly made window with one program on the first screen, holding a text region at
// (0,0) sized 64x32 and a clock region at (64,0) sized 32x32; the flag is cleared after they are
// added, so a test can check that selecting alone leaves the project unmodified.
class TMainFormPanel : public ::testing::Test
{
protected:
    // Services come before the form, which is made from them; the program and regions are added
    // only after the form was created and shown.
    void SetUp() override
    {
        mServices = QuietServices();
        mForm = std::make_unique<TMainForm>(*mServices, QuietOptions());
        ASSERT_TRUE(mForm->Created());
        mForm->show();
        mScreen = mForm->Screens()[0];
        mProgram = AddProgram(*mForm, *mScreen, QStringLiteral(u"节目"));
        mText = AddRegion(*mForm, *mProgram, rtText, QStringLiteral(u"字幕1"), 0, 0, 64, 32);
        mClock = AddRegion(*mForm, *mProgram, rtClock, QStringLiteral(u"时钟1"), 64, 0, 32, 32);
        mForm->SetModified(false);
    }
    void TearDown() override
    {
        // Cleared before the form goes, since a test may have left edits behind; the form is reset
        // before the services it was made from.
        mForm->SetModified(false);
        mForm.reset();
        mServices.reset();
    }

    TRegionPanel& Panel() { return *mForm->RegionPanel(); }
    // Only sets the tree's current item; tests that measure layout process events themselves
    // afterwards.
    void Select(QTreeWidgetItem* node) { mForm->Tree()->setCurrentItem(node); }

    // Declared before the services and form, so members being destroyed in reverse order, these
    // outlive both.
    Installation mInstallation;
    FakeMessageBoxService mBoxes;
    std::unique_ptr<ProgramServices> mServices;
    std::unique_ptr<TMainForm> mForm;
    // Point into the form's screens; set in SetUp and used only while mForm lives.
    TLedFactory* mScreen = nullptr;
    TProgramInfo* mProgram = nullptr;
    TRegionInfo* mText = nullptr;
    TRegionInfo* mClock = nullptr;
};

TEST_F(TMainFormPanel, TheTreeTheCanvasAndThePanelFollowTheDocumentsSelection)
{
    // A second program, whose region is selected in the document, not by a click in the tree.
    TProgramInfo* second = AddProgram(*mForm, *mScreen, QStringLiteral(u"节目2"));
    TRegionInfo* watch = AddRegion(*mForm, *second, rtWatch, QStringLiteral(u"表盘1"), 8, 0);
    mForm->SetModified(false);
    ProjectDocument& document = mForm->Document();

    // One call from the document moves the tree, the monitor, the screen's current program and the
    // panel together; the second program has index 1.
    document.Select(mScreen, second, watch);
    EXPECT_EQ(mForm->Tree()->currentItem(), mForm->Tree()->TreeNode(watch));
    EXPECT_EQ(mForm->Monitor()->LedFactory(), mScreen);
    EXPECT_EQ(mForm->Monitor()->ProgramIndex(), 1);
    EXPECT_EQ(mScreen->CurrentProgramIndex(), 1);
    EXPECT_TRUE(Panel().isVisibleTo(mForm.get()));
    EXPECT_EQ(*Panel().Read().Name, QStringLiteral(u"表盘1"));
    EXPECT_EQ(*Panel().Read().X, 8);
    EXPECT_TRUE(mForm->RegionFrame<TFrameOptionWatch>(rtWatch)->isVisibleTo(mForm.get()));

    // The first program: its frame, the canvas back on it.
    document.Select(mScreen, mProgram);
    // Selecting a program shows its frame and hides the region frame shown a moment before.
    EXPECT_EQ(mForm->Tree()->currentItem(), mForm->Tree()->TreeNode(mProgram));
    EXPECT_EQ(mForm->Monitor()->ProgramIndex(), 0);
    EXPECT_EQ(mForm->ProgramFrame()->Program(), mProgram);
    EXPECT_TRUE(mForm->ProgramFrame()->isVisibleTo(mForm.get()));
    EXPECT_FALSE(mForm->RegionFrame<TFrameOptionWatch>(rtWatch)->isVisibleTo(mForm.get()));

    // A click in the tree comes back as the document's selection.
    mForm->Tree()->setCurrentItem(mForm->Tree()->TreeNode(mClock));
    // The tree's change flows back, so the document reports the same screen, program and region.
    EXPECT_EQ(document.CurrentScreen(), mScreen);
    EXPECT_EQ(document.CurrentProgram(), mProgram);
    EXPECT_EQ(document.CurrentRegion(), mClock);
    EXPECT_EQ(*Panel().Read().Name, QStringLiteral(u"时钟1"));

    // The screen alone: its information instead of the panel. Selecting changes nothing.
    document.Select(mScreen);
    // A screen selection swaps the region panel for the monitor's parameters.
    EXPECT_EQ(mForm->Tree()->currentItem(), mForm->Tree()->TreeNode(mScreen));
    EXPECT_TRUE(mForm->MonitorParamsPanel()->isVisibleTo(mForm.get()));
    EXPECT_FALSE(Panel().isVisibleTo(mForm.get()));
    // Stays false from the clear at the top of the test: none of the selections counts as an edit.
    EXPECT_FALSE(mForm->Modified());
}

TEST_F(TMainFormPanel, TheBottomAreaFitsThePanelShownUntilTheUserDragsIt)
{
    // Events are processed so the new size is laid out before anything is measured.
    mForm->resize(1280, 800);
    QCoreApplication::processEvents();
    auto* box = mForm->findChild<QScrollArea*>(QStringLiteral("ScrollBoxRegionParams"));
    auto* splitter = mForm->findChild<QSplitter*>(QStringLiteral("SplitterBottom"));
    ASSERT_TRUE(box && splitter);
    // A text region, a clock region and the program, whose panels differ in height.
    for (QTreeWidgetItem* node : {mForm->Tree()->TreeNode(mText), mForm->Tree()->TreeNode(mClock),
                                  mForm->Tree()->TreeNode(mProgram)}) {
        Select(node);
        QCoreApplication::processEvents();
        SCOPED_TRACE(node->text(0).toStdString());
        // The whole panel shows: no row of it hides below the window's edge.
        EXPECT_FALSE(box->verticalScrollBar()->isVisible());
        // The viewport is at least as tall as the panel asks, so no row needs scrolling.
        EXPECT_GE(box->viewport()->height(), Panel().sizeHint().height());
        EXPECT_GE(splitter->sizes()[0], 200);
    }

    // Once the user has dragged the splitter, selecting keeps the height the user chose.
    QWidget* handle = splitter->handle(1);
    // Press, move and release at the same offset: the handle is dragged 40 pixels up from its
    // centre.
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip - QPoint(0, 40));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(0, 40));
    QCoreApplication::processEvents();
    // The sizes the drag left; selecting the text again must not fit the area to the panel anew.
    const QList<int> chosen = splitter->sizes();
    Select(mForm->Tree()->TreeNode(mText));
    QCoreApplication::processEvents();
    EXPECT_EQ(splitter->sizes(), chosen);
}

namespace {

// What a user can reach of a visible control in the panel: it lies whole inside each of its
// parents up to the panel, no lower than it asks to be, and inside the part of the panel the
// window shows.
void ExpectWholeInsidePanel(const QWidget& panel, const QWidget& shown)
{
    // findChildren searches the whole subtree, so controls inside group boxes and frames are
    // checked too.
    for (const QWidget* control : panel.findChildren<QWidget*>()) {
        // Only the kinds a user reads or works are checked; containers are not.
        const bool kind = qobject_cast<const QLabel*>(control) ||
                          qobject_cast<const QAbstractButton*>(control) ||
                          qobject_cast<const QComboBox*>(control) ||
                          qobject_cast<const QAbstractSpinBox*>(control) ||
                          qobject_cast<const QLineEdit*>(control) ||
                          qobject_cast<const TEasySpinEdit*>(control);
        // The parts of a list or a spin edit are the control's own.
        bool part = false;
        // Walks up to the panel; a list, spin box, TEasySpinEdit or TUpDown above the control
        // makes it part of that control, checked as a whole instead.
        for (const QWidget* outer = control->parentWidget(); outer && outer != &panel;
             outer = outer->parentWidget())
            part = part || qobject_cast<const QComboBox*>(outer) ||
                   qobject_cast<const QAbstractSpinBox*>(outer) ||
                   qobject_cast<const TEasySpinEdit*>(outer) || outer->inherits("TUpDown");
        // Hidden controls are skipped: visibility is judged against the panel, not the screen.
        if (!kind || part || !control->isVisibleTo(&panel))
            continue;
        SCOPED_TRACE(control->metaObject()->className() + std::string(" ") +
                     control->objectName().toStdString());
        // The smaller of the two hints is taken, so a control that may shrink below its preferred
        // height still passes.
        EXPECT_GE(control->height(), std::min(control->minimumSizeHint().height(),
                                              control->sizeHint().height()));
        // A list as wide as its items, a label or button as wide as its text.
        const auto* label = qobject_cast<const QLabel*>(control);
        // A word-wrapped label may be narrower than its one-line size hint, so it is left out of
        // the width check.
        const bool text = qobject_cast<const QComboBox*>(control) ||
                          qobject_cast<const QAbstractButton*>(control) ||
                          (label && !label->wordWrap());
        if (text) {
            EXPECT_GE(control->width(), control->sizeHint().width());
        }
        // Each parent is checked in turn, the panel last; a control at (10,5) sized 50x20 in a
        // parent 55 wide spans x 10..59 and is reported as cut by that parent.
        for (const QWidget* outer = control->parentWidget(); outer; outer = outer->parentWidget()) {
            const QRect place(control->mapTo(outer, QPoint(0, 0)), control->size());
            EXPECT_TRUE(outer->rect().contains(place))
                << "cut by " << outer->objectName().toStdString();
            if (outer == &panel)
                break;
        }
        // The panel lies inside the viewport, so mapping to it gives where the window actually
        // shows the control.
        const QRect seen(control->mapTo(&shown, QPoint(0, 0)), control->size());
        EXPECT_TRUE(shown.rect().contains(seen))
            << "at " << seen.left() << ".." << seen.right() << " of 0.." << shown.width() - 1;
    }
}

} // namespace

TEST_F(TMainFormPanel, TheWindowFitsTheScreensPeopleHaveInBothLanguages)
{
    QList<QTreeWidgetItem*> nodes{mForm->Tree()->TreeNode(mText), mForm->Tree()->TreeNode(mClock)};
    // Five more kinds, so with the text and clock seven region panels are tried, then the program
    // and the screen.
    for (const int type : {rtPicture, rtWatch, rtFlashText, rtTiming, rtTempreture})
        nodes.append(mForm->Tree()->TreeNode(
            AddRegion(*mForm, *mProgram, type, QStringLiteral("R%1").arg(type), 0, 0, 64, 32)));
    nodes.append(mForm->Tree()->TreeNode(mProgram));
    nodes.append(mForm->Tree()->TreeNode(mScreen));
    mForm->SetModified(false);
    const TLanguageHandler& language = TLanguageHandler::Current();
    auto* bar = mForm->MainToolBar();
    auto* params = mForm->findChild<QScrollArea*>(QStringLiteral("ScrollBoxRegionParams"));
    auto* canvas = mForm->findChild<QScrollArea*>(QStringLiteral("ScrollBoxMonitor"));
    auto* splitter = mForm->findChild<QSplitter*>(QStringLiteral("SplitterBottom"));
    ASSERT_TRUE(bar && params && canvas && splitter);
    // Three common window sizes, each tried in both languages.
    struct Size
    {
        int width;
        int height;
    } sizes[] = {{1024, 768}, {1280, 800}, {1366, 768}};
    for (const char* file : {"en.xml", "zh-CN.xml"}) {
        int index = -1;
        // Index 0 is never taken; the found index picks the action at the same place in the
        // language menu.
        for (int i = 1; i < language.LanguageFiles().size(); ++i)
            if (language.LanguageFiles()[i].endsWith(QLatin1String(file)))
                index = i;
        ASSERT_GT(index, 0);
        mForm->LanguageMenu()->actions().at(index)->trigger();
        for (const Size& size : sizes) {
            mForm->resize(size.width, size.height);
            QCoreApplication::processEvents();
            // The window takes the size: nothing in it asks for more.
            EXPECT_EQ(mForm->size(), QSize(size.width, size.height));
            // -1 until the first selection at this size and language sets the height all later
            // selections must match.
            int bottomArea = -1;
            for (QTreeWidgetItem* node : nodes) {
                Select(node);
                QCoreApplication::processEvents();
                QCoreApplication::processEvents();
                SCOPED_TRACE(testing::Message() << file << " " << size.width << "x" << size.height
                                                << " " << node->text(0).toStdString());
                // Every tool button shows; none hides behind the tool bar's extension.
                for (QAction* action : bar->actions()) {
                    if (action->isSeparator())
                        continue;
                    QWidget* button = bar->widgetForAction(action);
                    ASSERT_TRUE(button);
                    EXPECT_TRUE(button->isVisible()) << action->text().toStdString();
                    EXPECT_LE(button->geometry().right(), bar->width());
                }
                // Qt's extension button for a tool bar appears only when buttons overflow, so it
                // must stay hidden.
                if (auto* more =
                        bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"))) {
                    EXPECT_FALSE(more->isVisible());
                }
                // The canvas keeps a third of the window, and stays put from one selection to
                // the next: the bottom area has one height whatever is selected.
                EXPECT_GE(canvas->height(), size.height / 3);
                if (bottomArea < 0)
                    bottomArea = splitter->sizes()[1];
                EXPECT_EQ(splitter->sizes()[1], bottomArea);
                // A screen shows the monitor parameters, not the panel, so the panel checks do not
                // apply.
                if (node == mForm->Tree()->TreeNode(mScreen))
                    continue;
                // The panel shows whole, every control of every kind in sight without
                // scrolling.
                EXPECT_FALSE(params->verticalScrollBar()->isVisible());
                EXPECT_FALSE(params->horizontalScrollBar()->isVisible());
                // Panel no larger than the viewport in either direction, matching the hidden
                // scroll bars.
                EXPECT_LE(Panel().height(), params->viewport()->height());
                EXPECT_LE(Panel().width(), params->viewport()->width());
                ExpectWholeInsidePanel(Panel(), *params->viewport());
            }
        }
    }
}

TEST_F(TMainFormPanel, TheDynamicBackgroundCommandPointsAtTheProgramsSettings)
{
    // The highlight must have a picture, or showing it would prove nothing.
    QLabel* light = mForm->DynamicBackgroundFrame()->HighlightImage();
    ASSERT_FALSE(light->pixmap().isNull());
    // The tool button is found through its action's object name, as the name stands.
    QAbstractButton* button = nullptr;
    for (QAction* action : mForm->MainToolBar()->actions())
        if (action->objectName() == QLatin1String("btnAddAmimateBackground"))
            button = qobject_cast<QAbstractButton*>(mForm->MainToolBar()->widgetForAction(action));
    ASSERT_NE(button, nullptr);
    // A step's name, what the user does and whether the highlight is then shown.
    struct Case
    {
        const char* step;
        std::function<void()> act;
        bool shown;
    };
    // The cases run in order on one window, each starting from the state the one before left:
    // after Ctrl+1, selecting the clock hides the highlight again, and the last starts from the
    // screen selected.
    const Case cases[] = {
        {"at start", [] {}, false},
        {"Ctrl+1 on a region",
         [&] {
             Select(mForm->Tree()->TreeNode(mText));
             QAction* command =
                 mForm->Commands().Action(QStringLiteral("ActionAddAmimateBackground"));
             ASSERT_EQ(command->shortcut(), QKeySequence(QStringLiteral("Ctrl+1")));
             command->trigger();
         },
         true},
        {"a region selected", [&] { Select(mForm->Tree()->TreeNode(mClock)); }, false},
        {"the tool button", [&] { button->click(); }, true},
        {"the screen selected", [&] { Select(mForm->Tree()->TreeNode(mScreen)); }, false},
        {"the command from the screen",
         [&] { ASSERT_TRUE(mForm->Commands().Run(TCommandId::ActionAddAmimateBackground)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        c.act();
        EXPECT_EQ(light->isVisibleTo(mForm.get()), c.shown);
        // When shown, the selection has moved to the program whose settings hold the dynamic
        // background, even from a region or the screen.
        if (c.shown) {
            EXPECT_EQ(mForm->Tree()->currentItem(), mForm->Tree()->TreeNode(mProgram));
        }
    }
}
