#include "ui/mainwindow/ProjectCommands.h"

#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/language/TLanguageHandler.h"
#include "model/project/ProjectDocument.h"
#include "model/project/TProjectHandler.h"
#include "ui/mainwindow/TMainFormRules.h"
#include "ui/mainwindow/TProjectActions.h"
#include "ui/services/FileDialogService.h"
#include "ui/services/MessageBoxService.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kSection = QStringLiteral("TMainForm");

QString SaveOverUnreadText(const QString& fileName)
{
    return TLanguageHandler::Current().GetTextFmt(
        kSection, QStringLiteral("Messages.SaveOverUnreadProject"),
        QStringLiteral(u"工程文件 %s 未能完整打开。是否保存到另一个文件？\n选择“否”将覆盖该文件。"),
        {fileName});
}

QString ReadOnlyProjectText(const QString& fileName)
{
    return TLanguageHandler::Current().GetTextFmt(
        kSection, QStringLiteral("Messages.ProjectReadOnly"),
        QStringLiteral(u"工程文件 %s 是只读的：可以修改工程，但只能用“另存为”保存到另一个文件。"),
        {QDir::toNativeSeparators(fileName)});
}

QString SaveOverReadOnlyText(const QString& fileName)
{
    return TLanguageHandler::Current().GetTextFmt(
        kSection, QStringLiteral("Messages.SaveOverReadOnlyProject"),
        QStringLiteral(u"工程文件 %s 是只读的，不能保存到它。是否另存为另一个文件？"),
        {QDir::toNativeSeparators(fileName)});
}

QString SaveOverChangedText(const QString& fileName)
{
    return TLanguageHandler::Current().GetTextFmt(
        kSection, QStringLiteral("Messages.SaveOverChangedProject"),
        QStringLiteral(u"工程文件 %s 在打开后已被其他程序替换或改写。是否保存到另一个文件？\n"
                       u"选择“否”将覆盖该文件。"),
        {QDir::toNativeSeparators(fileName)});
}
} // namespace

ProjectCommands::ProjectCommands(ProjectDocument& document, TSystemConfigHandler& config, View view)
    : mDocument(document), mConfig(config), mView(std::move(view))
{}

void ProjectCommands::Warn(const QString& text) const
{
    ShowWarning(mView.Owner, text, mView.MessageTitle());
}

void ProjectCommands::Clear()
{
    // What shows the screens lets go of them on the document's word.
    mDocument.Clear();
}

void ProjectCommands::OpenStartupProject()
{
    // The start-up never writes over a file that is there: a project that fails to open, or
    // opens empty, is written only when the user saves it.
    QString fileName = mConfig.LoadLastProjectFileName();
    if (fileName.isEmpty() || !QFileInfo::exists(fileName)) {
        const QString missing = mConfig.RecordedLastProjectFileName();
        fileName = InstallFolders::DefaultProjectFileName();
        if (!missing.isEmpty() && missing != fileName)
            Warn(TLanguageHandler::Current().GetTextFmt(
                kSection, QStringLiteral("Messages.LastProjectMissing"),
                QStringLiteral(u"找不到上次打开的工程文件 %s，将打开默认工程文件。"),
                {QDir::toNativeSeparators(missing)}));
        mConfig.SaveLastProjectFileName(fileName);
    }
    mDocument.SetFileName(fileName);
    if (QFileInfo::exists(fileName))
        OpenProjectFile(fileName);
    if (mDocument.Screens().IsEmpty() && mView.AddScreen(true) && !QFileInfo::exists(fileName))
        Save();
    mDocument.SetModified(false);
}

bool ProjectCommands::OpenProjectFile(const QString& fileName)
{
    // The file is read into a list of its own: a file that fails half way leaves the project
    // as it was, and nothing of the failed file can be saved by accident.
    TLedFactoryList loaded;
    try {
        GetProjectHandler().OpenProject(loaded, fileName, mConfig.ScanSets(), mView.PreviewMaker());
    } catch (const Exception& error) {
        Warn(error.Message());
        return false;
    }
    // The tree shows the new screens, the first region of the first program of the first
    // screen (or as far down as there is) selected, when the document says they are in.
    mDocument.ReplaceScreens(loaded);
    mDocument.SetModified(false);
    // Said now rather than at the first save, when the changes are made already.
    if (TProjectHandler::IsReadOnly(fileName))
        ShowInformation(mView.Owner, ReadOnlyProjectText(fileName), mView.MessageTitle());
    return true;
}

