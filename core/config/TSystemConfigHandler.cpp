// Folders, content-file names (both InstallFolders'), version and status posting of the
// installation.
#include "core/config/TSystemConfigHandler.h"

#include "core/Version.h"
#include "core/config/InstallFolders.h"
#include "core/helpers/StatusPoster.h"
#include "core/language/TLanguageHandler.h"

TSystemConfigHandler::TSystemConfigHandler()
{
    RegisterInstance(this);
}

TSystemConfigHandler::~TSystemConfigHandler()
{
    UnregisterInstance(this);
}

QString TSystemConfigHandler::GetAppPath()
{
    return InstallFolders::AppPath();
}

void TSystemConfigHandler::SetAppPath(const QString& folder)
{
    InstallFolders::SetAppPath(folder);
}

QString TSystemConfigHandler::GetProjectPath()
{
    return InstallFolders::ProjectPath();
}

QString TSystemConfigHandler::GetConfigPath()
{
    return InstallFolders::ConfigPath();
}

QString TSystemConfigHandler::GetBinPath()
{
    return InstallFolders::BinPath();
}

QString TSystemConfigHandler::GetLanguagesPath()
{
    return InstallFolders::LanguagesPath();
}

QString TSystemConfigHandler::GetLogsPath()
{
    return InstallFolders::LogsPath();
}

QString TSystemConfigHandler::GetPelvarPath()
{
    return InstallFolders::PelvarPath();
}

QString TSystemConfigHandler::GetTempPath()
{
    return InstallFolders::TempPath();
}

bool TSystemConfigHandler::CreateFolders()
{
    return InstallFolders::CreateFolders();
}

QString TSystemConfigHandler::GetDefaultProjectFileName()
{
    return InstallFolders::DefaultProjectFileName();
}

QString TSystemConfigHandler::NewRtfFileName()
{
    return InstallFolders::NewRtfFileName();
}

QString TSystemConfigHandler::NewGridFileName()
{
    return InstallFolders::NewGridFileName();
}

QString TSystemConfigHandler::GetCopyFileName(const QString& sourceFileName)
{
    return InstallFolders::CopyFileName(sourceFileName);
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

void TSystemConfigHandler::PostStatus(int code)
{
    StatusPoster::Post(code);
}
