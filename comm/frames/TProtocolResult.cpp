// The outcome of one exchange.
#include "comm/frames/TProtocolResult.h"

void TProtocolResult::SetStatusReply(int cardStatus)
{
    mCardStatus = cardStatus;
    mState = cardStatus == 0 ? ResultCodeType::Success : ResultCodeType::Fail;
}

void TProtocolResult::SetStep(TransferStep step, const QString& file, int packet, int packetCount)
{
    mStep = step;
    mStepFile = file;
    mStepPacket = packet;
    mStepPacketCount = packetCount;
}
