// The common part of every matrix result.
#include "content/matrices/BinaryMatrixInfo.h"

#include "core/Exception.h"
#include "core/language/TLanguageHandler.h"

#include <limits>

qint64 BinaryMatrixInfo::ComputeSize() const
{
    // A program file: 10 fixed bytes and the border (16 a region are added by the file).
    return BorderSize() + 10;
}

void BinaryMatrixInfo::UpdateSize()
{
    const qint64 size = ComputeSize();
    if (size < 0 || size > std::numeric_limits<qint32>::max())
        throw Exception(
            TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.ContentTooLarge"),
                                                   QStringLiteral(u"内容过大，无法生成卡文件。")),
            QStringLiteral("matrix result of %1 bytes").arg(size));
    mSize = qint32(size);
}
