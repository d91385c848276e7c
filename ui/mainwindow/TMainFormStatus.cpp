// The main window's status bar and messages: the status codes posted from any thread, the
// scan-set list's changes, the caption, the modified flag and the lookups of screens by name.
#include "ui/mainwindow/TMainForm.h"

#include "core/config/TSystemConfigHandler.h"
#include "core/language/TLanguageHandler.h"
#include "ui/dialogs/OutcomeRules.h"
#include "ui/mainwindow/TMainFormRules.h"
#include "ui/mainwindow/TProjectTree.h"
#include "ui/mainwindow/TStatusTable.h"
#include "ui/services/MessageBoxService.h"

#include <QLabel>

void TMainForm::ShowStatus(int code)
{
    const TStatusInfo info = TStatusTable::Lookup(code);
    if (!info.Known)
        return;
    mStatusCode = code;
    QPalette palette = mStatusPanel->palette();
    palette.setColor(QPalette::WindowText, info.Color);
    mStatusPanel->setPalette(palette);
    mStatusPanel->setText(info.Text);
    mStatusPanel->setToolTip(info.Text);
}

void TMainForm::ShowOutcome(const OutcomeRules::Entry& outcome)
{
    mOutcome = outcome;
    const QString line = OutcomeRules::StatusBarLine(outcome);
    QPalette palette = mOutcomePanel->palette();
    palette.setColor(QPalette::WindowText,
                     outcome.failed ? OutcomeRules::ErrorColor() : OutcomeRules::SuccessColor());
    mOutcomePanel->setPalette(palette);
    mOutcomePanel->setText(line);
    mOutcomePanel->setToolTip(line);
}

void TMainForm::WireScanSetMessages()
{
    // A set of configs.xml leaves the list: before it goes, the screens on it take set 0 and
    // those past it move down. A set enters before the scan tool's sets: those screens move up.
    connect(mConfig, &TSystemConfigHandler::ScanSetDeleted, this, [this](int index) {
        TMainFormRules::ScanSetDeleted(mDocument->Screens(), index, mConfig->ScanSets());
    });
    connect(mConfig, &TSystemConfigHandler::ScanSetAdded, this, [this](int) {
        TMainFormRules::ScanSetAdded(mDocument->Screens(), mConfig->ScanSets());
    });
}

void TMainForm::UpdateCaption()
{
    const QString screenName = CurrentScreen() ? CurrentScreen()->Settings().Name() : QString();
    setWindowTitle(TMainFormRules::Caption(
        TLanguageHandler::Current().GetFormCaption(this, QStringLiteral(u"Zelnor图文编辑软件")),
        screenName, mDocument->FileName()));
}

void TMainForm::ProjectModified()
{
    mDocument->MarkModified();
}

TLedFactory* TMainForm::FindScreenByName(const QString& name) const
{
    return TMainFormRules::FindScreenByName(mDocument->Screens(), name);
}

QList<TLedFactory*> TMainForm::GetScreensByNames(const QStringList& names) const
{
    return TMainFormRules::GetScreensByNames(mDocument->Screens(), names);
}

QStringList TMainForm::GetScreenNames() const
{
    QStringList names;
    for (const TLedFactory* screen : mDocument->Screens())
        names.append(screen->Settings().Name());
    return names;
}
