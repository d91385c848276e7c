// The main window's command table: every command as one QAction made once, with its text key,
// built-in text, shortcut, menu and tool button. The menu bar and the main tool bar are built
// from it; a tool button calls its command's handler, the Preview button is its action itself.
// Commands are named in code by their id; the name stays as the action's object name and the
// key of its texts.
#pragma once

#include "ui/mainwindow/TCommandId.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;

struct TMenuInfo
{
    const char* Name;
    const char16_t* Caption;
};

class TMainCommandTable : public QObject
{
    Q_OBJECT

public:
    // Makes every action of the table, owned by `owner` (the main window).
    explicit TMainCommandTable(QObject* owner);

    // The rows, one per id in the ids' order: the window's own and the registered region kinds'
    // insert commands.
    static const QList<TCommandInfo>& Commands();
    static const TCommandInfo& Info(TCommandId id);
    static QString Name(TCommandId id) { return QLatin1String(Info(id).Name); }
    // The buttons in the tool bar's order, the region kinds' among them.
    static const QList<TToolButtonInfo>& ToolButtons();
    static const QList<TMenuInfo>& Menus();
    // The language menu's index among the menus.
    static constexpr int kLanguageMenu = 5;
    // The About entry stands on the menu bar itself.
    static constexpr int kAboutMenu = 6;

    QAction* Action(TCommandId id) const { return mActions.at(int(id)); }
    // The action of a command's name, or null for a name outside the table.
    QAction* Action(const QString& name) const;
    // The tool-bar action of a button name ("btnAddProgram"), or null.
    QAction* ToolAction(const QString& name) const;
    const QList<QAction*>& Actions() const { return mActions; }

    // The handler a command (and its tool button) runs.
    void SetHandler(TCommandId id, std::function<void()> handler);
    // Runs the command's handler. A command without one does nothing, logs the fault and
    // returns false.
    bool Run(TCommandId id) const;
    bool HasHandler(TCommandId id) const { return bool(mHandlers.at(int(id))); }

    // Fills the menu bar (the menus in table order, the About entry last) and the tool bar.
    // Returns the menus by index.
    QList<QMenu*> BuildMenus(QMenuBar* bar);
    void BuildToolBar(QToolBar* bar);
    // A tool button's caption: a text of two or more words is broken into two lines.
    static QString ToolCaption(const QString& text);

    // Texts of every action, menu and tool button in the current language.
    void Retranslate();

private:
    QList<QAction*> mActions;
    QHash<QString, QAction*> mByName;
    QHash<QString, QAction*> mToolByName;
    QList<QMenu*> mMenus;
    // By id.
    std::vector<std::function<void()>> mHandlers;
};
