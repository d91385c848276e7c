// The property panel of the main window: what each control writes into the selected region or
// program, what it shows back, and what selecting fires.
#include "ui/mainwindow/TMainForm.h"

#include "core/language/TLanguageHandler.h"
#include "model/regions/TRegionInfo.h"
#include "tests/ui/mainwindow/MainFormTestSupport.h"
#include "ui/controls/TEasySpinEdit.h"
#include "ui/controls/TFlashBorderComboBox.h"
#include "ui/frames/TFrameOptionDynamicBackground.h"
#include "ui/mainwindow/TMainCommandTable.h"
#include "ui/mainwindow/TRegionPanel.h"

#include <QAbstractButton>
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

class TMainFormPanel : public ::testing::Test
{
protected:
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
        mForm->SetModified(false);
        mForm.reset();
        mServices.reset();
    }

    TRegionPanel& Panel() { return *mForm->RegionPanel(); }
    void Select(QTreeWidgetItem* node) { mForm->Tree()->setCurrentItem(node); }
    // A control changed as the user changes it: its value, then the panel's handler.
    void Change(TEasySpinEdit* edit, int value)
    {
        edit->SetValue(value);
        mForm->OnRegionOptionChangeExecute(edit);
    }

    Installation mInstallation;
    FakeMessageBoxService mBoxes;
    std::unique_ptr<ProgramServices> mServices;
    std::unique_ptr<TMainForm> mForm;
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

    document.Select(mScreen, second, watch);
    EXPECT_EQ(mForm->Tree()->currentItem(), watch->TreeNode());
    EXPECT_EQ(mForm->Monitor()->LedFactory(), mScreen);
    EXPECT_EQ(mForm->Monitor()->ProgramIndex(), 1);
    EXPECT_EQ(mScreen->CurrentProgramIndex(), 1);
    EXPECT_TRUE(Panel().isVisibleTo(mForm.get()));
    EXPECT_EQ(Panel().edtRegionName->text(), QStringLiteral(u"表盘1"));
    EXPECT_EQ(Panel().edtRegionX->Value(), 8);
    EXPECT_TRUE(mForm->WatchFrame()->isVisibleTo(mForm.get()));

    // The first program: its frame, the canvas back on it.
    document.Select(mScreen, mProgram);
    EXPECT_EQ(mForm->Tree()->currentItem(), mProgram->TreeNode());
    EXPECT_EQ(mForm->Monitor()->ProgramIndex(), 0);
    EXPECT_EQ(mForm->ProgramFrame()->Program(), mProgram);
    EXPECT_TRUE(mForm->ProgramFrame()->isVisibleTo(mForm.get()));
    EXPECT_FALSE(mForm->WatchFrame()->isVisibleTo(mForm.get()));

    // A click in the tree comes back as the document's selection.
    mForm->Tree()->setCurrentItem(mClock->TreeNode());
    EXPECT_EQ(document.CurrentScreen(), mScreen);
    EXPECT_EQ(document.CurrentProgram(), mProgram);
    EXPECT_EQ(document.CurrentRegion(), mClock);
    EXPECT_EQ(Panel().edtRegionName->text(), QStringLiteral(u"时钟1"));

    // The screen alone: its information instead of the panel. Selecting changes nothing.
    document.Select(mScreen);
    EXPECT_EQ(mForm->Tree()->currentItem(), mScreen->TreeNode());
    EXPECT_TRUE(mForm->MonitorParamsPanel()->isVisibleTo(mForm.get()));
    EXPECT_FALSE(Panel().isVisibleTo(mForm.get()));
    EXPECT_FALSE(mForm->Modified());
}

