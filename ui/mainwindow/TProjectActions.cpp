#include "ui/mainwindow/TProjectActions.h"

#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/language/TLanguageHandler.h"
#include "platform/files/FileIdentity.h"
#include "ui/services/FileDialogService.h"
#include "ui/services/MessageBoxService.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kSection = QStringLiteral("TMainForm");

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
    // A name that starts with a dot makes a hidden file, which the open dialog does not show.
    if (name.startsWith(QLatin1Char('.')))
        return 0;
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

QString TProjectActions::NewProjectFileName(const QString& chosen, QString& error)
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
    const QString chosen = GetSaveFileName(
        host.Owner,
        TLanguageHandler::Current().GetText(kSection, QStringLiteral("dlgSave.NewProject.Title"),
                                            QStringLiteral(u"新建工程...")),
        defaultFileName, TSystemConfigHandler::GetProjectFileFilter(), false);
    if (chosen.isEmpty())
        return false;
    QString error;
    const QString fileName = NewProjectFileName(chosen, error);
    if (fileName.isEmpty()) {
        ShowWarning(host.Owner, error, host.MessageTitle);
        return false;
    }
    // A file marked read-only is refused before anything goes: the save would refuse it after
    // the old project had gone.
    if (FileIdentity::IsMarkedReadOnly(fileName)) {
        ShowWarning(host.Owner, NewOverReadOnlyText(fileName), host.MessageTitle);
        return false;
    }
    if (!ConfirmOverwrite(host, fileName))
        return false;
    host.ClearProject();
    host.SetProjectFileName(fileName);
    host.SetModified(false);
    host.AddFirstScreen();
    // A new project that is not on disk (the save told why) is one the next prompt asks about.
    if (!host.SaveProject())
        host.SetModified(true);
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
        current.isEmpty() ? InstallFolders::ProjectPath() : QFileInfo(current).path(),
        TSystemConfigHandler::GetProjectFileFilter());
    if (fileName.isEmpty() || fileName == current)
        return false;
    if (!host.OpenProjectFile(fileName))
        return false;
    host.SetProjectFileName(fileName);
    host.RecordLastProject(fileName);
    host.SetModified(false);
    return true;
}
