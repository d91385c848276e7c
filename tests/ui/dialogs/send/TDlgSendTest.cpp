// The send dialog against the simulated card: the memo's time and text lines in order, the
// progress reaching 100, closing by itself after a success (and after a failure in batch mode),
// refusing to close while the send runs, and many sends in a row with nothing touched after it
// was freed.
#include "ui/dialogs/send/TDlgSend.h"

#include "core/helpers/ModelThread.h"
#include "core/helpers/NowSource.h"
#include "tests/send/SendTestSupport.h"
#include "tests/ui/dialogs/StatusBarLines.h"
#include "tests/ui/frames/LanguageScope.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using sendtest::CardOnLink;
using sendtest::Installation;
using sendtest::Link;
using sendtest::RunUntil;

class TDlgSendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mScreen = sendtest::MakeScreen(mInstallation.Folder().Path(), QStringLiteral("Hall"),
                                       mInstallation.Config().ScanSets());
        mScreen->SetOnModified([](const void*) {});
    }

    // Shows the dialog and runs its send until it has finished; false when it never did.
    static bool SendToTheEnd(TDlgSend& dialog)
    {
        bool finished = false;
        // The connection goes with `context` before `finished` does.
        QObject context;
        QObject::connect(&dialog, &TDlgSend::SendFinished, &context,
                         [&finished](bool) { finished = true; });
        dialog.show();
        dialog.StartSend();
        return RunUntil([&] { return finished; });
    }

    Installation mInstallation;
    std::unique_ptr<TLedFactory> mScreen;
};

TEST_F(TDlgSendTest, ASuccessfulSendShowsEveryStepThenClosesByItself)
{
    CardOnLink card(Link::Udp, mScreen->Settings());
    ASSERT_TRUE(card.Ready());
    NowSource::FixedScope now(QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7)));
    StatusBarLines statusBar;
    TDlgSend dialog(mScreen.get());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("数据发送 - Hall"));
    EXPECT_TRUE(dialog.StatusText().isEmpty());
    EXPECT_TRUE(dialog.ProgressText().isEmpty());
    EXPECT_FALSE(dialog.Failed());
    EXPECT_FALSE(dialog.BatchMode());

    int result = -1;
    QObject::connect(&dialog, &QDialog::finished, [&result](int code) { result = code; });
    dialog.open();
    ASSERT_TRUE(RunUntil([&] { return result >= 0; }));
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(dialog.Failed());
    EXPECT_FALSE(dialog.Busy());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.ProgressValue(), 100);
    EXPECT_EQ(dialog.ProgressText(), QStringLiteral("进度比例：100%"));

    const QStringList lines = dialog.MemoLines();
    const QStringList texts{
        QStringLiteral("正在连接控制卡，请稍候..."),     QStringLiteral("正在生成屏参文件..."),
        QStringLiteral("正在生成内容数据..."),           QStringLiteral("正在发送屏参文件..."),
        QStringLiteral("内容数据准备完毕，开始发送..."), QStringLiteral("发送成功。")};
    ASSERT_EQ(lines.size(), 2 * texts.size()) << lines.join(u'\n').toStdString();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(lines[2 * i], QStringLiteral("2026-12-16 09:41:07"));
        EXPECT_EQ(lines[2 * i + 1], texts[i]);
    }
    EXPECT_EQ(dialog.StatusText(), QStringLiteral("发送成功。"));
    ASSERT_NE(dialog.Outcome(), nullptr);
    EXPECT_TRUE(dialog.Outcome()->Success);
    // The dialog is gone; the status bar keeps the success with the screen and the time.
    ASSERT_EQ(statusBar.Lines().size(), 1);
    EXPECT_EQ(statusBar.Lines()[0].first, QStringLiteral("09:41:07 Hall：数据发送，成功"));
    EXPECT_FALSE(statusBar.Lines()[0].second);
    EXPECT_FALSE(dialog.CloseButtonShown());
}

