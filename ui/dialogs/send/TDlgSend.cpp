// The send dialog.
#include "ui/dialogs/send/TDlgSend.h"

#include "core/Exception.h"
#include "core/helpers/NowSource.h"
#include "core/language/TLanguageHandler.h"
#include "core/language/TextSection.h"
#include "model/project/TLedFactory.h"
#include "ui/controls/FormTranslator.h"
#include "ui/dialogs/send/TSendDataThread.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const TextSection kMessages = TextSection::Messages();

// "进度比例：40%"; a prompt ending in a Latin letter or sign gets a blank before the number.
QString ProgressLabel(int percent)
{
    QString prompt =
        kMessages.Text(QStringLiteral("Comm.ProgressPrompt"), QStringLiteral("进度比例："));
    // The last character is read only when the prompt is non-empty; a prompt ending in a
    // full-width sign gets no blank.
    if (!prompt.isEmpty() && prompt.back().unicode() < 0x2000)
        prompt += QLatin1Char(' ');
    return prompt + QString::number(percent) + QStringLiteral("%");
}

} // namespace

TDlgSend::TDlgSend(TLedFactory* screen, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgSend"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    LabelOutcome = new QLabel(this);
    LabelOutcome->setObjectName(QStringLiteral("LabelOutcome"));
    LabelOutcome->setWordWrap(true);
    // An ignored width lets the wrapped bold headline follow the dialog's width instead of setting
    // it.
    LabelOutcome->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    {
        QFont bold = LabelOutcome->font();
        bold.setBold(true);
        LabelOutcome->setFont(bold);
    }
    // The headline stays hidden until ShowEnd, and HeadlineText returns an empty string while it
    // is hidden.
    LabelOutcome->hide();

    MemoStatus = new QPlainTextEdit(this);
    MemoStatus->setObjectName(QStringLiteral("MemoStatus"));
    MemoStatus->setReadOnly(true);
    MemoStatus->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoStatus->setMinimumSize(440, 220);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    LabelStatus = new QLabel(Panel1);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    // A long failure text wraps instead of widening the dialog.
    LabelStatus->setWordWrap(true);
    LabelStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    LabelProgress = new QLabel(Panel1);
    LabelProgress->setObjectName(QStringLiteral("LabelProgress"));
    LabelProgress->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(LabelStatus, 1);
    panelLayout->addWidget(LabelProgress, 0, Qt::AlignRight | Qt::AlignTop);

    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Hidden until ShowEnd offers it. Clicks go through reject, which does nothing while the send
    // runs.
    btnClose->hide();
    connect(btnClose, &QPushButton::clicked, this, &TDlgSend::reject);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    closeRow->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelOutcome);
    layout->addWidget(MemoStatus, 1);
    layout->addWidget(ProgressBar1);
    layout->addWidget(Panel1);
    layout->addLayout(closeRow);

    TimerSend = new QTimer(this);
    TimerSend->setObjectName(QStringLiteral("TimerSend"));
    TimerSend->setInterval(10);
    // Single shot, so showing the dialog starts the send once. showEvent starts the timer and
    // StartSend stops it, in case StartSend was called directly first.
    TimerSend->setSingleShot(true);
    connect(TimerSend, &QTimer::timeout, this, &TDlgSend::StartSend);

    Retranslate();
    SetScreen(screen);
}

TDlgSend::~TDlgSend()
{
    // The thread is joined before any control goes, and its queued signals die with the dialog.
    mThread.reset();
}

void TDlgSend::SetScreen(TLedFactory* screen)
{
    mScreen = screen;
    Retranslate();
}

// Null until SendDone has moved the thread's outcome in, which never happens when Prepare failed.
const ScreenSendJob::Outcome* TDlgSend::Outcome() const
{
    return mOutcome.get();
}

