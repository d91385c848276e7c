// The outcome of a long job as its dialog and the status bar show it.
#include "ui/dialogs/OutcomeRules.h"

#include "core/helpers/NowSource.h"
#include "core/language/TLanguageHandler.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>

namespace {

// A function-local static is built on first use, and a single sink serves every OutcomeRules.
OutcomeRules::Sink& StatusBarSink()
{
    static OutcomeRules::Sink sink;
    return sink;
}

} // namespace

void OutcomeRules::Start()
{
    // The worker counts as running until WorkerEnded, so CloseOffered stays false during the job.
    mState = State::Running;
    mWorkerRunning = true;
    mLines.clear();
    mHeadline.clear();
    mDetails.clear();
}

void OutcomeRules::Status(const QString& text)
{
    // After a failure, lines become details rather than status lines; empty lines and repeats of
    // the headline are dropped.
    if (mState == State::Failed) {
        // What the job says after its failure (the screen left off, what to do next).
        if (!text.isEmpty() && text != mHeadline)
            mDetails << text;
        return;
    }
    // Before a failure, every line is kept, including empty ones.
    mLines << text;
}

void OutcomeRules::Succeed(const QString& text)
{
    mState = State::Succeeded;
    // An empty text takes the last status line: with the lines "Connecting" and "Sent", Succeed()
    // gives the headline "Sent".
    mHeadline = text.isEmpty() && !mLines.isEmpty() ? mLines.last() : text;
    mDetails.clear();
}

void OutcomeRules::Fail(const QString& reason)
{
    // A second Fail keeps the first reason as the headline and adds the new reason to the details.
    if (mState == State::Failed) {
        if (!reason.isEmpty() && reason != mHeadline)
            mDetails << reason;
        return;
    }
    mState = State::Failed;
    mDetails.clear();
    if (reason.isEmpty()) {
        // An empty reason takes the last status line and leaves no details.
        mHeadline = mLines.isEmpty() ? QString() : mLines.last();
        return;
    }
    mHeadline = reason;
    // Lines after the reason's last occurrence become details: with "A", "Timeout" and "Check
    // cable", Fail("Timeout") gives ["Check cable"]. A reason absent from the lines gives none.
    const qsizetype at = mLines.lastIndexOf(reason);
    if (at >= 0)
        mDetails = mLines.mid(at + 1);
}

QString OutcomeRules::Headline() const
{
    return mState == State::Succeeded || mState == State::Failed ? mHeadline : QString();
}

QColor OutcomeRules::Color() const
{
    // An invalid QColor in Idle or Running lets ShowIn hide the headline and restore the default
    // colours.
    switch (mState) {
    case State::Failed:
        return ErrorColor();
    case State::Succeeded:
        return SuccessColor();
    default:
        return QColor();
    }
}

QString OutcomeRules::StatusBarLine(const Entry& entry)
{
    const TLanguageHandler& language = TLanguageHandler::Current();
    // A batchTried above 0 selects the batch form, whatever screenName or failed hold.
    if (entry.batchTried > 0) {
        // Texts are looked up in the current language on every call, so the same entry reads
        // differently after a language switch.
        const QString job = language.GetText(entry.jobSection, entry.jobKey, entry.jobText);
        QString line =
            language.GetMessageFmt(QStringLiteral("Comm.BatchOutcomeLine"),
                                   QStringLiteral(u"%s %s：%d 个屏幕发送成功（共 %d 个）"),
                                   {entry.at.toString(QStringLiteral("hh:mm:ss")), job,
                                    entry.batchSucceeded, entry.batchTried});
        // Example: tried 3 with failed ["A", "B"] reports 1 of 3, then the failed names joined by
        // the separator from the language file.
        if (!entry.batchFailed.isEmpty())
            line += language.GetMessageFmt(
                QStringLiteral("Comm.BatchOutcomeFailed"), QStringLiteral(u"，发送失败：%s"),
                {entry.batchFailed.join(language.GetMessage(
                    QStringLiteral("Comm.BatchOutcomeNameSeparator"), QStringLiteral(u"、")))});
        return line;
    }
    const QString result =
        entry.failed
            ? language.GetMessage(QStringLiteral("Comm.OutcomeFailed"), QStringLiteral("失败"))
            : language.GetMessage(QStringLiteral("Comm.OutcomeSucceeded"), QStringLiteral("成功"));
    // An empty section uses jobText as it is, without a lookup.
    const QString job = entry.jobSection.isEmpty()
                            ? entry.jobText
                            : language.GetText(entry.jobSection, entry.jobKey, entry.jobText);
    return language.GetMessageFmt(
        QStringLiteral("Comm.OutcomeLine"), QStringLiteral(u"%s %s：%s，%s"),
        {entry.at.toString(QStringLiteral("hh:mm:ss")), entry.screenName, job, result});
}