TEST_F(TDlgSendTest, AFailureStaysOpenAndTheDialogRefusesToCloseWhileItSends)
{
    CardOnLink card(Link::Udp, mScreen->Settings());
    ASSERT_TRUE(card.Ready());
    card.Card().SetSilent(true);
    // Slow the card's silence down, so the send is still running when the dialog is told to
    // close.
    card.Card().SetOnUnanswered([] {});
    mScreen->Settings().CommunicationParameter().SetDelay(1);
    TDlgSend dialog(mScreen.get());
    bool finished = false;
    bool failed = false;
    QObject::connect(&dialog, &TDlgSend::SendFinished, [&](bool f) {
        finished = true;
        failed = f;
    });
    dialog.show();
    dialog.StartSend();
    ASSERT_TRUE(dialog.Busy());
    EXPECT_FALSE(dialog.CloseButtonShown());
    EXPECT_TRUE(dialog.HeadlineText().isEmpty());
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());

    // Waits of the link clock now end at once.
    LinkTiming::AdvanceClockMs(3600 * 1000);
    card.Card().SetOnUnanswered([] { LinkTiming::AdvanceClockMs(3600 * 1000); });
    ASSERT_TRUE(RunUntil([&] { return finished; }));
    EXPECT_TRUE(failed);
    EXPECT_TRUE(dialog.Failed());
    EXPECT_FALSE(dialog.Busy());
    EXPECT_EQ(dialog.StatusText(), QStringLiteral("操作失败，请检查串口或网络是否正常。"));
    EXPECT_EQ(dialog.HeadlineText(),
              QStringLiteral("发送失败，错误原因：查询控制卡时控制卡没有回复。"));
    EXPECT_TRUE(dialog.CloseButtonShown());
    // Well past the pause after which a success would have closed it.
    RunUntil([] { return false; }, 3 * TDlgSend::kCloseDelayMs);
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
}

// A card that refuses a step of the download: the memo says which step and what the card
// answered, then that its screen was left off.
TEST_F(TDlgSendTest, AFailedDownloadShowsTheStepTheCardRefused)
{
    CardOnLink card(Link::Udp, mScreen->Settings());
    ASSERT_TRUE(card.Ready());
    card.Card().SetStatus(20, 1);
    StatusBarLines statusBar;
    TDlgSend dialog(mScreen.get());
    ASSERT_TRUE(SendToTheEnd(dialog));
    EXPECT_TRUE(dialog.Failed());
    const QStringList lines = dialog.MemoLines();
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[lines.size() - 3],
              QStringLiteral("发送失败，错误原因：清除内容时控制卡回复了状态 1。"));
    EXPECT_EQ(lines.last(),
              QStringLiteral("控制卡的屏幕已关闭，其内容不完整，请检查连接后重新发送。"));
    // The reason is the headline, in the error colour like the bar; what follows from it is
    // the line below; the dialog offers to close and the status bar keeps the failure.
    EXPECT_EQ(dialog.HeadlineText(), lines[lines.size() - 3]);
    EXPECT_EQ(dialog.StatusText(), lines.last());
    EXPECT_EQ(dialog.Shown().Color(), OutcomeRules::ErrorColor());
    EXPECT_EQ(dialog.ProgressColor(), OutcomeRules::ErrorColor());
    EXPECT_TRUE(dialog.CloseButtonShown());
    ASSERT_EQ(statusBar.Lines().size(), 1);
    EXPECT_TRUE(statusBar.Lines()[0].first.endsWith(QStringLiteral("Hall：数据发送，失败")));
    EXPECT_TRUE(statusBar.Lines()[0].second);
    dialog.reject();
}

// The card refuses the first packet of the download's second file, right after the first file
// (one packet) reached 100 %: the dialog shows the refused file's own share, none of it.
TEST_F(TDlgSendTest, AFileRefusedAtItsFirstPacketShowsItsOwnPercentage)
{
    CardOnLink card(Link::Udp, mScreen->Settings());
    ASSERT_TRUE(card.Ready());
    card.Card().SetReplyBodyAt(4, 2, "3");
    TDlgSend dialog(mScreen.get());
    ASSERT_TRUE(SendToTheEnd(dialog));
    EXPECT_TRUE(dialog.Failed());
    const QStringList requests = card.Card().RequestSequence();
    ASSERT_TRUE(requests.contains(QStringLiteral("4:ALL.ccf@0")))
        << requests.join(u'|').toStdString();
    EXPECT_TRUE(dialog.HeadlineText().contains(QStringLiteral(u"的第 1 个包")))
        << dialog.HeadlineText().toStdString();
    EXPECT_EQ(dialog.ProgressValue(), 0);
    EXPECT_EQ(dialog.ProgressText(), QStringLiteral("进度比例：0%"));
    dialog.reject();
}

TEST_F(TDlgSendTest, InBatchModeAFailureClosesTheDialogWithFailed)
{
    CardOnLink card(Link::Udp, mScreen->Settings());
    ASSERT_TRUE(card.Ready());
    card.Card().SetSilent(true);
    TDlgSend dialog(mScreen.get());
    dialog.SetBatchMode(true);
    int result = -1;
    QObject::connect(&dialog, &QDialog::finished, [&result](int code) { result = code; });
    dialog.open();
    ASSERT_TRUE(RunUntil([&] { return result >= 0; }));
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(dialog.Failed());
    EXPECT_FALSE(dialog.isVisible());
}

