// What a dialog shows when a long job ends (a send, a USB export, a card command, a group
// send), and the line it leaves in the main window's status bar, so that neither a failure nor a
// success can go unseen: a failure's reason is the headline in the error colour, the progress
// bar turns to the error colour and a Close button appears once the worker has ended; either
// outcome leaves "<time> <screen>: <job>, succeeded/failed" in the status bar, in the language
// the user reads at the moment.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QProgressBar;
class QWidget;

class OutcomeRules
{
public:
    enum class State
    {
        Idle,
        Running,
        Succeeded,
        Failed
    };

    static QColor ErrorColor() { return QColor(192, 0, 0); }
    static QColor SuccessColor() { return QColor(0, 128, 0); }

    // A job starts: every earlier outcome is forgotten.
    void Start();
    // A status line while the job runs.
    void Status(const QString& text);
    // The job succeeded; `text` is what the dialog says of it (may be empty).
    void Succeed(const QString& text = QString());
    // The job failed because of `reason`; an empty reason takes the last status line. The
    // status lines after the reason (and those that come later) are its details.
    void Fail(const QString& reason = QString());
    // The worker has ended (nothing runs any more): a failed job may now be closed.
    void WorkerEnded() { mWorkerRunning = false; }

    State Current() const { return mState; }
    bool Failed() const { return mState == State::Failed; }
    bool Succeeded() const { return mState == State::Succeeded; }
    // The headline: the failure's reason, or the success text; empty while running.
    QString Headline() const;
    // The status lines that came after the reason (what the user should do next).
    QStringList Details() const { return mDetails; }
    // The colour of the headline and of the progress bar; invalid while nothing ended.
    QColor Color() const;
    // A failed job whose worker has ended offers a Close button.
    bool CloseOffered() const { return mState == State::Failed && !mWorkerRunning; }

    // What an ended job was, as the status bar keeps it: the screen, the job (a text of the
    // language file, or a fixed text where it has no key), whether it failed and when. The
    // status bar says it again in each language the user switches to.
    struct Entry
    {
        QString screenName;
        QString jobSection; // empty: jobText is the job whatever the language
        QString jobKey;
        QString jobText; // the job's text when it was reported; the default of its key
        bool failed = false;
        QDateTime at;
        // A job over several screens (the batch send): how many it tried, how many of them
        // succeeded and the names of those that failed; screenName is then empty.
        int batchTried = 0;
        int batchSucceeded = 0;
        QStringList batchFailed;
        bool operator==(const Entry&) const = default;
    };
    // The entry's line in the current language: "<time> <screen>: <job>, succeeded/failed";
    // for a job over several screens "<time> <job>: <n> of <m> screens succeeded", followed by
    // the screens that failed.
    static QString StatusBarLine(const Entry& entry);
    // The entry of a job over several screens, at the clock's now: `tried` screens, those of
    // `failed` failed, the job named by a text of the language file.
    static Entry BatchEntry(int tried, const QStringList& failed, const QString& jobSection,
                            const QString& jobKey, const QString& jobText);
    // Sends an entry to the main window's status bar, when it listens.
    static void Post(const Entry& entry);
    // Sends the ended job (at the clock's now) to the main window's status bar, when it
    // listens. The job is named by a text of the language file (`jobText` its built-in text).
    void Report(const QString& screenName, const QString& jobSection, const QString& jobKey,
                const QString& jobText) const;

    // The main window's status bar: receives every reported job.
    using Sink = std::function<void(const Entry& entry)>;
    static void SetStatusBarSink(Sink sink);

    // Paints `headline` with the outcome's text and colour (hidden while nothing ended), and
    // `bar` (when given) in the outcome's colour.
    void ShowIn(QLabel* headline, QProgressBar* bar = nullptr) const;
    // Gives `widget`'s text `color` (the palette's own text colour when invalid).
    static void Paint(QWidget* widget, const QColor& color);
    // A result page's headline: `mark` shows Mark(success), `caption` reads in the outcome's
    // colour and bold.
    static void ShowMark(QLabel* mark, QLabel* caption, bool success);
    // A pictogram drawn in code: a tick in a green disc, or a cross in a red disc.
    static QPixmap Mark(bool success, int size = 32, qreal devicePixelRatio = 1.0);

private:
    State mState = State::Idle;
    bool mWorkerRunning = false;
    QStringList mLines;
    QString mHeadline;
    QStringList mDetails;
};
