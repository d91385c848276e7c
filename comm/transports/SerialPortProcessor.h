// The transport of the serial-port link: one frame exchange over the screen's serial device.
//
// A serial line carries no ports: whatever the card sends arrives on the one line, and a reply
// names neither its request nor, for the file packets, anything that tells one packet's status
// from the next. So replies are matched to frames by counting (ReplyTally, kept by the run's
// LinkHold, or by the transport itself outside a run): a card answers each send at most once.
// A frame leaves at once after the reply before it, unless an exchange before it had to send
// its frame again and the answer to one of those sends is still owed: then it leaves once that
// answer has come (and been dropped) or is well past due. A good reply beyond the sends still
// open to an answer, whether it comes during an exchange or between two, ends the exchange as
// a failure saying the card answered more often than it was asked; the protocol manager
// listens for one more reply wait before a run reports success, so such an answer shows.
#pragma once

#include "comm/transports/ProcessorBase.h"
#include "comm/transports/ReplyTally.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <memory>

class TComm;
class TSerialPortParameterInfo;

class SerialPortProcessor : public ProcessorBase
{
public:
    static const char* const kClassName;

    // Takes the device name (`PortName`) and baud rate of the serial settings; raises when
    // the settings are not serial settings or name no device.
    SerialPortProcessor(ProtocolParameterInfo* parameterInfo, int timeoutMs);
    ~SerialPortProcessor() override;

    // A Windows port name (COM1, com3) kept from an older project names no device here: the
    // text that refuses it, naming the port; empty for any other name.
    static QString WindowsPortNameRefusal(const QString& portName);

    // False, with a line in the log, when the port cannot be opened or has a Windows name.
    bool Open() override;
    void Close() override;

    // Listens on the run's line (what came since the last exchange included) for `timeoutMs`,
    // and until the owed answers are due; true when the card answered more often than it was
    // asked. The line is closed (or handed back to the run) afterwards.
    bool ListenAfterRun(int timeoutMs) override;

    // The handler of the component's received blocks; runs on the exchange's thread.
    void ReceiveData(const QByteArray& block);

    TComm& Comm() { return *mComm; }

protected:
    void Send(const QByteArray& frame) override;
    // Sleeps on the device itself, so received bytes are parsed the moment they arrive; the
    // thread's other events are delivered between slices.
    bool WaitForReply(int timeoutMs) override;

private:
    void HangUp(const QString& reason);
    // The run's count for this line, or the transport's own outside a run.
    ReplyTally& Tally();
    // Before the exchange's first frame: takes what the line brought since the last exchange,
    // then waits for the answers still owed to it (dropping them) until they are due.
    void TakeOwedAnswers();
    // Runs the line's events until `untilMs` (link clock), a cancel or an extra reply, or,
    // with `untilOwedCame`, until no answer is owed any more.
    void Listen(qint64 untilMs, bool untilOwedCame);

    std::unique_ptr<TComm> mComm;
    QString mRefusal; // why the named port is never opened; empty when it may be
    ReplyTally mOwnTally;
    ReplyTally* mTally = nullptr;
    bool mOwedTaken = false;   // the owed answers were taken before this exchange's first send
    bool mAwaiting = false;    // a frame left and no reply has been taken for it yet
    QElapsedTimer mFirstSent;  // since the exchange's first send
    qint64 mAcceptedAtMs = -1; // when its reply was taken, by the link clock
    qint64 mLateness = 0;      // how long after the first send that was, in milliseconds
};