// Under the sanitizers: every dialog is freed right after it closed, while its thread's last
// signals may still be on their way.
TEST_F(TDlgSendTest, FiftySendsInARowEachCloseAndFreeCleanly)
{
    CardOnLink card(Link::Udp, mScreen->Settings());
    ASSERT_TRUE(card.Ready());
    const int violations = ModelThread::Violations();
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        auto dialog = std::make_unique<TDlgSend>(mScreen.get());
        dialog->SetCloseDelayMs(0);
        int result = -1;
        QObject::connect(dialog.get(), &QDialog::finished, [&result](int code) { result = code; });
        dialog->open();
        ASSERT_TRUE(RunUntil([&] { return result >= 0; }));
        ASSERT_EQ(result, QDialog::Accepted) << dialog->StatusText().toStdString();
        dialog.reset();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(ModelThread::Violations(), violations);
}

TEST_F(TDlgSendTest, ADialogFreedWhileItSendsStopsAndJoinsItsThread)
{
    CardOnLink card(Link::Udp, mScreen->Settings());
    ASSERT_TRUE(card.Ready());
    card.Card().SetSilent(true);
    card.Card().SetOnUnanswered([] {});
    auto dialog = std::make_unique<TDlgSend>(mScreen.get());
    dialog->show();
    dialog->StartSend();
    ASSERT_TRUE(dialog->Busy());
    ASSERT_TRUE(card.Card().WaitForRequests(1, 30000));
    dialog.reset();
    QCoreApplication::processEvents();
}

} // namespace

namespace {

TEST(TDlgSendLanguageTest, TheCaptionFollowsTheLanguage)
{
    LanguageScope language;
    TLedFactory screen;
    screen.Settings().SetName(QStringLiteral("Hall"));
    TDlgSend dialog(&screen);
    dialog.SetAutoStart(false);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("数据发送 - Hall"));
    dialog.ShowProgress(40, 3);
    EXPECT_EQ(dialog.ProgressText(), QStringLiteral("进度比例：40%"));
    language.Switch(QStringLiteral("en"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Send data - Hall"));
    EXPECT_EQ(dialog.ProgressText(), QStringLiteral("Progress: 40%"));
    language.Switch(QStringLiteral("zh-CN"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("数据发送 - Hall"));
}

} // namespace

namespace {

// A failure whose reason wraps the headline onto two lines or more: the dialog grows, so the
// log, the progress bar, the status line and the Close button each keep their own room.
TEST(TDlgSendLayoutTest, AWrappedFailureHeadlineCoversNothing)
{
    LanguageScope language;
    for (const char* code : {"zh-CN", "en"}) {
        SCOPED_TRACE(code);
        language.Switch(QString::fromLatin1(code));
        TLedFactory screen;
        screen.Settings().SetName(QStringLiteral("Hall"));
        TDlgSend dialog(&screen);
        dialog.SetAutoStart(false);
        dialog.show();
        for (int i = 0; i < 12; ++i)
            dialog.ShowStatus(QStringLiteral("step %1").arg(i));
        QCoreApplication::processEvents();
        const QString reason =
            QStringLiteral("the card did not answer the third packet of file p0_r0.acf, ") +
            QStringLiteral("after every repeat the link allows; check the cable, the port ") +
            QStringLiteral("and the card's power, then send again");
        dialog.ShowStatus(reason);
        dialog.ShowEnd(true, reason);
        QCoreApplication::processEvents();

        auto* headline = dialog.findChild<QLabel*>(QStringLiteral("LabelOutcome"));
        auto* memo = dialog.findChild<QWidget*>(QStringLiteral("MemoStatus"));
        auto* bar = dialog.findChild<QWidget*>(QStringLiteral("ProgressBar1"));
        auto* status = dialog.findChild<QWidget*>(QStringLiteral("Panel1"));
        auto* close = dialog.findChild<QWidget*>(QStringLiteral("btnClose"));
        ASSERT_TRUE(headline && memo && bar && status && close);
        ASSERT_TRUE(headline->isVisible());
        ASSERT_TRUE(close->isVisible());
        // Two lines at least at the dialog's width.
        ASSERT_GE(headline->heightForWidth(headline->width()),
                  2 * headline->fontMetrics().lineSpacing());
        // Each part as tall as it asks to be, one below the other, inside the dialog.
        EXPECT_GE(headline->height(), headline->heightForWidth(headline->width()));
        EXPECT_GE(memo->height(), memo->minimumHeight());
        const QWidget* column[] = {headline, memo, bar, status, close};
        for (int i = 0; i + 1 < 5; ++i) {
            SCOPED_TRACE(column[i + 1]->objectName().toStdString());
            EXPECT_LE(column[i]->mapTo(&dialog, QPoint(0, column[i]->height())).y(),
                      column[i + 1]->mapTo(&dialog, QPoint(0, 0)).y());
        }
        EXPECT_LE(close->mapTo(&dialog, QPoint(0, close->height())).y(), dialog.height());
    }
}

} // namespace
