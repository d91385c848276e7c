/*
 * Reads the scan tool's program and arguments from the configs file and starts that program
 * detached. Load returns a default tool, with an empty program, when the file does not load or has
 * no ScanTool element under SystemParams. That makes Configured false, so Start refuses. Start
 * copies the stored arguments, appends the window id, resolves the program's path and starts it in
 * the program's own folder.
 */
#include "ui/mainwindow/TScanTool.h"

#include "core/config/InstallFolders.h"
#include "core/config/TXmlHandler.h"
#include "core/helpers/DesktopService.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>

TScanTool TScanTool::Load(const QString& configsFileName)
{
    TScanTool tool;
    QDomDocument document;
    if (!TXmlHandler::LoadFile(configsFileName, document))
        return tool;
    const QDomElement params = TXmlHandler::Child(document.documentElement(), QStringLiteral("SystemParams"));
    const QDomElement element = TXmlHandler::Child(params, QStringLiteral("ScanTool"));
    if (element.isNull())
        return tool;
    tool.mProgram = TXmlHandler::ReadText(element, QStringLiteral("Program")).trimmed();
    // Every Argument child is taken in document order and untrimmed, so spaces inside an argument
    // survive.
    for (QDomElement argument = element.firstChildElement(QStringLiteral("Argument")); !argument.isNull();
         argument = argument.nextSiblingElement(QStringLiteral("Argument")))
        tool.mArguments.append(argument.text());
    return tool;
}

QString TScanTool::ProgramPath() const
{
    // A bare name with no slash and an absolute path are both returned unchanged. Only a relative
    // path with a folder, such as "tools/scan", is joined to the installation path and cleaned, so
    // "." and ".." parts collapse.
    if (!mProgram.contains(u'/') || QDir::isAbsolutePath(mProgram))
        return mProgram;
    return QDir::cleanPath(InstallFolders::AppPath() + mProgram);
}

bool TScanTool::Start(quint64 windowId) const
{
    if (!Configured())
        return false;
    // The copy keeps the stored list unchanged, so repeated starts each add only one id. For
    // example, {"--pelvar", "/path/Pelvar"} with id 4711 becomes {"--pelvar", "/path/Pelvar",
    // "4711"}.
    QStringList arguments = mArguments;
    arguments.append(QString::number(windowId));
    // The tool starts in its own folder: its name is made whole before that change of folder.
    const QString program = ProgramPath();
    // For a bare name, QFileInfo gives "." as its path.
    return DesktopService::Current().StartDetached(program, arguments, QFileInfo(program).path());
}
