// The main window's command table: every command as one QAction made once, with its text key,
// built-in text, shortcut, menu and tool button. The menu bar and the main tool bar are built
// from it; a tool button calls its command's handler, the Preview button is its action itself.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;

struct TCommandInfo
{
    // The action's object name, the key of its text ("<Name>.Caption", section "TMainForm").
    const char* Name;
    // The menu it stands in (an index into TMainCommandTable::Menus()), -1 for none.
    int Menu;
    const char16_t* Caption;
    // "Ctrl+0", "F3" ... or null.
    const char* Shortcut;
    // A separator stands before the entry in its menu.
    bool SeparatorBefore;
    // The entry exists but is not shown in the menu.
    bool Hidden;
};

struct TToolButtonInfo
{
    // The tool action's object name ("btn..."), the key of its caption; null for a separator.
    const char* Name;
    // The command it runs.
    const char* Command;
    const char16_t* Caption;
};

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

    static const QList<TCommandInfo>& Commands();
    static const QList<TToolButtonInfo>& ToolButtons();
    static const QList<TMenuInfo>& Menus();
    // The language menu's index among the menus.
    static constexpr int kLanguageMenu = 5;
    // The About entry stands on the menu bar itself.
    static constexpr int kAboutMenu = 6;

    // The command's action, or null for a name outside the table.
    QAction* Action(const QString& name) const;
    // The tool-bar action of a button name ("btnAddProgram"), or null.
    QAction* ToolAction(const QString& name) const;
    const QList<QAction*>& Actions() const { return mActions; }

    // The handler a command (and its tool button) runs; a command without one does nothing.
    void SetHandler(const QString& name, std::function<void()> handler);
    // Runs the command's handler; false when it has none.
    bool Run(const QString& name) const;
    bool HasHandler(const QString& name) const { return mHandlers.contains(name); }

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
    QHash<QString, std::function<void()>> mHandlers;
};