void OutcomeRules::Report(const QString& screenName, const QString& jobSection,
                          const QString& jobKey, const QString& jobText) const
{
    // No entry is posted while the job is idle or running.
    if (mState != State::Succeeded && mState != State::Failed)
        return;
    Entry entry;
    entry.screenName = screenName;
    entry.jobSection = jobSection;
    entry.jobKey = jobKey;
    entry.jobText = jobText;
    entry.failed = mState == State::Failed;
    entry.at = NowSource::Now();
    Post(entry);
}

OutcomeRules::Entry OutcomeRules::BatchEntry(int tried, const QStringList& failed,
                                             const QString& jobSection, const QString& jobKey,
                                             const QString& jobText)
{
    Entry entry;
    entry.jobSection = jobSection;
    entry.jobKey = jobKey;
    entry.jobText = jobText;
    // The entry is failed when any screen failed; the successes are counted as tried minus
    // failures, for example 5 − 2 = 3.
    entry.failed = !failed.isEmpty();
    entry.at = NowSource::Now();
    entry.batchTried = tried;
    entry.batchSucceeded = tried - int(failed.size());
    entry.batchFailed = failed;
    return entry;
}

void OutcomeRules::Post(const Entry& entry)
{
    // An empty std::function tests false, so with no sink set the entry is dropped.
    if (const Sink& sink = StatusBarSink())
        sink(entry);
}

void OutcomeRules::SetStatusBarSink(Sink sink)
{
    // Replaces any earlier sink; an empty Sink stops posting.
    StatusBarSink() = std::move(sink);
}

void OutcomeRules::ShowIn(QLabel* headline, QProgressBar* bar) const
{
    const QColor color = Color();
    if (headline) {
        headline->setText(Headline());
        // Hidden with no outcome, or with an empty headline, such as after Succeed() with no text
        // and no status lines.
        headline->setVisible(color.isValid() && !Headline().isEmpty());
        Paint(headline, color);
    }
    if (bar) {
        QPalette palette = bar->palette();
        palette.setColor(QPalette::Highlight,
                         color.isValid() ? color : QPalette().color(QPalette::Highlight));
        bar->setPalette(palette);
    }
}

void OutcomeRules::Paint(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText,
                     color.isValid() ? color : QPalette().color(QPalette::WindowText));
    widget->setPalette(palette);
}

void OutcomeRules::ShowMark(QLabel* mark, QLabel* caption, bool success)
{
    // The mark is drawn at the label's pixel ratio so it stays sharp on high-DPI screens.
    mark->setPixmap(Mark(success, 32, mark->devicePixelRatioF()));
    // Records the outcome on the label, readable through property("success").
    mark->setProperty("success", success);
    Paint(caption, success ? SuccessColor() : ErrorColor());
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
}

QPixmap OutcomeRules::Mark(bool success, int size, qreal devicePixelRatio)
{
    // The pixmap holds size × ratio device pixels (32 at 2.0 gives 64×64), while drawing stays in
    // 32 logical units.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    painter.setPen(Qt::NoPen);
    painter.setBrush(success ? SuccessColor() : ErrorColor());
    // The disc is inset by 1 px so its antialiased edge is not cut off.
    painter.drawEllipse(QRectF(1, 1, s - 2, s - 2));
    // The stroke is an eighth of the size: 4 px at size 32.
    QPen pen(Qt::white, s / 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (success) {
        QPainterPath tick;
        // The points are fractions of the size so the tick scales; at 32 they are (9, 16.6),
        // (14.1, 21.8) and (23, 10.9).
        tick.moveTo(s * 0.28, s * 0.52);
        tick.lineTo(s * 0.44, s * 0.68);
        tick.lineTo(s * 0.72, s * 0.34);
        painter.drawPath(tick);
    } else {
        painter.drawLine(QPointF(s * 0.32, s * 0.32), QPointF(s * 0.68, s * 0.68));
        painter.drawLine(QPointF(s * 0.68, s * 0.32), QPointF(s * 0.32, s * 0.68));
    }
    return pixmap;
}
