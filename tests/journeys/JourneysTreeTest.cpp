// The project tree, the preview, the screen parameters and the USB export tried as a user
// would: nodes clicked, the tree's popup menu, renaming in place, shortcut keys and tool-bar
// buttons on the real main window. Each journey is a few steps with one verdict at its end.
#include "tests/journeys/TreeJourneySupport.h"

#include "content/cardfiles/SCFBinaryFile.h"
#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/helpers/NowSource.h"
#include "model/project/TProjectHandler.h"
#include "model/regions/TTextRegionInfo.h"
#include "send/UsbExportJob.h"
#include "tests/content/CardFileStructure.h"
#include "tests/send/SendTestSupport.h"
#include "tests/xvfb/CardFileFacts.h"
#include "ui/controls/TEasySpinEdit.h"
#include "ui/dialogs/screen/TdlgMonitorSetting.h"
#include "ui/dialogs/send/TDlgUsbForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

using namespace treejourney;
using namespace Qt::StringLiterals;

namespace {

QTreeWidgetItem* Node(TProjectTree& tree, int screen, int program = -1, int region = -1)
{
    QTreeWidgetItem* node = tree.topLevelItem(screen);
    if (node && program >= 0)
        node = node->child(program);
    if (node && region >= 0)
        node = node->child(region);
    return node;
}

// Long enough for a loaded machine; a dialog still up then fails its journey.
constexpr int kDialogLimitMs = 60000;

} // namespace

// 7. The tree: copy and paste, move, delete, clone, rename. A second screen cannot take the
// first one's name, and the last screen cannot be deleted; the saved project keeps the order.
TEST_F(Journey, TheTreeCopiesMovesDeletesClonesAndRenames)
{
    TProjectTree& tree = *mForm->Tree();
    ClickNode(tree, Node(tree, 0));
    Press(Qt::Key_0, Qt::ControlModifier);
    Press(Qt::Key_2, Qt::ControlModifier);
    Press(Qt::Key_2, Qt::ControlModifier);
    ASSERT_EQ(TreeNames(tree),
              (QStringList{QStringLiteral(u"显示屏1"), QStringLiteral(u"  节目"),
                           QStringLiteral(u"    字幕1"), QStringLiteral(u"    字幕2")}));

    // Copy the first text, paste it into the program, move the copy up once.
    ASSERT_TRUE(ChooseFromTreeMenu(*mForm, Node(tree, 0, 0, 0), "mnuTreeProgramListCopy"));
    ASSERT_TRUE(ChooseFromTreeMenu(*mForm, Node(tree, 0, 0), "mnuTreeProgramListPaste"));
    EXPECT_EQ(tree.currentItem(), Node(tree, 0, 0, 2));
    ASSERT_TRUE(ChooseFromTreeMenu(*mForm, Node(tree, 0, 0, 2), "mnuTreeProgramListMoveUp"));
    // The first node cannot move up.
    EXPECT_FALSE(ChooseFromTreeMenu(*mForm, Node(tree, 0), "mnuTreeProgramListMoveUp"));

    // Copy the program onto its screen, then delete the copy with the Delete key.
    ASSERT_TRUE(ChooseFromTreeMenu(*mForm, Node(tree, 0, 0), "mnuTreeProgramListCopy"));
    ASSERT_TRUE(ChooseFromTreeMenu(*mForm, Node(tree, 0), "mnuTreeProgramListPaste"));
    ASSERT_NE(Node(tree, 0, 1), nullptr);
    EXPECT_EQ(Node(tree, 0, 1)->text(0), QStringLiteral(u"复件 节目"));
    EXPECT_EQ(Node(tree, 0, 1)->childCount(), 3);
    ClickNode(tree, Node(tree, 0, 1));
    mBoxes.Answer(QMessageBox::Yes);
    QTest::keyClick(&tree, Qt::Key_Delete);
    EXPECT_EQ(Screen().Programs().Count(), 1);

    // Clone the screen; the clone cannot take the first screen's name, but a new one.
    ASSERT_TRUE(ChooseFromTreeMenu(*mForm, Node(tree, 0), "mnuCopyLedFactory"));
    ASSERT_EQ(mForm->Screens().Count(), 2);
    EXPECT_EQ(tree.currentItem(), Node(tree, 1, 0, 0));
    RenameNode(tree, Node(tree, 1), QStringLiteral(u"显示屏1"));
    EXPECT_EQ(Screen(1).Settings().Name(), QStringLiteral(u"复件 显示屏1"));
    RenameNode(tree, Node(tree, 1), QStringLiteral(u"大厅"));
    EXPECT_EQ(Screen(1).Settings().Name(), QStringLiteral(u"大厅"));
    EXPECT_TRUE(mForm->windowTitle().contains(QStringLiteral(u" - 大厅 - ")))
        << mForm->windowTitle().toStdString();
    const QStringList beforeDelete = ModelNames(*mForm);

    // Delete the first screen with the tool button, then the last one is refused.
    ClickNode(tree, Node(tree, 0));
    mBoxes.Answer(QMessageBox::Yes);
    ClickToolButton(*mForm->MainToolBar(), "btnDelete");
    ClickNode(tree, Node(tree, 0));
    QTest::keyClick(&tree, Qt::Key_Delete);

    const QStringList expected = {QStringLiteral(u"大厅"), QStringLiteral(u"  节目"),
                                  QStringLiteral(u"    字幕1"), QStringLiteral(u"    复件 字幕1"),
                                  QStringLiteral(u"    字幕2")};
    EXPECT_EQ(beforeDelete.mid(5), expected);
    EXPECT_EQ(ModelNames(*mForm), expected);
    EXPECT_EQ(TreeNames(tree), expected);
    EXPECT_EQ(
        BoxTexts(mBoxes),
        (QStringList{QStringLiteral(u"确认要删除吗？"), QStringLiteral(u"屏幕名称不允许重复!"),
                     QStringLiteral(u"确认要删除吗？"),
                     QStringLiteral(u"不能删除，工程必须至少存在一个屏幕！")}));
    Press(Qt::Key_S, Qt::ControlModifier);
    TLedFactoryList saved;
    GetProjectHandler().OpenProject(saved, mForm->ProjectFileName(),
                                    mServices->Config().ScanSets());
    ASSERT_EQ(saved.Count(), 1);
    QStringList savedRegions;
    for (TRegionInfo* region : saved[0]->Programs()[0]->Regions())
        savedRegions.append(QStringLiteral("    ") + region->Name());
    EXPECT_EQ(savedRegions, expected.mid(2));
}

