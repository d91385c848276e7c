// The outcome of one exchange.
#include "comm/frames/TProtocolResult.h"

#include "core/language/TLanguageHandler.h"

void TProtocolResult::SetStatusReply(int cardStatus)
{
    mCardStatus = cardStatus;
    // Only 0 succeeds. A status of 3, for example, gives Fail with 3 kept in CardStatus.
    mState = cardStatus == 0 ? ResultCodeType::Success : ResultCodeType::Fail;
}

void TProtocolResult::SetStep(TransferStep step, const QString& file, int packet, int packetCount)
{
    mStep = step;
    mStepFile = file;
    mStepPacket = packet;
    mStepPacketCount = packetCount;
}

void TProtocolResult::SetRepliesUnmatched()
{
    mRepliesUnmatched = true;
    mState = ResultCodeType::Fail;
    // The status is zeroed so the result no longer reads as a card refusal to callers that test
    // CardStatus() != 0.
    mCardStatus = 0;
}

QString TProtocolResult::StateText() const
{
    const TLanguageHandler& language = TLanguageHandler::Current();
    // Unmatched replies take precedence. Garbled applies only while the state is still "no valid
    // reply"; otherwise the state's own text is used, with a generic fallback.
    if (mRepliesUnmatched)
        return language.GetMessage(
            QStringLiteral("Comm.RepliesUnmatched"),
            QStringLiteral("控制卡回复的次数多于请求的次数，无法确定回复对应哪一帧。"));
    if (mReplyGarbled && mState == ResultCodeType::UnauthorizedAccessReplyPacket)
        return language.GetMessage(QStringLiteral("Comm.GarbledReply"),
                                   QStringLiteral("控制卡的回复已损坏，无法识别。"));
    return language.GetMessage(ResultCodeTypeLanguageKey(mState), QStringLiteral("未知错误"));
}