TEST_F(TMainFormPanel, SelectingShowsThePanelOfTheNodeAndFiresNoChange)
{
    Select(mText->TreeNode());
    EXPECT_TRUE(Panel().isVisibleTo(mForm.get()));
    EXPECT_FALSE(mForm->MonitorParamsPanel()->isVisibleTo(mForm.get()));
    EXPECT_EQ(Panel().edtRegionName->text(), QStringLiteral(u"字幕1"));
    EXPECT_EQ(Panel().edtRegionWidth->Value(), 64);
    EXPECT_TRUE(Panel().GroupBoxDisplayInfo->isVisibleTo(mForm.get()));
    EXPECT_EQ(mForm->PageInfoLabel()->text(), QStringLiteral(u"第1页 / 共1页"));
    // The kind's own frame, and no other.
    EXPECT_TRUE(mForm->TextFrame()->isVisibleTo(mForm.get()));
    EXPECT_FALSE(mForm->ClockFrame()->isVisibleTo(mForm.get()));

    // A clock has no display group; selecting it changes nothing in the project.
    Select(mClock->TreeNode());
    EXPECT_FALSE(Panel().GroupBoxDisplayInfo->isVisibleTo(mForm.get()));
    EXPECT_TRUE(Panel().GroupBoxBaseInfo->isVisibleTo(mForm.get()));
    EXPECT_EQ(Panel().edtRegionX->Value(), 64);
    EXPECT_TRUE(mForm->ClockFrame()->isVisibleTo(mForm.get()));
    EXPECT_FALSE(mForm->TextFrame()->isVisibleTo(mForm.get()));
    EXPECT_FALSE(mForm->Modified());

    // A program shows its frame and the border group, not the region groups.
    Select(mProgram->TreeNode());
    EXPECT_FALSE(Panel().GroupBoxBaseInfo->isVisibleTo(mForm.get()));
    EXPECT_TRUE(Panel().GroupBoxFlashBorder->isVisibleTo(mForm.get()));
    EXPECT_TRUE(mForm->ProgramFrame()->isVisibleTo(mForm.get()));
    EXPECT_FALSE(mForm->ClockFrame()->isVisibleTo(mForm.get()));
    EXPECT_TRUE(mForm->DynamicBackgroundFrame()->isVisibleTo(mForm.get()));
    EXPECT_EQ(mForm->ProgramFrame()->Program(), mProgram);
    EXPECT_EQ(mForm->PageInfoLabel()->text(), QString());
    EXPECT_FALSE(mForm->Modified());

    // A screen shows its information.
    Select(mScreen->TreeNode());
    EXPECT_TRUE(mForm->MonitorParamsPanel()->isVisibleTo(mForm.get()));
    EXPECT_FALSE(Panel().isVisibleTo(mForm.get()));
    EXPECT_FALSE(mForm->Modified());
}

TEST_F(TMainFormPanel, PositionBeyondTheBoundsIsStoredClippedAndShown)
{
    Select(mText->TreeNode());
    Change(Panel().edtRegionX, 5000);
    // The largest X that keeps the 64 wide region on the 1024 wide screen.
    EXPECT_EQ(mText->GetX(), 1024 - 64);
    EXPECT_EQ(Panel().edtRegionX->Value(), 1024 - 64);
    Change(Panel().edtRegionHeight, 500);
    EXPECT_EQ(mText->GetHeight(), 128);
    EXPECT_EQ(Panel().edtRegionHeight->Value(), 128);
    EXPECT_TRUE(mForm->Modified());
}

TEST_F(TMainFormPanel, RenameMarksTheProjectAndAnEmptyNameRestoresTheOld)
{
    Select(mText->TreeNode());
    Panel().edtRegionName->setText(QString());
    mForm->OnRegionOptionChangeExecute(Panel().edtRegionName);
    EXPECT_EQ(Panel().edtRegionName->text(), QStringLiteral(u"字幕1"));
    EXPECT_EQ(mText->Name(), QStringLiteral(u"字幕1"));
    EXPECT_FALSE(mForm->Modified());

    Panel().edtRegionName->setText(QStringLiteral("News"));
    mForm->OnRegionOptionChangeExecute(Panel().edtRegionName);
    EXPECT_EQ(mText->Name(), QStringLiteral("News"));
    EXPECT_EQ(mText->TreeNode()->text(0), QStringLiteral("News"));
    // The rename is a change of the project: closing asks to save it.
    EXPECT_TRUE(mForm->Modified());
}

TEST_F(TMainFormPanel, ContinuousLeftFollowsTheMoveLeftMode)
{
    Select(mText->TreeNode());
    Panel().cmbDisplayMode->setCurrentIndex(6);
    EXPECT_FALSE(Panel().chkContinuousLeft->isVisibleTo(mForm.get()));
    Panel().cmbDisplayMode->setCurrentIndex(3);
    EXPECT_TRUE(Panel().chkContinuousLeft->isVisibleTo(mForm.get()));
    EXPECT_EQ(mText->DisplayInfo()->GetModeIndex(), 3);
    if (Panel().chkContinuousLeft->isChecked())
        Panel().chkContinuousLeft->click();
    EXPECT_FALSE(mText->DisplayInfo()->GetContinuousLeft());
    EXPECT_EQ(mText->DisplayInfo()->GetEffectCode(), 3);
    Panel().chkContinuousLeft->click();
    EXPECT_TRUE(mText->DisplayInfo()->GetContinuousLeft());
    EXPECT_EQ(mText->DisplayInfo()->GetEffectCode(), 51);
    Panel().cmbDisplayMode->setCurrentIndex(6);
    EXPECT_FALSE(Panel().chkContinuousLeft->isVisibleTo(mForm.get()));
    Panel().cmbSpeed->setCurrentIndex(9);
    EXPECT_EQ(mText->DisplayInfo()->GetSpeed(), 10);
}