void TDlgSend::Retranslate()
{
    const TLanguageHandler& language = TLanguageHandler::Current();
    FormTranslator(language).TranslateForm(this);
    QString caption = language.GetText(QStringLiteral("TDlgSend"), QStringLiteral("Caption"),
                                       QStringLiteral("数据发送"));
    // The screen's name joins the caption only when a screen is set.
    if (mScreen)
        caption += QStringLiteral(" - ") + mScreen->Settings().Name();
    setWindowTitle(caption);
    btnClose->setText(language.GetText(QStringLiteral("TDlgSend"),
                                       QStringLiteral("btnClose.Caption"),
                                       QStringLiteral("关闭(&C)")));
    // mPercent stays -1 until the first ShowProgress, so the progress label stays empty until
    // then.
    if (mPercent >= 0)
        LabelProgress->setText(ProgressLabel(mPercent));
}

void TDlgSend::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

QStringList TDlgSend::MemoLines() const
{
    QStringList lines = MemoStatus->toPlainText().split(QLatin1Char('\n'));
    // Splitting empty text yields one empty string, so an empty log returns an empty list.
    if (lines.size() == 1 && lines.first().isEmpty())
        lines.clear();
    return lines;
}

QString TDlgSend::StatusText() const
{
    return LabelStatus->text();
}
QString TDlgSend::ProgressText() const
{
    return LabelProgress->text();
}
int TDlgSend::ProgressValue() const
{
    return ProgressBar1->value();
}
QString TDlgSend::HeadlineText() const
{
    return LabelOutcome->isHidden() ? QString() : LabelOutcome->text();
}
bool TDlgSend::CloseButtonShown() const
{
    return !btnClose->isHidden();
}
QColor TDlgSend::ProgressColor() const
{
    return ProgressBar1->palette().color(QPalette::Highlight);
}

void TDlgSend::ShowStatus(const QString& text)
{
    LabelStatus->setText(text);
    mShown.Status(text);
    // Each status adds two log lines, the time from NowSource and then the text, while the status
    // label keeps only the latest.
    MemoStatus->appendPlainText(NowSource::Now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    MemoStatus->appendPlainText(text);
    FitHeight();
    emit StatusShown(text);
}

void TDlgSend::FitHeight()
{
    // The smallest size the layout gives a window leaves out the lines a wrapped headline or
    // status takes at the window's width: without growing, the log, the progress bar and the
    // status would be squeezed over each other. A text set a moment ago has only asked its
    // parents to lay out again, so the dialog is measured once they have.
    QMetaObject::invokeMethod(
        this,
        [this] {
            QLayout* column = layout();
            // activate computes any pending layout first. Without height-for-width nothing wraps
            // and there is nothing to do. The dialog only grows, never shrinks, to the height the
            // column needs at its current width.
            column->activate();
            if (!column->hasHeightForWidth())
                return;
            const int needed = column->totalHeightForWidth(width());
            if (needed > height())
                resize(width(), needed);
        },
        Qt::QueuedConnection);
}

void TDlgSend::ShowProgress(int percent, int remainingSeconds)
{
    // A percentage out of range shows as 0, as Percentage does. It is kept so Retranslate can
    // rebuild the label in another language.
    mPercent = percent < 0 || percent > 100 ? 0 : percent;
    ProgressBar1->setValue(mPercent);
    LabelProgress->setText(ProgressLabel(mPercent));
    // A negative time left (no rate yet, or a Stopped display) leaves the status label showing its
    // last text.
    if (remainingSeconds >= 0)
        LabelStatus->setText(TLanguageHandler::Current().GetMessageFmt(
            QStringLiteral("Comm.RemainTimePrompt"), QStringLiteral("剩余时间：约%d秒"),
            {remainingSeconds}));
}

void TDlgSend::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // mStarted keeps a second show from starting another send. The send itself starts from the
    // timer, after this show event has returned.
    if (!mStarted && mAutoStart)
        TimerSend->start();
}

