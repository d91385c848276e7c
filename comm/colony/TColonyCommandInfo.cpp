// The payloads of colony commands.
#include "comm/colony/TColonyCommandInfo.h"

#include "core/Exception.h"
#include "core/language/TLanguageHandler.h"

void TColonyPostBinaryFilesInfo::Fill(const QByteArray& scf, const QStringList& names,
                                      const QList<QByteArray>& files)
{
    if (names.size() != files.size())
        throw Exception(TLanguageHandler::Current().GetMessage(
                            QStringLiteral("Comm.ContentNamesWithoutFiles"),
                            QStringLiteral(u"内容文件的名称和文件个数不一致。")),
                        QStringLiteral("%1 names, %2 files").arg(names.size()).arg(files.size()));
    Data = scf;
    ScfLength = int(scf.size());
    ContentNames = std::make_unique<QStringList>(names);
    ContentBytes = std::make_unique<QList<QByteArray>>(files);
    ContentSizes = std::make_unique<QList<int>>();
    for (const QByteArray& file : files)
        ContentSizes->append(int(file.size()));
}
