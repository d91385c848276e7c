#include "ui/mainwindow/TProjectActions.h"

#include "core/config/TSystemConfigHandler.h"
#include "core/language/TLanguageHandler.h"
#include "ui/services/FileDialogService.h"
#include "ui/services/MessageBoxService.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kSection = QStringLiteral("TMainForm");

// The first character of a file name that a file system refuses, or a null character.
QChar RefusedCharacter(const QString& name)
{
    static const QString refused = QStringLiteral("\\/<>:\"|?*");
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || refused.contains(c))
            return c;
    return QChar();
}

QString ShownCharacter(QChar c)
{
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
        return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return QString(c);
}
} // namespace

QString TProjectActions::NewProjectFileName(const QString& chosen, QString& error)
{
    error.clear();
    const qsizetype cut = chosen.lastIndexOf(QLatin1Char('/'));
    const QString folder = chosen.left(cut + 1);
    const QString name = chosen.mid(cut + 1).trimmed();
    if (name.isEmpty() ||
        name.count(QLatin1Char('.')) + name.count(QLatin1Char(' ')) == name.size()) {
        error = TLanguageHandler::Current().GetText(
            kSection, QStringLiteral("Messages.NewProjectNameEmpty"),
            QStringLiteral(u"工程名称不能为空，也不能只由空格或点组成！"));
        return QString();
    }
    const QChar refused = RefusedCharacter(name);
    if (!refused.isNull()) {
        error = TLanguageHandler::Current().GetTextFmt(
            kSection, QStringLiteral("Messages.NewProjectNameRefusedChar"),
            QStringLiteral(u"工程名称“%s”含有文件名中不允许的字符 %s！"),
            {name, ShownCharacter(refused)});
        return QString();
    }
    const QString suffix = QStringLiteral(".pvz");
    return folder + name + (name.endsWith(suffix, Qt::CaseInsensitive) ? QString() : suffix);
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
    if (!ConfirmOverwrite(host, fileName))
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
