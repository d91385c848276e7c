// The program tried as a user would: the real main window, keys and menu entries, answered
// message boxes and file dialogs, the simulated card on 127.0.0.1. Each journey is a few steps
// with one verdict at its end.
#include "tests/journeys/JourneySupport.h"

#include "core/language/TLanguageHandler.h"
#include "model/project/TProjectHandler.h"
#include "model/regions/TTextRegionInfo.h"
#include "tests/send/SendTestSupport.h"
#include "tests/xvfb/CardFileFacts.h"
#include "ui/controls/TEasySpinEdit.h"
#include "ui/dialogs/send/TDlgSend.h"
#include "ui/mainwindow/SingleInstance.h"
#include "ui/mainwindow/TDlgAbout.h"

#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace journey;
using namespace Qt::StringLiterals;

namespace {

const QString kText = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 Hello}");

// A screen with one program and one text region that shows something.
void FillScreen(TMainForm& form, TLedFactory& screen)
{
    TProgramInfo* program = AddProgram(form, screen, QStringLiteral("P1"));
    auto* text = static_cast<TTextRegionInfo*>(
        AddRegion(form, *program, rtText, QStringLiteral("T1"), 0, 0, 64, 16));
    text->SetRtf(kText);
}

// The screen talks to the card; the card answers with the screen's own model.
void PointAt(sendtest::CardOnLink& card, TLedFactory& screen)
{
    card.Card().SetCardInfoText("P" + screen.Settings().ControlCardInfo().Model().toLatin1() +
                                ",V3.1,D1048576,c1,g0,");
}

// The files the card received, in the order their first packets came.
QStringList ReceivedFileNames(const simcard::SimulatedCard& card)
{
    static const QRegularExpression packet(QStringLiteral("^\\d+:(.*)@\\d+$"));
    QStringList names;
    for (const QString& request : card.RequestSequence()) {
        const QRegularExpressionMatch match = packet.match(request);
        if (match.hasMatch() && !names.contains(match.captured(1)))
            names.append(match.captured(1));
    }
    return names;
}

QStringList TreeNames(const TMainForm& form)
{
    QStringList names;
    for (int i = 0; i < form.Tree()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* screen = form.Tree()->topLevelItem(i);
        names.append(screen->text(0));
        for (int j = 0; j < screen->childCount(); ++j) {
            names.append(QStringLiteral("  ") + screen->child(j)->text(0));
            for (int k = 0; k < screen->child(j)->childCount(); ++k)
                names.append(QStringLiteral("    ") + screen->child(j)->child(k)->text(0));
        }
    }
    return names;
}

} // namespace

// 1. First start: the default project with its one screen "显示屏1"; a second copy ends.
TEST_F(Journey, FirstStartShowsTheDefaultProjectAndASecondCopyEnds)
{
    ASSERT_EQ(mForm->Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(mForm->Tree()->topLevelItem(0)->text(0), QStringLiteral(u"显示屏1"));
    EXPECT_TRUE(QFileInfo::exists(mInstallation.ProjectFile()));
    EXPECT_TRUE(mBoxes.Shown().isEmpty());

    const QString program = QStringLiteral(DORVESSA_PROGRAM);
    if (!QFile::exists(program))
        GTEST_SKIP() << "the program is not built";
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    SingleInstance first;
    ASSERT_TRUE(first.TryAcquire());
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    second.start(program, {});
    ASSERT_TRUE(second.waitForStarted(30000));
    ASSERT_TRUE(second.waitForFinished(60000));
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(second.exitCode(), 0);
}

// 2. New with a 256 x 64 dual-colour screen: the file already there is not replaced without
// asking, and the new project gets the size and colours given in the screen parameters.
TEST_F(Journey, NewProjectDoesNotReplaceTheOldFileSilently)
{
    const QString old = mForm->ProjectFileName();
    const QByteArray before = ReadBytes(old);
    mFiles.Answer(old);
    mBoxes.Answer(QMessageBox::No);
    Choose("ActionNewProject");
    EXPECT_EQ(ReadBytes(old), before);
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().icon, MessageBoxService::Icon::Question);

    const QString fresh = mInstallation.ProjectFile(QStringLiteral("hall.pvz"));
    mFiles.Answer(fresh);
    DialogUser user([](QDialog* dialog) {
        dialog->findChild<TEasySpinEdit*>(QStringLiteral("edtMonitorWidth"))->SetValue(256);
        dialog->findChild<TEasySpinEdit*>(QStringLiteral("edtMonitorHeight"))->SetValue(64);
        dialog->findChild<QComboBox*>(QStringLiteral("cmbMonitorColorMode"))->setCurrentIndex(1);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        return true;
    });
    Choose("ActionNewProject");
    EXPECT_EQ(user.Seen(), QStringList{QStringLiteral("TdlgMonitorSetting")});
    EXPECT_EQ(ReadBytes(old), before);
    TLedFactoryList saved;
    GetProjectHandler().OpenProject(saved, fresh, mServices->Config().ScanSets());
    ASSERT_EQ(saved.Count(), 1);
    EXPECT_EQ(saved[0]->Settings().Width(), 256);
    EXPECT_EQ(saved[0]->Settings().Height(), 64);
    EXPECT_EQ(saved[0]->Settings().ColorMode(), 1);
}

