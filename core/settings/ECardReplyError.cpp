// The error of an unreadable card reply.
#include "core/settings/ECardReplyError.h"

#include "core/language/TLanguageHandler.h"

ECardReplyError::ECardReplyError(const QString& detail)
    : Exception(TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.InvalidCardReply"),
                                                       QStringLiteral("控制卡的回复无法识别！")),
                detail)
{}
