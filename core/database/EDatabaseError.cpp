// The project database's error.
#include "core/database/EDatabaseError.h"

EDatabaseError::EDatabaseError(const QString& detail)
    : Exception(QStringLiteral("工程数据库操作失败！"), detail)
{}
