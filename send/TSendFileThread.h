// Sends one terminal's file set of a GPRS group send through the relay, in the order of the
// card-file kinds that go by link, of which the set holds two: the screen configuration file,
// then the content download (screen off, clear, every file, save, screen on). It reports the
// terminal's row status ("发送中" first, then one final status) and asks the run to stop when
// the relay itself cannot be reached; all through queued signals.
#pragma once

#include "comm/frames/ResultCodeType.h"

#include <QString>
#include <QThread>

#include <memory>

class ProtocolManager;
class TColonyPostBinaryFilesInfo;
class TMonitorInfo;

class TSendFileThread : public QThread
{
    Q_OBJECT

public:
    // The row statuses the run reports, in the user's language: the colony dialog's texts,
    // looked up by the caller on the UI thread.
    struct StatusTexts
    {
        QString Sending;
        QString Success;
        QString ConnectFail;
        QString Offline;
        QString ScreenParamFail;
    };

    // The file set is not owned and must outlive the run; its screen settings are copied here,
    // on the UI thread.
    TSendFileThread(const TColonyPostBinaryFilesInfo& files, const StatusTexts& texts,
                    QObject* parent = nullptr);
    ~TSendFileThread() override;

    // Replaces the manager before the run (tests).
    void SetManager(std::unique_ptr<ProtocolManager> manager);

    const QString& TerminalId() const { return mId; }
    // The state of the step that ended the run.
    ResultCodeType State() const { return mState; }
    // After the run: every file reached the terminal; otherwise FinalStatus says how it ended
    // (the row's last status).
    bool Succeeded() const { return mSucceeded; }
    const QString& FinalStatus() const { return mFinalStatus; }

signals:
    void Status(const QString& terminalId, const QString& text);
    // The relay could not be reached: the run ends after this terminal.
    void StopRequested();

protected:
    void run() override;

private:
    void End(const QString& status);

    const TColonyPostBinaryFilesInfo& mFiles;
    std::unique_ptr<TMonitorInfo> mScreen;
    std::unique_ptr<ProtocolManager> mManager;
    QString mId;
    ResultCodeType mState = ResultCodeType::Fail;
    bool mSucceeded = false;
    QString mFinalStatus;
    const StatusTexts mTexts;
};
