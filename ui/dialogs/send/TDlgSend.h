// The send dialog: shows one whole send of a screen's content to its card (status lines with
// their times, the progress of the file in progress, the time left) while TSendDataThread does
// the work. Opened modally by the main window for its Send action and, once per screen, for its
// batch send:
//
//     TDlgSend dialog(screen, mainWindow);
//     dialog.SetBatchMode(batch);
//     dialog.exec();            // Accepted when the content reached the card
//     if (dialog.Failed()) ...
//
// The send starts 10 ms after the dialog is shown. A successful send closes the dialog by
// itself; a failed one leaves it open with its reason as the headline and a Close button, or
// closes it too in batch mode. Either leaves a line in the main window's status bar. While the send
// runs the dialog refuses to close (close box, Esc, reject()). What the send learnt (the card's
// answer, the file names, a screen left off) is stored into the screen when the thread has
// finished.
#pragma once

#include "send/ScreenSendJob.h"
#include "ui/dialogs/OutcomeRules.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;
class TLedFactory;
class TSendDataThread;

class TDlgSend : public QDialog
{
    Q_OBJECT

public:
    // The pause between the last status and the dialog closing by itself.
    static constexpr int kCloseDelayMs = 200;
    int CloseDelayMs() const { return mCloseDelayMs; }
    void SetCloseDelayMs(int ms) { mCloseDelayMs = ms; }

    // `screen` is not owned and must outlive the dialog.
    explicit TDlgSend(TLedFactory* screen, QWidget* parent = nullptr);
    ~TDlgSend() override;

    TLedFactory* Screen() const { return mScreen; }
    // Keeps the screen and puts its name into the caption.
    void SetScreen(TLedFactory* screen);
    // Set before showing: a failed send closes the dialog too.
    bool BatchMode() const { return mBatchMode; }
    void SetBatchMode(bool on) { mBatchMode = on; }
    // After the dialog closed: the send did not reach its end.
    bool Failed() const { return mFailed; }
    // The send thread is running.
    bool Busy() const { return mBusy; }
    // The outcome of the send, once it is over (null before).
    const ScreenSendJob::Outcome* Outcome() const;
    // What the dialog shows of the outcome: the headline, its colour, the Close button.
    const OutcomeRules& Shown() const { return mShown; }
    QString HeadlineText() const;
    bool CloseButtonShown() const;
    QColor ProgressColor() const;

    // Replaces the protocol manager of the next send (the group sends and tests give their own).
    void SetManagerFactory(std::function<std::unique_ptr<ProtocolManager>()> factory)
    {
        mManagerFactory = std::move(factory);
    }

    // What the controls show (for the screenshots and the tests).
    QStringList MemoLines() const;
    QString StatusText() const;
    QString ProgressText() const;
    int ProgressValue() const;

    // The two displays the thread drives.
    void ShowStatus(const QString& text);
    void ShowProgress(int percent, int remainingSeconds);

    // Starts the send now (the timer does it 10 ms after showing).
    void StartSend();
    // Shows the end of a send as the thread's end does: `failed` with `reason` (empty: the
    // last status) (the screenshots show outcomes without a send).
    void ShowEnd(bool failed, const QString& reason = QString());
    // Off: showing the dialog does not start the send (the screenshots fill it by hand).
    void SetAutoStart(bool on) { mAutoStart = on; }

signals:
    // Every status the send showed, in order.
    void StatusShown(const QString& text);
    // The send is over (the thread has finished and what it learnt is stored); the dialog
    // closes 200 ms later when it succeeded or in batch mode.
    void SendFinished(bool failed);

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();
    // Grows the dialog to the height its wrapped texts need at its width.
    void FitHeight();
    void SendDone();
    void Finish(bool failed);

    TLedFactory* mScreen = nullptr;
    bool mBatchMode = false;
    bool mFailed = false;
    bool mBusy = false;
    bool mStarted = false;
    bool mAutoStart = true;
    int mPercent = -1;
    int mCloseDelayMs = kCloseDelayMs;
    std::function<std::unique_ptr<ProtocolManager>()> mManagerFactory;
    std::unique_ptr<TSendDataThread> mThread;
    std::unique_ptr<ScreenSendJob::Outcome> mOutcome;
    OutcomeRules mShown;

    QLabel* LabelOutcome;
    QPlainTextEdit* MemoStatus;
    QProgressBar* ProgressBar1;
    QWidget* Panel1;
    QLabel* LabelStatus;
    QLabel* LabelProgress;
    QPushButton* btnClose;
    QTimer* TimerSend;
};