TEST_F(TMainFormPanel, FlashBorderControlsActOnTheSelectedRegionOrProgram)
{
    Select(mText->TreeNode());
    TRegionPanel& panel = Panel();
    auto sixEnabled = [&panel] {
        return QList<bool>{panel.optFlashBorderOneColor->isEnabled(),
                           panel.cmbFlashBorderOneColor->isEnabled(),
                           panel.optFlashBorderFlashColor->isEnabled(),
                           panel.cmbFlashBorderFlashColor->isEnabled(),
                           panel.cmbFlashBorderSpeed->isEnabled(),
                           panel.cmbFlashBorderDirection->isEnabled()};
    };
    EXPECT_EQ(sixEnabled(), QList<bool>({false, false, false, false, false, false}));
    // Checked with flash colours chosen: style 2 and the flash list's pattern.
    panel.optFlashBorderFlashColor->setChecked(true);
    panel.cmbFlashBorderFlashColor->setCurrentIndex(7);
    panel.chkFlashBorderEnabled->click();
    EXPECT_TRUE(mText->GetFlashBorder()->Enabled());
    EXPECT_EQ(mText->GetFlashBorder()->Style(), 2);
    EXPECT_EQ(mText->GetFlashBorder()->StyleIndex(), 7u);
    EXPECT_EQ(sixEnabled(), QList<bool>({true, false, true, true, true, true}));
    // Unchecked: the border is off and the six controls disabled.
    panel.chkFlashBorderEnabled->click();
    EXPECT_FALSE(mText->GetFlashBorder()->Enabled());
    EXPECT_EQ(sixEnabled(), QList<bool>({false, false, false, false, false, false}));

    // On a program node the group acts on the program's border.
    Select(mProgram->TreeNode());
    panel.optFlashBorderOneColor->setChecked(true);
    panel.chkFlashBorderEnabled->click();
    EXPECT_TRUE(mProgram->FlashBorder()->Enabled());
    EXPECT_EQ(mProgram->FlashBorder()->Style(), 1);
    EXPECT_FALSE(mText->GetFlashBorder()->Enabled());
    panel.cmbFlashBorderDirection->setCurrentIndex(4);
    EXPECT_EQ(mProgram->FlashBorder()->Direction(), 4u);
    EXPECT_EQ(panel.cmbFlashBorderDirection->toolTip(),
              panel.cmbFlashBorderDirection->currentText());

    // On a screen node they act on nothing.
    Select(mScreen->TreeNode());
    mForm->SetModified(false);
    panel.chkFlashBorderEnabled->click();
    EXPECT_FALSE(mForm->Modified());
}

TEST_F(TMainFormPanel, FlashTextAndPictureRegionsGetTheirFramesAndANewPictureStartsARichText)
{
    TRegionInfo* flash =
        AddRegion(*mForm, *mProgram, rtFlashText, QStringLiteral(u"炫动字1"), 96, 0, 64, 32);
    TRegionInfo* picture =
        AddRegion(*mForm, *mProgram, rtPicture, QStringLiteral(u"图文1"), 160, 0, 64, 32);
    mForm->SetModified(false);
    Select(flash->TreeNode());
    EXPECT_TRUE(mForm->FlashTextFrame()->isVisibleTo(mForm.get()));
    // Flash text chooses its dynamic style in place of the entry effect.
    EXPECT_TRUE(Panel().cmbDisplayStyle->isVisibleTo(mForm.get()));
    EXPECT_FALSE(Panel().cmbDisplayMode->isVisibleTo(mForm.get()));
    Panel().cmbDisplayStyle->setCurrentIndex(3);
    EXPECT_EQ(flash->DisplayInfo()->Style(), 3);

    // The add-picture command's flag: filling the new region's panel opens the shared editor.
    QList<QDialog*> shown;
    mForm->PictureFrame()->SetDialogRunner([&shown](QDialog& dialog) {
        shown.append(&dialog);
        return int(QDialog::Rejected);
    });
    mForm->SetStartNewEntry(true);
    Select(picture->TreeNode());
    EXPECT_TRUE(mForm->PictureFrame()->isVisibleTo(mForm.get()));
    EXPECT_FALSE(Panel().cmbDisplayStyle->isVisibleTo(mForm.get()));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], mForm->RtfEditor());
    // Only once.
    Select(mText->TreeNode());
    Select(picture->TreeNode());
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(TMainFormPanel, TheBottomAreaFitsThePanelShownUntilTheUserDragsIt)
{
    mForm->resize(1280, 800);
    QCoreApplication::processEvents();
    auto* box = mForm->findChild<QScrollArea*>(QStringLiteral("ScrollBoxRegionParams"));
    auto* splitter = mForm->findChild<QSplitter*>(QStringLiteral("SplitterBottom"));
    ASSERT_TRUE(box && splitter);
    for (QTreeWidgetItem* node : {mText->TreeNode(), mClock->TreeNode(), mProgram->TreeNode()}) {
        Select(node);
        QCoreApplication::processEvents();
        SCOPED_TRACE(node->text(0).toStdString());
        // The whole panel shows: no row of it hides below the window's edge.
        EXPECT_FALSE(box->verticalScrollBar()->isVisible());
        EXPECT_GE(box->viewport()->height(), Panel().sizeHint().height());
        EXPECT_GE(splitter->sizes()[0], 200);
    }

    // Once the user has dragged the splitter, selecting keeps the height the user chose.
    QWidget* handle = splitter->handle(1);
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip - QPoint(0, 40));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(0, 40));
    QCoreApplication::processEvents();
    const QList<int> chosen = splitter->sizes();
    Select(mText->TreeNode());
    QCoreApplication::processEvents();
    EXPECT_EQ(splitter->sizes(), chosen);
}