// 8. The preview: a text region pushed against the edges and paged with the canvas buttons;
// F9 locks the window (nothing can be edited or added, only the zoom still works) and F9 again
// gives everything back.
TEST_F(Journey, ThePreviewLocksTheWindowUntilItStops)
{
    TProjectTree& tree = *mForm->Tree();
    ClickNode(tree, Node(tree, 0));
    Press(Qt::Key_0, Qt::ControlModifier);
    Press(Qt::Key_2, Qt::ControlModifier);
    auto* text = dynamic_cast<TTextRegionInfo*>(Screen().Programs()[0]->Regions()[0]);
    ASSERT_NE(text, nullptr);
    // One line several times as wide as the square region.
    QString lines;
    for (int i = 1; i <= 40; ++i)
        lines += QStringLiteral("Word %1 ").arg(i);
    text->SetRtf(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 ") + lines +
                 QStringLiteral("}"));
    const int width = Screen().Settings().Width();
    const int height = Screen().Settings().Height();
    ClickNode(tree, tree.TreeNode(text));
    ASSERT_GT(text->PageCount(), 1);

    QToolBar& canvas = *mForm->ClientToolBar();
    ClickToolButton(canvas, "ToolButtonRegionRight");
    ClickToolButton(canvas, "ToolButtonRegionBottom");
    const QRect pushed = text->GetRect();
    ClickToolButton(canvas, "ToolButtonNextRegionPage");
    ClickToolButton(canvas, "ToolButtonNextRegionPage");
    ClickToolButton(canvas, "ToolButtonLastRegionPage");
    const QString page = mForm->PageInfoLabel()->text();
    ClickToolButton(canvas, "ToolButtonZoomOut");
    ClickToolButton(canvas, "ToolButtonZoomOut");

    Press(Qt::Key_F9);
    ASSERT_TRUE(Screen().Previewing());
    QStringList unlocked;
    auto noteEnabled = [&unlocked](const QString& what, bool enabled) {
        if (enabled)
            unlocked.append(what);
    };
    noteEnabled(QStringLiteral("tree"), tree.isEnabled());
    noteEnabled(QStringLiteral("panel"), mForm->BottomPanel()->isEnabled());
    noteEnabled(QStringLiteral("menu"), mForm->menuBar()->isEnabled());
    noteEnabled(QStringLiteral("canvas"), mForm->Monitor()->PanelProgramMonitor()->isEnabled());
    for (QAction* action : mForm->MainToolBar()->actions())
        if (!action->isSeparator())
            noteEnabled(action->objectName(), action->isEnabled());
    for (QAction* action : canvas.actions())
        if (!action->isSeparator() && !action->objectName().isEmpty())
            noteEnabled(action->objectName(), action->isEnabled());
    // The shortcuts of the add and delete commands reach nothing meanwhile, the zoom works.
    QTest::keyClick(mForm.get(), Qt::Key_2, Qt::ControlModifier);
    QTest::keyClick(mForm.get(), Qt::Key_0, Qt::ControlModifier);
    QTest::keyClick(&tree, Qt::Key_Delete);
    ClickToolButton(canvas, "ToolButtonZoomIn");
    const int previewZoom = mForm->Monitor()->Zoom();
    const QString previewCaption =
        mForm->Commands().Action(QStringLiteral("ActionPreview"))->text();
    Press(Qt::Key_F9);

    EXPECT_EQ(pushed, QRect(width - pushed.width(), height - pushed.height(), pushed.width(),
                            pushed.height()));
    EXPECT_EQ(page, QStringLiteral(u"第2页 / 共%1页").arg(text->PageCount()));
    EXPECT_EQ(
        unlocked,
        (QStringList{QStringLiteral("ActionPreview"), QStringLiteral("ToolButtonZoomInit"),
                     QStringLiteral("ToolButtonZoomOut"), QStringLiteral("ToolButtonZoomIn")}));
    EXPECT_EQ(previewZoom, 2);
    EXPECT_EQ(previewCaption, QStringLiteral(u"停止"));
    EXPECT_EQ(ModelNames(*mForm),
              (QStringList{QStringLiteral(u"显示屏1"), QStringLiteral(u"  节目"),
                           QStringLiteral(u"    字幕1")}));
    EXPECT_TRUE(mBoxes.Shown().isEmpty());
    // Stopped: everything is back, and the add commands work again.
    EXPECT_FALSE(Screen().Previewing());
    EXPECT_EQ(mForm->Commands().Action(QStringLiteral("ActionPreview"))->text(),
              QStringLiteral(u"预览"));
    EXPECT_TRUE(tree.isEnabled());
    EXPECT_TRUE(mForm->menuBar()->isEnabled());
    ClickToolButton(canvas, "ToolButtonRegionLeft");
    EXPECT_EQ(text->GetX(), 0);
    Press(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(Screen().Programs()[0]->Regions().Count(), 2);
}

// 10. Screen parameters (F3): the card's own parameters read back into the dialog from the
// card on 127.0.0.1, a new scan set made from the dialog and chosen, and OK: the screen takes
// the card's size and colour and the new set, which the installation keeps. The card's screen
// is smaller: a region at the right edge of the old one stays on the new one.
TEST_F(Journey, ScreenParametersReadTheCardBackAndTakeANewScanSet)
{
    TProjectTree& tree = *mForm->Tree();
    ClickNode(tree, Node(tree, 0));
    Press(Qt::Key_0, Qt::ControlModifier);
    Press(Qt::Key_2, Qt::ControlModifier);
    TRegionInfo* region = Screen().Programs()[0]->Regions()[0];
    ClickToolButton(*mForm->ClientToolBar(), "ToolButtonRegionRight");
    ASSERT_EQ(region->GetRect(), QRect(Screen().Settings().Width() - 128, 0, 128, 128));
    ClickNode(tree, Node(tree, 0));
    sendtest::CardOnLink card(sendtest::Link::Udp, Screen().Settings());
    ASSERT_TRUE(card.Ready());
    const QByteArray model = Screen().Settings().ControlCardInfo().Model().toLatin1();
    card.Card().SetCardInfoText("P" + model + ",V3.1,D1048576,S000000000000042,c2,g0,");
    // What the card was set up with: 320 x 48, dual colour, the built-in scan set, and its
    // link where it is reached now.
    TMonitorInfo onCard;
    onCard.Assign(Screen().Settings());
    onCard.SetWidth(320);
    onCard.SetHeight(48);
    onCard.SetColorMode(1);
    onCard.SetScanSetIndex(0, mServices->Config().ScanSets());
    card.Card().SetConfigurationFile(SCFBinaryFile(&onCard, false).MakeBytes());
    const int setsBefore = int(TSystemConfigHandler::Instance()->ScanSets().size());
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(mForm->Modified());

    struct Seen
    {
        int width = 0, height = 0, color = -1;
        QString board;
        QString readStatus;
    } seen;
    int step = 0;
    DialogUser user(
        [&](QDialog* dialog) {
            auto button = [dialog](const char* name) {
                return dialog->findChild<QPushButton*>(QLatin1String(name));
            };
            if (auto* screen = qobject_cast<TdlgMonitorSetting*>(dialog)) {
                if (step == 0) {
                    QTest::mouseClick(button("btnReadParams"), Qt::LeftButton);
                    step = 1;
                } else if (step == 1) {
                    if (screen->Logic().IsReading() || !button("btnOK")->isEnabled())
                        return false;
                    seen.width =
                        dialog->findChild<TEasySpinEdit*>(QStringLiteral("edtMonitorWidth"))
                            ->Value();
                    seen.height =
                        dialog->findChild<TEasySpinEdit*>(QStringLiteral("edtMonitorHeight"))
                            ->Value();
                    seen.color =
                        dialog->findChild<QComboBox*>(QStringLiteral("cmbMonitorColorMode"))
                            ->currentIndex();
                    // The scan-set dialog opens here and is answered before the click returns.
                    step = 2;
                    QTest::mouseClick(button("btnAddScanSetInfo"), Qt::LeftButton);
                } else if (step == 3) {
                    // The status the read-back posted to the window has arrived by now.
                    seen.readStatus = mForm->StatusPanel()->text();
                    seen.board = dialog->findChild<QComboBox*>(QStringLiteral("cmbBoardType"))
                                     ->currentText();
                    QTest::mouseClick(button("btnOK"), Qt::LeftButton);
                    return true;
                }
                return false;
            }
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("edtScanSetName"));
            name->setFocus();
            QTest::keyClicks(name, QStringLiteral("Hall P10"));
            dialog->findChild<QComboBox*>(QStringLiteral("cmbScanType"))->setCurrentIndex(3);
            dialog->findChild<QComboBox*>(QStringLiteral("cmbScanLines"))->setCurrentIndex(2);
            dialog->findChild<QComboBox*>(QStringLiteral("cmbWrap"))->setCurrentIndex(2);
            QTest::mouseClick(button("btnOK"), Qt::LeftButton);
            step = 3;
            return true;
        },
        kDialogLimitMs);
    Press(Qt::Key_F3);

    EXPECT_EQ(user.Seen(),
              (QStringList{QStringLiteral("TdlgMonitorSetting"), QStringLiteral("TDlgScanSet")}));
    // The card's values showed in the dialog once read back.
    EXPECT_EQ(seen.width, 320);
    EXPECT_EQ(seen.height, 48);
    EXPECT_EQ(seen.color, 1);
    EXPECT_EQ(seen.readStatus, QStringLiteral(u"参数回读成功。"));
    EXPECT_GE(card.Card().RequestCount(), 2);
    // The new set was chosen and reached the screen with the card's values.
    const QList<TScanSetInfo>& sets = TSystemConfigHandler::Instance()->ScanSets();
    ASSERT_EQ(int(sets.size()), setsBefore + 1);
    const int added = TSystemConfigHandler::Instance()->PelvarFirstIndex() >= 0
                          ? TSystemConfigHandler::Instance()->PelvarFirstIndex() - 1
                          : int(sets.size()) - 1;
    EXPECT_EQ(sets[added].Name, QStringLiteral("Hall P10"));
    EXPECT_EQ(sets[added].ScanType, 8);
    EXPECT_EQ(sets[added].RowCount, 4);
    EXPECT_EQ(sets[added].WindingDigit, 16);
    EXPECT_EQ(seen.board, TSystemConfigHandler::Instance()->GetScanSetDisplayName(sets[added]));
    const TMonitorInfo& settings = Screen().Settings();
    EXPECT_EQ(settings.Width(), 320);
    EXPECT_EQ(settings.Height(), 48);
    EXPECT_EQ(settings.ColorMode(), 1);
    EXPECT_EQ(settings.ScanSetIndex(), added);
    EXPECT_EQ(settings.ScanSet().Name, QStringLiteral("Hall P10"));
    EXPECT_EQ(settings.ControlCardInfo().Id(), QStringLiteral("000000000000042"));
    // The window follows: the canvas and the screen's panel show the new size, and the
    // project is to be saved.
    EXPECT_EQ(mForm->Monitor()->PanelProgramMonitor()->size(),
              QSize(320, 48) * mForm->Monitor()->Zoom());
    EXPECT_EQ(
        mForm->MonitorParamsPanel()->findChild<QLabel*>(QStringLiteral("txtMonitorWidth"))->text(),
        QStringLiteral("320"));
    EXPECT_TRUE(mForm->Modified());
    // The region moved in from the old right edge and was cut to the new height; pushed
    // against the right and bottom edges it stays on the screen.
    EXPECT_EQ(region->GetRect(), QRect(320 - 128, 0, 128, 48));
    ClickNode(tree, tree.TreeNode(region));
    ClickToolButton(*mForm->ClientToolBar(), "ToolButtonRegionRight");
    ClickToolButton(*mForm->ClientToolBar(), "ToolButtonRegionBottom");
    EXPECT_EQ(region->GetRect(), QRect(320 - 128, 0, 128, 48));
    EXPECT_TRUE(ReadBytes(InstallFolders::ConfigPath() + QStringLiteral("configs.xml"))
                    .contains("Hall P10"));
    EXPECT_TRUE(mBoxes.Shown().isEmpty()) << BoxTexts(mBoxes).join(u'|').toStdString();
}

