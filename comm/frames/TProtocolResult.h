// The outcome of one exchange: the state, the accepted reply frame's code and body, the error
// text of an exception that ended it, and the context the exchange ran for. Transports and the
// protocol manager make one per exchange and hand it to the caller, who owns it.
#pragma once

#include "comm/frames/ResultCodeType.h"

#include <QByteArray>
#include <QString>

#include <any>
#include <memory>
#include <vector>

// The part of a file transfer or content download an exchange belonged to.
enum class TransferStep : quint8
{
    None,         // a single command, not part of a transfer
    ScreenOff,    // "S0" before the content is cleared
    ClearContent, // "CLEAR_CONTENT"
    FilePacket,   // a packet of a file (StepFile, StepPacket of StepPacketCount)
    SaveContent,  // "SAVE_CONTENT"
    ScreenOn,     // "S1" after the content was saved
};

class TProtocolResult
{
public:
    TProtocolResult() = default; // state Fail
    explicit TProtocolResult(ResultCodeType state) : mState(state) {}

    // Name and number given with the frame by ExecuteNamed; empty and 0 otherwise.
    const QString& Name() const { return mName; }
    void SetName(const QString& name) { mName = name; }
    int Number() const { return mNumber; }
    void SetNumber(int number) { mNumber = number; }

    ResultCodeType State() const { return mState; }
    void SetState(ResultCodeType state) { mState = state; }

    // Code and body of the accepted reply frame.
    quint16 ReplyCode() const { return mReplyCode; }
    void SetReplyCode(quint16 code) { mReplyCode = code; }
    const QByteArray& ReplyData() const { return mReplyData; }
    void SetReplyData(const QByteArray& data) { mReplyData = data; }

    // No reply was accepted, but the card answered with a frame that failed its check (a
    // garbled reply) rather than staying silent.
    bool ReplyGarbled() const { return mReplyGarbled; }
    void SetReplyGarbled(bool garbled) { mReplyGarbled = garbled; }
    // The card answered more often than it was asked (a serial line, where nothing names the
    // frame a reply belongs to): its answers could not be matched to the frames, so the
    // exchange failed whatever the reply it took said. Sets the state Fail and forgets the
    // card's status.
    bool RepliesUnmatched() const { return mRepliesUnmatched; }
    void SetRepliesUnmatched();
    // What the state means for the user (the language text "Comm." + its name), that the
    // card's reply was garbled, or that it answered more often than it was asked.
    QString StateText() const;

    // Text of the error that ended the exchange, if any.
    const QString& ErrorText() const { return mErrorText; }
    void SetErrorText(const QString& text) { mErrorText = text; }

    // The number a card sent back to a command with a status reply. A card's status is not
    // a result state: 0 is Success and every other number is Fail, with the number kept here
    // so the caller can still tell the card's answers apart.
    int CardStatus() const { return mCardStatus; }
    void SetStatusReply(int cardStatus);

    // Where a transfer stood when this exchange ended it (or, for a whole transfer that
    // succeeded, its last exchange): the step, and for a file packet the file's name and the
    // packet's number (from 1) of the file's packet count.
    TransferStep Step() const { return mStep; }
    const QString& StepFile() const { return mStepFile; }
    int StepPacket() const { return mStepPacket; }
    int StepPacketCount() const { return mStepPacketCount; }
    void SetStep(TransferStep step, const QString& file = QString(), int packet = 0,
                 int packetCount = 0);

    // Context of the exchange, not owned: the screen for a command over a screen's link; the
    // link type (as a number) and the link settings for the link test and the GPRS status
    // query; empty for the colony server.
    const std::vector<std::any>& Objects() const { return mObjects; }
    void SetObjects(std::vector<std::any> objects) { mObjects = std::move(objects); }

    // A new result with the same values; the referenced context objects are shared.
    std::unique_ptr<TProtocolResult> Clone() const
    {
        return std::make_unique<TProtocolResult>(*this);
    }

    bool IsSuccess() const { return mState == ResultCodeType::Success; }

private:
    QString mName;
    int mNumber = 0;
    ResultCodeType mState = ResultCodeType::Fail;
    quint16 mReplyCode = 0;
    QByteArray mReplyData;
    QString mErrorText;
    bool mReplyGarbled = false;
    bool mRepliesUnmatched = false;
    int mCardStatus = 0;
    TransferStep mStep = TransferStep::None;
    QString mStepFile;
    int mStepPacket = 0;
    int mStepPacketCount = 0;
    std::vector<std::any> mObjects;
};
