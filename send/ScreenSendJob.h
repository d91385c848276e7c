// One whole send of a screen's content to its control card, without any window: the card
// query, the scan-set version check, the word order of the card's model, the screen
// configuration (and the scan extension), the content container and its capacity check, then
// the files over the link in the order of the card-file kinds that go by link. The send dialog
// runs it on its thread; the group sends reuse it.
//
// Threads. Prepare runs on the UI thread: it takes the snapshot of the screen and reads what
// the installation knows of its scan set, so Run, on a worker, touches nothing the UI owns.
// Everything the send learns for the user's screen (the card's answer to the query, the file
// names the build chose, whether the screen was left off) comes back in the Outcome, which
// ApplyOutcome stores into the user's screen on the UI thread.
//
// Everything is built and checked before the first file goes out: a content build that
// fails, content larger than the card's free capacity or a missing scan-set file leaves the
// card exactly as it was.
#pragma once

#include "comm/protocol/ProtocolManager.h"
#include "content/cardfiles/ContentBuilder.h"
#include "core/settings/TControlCardInfo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TLedFactory;
class TSystemConfigHandler;

class ScreenSendJob
{
public:
    // The lowest card version that takes a scan set of the scan tool.
    static constexpr double kExternalScanSetVersion = 3.0;

    // What the UI thread hands the worker.
    struct Input
    {
        ScreenSnapshot Snapshot;
        bool IsColonyCard = false;
        int PelvarFirstIndex = -1;
        // The screen's scan set is one of the scan tool's: its .SCF file goes into the screen
        // configuration and the card must be version 3 or later.
        bool ExternalScanSet = false;
        QByteArray ScanSetScf;
        QString ScanSetScfName;
        // Why the set's .SCF file could not be read (the send fails with it when it builds).
        QString ScanSetError;
        // The set's .SEF file exists: the scan extension goes to the card as "ALL.SEF".
        bool HasScanExtension = false;
        QString ScanSetSefName;
    };

    struct Outcome
    {
        bool Success = false;
        // The last status shown: the failure's text, or the success text.
        QString StatusText;
        // The first failure's text (what went wrong, before what follows from it).
        QString FailureText;
        // The card's answer to the query, when it answered.
        std::unique_ptr<TControlCardInfo> CardInfo;
        // The content download was started: the screen was switched off, and after a failure
        // it stays off with its content incomplete.
        bool ContentStarted = false;
        bool ScreenLeftOff = false;
        // The names the build chose (stored into the screen after a successful send).
        bool Built = false;
        ContentFileNames FileNames;
        QStringList MissingFiles;
        // Bytes of the content members sent (or that would have been).
        qint64 ContentBytes = 0;
        // The content download stopped at a file's packet: its number (from 1) and the
        // file's packet count, the packets before it acknowledged; 0 otherwise.
        int StoppedPacket = 0;
        int StoppedPacketCount = 0;
    };

    // UI thread: the snapshot and the scan-set facts of `screen`; `handler` defaults to the
    // program's. Raises what TakeSnapshot raises.
    static Input Prepare(const TLedFactory& screen, const TSystemConfigHandler* handler = nullptr);

    explicit ScreenSendJob(Input input);
    ~ScreenSendJob();
    ScreenSendJob(const ScreenSendJob&) = delete;
    ScreenSendJob& operator=(const ScreenSendJob&) = delete;

    // Called on the running thread: every status text (already translated), in order.
    std::function<void(const QString& text)> OnStatus;
    // Called on the running thread for every acknowledged content packet.
    ProtocolManager::ProgressHandler OnProgress;

    // Replaces the manager before Run (tests and the group send hand in their own).
    void SetManager(std::unique_ptr<ProtocolManager> manager);
    ProtocolManager& Manager() { return *mManager; }
    // The screen the send works on: the snapshot's.
    TLedFactory& Screen() { return *mInput.Snapshot; }
    // The sizes of the content members, in sending order, once the build is done (for the
    // progress estimate).
    const QList<qint64>& ContentFileSizes() const { return mContentFileSizes; }

    // The whole send on the calling thread; never raises.
    Outcome Run();
    // Cancels the exchange in progress and the rest of the send; callable from any thread.
    void Cancel() { mManager->CancelCurrent(); }

    // UI thread: what the send learnt goes into the user's screen: the card's answer, the file
    // names (after a successful send) and whether its screen is on. Raises what
    // ContentBuilder::ApplyFileNames raises when the screen's programs changed meanwhile.
    static void ApplyOutcome(TLedFactory& screen, const Outcome& outcome);

    // The screen configuration file of `settings` (the snapshot's) with the scan-set facts of
    // `input`, and its scan extension (empty without one); raise what the card files raise.
    static QByteArray ConfigurationBytes(const Input& input, TMonitorInfo& settings);
    static QByteArray ScanExtensionBytes(const Input& input, TMonitorInfo& settings);

    // What the user reads after "发送失败，错误原因：" for a failed file or download: the
    // result's error text, or else the step it stopped at (the file and packet for a file
    // packet) and what went wrong there: no reply, the card's status, or the state's text.
    static QString FailureReason(const TProtocolResult& result);
    // The step of a transfer the result names, as words ("清除内容"); empty for none.
    static QString StepText(const TProtocolResult& result);

    // The version text the card reported read as a number; raises for a text that is none.
    static double ReadVersion(const QString& version);

private:
    void Status(const QString& key, const QString& defaultText, const QVariantList& arguments = {});
    bool Failed(Outcome& outcome, const QString& key, const QString& defaultText,
                const QVariantList& arguments = {});

    Input mInput;
    std::unique_ptr<ProtocolManager> mManager;
    QList<qint64> mContentFileSizes;
    QString mLastStatus;
};