// 12. Send: F10 sends the screen to the card on 127.0.0.1; the dialog reaches 100 % and
// "发送成功。", and the card holds the content built for the screen. With a silent card the
// failure shows and the dialog stays until closed.
TEST_F(Journey, SendReachesTheCardAndAFailureStaysOnScreen)
{
    FillScreen(*mForm, Screen());
    mForm->Tree()->setCurrentItem(mForm->Tree()->topLevelItem(0));
    sendtest::CardOnLink card(sendtest::Link::Udp, Screen().Settings());
    ASSERT_TRUE(card.Ready());
    PointAt(card, Screen());
    QString status;
    int progress = -1;
    {
        DialogUser user([&](QDialog* dialog) {
            auto* send = qobject_cast<TDlgSend*>(dialog);
            if (send) {
                status = send->StatusText();
                progress = send->ProgressValue();
            }
            return false;
        });
        Press(Qt::Key_F10);
        EXPECT_EQ(user.Seen(), QStringList{QStringLiteral("TDlgSend")});
    }
    EXPECT_EQ(status, QStringLiteral(u"发送成功。"));
    EXPECT_EQ(progress, 100);
    // What the card holds, read at the files' byte offsets: the default screen (1024 x 128, one
    // colour without grey: 0x01) on the card's address, one program, and the text region at
    // 0, 0 of 64 x 16 that a new region's effect 3 with its continuous left move plays as
    // effect 51 at speed 1 without a stay.
    const QStringList files = ReceivedFileNames(card.Card());
    EXPECT_EQ(files, (QStringList{u"ALL.SCF"_s, u"ALL.ccf"_s, u"s_p0.pcf"_s, u"p0_r0.acf"_s}));
    QStringList facts;
    for (const QString& name : files) {
        const QByteArray bytes = card.Card().ReceivedFile(name);
        EXPECT_EQ(xvfbcheck::CardFileProblems(name, bytes), QStringList()) << name.toStdString();
        facts << xvfbcheck::CardFileFacts(name, bytes);
    }
    const int port = Screen().Settings().CommunicationParameter().NetWork().Port();
    EXPECT_EQ(facts,
              (QStringList{
                  u"ALL.SCF: SCF 1024x128 colour byte 0x01 address 127.0.0.1 port %1"_s.arg(port),
                  u"ALL.ccf: CCF programs 1: s_p0.pcf s_p0_b.bcf"_s,
                  u"s_p0.pcf: PCF regions 1: p0_r0.acf"_s,
                  u"p0_r0.acf: ACF kind 1 at 0,0 size 64x16 pages 1 first page effect 51 "
                  u"speed 1 stay 0 lit 102"_s}));
    ExpectHelloPage(card.Card().ReceivedFile(u"p0_r0.acf"_s), 64, 16, 8, false);
    // A program without border: its border offset is the end of its 36 bytes.
    EXPECT_EQ(card.Card().ReceivedFile(u"s_p0.pcf"_s).size(), 36);
    EXPECT_TRUE(card.Card().Problems().isEmpty());

    card.Card().SetSilent(true);
    bool stayed = false;
    {
        DialogUser user([&](QDialog* dialog) {
            auto* send = qobject_cast<TDlgSend*>(dialog);
            if (send)
                status = send->StatusText();
            if (!send || send->Busy() || !send->Failed())
                return false;
            stayed = send->isVisible();
            status = send->StatusText();
            send->reject();
            return true;
        });
        Press(Qt::Key_F10);
        EXPECT_EQ(user.Seen(), QStringList{QStringLiteral("TDlgSend")});
    }
    EXPECT_TRUE(stayed);
    EXPECT_EQ(status, QStringLiteral(u"操作失败，请检查串口或网络是否正常。"));
}

