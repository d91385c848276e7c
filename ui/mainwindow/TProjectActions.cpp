#include "ui/mainwindow/TProjectActions.h"

#include "core/config/TSystemConfigHandler.h"
#include "core/helpers/FileDialogService.h"
#include "core/helpers/MessageBoxService.h"
#include "core/language/TLanguageHandler.h"

#include <QDir>
#include <QFileInfo>

namespace
{
const QString kSection = QStringLiteral("TMainForm");
}

bool TProjectActions::ConfirmOverwrite(const Host& host, const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return true;
    const QString text = TLanguageHandler::Current().GetTextFmt(
        kSection, QStringLiteral("Messages.ConfirmOverwriteProject"),
        QStringLiteral(u"工程文件 %s 已存在，要覆盖它吗？"), {QDir::toNativeSeparators(fileName)});
    return AskYesNo(host.Owner, text, host.MessageTitle) == QMessageBox::Yes;
}

bool TProjectActions::NewProject(const Host& host, const QString& defaultFileName)
{
    if (host.AskSaveChanges() == QMessageBox::Cancel)
        return false;
    // The dialog's own overwrite prompt is off: the question below asks it once, also when
    // the offered default is simply accepted.
    const QString fileName = GetSaveFileName(
        host.Owner,
        TLanguageHandler::Current().GetText(kSection, QStringLiteral("dlgSave.NewProject.Title"),
                                            QStringLiteral(u"新建工程...")),
        defaultFileName, TSystemConfigHandler::GetProjectFileFilter(), false);
    if (fileName.isEmpty() || !ConfirmOverwrite(host, fileName))
        return false;
    host.ClearProject();
    host.SetProjectFileName(fileName);
    host.SetModified(false);
    host.AddFirstScreen();
    host.SaveProject();
    host.UpdateCaption();
    return true;
}

bool TProjectActions::OpenProject(const Host& host)
{
    if (host.AskSaveChanges() == QMessageBox::Cancel)
        return false;
    const QString current = host.ProjectFileName();
    const QString fileName = GetOpenFileName(
        host.Owner,
        TLanguageHandler::Current().GetText(kSection, QStringLiteral("dlgOpen.OpenProject.Title"),
                                            QStringLiteral(u"打开工程...")),
        current.isEmpty() ? TSystemConfigHandler::GetProjectPath() : QFileInfo(current).path(),
        TSystemConfigHandler::GetProjectFileFilter());
    if (fileName.isEmpty() || fileName == current)
        return false;
    if (!host.OpenProjectFile(fileName))
        return false;
    host.SetProjectFileName(fileName);
    host.RecordLastProject(fileName);
    host.UpdateCaption();
    host.SetModified(false);
    return true;
}
