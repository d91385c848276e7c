// The project commands: the project file's open and saves, the new project and the save prompt.
#include "ui/mainwindow/ProjectCommands.h"

#include "core/cardmodels/TCardModelInfoHandler.h"
#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/language/TLanguageHandler.h"
#include "model/project/ProjectDocument.h"
#include "model/project/TProjectHandler.h"
#include "platform/files/FileIdentity.h"
#include "ui/mainwindow/AddScreenCommand.h"
#include "ui/mainwindow/TMainFormRules.h"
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

// Where the first character of a file name that a file system refuses stands; -1 when none.
// U+0000 is one of them: the system would end the name there.
qsizetype RefusedCharacter(const QString& name)
{
    static const QString refused = QStringLiteral("\\/<>:\"|?*");
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || refused.contains(c))
            return i;
    }
    return -1;
}

QString ShownCharacter(QChar c)
{
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
        return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return QString(c);
}

bool IsFolder(const QString& path)
{
    return !path.contains(QChar(0)) && QFileInfo(path).isDir();
}

QString NewOverReadOnlyText(const QString& fileName)
{
    return TLanguageHandler::Current().GetTextFmt(
        kSection, QStringLiteral("Messages.NewProjectOverReadOnly"),
        QStringLiteral(u"工程文件 %s 是只读的，不能用新工程替换它！"),
        {QDir::toNativeSeparators(fileName)});
}
} // namespace

ProjectCommands::ProjectCommands(ProjectDocument& document, TSystemConfigHandler& config,
                                 TCardModelInfoHandler& cardModels, AddScreenCommand& screens,
                                 View view)
    : mDocument(document), mConfig(config), mCardModels(cardModels), mScreens(screens),
      mView(std::move(view))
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
    if (mDocument.Screens().IsEmpty()) {
        // The default screen, selected; the tree shows it as the document adds it.
        TCardModelInfo record0;
        mCardModels.GetCardModel(0, record0);
        mDocument.Select(
            mDocument.AddDefaultScreen(record0, mConfig.ScanSets(), mView.PreviewMaker()));
        if (!QFileInfo::exists(fileName))
            Save();
    }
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

QString ProjectCommands::NewProjectFileName(const QString& chosen, QString& error)
{
    error.clear();
    // The dialog takes a "/" in a typed name for a path: a folder of the chosen path that is
    // not there was typed as part of the name.
    qsizetype cut = chosen.lastIndexOf(QLatin1Char('/'));
    while (cut > 0 && !IsFolder(chosen.left(cut)))
        cut = chosen.lastIndexOf(QLatin1Char('/'), cut - 1);
    const QString folder = chosen.left(cut + 1);
    const QString name = chosen.mid(cut + 1).trimmed();
    const QString suffix = QStringLiteral(".pvz");
    const bool hasSuffix = name.endsWith(suffix, Qt::CaseInsensitive);
    const QString base = hasSuffix ? name.chopped(suffix.size()) : name;
    // A name that starts with a dot makes a hidden file, which the open dialog does not show.
    if (name.startsWith(QLatin1Char('.'))) {
        error = TLanguageHandler::Current().GetText(
            kSection, QStringLiteral("Messages.NewProjectNameLeadingDot"),
            QStringLiteral(u"工程名称不能以点开头：以点开头的文件是隐藏的！"));
        return QString();
    }
    if (base.count(QLatin1Char('.')) + base.count(QLatin1Char(' ')) == base.size()) {
        error = TLanguageHandler::Current().GetText(
            kSection, QStringLiteral("Messages.NewProjectNameEmpty"),
            QStringLiteral(u"工程名称不能为空，也不能只由空格或点组成！"));
        return QString();
    }
    const qsizetype refused = RefusedCharacter(name);
    if (refused >= 0) {
        error = TLanguageHandler::Current().GetTextFmt(
            kSection, QStringLiteral("Messages.NewProjectNameRefusedChar"),
            QStringLiteral(u"工程名称“%s”含有文件名中不允许的字符 %s！"),
            {name, ShownCharacter(name.at(refused))});
        return QString();
    }
    return folder + name + (hasSuffix ? QString() : suffix);
}

bool ProjectCommands::ConfirmOverwrite(const QString& fileName) const
{
    if (!QFileInfo::exists(fileName))
        return true;
    const QString text = TLanguageHandler::Current().GetTextFmt(
        kSection, QStringLiteral("Messages.ConfirmOverwriteProject"),
        QStringLiteral(u"工程文件 %s 已存在，要覆盖它吗？"), {QDir::toNativeSeparators(fileName)});
    return AskYesNo(mView.Owner, text, mView.MessageTitle()) == QMessageBox::Yes;
}

bool ProjectCommands::NewProject()
{
    if (AskSaveChanges() == QMessageBox::Cancel)
        return false;
    // The dialog's own overwrite prompt is off: the question below asks it once, also when
    // the offered default is simply accepted.
    const QString chosen = GetSaveFileName(
        mView.Owner,
        TLanguageHandler::Current().GetText(kSection, QStringLiteral("dlgSave.NewProject.Title"),
                                            QStringLiteral(u"新建工程...")),
        InstallFolders::DefaultProjectFileName(), TSystemConfigHandler::GetProjectFileFilter(),
        false);
    if (chosen.isEmpty())
        return false;
    QString error;
    const QString fileName = NewProjectFileName(chosen, error);
    if (fileName.isEmpty()) {
        ShowWarning(mView.Owner, error, mView.MessageTitle());
        return false;
    }
    // A file marked read-only is refused before anything goes: the save would refuse it after
    // the old project had gone.
    if (FileIdentity::IsMarkedReadOnly(fileName)) {
        ShowWarning(mView.Owner, NewOverReadOnlyText(fileName), mView.MessageTitle());
        return false;
    }
    if (!ConfirmOverwrite(fileName))
        return false;
    Clear();
    mDocument.SetFileName(fileName);
    mDocument.SetModified(false);
    mScreens.AddScreen(false, true);
    // A new project that is not on disk (the save told why) is one the next prompt asks about.
    if (!Save())
        mDocument.SetModified(true);
    return true;
}

bool ProjectCommands::OpenProject()
{
    if (AskSaveChanges() == QMessageBox::Cancel)
        return false;
    const QString current = mDocument.FileName();
    const QString fileName = GetOpenFileName(
        mView.Owner,
        TLanguageHandler::Current().GetText(kSection, QStringLiteral("dlgOpen.OpenProject.Title"),
                                            QStringLiteral(u"打开工程...")),
        current.isEmpty() ? InstallFolders::ProjectPath() : QFileInfo(current).path(),
        TSystemConfigHandler::GetProjectFileFilter());
    if (fileName.isEmpty() || fileName == current)
        return false;
    if (!OpenProjectFile(fileName))
        return false;
    mDocument.SetFileName(fileName);
    mConfig.SaveLastProjectFileName(fileName);
    mDocument.SetModified(false);
    return true;
}

QMessageBox::StandardButton ProjectCommands::AskSaveChanges()
{
    // No keeps the changes until the project is replaced: a command cancelled after the prompt
    // leaves the project modified, and the next prompt asks again. Yes saves, clearing the flag.
    return TMainFormRules::AskSaveChanges(
        mDocument.Modified(),
        [this] {
            return AskQuestion(
                mView.Owner,
                TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.ProjectChangedPrompt"),
                                                       QStringLiteral(u"工程内容也改变，保存吗？")),
                mView.MessageTitle(), true, true);
        },
        [this] { return Save(); });
}
