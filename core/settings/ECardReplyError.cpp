// The error of an unreadable card reply.
#include "core/settings/ECardReplyError.h"

ECardReplyError::ECardReplyError(const QString& detail)
    : Exception(QStringLiteral("控制卡的回复无法识别！"), detail)
{}
