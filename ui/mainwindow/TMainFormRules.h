// The main window's rules that need no widget: the caption, the save prompt on closing, the
// speed lists, the lookups of screens by name, the regions kept on a screen made smaller and the
// renumbering of screens when the scan-set list changes. The card model's limits, the default
// names and a new screen's settings are the project's (model/project/ProjectEditRules).
#pragma once

#include "model/project/TLedFactory.h"

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TMainFormRules
{
public:
    // --- Window texts.
    // "<title> - <screen> - <file>"; "<title> - <file>" while no screen is selected.
    static QString Caption(const QString& title, const QString& screenName,
                           const QString& projectFileName);
    // The texts "1" to "20" of a speed list, the first with the fastest note and the last with
    // the slowest. Speed value = item index + 1.
    static QStringList SpeedItems();
    static constexpr int kSpeedCount = 20;
    // The speed selected in a fresh list: 5.
    static constexpr int kDefaultSpeedIndex = 4;

    // --- The save prompt on closing or replacing the project.
    //     Not modified: Yes without asking. Otherwise `ask` gives Yes, No or Cancel; Yes runs
    //     `save` (which clears the project's flag). No is "replace or close without saving":
    //     the project stays the modified one until the caller replaces it. A save that fails
    //     gives Cancel, so the window stays open with the project unsaved (the save told why).
    static QMessageBox::StandardButton
    AskSaveChanges(bool modified, const std::function<QMessageBox::StandardButton()>& ask,
                   const std::function<bool()>& save);

    // --- Screens by name, for the colony dialogs.
    // The first screen in list order whose name equals `name` exactly; null.
    static TLedFactory* FindScreenByName(const TLedFactoryList& screens, const QString& name);
    // The screens of the names, in the names' order, names without a screen skipped (empty
    // when none was found). The list does not own the screens.
    static QList<TLedFactory*> GetScreensByNames(const TLedFactoryList& screens,
                                                 const QStringList& names);

    // --- A screen whose size changed: every program takes the new size, and every region
    //     that no longer fits its program's content area is moved in and cut to it, so none
    //     lies off the screen (the card files would carry such a place as a huge position).
    //     Regions that fit keep their place and size.
    static void FitRegionsToScreen(TLedFactory& screen);

    // --- Scan sets. A set of configs.xml is leaving the list at `index`; `setsBefore` is the
    //     list still holding it, as the configuration handler announces it. Screens on it go
    //     to set 0 and screens past it move down by one, each taking its entry from the list
    //     as it is without that set.
    static void ScanSetDeleted(TLedFactoryList& screens, int index,
                               const QList<TScanSetInfo>& setsBefore);
    // A set of configs.xml entered `scanSets` before the scan tool's sets: every screen on one
    // of the scan tool's sets moves up by one.
    static void ScanSetAdded(TLedFactoryList& screens, const QList<TScanSetInfo>& scanSets);
};