// 15. Save, Save As, restart: the same tree; closing with changes: Cancel keeps the window,
// No closes without saving.
TEST_F(Journey, SavedProjectComesBackAfterARestart)
{
    FillScreen(*mForm, Screen());
    Screen().Settings().SetWidth(192);
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(mForm->Modified());
    const QString copy = mInstallation.ProjectFile(QStringLiteral("copy.pvz"));
    mFiles.Answer(copy);
    Choose("ActionSaveAsProject");
    EXPECT_EQ(mForm->ProjectFileName(), copy);
    const QStringList tree = TreeNames(*mForm);
    ASSERT_EQ(tree.size(), 3);

    Stop();
    Start();
    EXPECT_EQ(mForm->ProjectFileName(), copy);
    EXPECT_EQ(TreeNames(*mForm), tree);
    EXPECT_EQ(Screen().Settings().Width(), 192);

    Screen().Settings().SetWidth(200);
    const QByteArray saved = ReadBytes(copy);
    mBoxes.Answer(QMessageBox::Cancel);
    EXPECT_FALSE(mForm->close());
    EXPECT_TRUE(mForm->isVisible());
    mBoxes.Answer(QMessageBox::No);
    EXPECT_TRUE(mForm->close());
    EXPECT_EQ(ReadBytes(copy), saved);
}

// 16. The language switch: menus and the caption in English.
TEST_F(Journey, LanguageSwitchTurnsTheWindowEnglish)
{
    QAction* english = nullptr;
    for (QAction* action : mForm->LanguageGroup()->actions())
        if (action->text().contains(QStringLiteral("English")))
            english = action;
    ASSERT_NE(english, nullptr);
    english->trigger();
    QStringList menus;
    for (QAction* action : mForm->menuBar()->actions())
        menus.append(action->text());
    EXPECT_TRUE(menus.contains(QStringLiteral("&File"))) << menus.join(u'|').toStdString();
    EXPECT_TRUE(mForm->windowTitle().startsWith(QStringLiteral("Zelnor Text and Graphics Editor")))
        << mForm->windowTitle().toStdString();
    EXPECT_EQ(mForm->Commands().Action(QStringLiteral("ActionSend"))->text().contains(QChar(u'发')), false);
}

// 18. About shows the program's version.
TEST_F(Journey, AboutShowsTheVersion)
{
    QString version;
    DialogUser user([&](QDialog* dialog) {
        if (auto* about = qobject_cast<TDlgAbout*>(dialog))
            version = about->VersionLabel()->text();
        dialog->reject();
        return true;
    });
    Choose("ActionShowDialogAbout");
    EXPECT_EQ(user.Seen(), QStringList{QStringLiteral("TDlgAbout")});
    EXPECT_TRUE(version.contains(TSystemConfigHandler::GetFileVersion())) << version.toStdString();
}
