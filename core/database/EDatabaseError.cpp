// The project database's error.
#include "core/database/EDatabaseError.h"

#include "core/language/TLanguageHandler.h"

// The summary is the localized "Comm.DatabaseFail" message with a fixed default. The detail is
// passed unchanged.
EDatabaseError::EDatabaseError(const QString& detail)
    : Exception(TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.DatabaseFail"),
                                                       QStringLiteral("工程数据库操作失败！")),
                detail)
{}