TEST_F(TMainFormPanel, TheWindowFitsTheScreensPeopleHaveInBothLanguages)
{
    TRegionInfo* timer =
        AddRegion(*mForm, *mProgram, rtTiming, QStringLiteral(u"计时1"), 0, 0, 64, 32);
    TRegionInfo* watch =
        AddRegion(*mForm, *mProgram, rtWatch, QStringLiteral(u"表盘1"), 0, 0, 32, 32);
    mForm->SetModified(false);
    const TLanguageHandler& language = TLanguageHandler::Current();
    auto* bar = mForm->MainToolBar();
    auto* params = mForm->findChild<QScrollArea*>(QStringLiteral("ScrollBoxRegionParams"));
    auto* canvas = mForm->findChild<QScrollArea*>(QStringLiteral("ScrollBoxMonitor"));
    ASSERT_TRUE(bar && params && canvas);
    struct Size
    {
        int width;
        int height;
    } sizes[] = {{1024, 768}, {1366, 768}};
    for (const char* file : {"en.xml", "zh-CN.xml"}) {
        int index = -1;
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
            for (QTreeWidgetItem* node : {mText->TreeNode(), mClock->TreeNode(), timer->TreeNode(),
                                          watch->TreeNode(), mProgram->TreeNode()}) {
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
                if (auto* more =
                        bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"))) {
                    EXPECT_FALSE(more->isVisible());
                }
                // The panel's groups wrap instead of scrolling sideways.
                EXPECT_FALSE(params->horizontalScrollBar()->isVisible());
                EXPECT_LE(Panel().width(), params->viewport()->width());
                EXPECT_GE(canvas->height(), 200);
            }
        }
    }
}

TEST_F(TMainFormPanel, TheDynamicBackgroundCommandPointsAtTheProgramsSettings)
{
    QLabel* light = mForm->DynamicBackgroundFrame()->HighlightImage();
    ASSERT_FALSE(light->pixmap().isNull());
    QAbstractButton* button = nullptr;
    for (QAction* action : mForm->MainToolBar()->actions())
        if (action->objectName() == QLatin1String("btnAddAmimateBackground"))
            button = qobject_cast<QAbstractButton*>(mForm->MainToolBar()->widgetForAction(action));
    ASSERT_NE(button, nullptr);
    struct Case
    {
        const char* step;
        std::function<void()> act;
        bool shown;
    };
    const Case cases[] = {
        {"at start", [] {}, false},
        {"Ctrl+1 on a region",
         [&] {
             Select(mText->TreeNode());
             QAction* command =
                 mForm->Commands().Action(QStringLiteral("ActionAddAmimateBackground"));
             ASSERT_EQ(command->shortcut(), QKeySequence(QStringLiteral("Ctrl+1")));
             command->trigger();
         },
         true},
        {"a region selected", [&] { Select(mClock->TreeNode()); }, false},
        {"the tool button", [&] { button->click(); }, true},
        {"the screen selected", [&] { Select(mScreen->TreeNode()); }, false},
        {"the command from the screen",
         [&] { ASSERT_TRUE(mForm->Commands().Run(TCommandId::ActionAddAmimateBackground)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        c.act();
        EXPECT_EQ(light->isVisibleTo(mForm.get()), c.shown);
        if (c.shown) {
            EXPECT_EQ(mForm->Tree()->currentItem(), mProgram->TreeNode());
        }
    }
}
