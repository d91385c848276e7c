// The card command thread: runs one numbered command (0 .. 14) through its own protocol manager
// so the dialog that asked for it stays responsive, and ends every run with exactly one call of
// OnResult. It frees itself when the run ends.
//
// The thread works on copies made when it is created (on the dialog's thread): the screen's
// settings, the link settings and the file it sends. What a reply changes in the screen (the
// display settings of command 3, the card settings of command 6) is applied to the dialog's
// screen on the dialog's thread, queued before OnResult is called, so every change handler of
// a model object runs on the thread that owns it.
#pragma once

#include "comm/frames/TProtocolResult.h"
#include "comm/protocol/SendProtocolParams.h"
#include "comm/protocol/TCancelToken.h"

#include <QThread>

#include <functional>
#include <memory>

class IBuffer;
class ProtocolManager;
class ProtocolParameterInfo;
class TMonitorInfo;

class SendProtocolHelper : public QThread
{
public:
    static constexpr quint8 kLastCommand = 14;

    // Called on the worker thread when the command has ended; the handler owns the result.
    // Exceptions it raises are swallowed.
    using ResultHandler = std::function<void(SendProtocolHelper* sender, quint8 command,
                                             std::unique_ptr<TProtocolResult> result)>;

    // A thread not started yet, with its own manager, freed when its run ends. `monitor` is
    // read here and written only on this (the creating) thread; it must outlive the run.
    static SendProtocolHelper* Create(quint8 command, TMonitorInfo* monitor);
    static SendProtocolHelper* CreateWithParams(const SendProtocolParams& params, quint8 command,
                                                TMonitorInfo* monitor);
    ~SendProtocolHelper() override;

    ResultHandler OnResult;

    // Starts the run; assign OnResult first.
    void Resume() { start(); }
    // Cancels the exchange in progress (and the rest of the run); callable from any thread
    // while the thread lives. A dialog that may cancel after the run keeps CancelToken().
    void Cancel() { mToken->Cancel(); }
    TCancelTokenPtr CancelToken() const { return mToken; }

    quint8 Command() const { return mCommand; }
    TMonitorInfo* Monitor() const { return mMonitor; }
    // Replaces the manager before the run (tests hand in one that records its calls).
    void SetManager(std::unique_ptr<ProtocolManager> manager);

    // The text of the result of a command number above 14.
    static QString InvalidCommandText();
    // Whether `params` are of the kind `command` reads: none for the screen commands, the link
    // query's for 2, the file's for 10, the colony client's for 11 and 12, the colony post's for
    // 13, the GPRS terminal's for 14. A run with parameters of another kind ends with a Fail
    // result saying so, before anything is sent.
    static bool ParamsFit(quint8 command, const SendProtocolParams& params);

protected:
    void run() override;

private:
    SendProtocolHelper(const SendProtocolParams& params, quint8 command, TMonitorInfo* monitor);

    std::unique_ptr<TProtocolResult> Perform();
    // Puts what the reply changed into the dialog's screen, on its thread.
    void HandBack(const TProtocolResult& result);

    quint8 mCommand;
    TMonitorInfo* mMonitor;
    SendProtocolParams mParams;
    std::unique_ptr<ProtocolManager> mManager;
    TCancelTokenPtr mToken;
    // The worker's copies.
    std::unique_ptr<TMonitorInfo> mScreen;
    std::unique_ptr<ProtocolParameterInfo> mLinkCopy;
    std::unique_ptr<IBuffer> mFileCopy;
};