bool ProjectCommands::Save()
{
    if (mDocument.Previewing())
        return false;
    TProjectHandler& projects = GetProjectHandler();
    if (projects.SaveBlocked(mDocument.FileName())) {
        // The file could not be read completely: the project goes to another file, unless the
        // user confirms replacing that one.
        const QMessageBox::StandardButton answer =
            AskQuestion(mView.Owner, SaveOverUnreadText(mDocument.FileName()), mView.MessageTitle(),
                        true, true);
        if (answer == QMessageBox::Yes)
            return SaveAs();
        if (answer != QMessageBox::No)
            return false;
        projects.ClearSaveBlock();
    }
    if (TProjectHandler::IsReadOnly(mDocument.FileName())) {
        // The file stays as the user marked it; the project goes to another file or nowhere.
        if (AskYesNo(mView.Owner, SaveOverReadOnlyText(mDocument.FileName()),
                     mView.MessageTitle()) == QMessageBox::Yes)
            return SaveAs();
        return false;
    }
    if (projects.ChangedOnDisk(mDocument.FileName())) {
        // Another program put its own file there since it was opened or saved here.
        const QMessageBox::StandardButton answer =
            AskQuestion(mView.Owner, SaveOverChangedText(mDocument.FileName()),
                        mView.MessageTitle(), true, true);
        if (answer == QMessageBox::Yes)
            return SaveAs();
        if (answer != QMessageBox::No)
            return false;
    }
    try {
        projects.SaveProject(mDocument.Screens(), mDocument.FileName());
    } catch (const Exception& error) {
        Warn(error.Message());
        return false;
    }
    mConfig.SaveLastProjectFileName(mDocument.FileName());
    mDocument.SetModified(false);
    return true;
}

bool ProjectCommands::SaveAs()
{
    if (mDocument.Screens().IsEmpty()) {
        ShowInformation(mView.Owner,
                        TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.ProjectNull"),
                                                               QStringLiteral(u"没有内容可保存！")),
                        mView.MessageTitle());
        return false;
    }
    const QString fileName = GetSaveFileName(
        mView.Owner,
        TLanguageHandler::Current().GetText(kSection, QStringLiteral("dlgSave.SaveAsProject.Title"),
                                            QStringLiteral(u"另存工程为...")),
        mDocument.FileName().isEmpty() ? InstallFolders::ProjectPath() : mDocument.FileName(),
        TSystemConfigHandler::GetProjectFileFilter(), true);
    if (fileName.isEmpty())
        return false;
    TProjectHandler& projects = GetProjectHandler();
    if (projects.SaveBlocked(fileName)) {
        Warn(SaveOverUnreadText(fileName));
        return false;
    }
    try {
        projects.SaveProject(mDocument.Screens(), fileName);
    } catch (const Exception& error) {
        Warn(error.Message());
        return false;
    }
    mDocument.SetFileName(fileName);
    mConfig.SaveLastProjectFileName(fileName);
    mDocument.SetModified(false);
    return true;
}

namespace {
TProjectActions::Host MakeHost(ProjectCommands& commands, ProjectDocument& document,
                               TSystemConfigHandler& config, QWidget* owner, const QString& title,
                               const std::function<void()>& clear,
                               const std::function<void()>& addScreen)
{
    TProjectActions::Host host;
    host.Owner = owner;
    host.MessageTitle = title;
    host.AskSaveChanges = [&commands] { return commands.AskSaveChanges(); };
    host.ProjectFileName = [&document] { return document.FileName(); };
    host.SetProjectFileName = [&document](const QString& name) { document.SetFileName(name); };
    host.OpenProjectFile = [&commands](const QString& name) {
        return commands.OpenProjectFile(name);
    };
    host.ClearProject = clear;
    host.AddFirstScreen = addScreen;
    host.SaveProject = [&commands] { return commands.Save(); };
    host.RecordLastProject = [&config](const QString& name) {
        config.SaveLastProjectFileName(name);
    };
    host.SetModified = [&document](bool modified) { document.SetModified(modified); };
    return host;
}
} // namespace

bool ProjectCommands::NewProject()
{
    const TProjectActions::Host host = MakeHost(
        *this, mDocument, mConfig, mView.Owner, mView.MessageTitle(), [this] { Clear(); },
        [this] { mView.AddScreen(false); });
    return TProjectActions::NewProject(host, InstallFolders::DefaultProjectFileName());
}

bool ProjectCommands::OpenProject()
{
    const TProjectActions::Host host = MakeHost(
        *this, mDocument, mConfig, mView.Owner, mView.MessageTitle(), [this] { Clear(); }, [] {});
    return TProjectActions::OpenProject(host);
}

QMessageBox::StandardButton ProjectCommands::AskSaveChanges()
{
    // No keeps the changes until the project is replaced: a command cancelled after the prompt
    // leaves the project modified, and the next prompt asks again. Yes saves, clearing the flag.
    bool modified = mDocument.Modified();
    return TMainFormRules::AskSaveChanges(
        modified,
        [this] {
            return AskQuestion(
                mView.Owner,
                TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.ProjectChangedPrompt"),
                                                       QStringLiteral(u"工程内容也改变，保存吗？")),
                mView.MessageTitle(), true, true);
        },
        [this] { return Save(); });
}
