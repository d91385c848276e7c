// The main window's status bar and messages: the status codes posted from any thread, the
// scan-set list's changes, the caption, the modified flag and its save prompt, and the lookups
// of screens by name.
#include "ui/mainwindow/TMainForm.h"

#include "core/config/TSystemConfigHandler.h"
#include "core/helpers/MessageBoxService.h"
#include "core/language/TLanguageHandler.h"
#include "ui/dialogs/OutcomeRules.h"
#include "ui/mainwindow/TMainFormRules.h"
#include "ui/mainwindow/TProjectTree.h"
#include "ui/mainwindow/TStatusTable.h"

#include <QLabel>

bool TMainForm::event(QEvent* event)
{
    if (event->type() == TStatusEvent::EventType()) {
        ShowStatus(static_cast<TStatusEvent*>(event)->Code());
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::ShowStatus(int code)
{
    const TStatusInfo info = TStatusTable::Lookup(code);
    if (!info.Known)
        return;
    QPalette palette = mStatusPanel->palette();
    palette.setColor(QPalette::WindowText, info.Color);
    mStatusPanel->setPalette(palette);
    mStatusPanel->setText(info.Text);
    mStatusPanel->setToolTip(info.Text);
}

void TMainForm::ShowOutcome(const QString& line, bool failed)
{
    QPalette palette = mOutcomePanel->palette();
    palette.setColor(QPalette::WindowText,
                     failed ? OutcomeRules::ErrorColor() : OutcomeRules::SuccessColor());
    mOutcomePanel->setPalette(palette);
    mOutcomePanel->setText(line);
    mOutcomePanel->setToolTip(line);
}

void TMainForm::WireScanSetMessages()
{
    // A set of configs.xml leaves the list: before it goes, the screens on it take set 0 and
    // those past it move down. A set enters before the scan tool's sets: those screens move up.
    connect(mConfig.get(), &TSystemConfigHandler::ScanSetDeleted, this,
            [this](int index) { TMainFormRules::ScanSetDeleted(mScreens, index); });
    connect(mConfig.get(), &TSystemConfigHandler::ScanSetAdded, this,
            [this](int) { TMainFormRules::ScanSetAdded(mScreens); });
}

void TMainForm::UpdateCaption()
{
    const QString screenName = mCurrentScreen ? mCurrentScreen->Settings().Name() : QString();
    setWindowTitle(TMainFormRules::Caption(
        TLanguageHandler::Current().GetFormCaption(this, QStringLiteral(u"Zelnor图文编辑软件")),
        screenName, mProjectFileName));
}

void TMainForm::ProjectModified()
{
    mModified = true;
}

QMessageBox::StandardButton TMainForm::AskSaveChanges()
{
    return TMainFormRules::AskSaveChanges(
        mModified,
        [this] {
            return AskQuestion(this,
                               TLanguageHandler::Current().GetMessage(
                                   QStringLiteral("Comm.ProjectChangedPrompt"),
                                   QStringLiteral(u"工程内容也改变，保存吗？")),
                               mMessageTitle, true, true);
        },
        [this] { return ActionSaveProjectExecute(); });
}

TLedFactory* TMainForm::FindScreenByName(const QString& name) const
{
    return TMainFormRules::FindScreenByName(mScreens, name);
}

QList<TLedFactory*> TMainForm::GetScreensByNames(const QStringList& names) const
{
    return TMainFormRules::GetScreensByNames(mScreens, names);
}

QStringList TMainForm::GetScreenNames() const
{
    QStringList names;
    for (int i = 0; i < treeProgramList->topLevelItemCount(); ++i)
        names.append(treeProgramList->topLevelItem(i)->text(0));
    return names;
}
