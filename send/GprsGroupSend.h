// The pieces of a GPRS group send: which master a clone send takes, how one screen copy is made
// ready for its terminal, and the build of its file set (the screen configuration file and the
// content files in memory), which runs on a worker from a snapshot the UI thread took.
#pragma once

#include "comm/colony/TColonyCommandInfo.h"
#include "content/cardfiles/ContentBuilder.h"
#include "core/config/TScanSetInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

class TColonyCardInfo;
class TLedFactory;
class TSystemConfigHandler;

// One terminal's copy of a screen and the file set built from it.
struct ColonySendJob
{
    enum class Outcome
    {
        NotBuilt,
        Built,
        OutOfCapacity, // the content is larger than the card's capacity
        Failed,        // the build raised; Error holds its text
    };

    ColonySendJob() { ++sAlive; }
    ~ColonySendJob() { --sAlive; }
    ColonySendJob(const ColonySendJob&) = delete;
    ColonySendJob& operator=(const ColonySendJob&) = delete;
    // Jobs not freed yet: the copies of screens a run still holds.
    static int Alive() { return sAlive; }

    ScreenSnapshot Screen;
    // The copy's screen name, for the capacity warning.
    QString ScreenName;
    QString TerminalId;
    // The card's capacity in bytes.
    qint64 Capacity = 0;
    bool BigEndianWords = false;
    // The screen configuration's scan-tool set file, read on the UI thread (empty for a
    // built-in set) and where the scan tool's sets start.
    QByteArray ScanSetFile;
    QString ScanSetFileName;
    int PelvarFirstIndex = -1;

    TColonyPostBinaryFilesInfo Files;
    qint64 ContentSize = 0;
    Outcome Result = Outcome::NotBuilt;
    QString Error;

private:
    static inline std::atomic<int> sAlive{0};
};
using ColonySendJobs = std::vector<std::unique_ptr<ColonySendJob>>;

class GprsGroupSend
{
public:
    GprsGroupSend() = delete;

    // Seconds a copy waits for each reply of its terminal.
    static constexpr int kCopyDelaySeconds = 20;

    // A clone send's master: every program holds at most one region, a picture region whose
    // place and size are the program's content area.
    static bool QualifiesForCloneSend(const TLedFactory& master);

    // UI thread: a job for the terminal of `card` with a snapshot of `screen`: the copy's card
    // id and modem id are the terminal id, its link the card's GPRS link with a delay of 20 s;
    // the word order comes from the card's model; the copy's scan set is looked up in
    // `scanSets`, the installation's list. Raises when the snapshot cannot be taken.
    static std::unique_ptr<ColonySendJob> MakeJob(const TLedFactory& screen,
                                                  const TColonyCardInfo& card,
                                                  const QStringList& targetIds,
                                                  const QList<TScanSetInfo>& scanSets);
    // UI thread: the copy takes the card's scan set out of `scanSets` and, for another
    // terminal than the master's own whose size differs, the card's size with every region
    // fitted to it.
    static void AdjustCloneCopy(ColonySendJob& job, const TColonyCardInfo& card,
                                const QString& masterCardId, const QList<TScanSetInfo>& scanSets);
    // UI thread, after the copy is final: reads what the build needs of the installation's
    // configuration.
    static void ReadInstallation(ColonySendJob& job, const TSystemConfigHandler& config);

    // Any thread: builds the job's files from its copy; a content larger than the capacity
    // builds no configuration file and leaves the file set empty.
    static void Build(ColonySendJob& job);

    // The warning of a job whose build did not succeed.
    static QString BuildFailureText(const ColonySendJob& job);
};

// Builds file sets one after the other on its own thread, stopping at the first that does not
// succeed. The jobs are not owned; the UI thread leaves them alone until `finished`.
class TColonyBuildThread : public QThread
{
    Q_OBJECT

public:
    explicit TColonyBuildThread(std::vector<ColonySendJob*> jobs, QObject* parent = nullptr);

protected:
    void run() override;

private:
    std::vector<ColonySendJob*> mJobs;
};
