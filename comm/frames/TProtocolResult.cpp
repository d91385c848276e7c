// The outcome of one exchange.
#include "comm/frames/TProtocolResult.h"

void TProtocolResult::SetStatusReply(int cardStatus)
{
    mCardStatus = cardStatus;
    mState = cardStatus == 0 ? ResultCodeType::Success : ResultCodeType::Fail;
}
