#include "ui/mainwindow/TMainFormRules.h"

#include "core/language/TLanguageHandler.h"
#include "model/project/ProjectEditRules.h"
#include "model/regions/TRegionBaseInfo.h"
#include "model/regions/TRegionInfo.h"

#include <QVariantList>

#include <algorithm>

namespace {
const QString kSection = QStringLiteral("TMainForm");

} // namespace

QString TMainFormRules::Caption(const QString& title, const QString& screenName,
                                const QString& projectFileName)
{
    // A project between its screens (a new one before its first screen is made) shows no
    // screen part rather than an empty one.
    if (screenName.isEmpty())
        return QStringLiteral("%1 - %2").arg(title, projectFileName);
    return QStringLiteral("%1 - %2 - %3").arg(title, screenName, projectFileName);
}

QStringList TMainFormRules::SpeedItems()
{
    const TLanguageHandler& language = TLanguageHandler::Current();
    QStringList items;
    for (int i = 1; i <= kSpeedCount; ++i)
        items.append(QString::number(i));
    items.first() += language.GetText(kSection, QStringLiteral("Messages.MaxSpeedNote"),
                                      QStringLiteral(u"(最快)"));
    items.last() += language.GetText(kSection, QStringLiteral("Messages.MinSpeedNote"),
                                     QStringLiteral(u"(最慢)"));
    return items;
}

QMessageBox::StandardButton
TMainFormRules::AskSaveChanges(bool modified,
                               const std::function<QMessageBox::StandardButton()>& ask,
                               const std::function<bool()>& save)
{
    if (!modified)
        return QMessageBox::Yes;
    const QMessageBox::StandardButton answer = ask();
    if (answer == QMessageBox::Yes && !save())
        return QMessageBox::Cancel;
    // No leaves the project as it is: a command that stops after the prompt loses nothing.
    return answer;
}

TLedFactory* TMainFormRules::FindScreenByName(const TLedFactoryList& screens, const QString& name)
{
    for (TLedFactory* screen : screens)
        if (screen->Settings().Name() == name)
            return screen;
    return nullptr;
}

QList<TLedFactory*> TMainFormRules::GetScreensByNames(const TLedFactoryList& screens,
                                                      const QStringList& names)
{
    QList<TLedFactory*> found;
    for (const QString& name : names)
        if (TLedFactory* screen = FindScreenByName(screens, name))
            found.append(screen);
    return found;
}

void TMainFormRules::ScanSetDeleted(TLedFactoryList& screens, int index,
                                    const QList<TScanSetInfo>& setsBefore)
{
    // Looked up in the list still holding the set, a screen past it would take the entry
    // before its own.
    QList<TScanSetInfo> after = setsBefore;
    if (index >= 0 && index < after.size())
        after.removeAt(index);
    for (TLedFactory* screen : screens) {
        TMonitorInfo& settings = screen->Settings();
        if (settings.ScanSetIndex() == index)
            settings.SetScanSetIndex(0, after);
        else if (settings.ScanSetIndex() > index)
            settings.SetScanSetIndex(settings.ScanSetIndex() - 1, after);
    }
}

namespace {
// One axis of a region into [low, high]: the clipping setters move a region flush with the
// far edge, which for one larger than the room lies before the near edge; so the place goes
// to the near edge first, then the size is cut to the room, then the place is the old one
// as far as it fits.
void FitAxis(TRegionBaseInfo& base, bool horizontal, qint64 low, qint64 high)
{
    const qint64 position = horizontal ? base.X() : base.Y();
    const qint64 extent = horizontal ? base.Width() : base.Height();
    if (position >= low && position + extent - 1 <= high)
        return;
    const qint64 fitExtent = std::max<qint64>(1, std::min(extent, high - low + 1));
    const qint64 fitPosition = std::clamp(position, low, std::max(low, high - fitExtent + 1));
    if (horizontal) {
        base.SetX(int(low));
        base.SetWidth(int(fitExtent));
        base.SetX(int(fitPosition));
    } else {
        base.SetY(int(low));
        base.SetHeight(int(fitExtent));
        base.SetY(int(fitPosition));
    }
}
} // namespace

void TMainFormRules::FitRegionsToScreen(TLedFactory& screen)
{
    const int width = screen.Settings().Width();
    const int height = screen.Settings().Height();
    for (TProgramInfo* program : screen.Programs()) {
        program->SetSize(width, height);
        for (TRegionInfo* region : program->Regions()) {
            const TRegionBounds bounds = region->Bounds();
            FitAxis(*region->BaseInfo(), true, bounds.Left, bounds.Right);
            FitAxis(*region->BaseInfo(), false, bounds.Top, bounds.Bottom);
            region->UpdateBounds();
        }
    }
}

void TMainFormRules::ScanSetAdded(TLedFactoryList& screens, const QList<TScanSetInfo>& scanSets)
{
    for (TLedFactory* screen : screens) {
        TMonitorInfo& settings = screen->Settings();
        if (settings.ScanSet().Index >= 0)
            settings.SetScanSetIndex(settings.ScanSetIndex() + 1, scanSets);
    }
}