// 14. USB export (F11): opened before any stick is plugged in, the dialog says so; once two
// drives come, an NTFS drive is refused with its warning and gets nothing, and the FAT stick
// gets the eight card files (the screen uses the scan tool's set, so its extension goes too)
// with the brightness the user chose; they read back from the FAT image as built.
TEST_F(Journey, UsbExportWritesTheEightFilesToAFatStickAndRefusesNtfs)
{
    // The scan tool's set with its extension, there before the program starts.
    Stop();
    ASSERT_TRUE(QDir().mkpath(InstallFolders::PelvarPath()));
    const QString tool = InstallFolders::PelvarPath() + QStringLiteral("Tool0");
    WriteBytes(tool + QStringLiteral(".SCF"),
               CardFileStructure::ReadHexFixture(QStringLiteral("scf_external_set_file.hex")));
    QByteArray extension = CardFileStructure::ReadHexFixture(QStringLiteral("sef_set_file.hex"));
    extension.append(QByteArray(560 - extension.size(), '\x5A'));
    WriteBytes(tool + QStringLiteral(".SEF"), extension);
    Start();
    const NowSource::FixedScope now(QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7)));

    TProjectTree& tree = *mForm->Tree();
    ClickNode(tree, Node(tree, 0));
    Press(Qt::Key_0, Qt::ControlModifier);
    Press(Qt::Key_2, Qt::ControlModifier);
    static_cast<TTextRegionInfo*>(Screen().Programs()[0]->Regions()[0])
        ->SetRtf(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 Hello}"));
    // The unit board: the scan tool's set, chosen in the screen parameters.
    const int toolSet = TSystemConfigHandler::Instance()->PelvarFirstIndex();
    ASSERT_GE(toolSet, 0);
    {
        DialogUser user([toolSet](QDialog* dialog) {
            dialog->findChild<QComboBox*>(QStringLiteral("cmbBoardType"))->setCurrentIndex(toolSet);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOK")),
                              Qt::LeftButton);
            return true;
        });
        Press(Qt::Key_F3);
    }
    ASSERT_EQ(Screen().Settings().ScanSetIndex(), toolSet);

    FatStick stick(mInstallation.Folder().File(QStringLiteral("usb")));
    RemovableDrive ntfs;
    ntfs.RootPath = mInstallation.Folder().File(QStringLiteral("ntfs"));
    ntfs.Label = QStringLiteral("BACKUP");
    ntfs.FileSystem = QStringLiteral("ntfs");
    ntfs.FreeBytes = qint64(1) << 30;
    ASSERT_TRUE(QDir().mkpath(ntfs.RootPath));
    ListedDriveProvider drives;
    const struct Plugged
    {
        RemovableDriveProvider* previous;
        ~Plugged() { RemovableDriveProvider::Install(previous); }
    } plugged{RemovableDriveProvider::Install(&drives)};

    int step = 0;
    QString noDrive;
    bool noDriveExport = true;
    TDlgUsbForm::StatusKind ntfsStatus = TDlgUsbForm::StatusKind::None;
    TDlgUsbForm::StatusKind status = TDlgUsbForm::StatusKind::None;
    QString prompt;
    DialogUser user(
        [&](QDialog* dialog) {
            auto* usb = qobject_cast<TDlgUsbForm*>(dialog);
            if (!usb)
                return false;
            auto* list = dialog->findChild<QComboBox*>(QStringLiteral("cmbUsbDrivers"));
            auto* exportButton = dialog->findChild<QPushButton*>(QStringLiteral("btnExport"));
            if (step == 0) {
                // Nothing plugged in yet; then both drives come while the dialog is open.
                noDrive = usb->PromptText();
                noDriveExport = exportButton->isEnabled();
                drives.SetDrives({ntfs, stick.Drive()});
                list->setCurrentIndex(0);
                QTest::mouseClick(exportButton, Qt::LeftButton);
                ntfsStatus = usb->Status();
                // The brightness at 7, then the FAT stick.
                ClickCheckBox(*dialog->findChild<QCheckBox*>(QStringLiteral("chkLight")));
                dialog->findChild<TEasySpinEdit*>(QStringLiteral("edtLight"))->SetValue(7);
                list->setCurrentIndex(1);
                QTest::mouseClick(exportButton, Qt::LeftButton);
                step = 1;
                return false;
            }
            if (!usb->Closable())
                return false;
            status = usb->Status();
            prompt = usb->PromptText();
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnCancel")),
                              Qt::LeftButton);
            return true;
        },
        kDialogLimitMs);
    Press(Qt::Key_F11);
    ASSERT_TRUE(stick.Unplug());

    EXPECT_EQ(user.Seen(), QStringList{QStringLiteral("TDlgUsbForm")});
    EXPECT_EQ(BoxTexts(mBoxes), QStringList{QStringLiteral(u"只能使用FAT或FAT32格式化的U盘！")});
    EXPECT_EQ(noDrive, QStringLiteral(u"未找到U盘，请插入U盘！"));
    EXPECT_FALSE(noDriveExport);
    EXPECT_EQ(ntfsStatus, TDlgUsbForm::StatusKind::None);
    EXPECT_TRUE(QDir(ntfs.RootPath).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(status, TDlgUsbForm::StatusKind::Success);
    EXPECT_EQ(prompt, QStringLiteral(u"文件已成功导入到U盘。"));
    // What reached the stick holds for the screen too.
    EXPECT_EQ(Screen().Settings().BrightnessStatus(), 2);
    EXPECT_EQ(Screen().Settings().DisplayInfo().BrightValue(), 7);

    ASSERT_EQ(stick.Names(), (QStringList{u"ALL.dcf"_s, u"ALL.dcx"_s, u"ALL.rcf"_s, u"ALL.rcx"_s,
                                          u"ALL.scf"_s, u"ALL.scx"_s, u"ALL.sef"_s, u"ALL.sex"_s}))
        << (stick.RealFat() ? "FAT image" : "folder");
    // Read at the files' byte offsets. The scan tool's set: 16 zero bytes, this screen's size,
    // then the set file's own bytes from its offset 30 on (its address 40.41.42.43 and port
    // 0x3B3A), with this screen's colour byte (one colour, no grey: 0x01). The brightness 7
    // chosen (flags 0x80). One program with its text region.
    QStringList facts;
    for (const QString& name : stick.Names()) {
        const QByteArray bytes = stick.Read(name);
        // ALL.scx is an SCF in the other word order, and so on.
        const QString asKind = name.endsWith(u'x') ? name.chopped(1) + u'f' : name;
        EXPECT_EQ(xvfbcheck::CardFileProblems(asKind, bytes), QStringList()) << name.toStdString();
        if (!name.endsWith(u'x'))
            facts << xvfbcheck::CardFileFacts(name, bytes);
    }
    EXPECT_EQ(facts, (QStringList{
                         u"ALL.dcf: DCF flags 0x80 brightness 7 clock 1899-12-30 day 6 0:0:0"_s,
                         u"ALL.rcf: RCF members 3: ALL.ccf s_p0.pcf p0_r0.acf"_s,
                         u"ALL.rcf/ALL.ccf: CCF programs 1: s_p0.pcf s_p0_b.bcf"_s,
                         u"ALL.rcf/s_p0.pcf: PCF regions 1: p0_r0.acf"_s,
                         u"ALL.rcf/p0_r0.acf: ACF kind 1 at 0,0 size 128x128 pages 1 first page "
                         u"effect 51 speed 1 stay 0 lit 102"_s,
                         u"ALL.scf: SCF 1024x128 colour byte 0x01 address 40.41.42.43 port 15162"_s,
                     }));
    // The extension: the set's .SEF file from its offset 10 on behind a header of its own
    // (560 bytes), with the set's number 0 that the program wrote at offset 540 of the set file.
    QByteArray sef("SEF\x01", 4);
    sef += QByteArray("\x30\x02\x00\x00\x00\x00", 6) + extension.mid(10);
    sef[540] = 0;
    sef[541] = 0;
    EXPECT_EQ(stick.Read(u"ALL.sef"_s).toHex().toStdString(), sef.toHex().toStdString());
    // The other word order: the same files where they carry no pixel words.
    for (const char* name : {"ALL.scf", "ALL.sef", "ALL.dcf"}) {
        SCOPED_TRACE(name);
        const QString other = QString::fromLatin1(name).chopped(1) + u'x';
        EXPECT_EQ(stick.Read(other), stick.Read(QString::fromLatin1(name)));
    }
    // Both pixel-word orders of the content: the text's pixels, as counted by hand, each way.
    EXPECT_NE(stick.Read(QStringLiteral("ALL.rcf")), stick.Read(QStringLiteral("ALL.rcx")));
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "ALL.rcf" : "ALL.rcx");
        ExpectHelloPage(xvfbcheck::ContainerMember(
                            stick.Read(swapped ? u"ALL.rcf"_s : u"ALL.rcx"_s), u"p0_r0.acf"_s),
                        128, 128, 63, swapped);
    }
    if (!stick.RealFat())
        GTEST_SKIP() << (stick.ToolsMissing() ? "" : "machine: ")
                     << "the export went to a plain folder, not a FAT image: no "
                     << stick.Missing().toStdString();
}