void TDlgSend::StartSend()
{
    TimerSend->stop();
    // A dialog sends at most once. Without a screen nothing happens and mStarted stays false.
    if (mStarted || !mScreen)
        return;
    mStarted = true;
    mShown.Start();
    ScreenSendJob::Input input;
    try {
        input = ScreenSendJob::Prepare(*mScreen);
    } catch (const Exception& e) {
        ShowStatus(TLanguageHandler::Current().GetMessageFmt(
            QStringLiteral("Comm.SendDataFileFail"), QStringLiteral("发送失败，错误原因：%s。"),
            {e.Message()}));
        ShowEnd(true);
        Finish(true);
        return;
    }
    mThread = std::make_unique<TSendDataThread>(std::move(input));
    // The factory's manager replaces the job's before the thread starts, so the whole send uses
    // it.
    if (mManagerFactory)
        mThread->Job().SetManager(mManagerFactory());
    connect(mThread.get(), &TSendDataThread::StatusShown, this, &TDlgSend::ShowStatus);
    connect(mThread.get(), &TSendDataThread::ProgressChanged, this, [this] {
        // A progress signal handled after SendDone has reset the thread is dropped.
        if (!mThread)
            return;
        const SendProgress::Display progress = mThread->TakeProgress();
        ShowProgress(progress.Percent, progress.RemainingSeconds);
    });
    connect(mThread.get(), &TSendDataThread::SendDone, this, &TDlgSend::SendDone);
    // Set before the thread starts, so the close box, Esc and reject() are refused from the first
    // packet on.
    mBusy = true;
    mThread->start();
}

void TDlgSend::SendDone()
{
    if (!mThread)
        return;
    // Waiting joins the thread before its outcome is moved out and the thread object is destroyed.
    mThread->wait();
    mOutcome = std::make_unique<ScreenSendJob::Outcome>(std::move(mThread->Outcome()));
    mThread.reset();
    mBusy = false;
    bool failed = !mOutcome->Success;
    QString reason = mOutcome->FailureText;
    try {
        // Storing what the send learnt can still fail. A failed send keeps its own reason; a
        // successful one takes the exception's message as its reason.
        ScreenSendJob::ApplyOutcome(*mScreen, *mOutcome);
    } catch (const Exception& e) {
        ShowStatus(e.Message());
        if (!failed)
            reason = e.Message();
        failed = true;
    }
    ShowEnd(failed, reason);
    Finish(failed);
}

void TDlgSend::ShowEnd(bool failed, const QString& reason)
{
    // The worker's end and the result are recorded first, then ShowIn paints the headline and the
    // progress bar from them.
    mShown.WorkerEnded();
    if (failed)
        mShown.Fail(reason);
    else
        mShown.Succeed();
    mShown.ShowIn(LabelOutcome, ProgressBar1);
    if (failed) {
        // The headline says what went wrong; the label below says what follows from it.
        if (!mShown.Details().isEmpty())
            LabelStatus->setText(mShown.Details().join(QLatin1Char('\n')));
        OutcomeRules::Paint(LabelStatus, OutcomeRules::ErrorColor());
    }
    // Batch mode hides Close because Finish closes the dialog by itself.
    btnClose->setVisible(mShown.CloseOffered() && !mBatchMode);
    FitHeight();
    if (mScreen)
        mShown.Report(mScreen->Settings().Name(), QStringLiteral("TDlgSend"),
                      QStringLiteral("Caption"), QStringLiteral("数据发送"));
}

void TDlgSend::Finish(bool failed)
{
    mFailed = failed;
    emit SendFinished(failed);
    // mFailed is set before the signal so handlers already see Failed(). A failed send outside
    // batch mode stays open for its Close button. done() is called directly, so reject's busy
    // check is not involved.
    if (!failed || mBatchMode)
        QTimer::singleShot(mCloseDelayMs, this, [this] {
            QDialog::done(mFailed ? QDialog::Rejected : QDialog::Accepted);
        });
}

void TDlgSend::reject()
{
    // While the thread runs, Esc and reject() do nothing; closeEvent refuses the close box in the
    // same way.
    if (mBusy)
        return;
    QDialog::reject();
}

void TDlgSend::closeEvent(QCloseEvent* event)
{
    if (mBusy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
