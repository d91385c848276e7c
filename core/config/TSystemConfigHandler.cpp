// The project file filter and the version text of the installation.
#include "core/config/TSystemConfigHandler.h"

#include "core/Version.h"
#include "core/language/TLanguageHandler.h"

TSystemConfigHandler::TSystemConfigHandler()
{
    RegisterInstance(this);
}

TSystemConfigHandler::~TSystemConfigHandler()
{
    UnregisterInstance(this);
}

QString TSystemConfigHandler::GetProjectFileFilter()
{
    // Only the description is translated; Qt's dialogs take "description(patterns)".
    return TLanguageHandler::Current().ReadValue(QStringLiteral("TMainForm"),
                                                 QStringLiteral("dlgSave.Project.Filter"),
                                                 QString::fromUtf8("Dorvessa工程文件")) +
           QStringLiteral("(*.pvz)");
}

QString TSystemConfigHandler::GetFileVersion()
{
    return QStringLiteral(DORVESSA_VERSION_TEXT);
}
