// What comes before a send, a batch send or a USB export of a screen: the content check that
// marks empty text and picture regions and asks whether to go on, and the batch send's loop
// over every screen of the project. The card commands give the loop what it needs as functions,
// so the rules run without a window.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;
class TLedFactory;
class TRegionInfo;

// What the content check before a send decided: go on; the user answered No to the question
// about empty regions; or refused (no region, or only empty ones), with no choice asked of the
// user. True only for Go, so a caller that only asks "may it go on?" tests it as a condition.
class SendCheck
{
public:
    enum class Outcome { Go, Declined, Refused };

    constexpr SendCheck(Outcome outcome) : mOutcome(outcome) {}
    constexpr explicit operator bool() const { return mOutcome == Outcome::Go; }
    constexpr Outcome Result() const { return mOutcome; }
    friend constexpr bool operator==(SendCheck, SendCheck) = default;

private:
    Outcome mOutcome;
};

class TSendActions
{
public:
    // Marks every text or picture region of every program of the screen as empty or not and
    // returns the number marked empty; `contentCount` gets the number with content (regions of
    // other kinds always count as content and keep their mark).
    static int CountEmptyRegions(TLedFactory& screen, int& contentCount);
    // Whether one region shows something, by its kind's row (true for kinds that do not say).
    static bool RegionHasContent(TRegionInfo& region);
    // The text and picture kinds' rows: a text region is empty when its rich text lays out to
    // nothing; a picture region when all its entries are rich text that shows nothing.
    static bool TextRegionHasContent(TRegionInfo& region);
    static bool PictureRegionHasContent(TRegionInfo& region);

    // Whether a send, batch send or export of the screen may go on; asks or informs through
    // the message-box service, owned by `owner` and titled `caption`.
    static SendCheck CheckSendContent(TLedFactory& screen, QWidget* owner, const QString& caption);

    // What the batch send needs of the card commands.
    struct BatchHost
    {
        // The number of the project's screens.
        std::function<int()> ScreenCount;
        // Selects the project's screen at `index` in the document, which makes it the current
        // screen; returns it (null when the selection made no screen current).
        std::function<TLedFactory*(int index)> SelectScreen;
        // The content check of a screen.
        std::function<SendCheck(TLedFactory& screen)> CheckSendContent;
        // Sends one screen through the send dialog in batch mode; when it failed, the
        // failure's reason as the dialog's headline gave it.
        std::function<std::optional<QString>(TLedFactory& screen)> Send;
        // "请选择一个屏幕！" for a node without a screen.
        std::function<void()> AskToSelectScreen;
        // The closing warning with every screen that failed.
        std::function<void(const QString& text)> Warn;
    };

    // A screen of the batch whose send failed, and why.
    struct BatchFailure
    {
        QString Name;
        QString Reason;
        bool operator==(const BatchFailure&) const = default;
    };
    // What the batch sent: the screens whose send reached its end and those that failed, in
    // the order they were sent.
    struct BatchResult
    {
        int Sent = 0;
        QList<BatchFailure> Failed;
        // Screens that went through the send dialog.
        int Tried() const { return Sent + int(Failed.size()); }
        QStringList FailedNames() const;
    };

    // Checks every screen first (the first refusal ends the command before anything is sent),
    // then sends them in turn. In the second pass the user's No to the empty-region question
    // ends the command at once, without the failure report: the user stopped it. A screen the
    // check refuses ends the sending too, and every failure collected until then is reported.
    // Returns what was sent until the command ended.
    static BatchResult BatchSend(const BatchHost& host);
    // The warning's text for the failed screens: each screen's name with its reason.
    static QString BatchFailureText(const QList<BatchFailure>& failed);
};
