// The main window's command table checked as a whole against the window that fills it: every
// row has its handler, its texts in both shipped language files and its shortcut; a command
// run without a handler is logged and reported.
#include "ui/mainwindow/TMainCommandTable.h"

#include "core/config/InstallFolders.h"
#include "core/log/TLogHandler.h"
#include "tests/support/LanguageKeyScanner.h"
#include "tests/ui/mainwindow/MainFormTestSupport.h"

#include <QAction>
#include <QDir>
#include <QKeySequence>
#include <QSet>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace mainformtest;

namespace {

// Joins the text of every file in the logs folder under the given base, in the order QDir lists
// them, so a test can count messages without knowing the log file's name; a missing or empty
// folder gives an empty string.
QString LogText(const QString& baseFolder)
{
    QString text;
    for (const QFileInfo& info :
         QDir(baseFolder + QStringLiteral("/logs")).entryInfoList(QDir::Files))
        text += QString::fromUtf8(ReadBytes(info.filePath()));
    return text;
}

// Builds the lookup for one caption key in section TMainForm: name "ActionSend" gives key
// "ActionSend.Caption", with the table's own caption as the default and the table's source file
// given as the key's origin, so a key absent from a language file can be reported with both.
LanguageLookup CaptionLookup(const char* name, const char16_t* caption)
{
    LanguageLookup lookup;
    lookup.Section = QStringLiteral("TMainForm");
    lookup.Key = QLatin1String(name) + QStringLiteral(".Caption");
    lookup.DefaultValue = QString::fromUtf16(caption);
    lookup.File = QStringLiteral("ui/mainwindow/TMainCommandTable.cpp");
    return lookup;
}

} // namespace

// Checks the static rows against the actions the live window made from them: ids in row order,
// unique names, lookup by id and by name, inert flags against handlers, shortcuts with no key
// shared, and then every caption of rows, named tool buttons and menus in each shipped language
// file.
TEST(TMainCommandTableWindow, EveryRowHasItsHandlerTextsAndShortcut)
{
    Installation installation;
    FakeMessageBoxService boxes;
    FakeFileDialogService files;
    ProgramServices services(2052);
    TMainForm form(services, QuietOptions());
    ASSERT_TRUE(form.Created());
    // The table the window filled; TMainCommandTable::Commands() below is the static row list it
    // was built from.
    TMainCommandTable& commands = form.Commands();

    // The window's shortcuts; a command given to a region kind the program does not name has
    // its kind's, and every other command has none.
    const std::map<TCommandId, const char*> shortcuts = {
        {TCommandId::ActionSaveProject, "Ctrl+S"},
        {TCommandId::ActionAddProgram, "Ctrl+0"},
        {TCommandId::ActionAddAmimateBackground, "Ctrl+1"},
        {TCommandId::ActionAddText, "Ctrl+2"},
        {TCommandId::ActionAddPicture, "Ctrl+3"},
        {TCommandId::ActionAddFlashText, "Ctrl+4"},
        {TCommandId::ActionAddClock, "Ctrl+5"},
        {TCommandId::ActionAddWatch, "Ctrl+6"},
        {TCommandId::ActionAddTiming, "Ctrl+7"},
        {TCommandId::ActionAddTempreture, "Ctrl+8"},
        {TCommandId::ActionModifyMonitorParams, "F3"},
        {TCommandId::ActionNetworkSetting, "F4"},
        {TCommandId::ActionProtocolSetDateTime, "F5"},
        {TCommandId::ActionProtocolSetLight, "F6"},
        {TCommandId::ActionProtocolQueryModel, "F7"},
        {TCommandId::ActionProtocolOnOff, "F8"},
        {TCommandId::ActionPreview, "F9"},
        {TCommandId::ActionSend, "F10"},
        {TCommandId::ActionExportToUsb, "F11"},
    };
    // The two menu entries that do nothing.
    const std::set<TCommandId> inert = {TCommandId::mnuModifyCardIp, TCommandId::mnuViewLog};

    QList<LanguageLookup> texts;
    QSet<QString> names;
    QSet<QKeySequence> keys;
    const QList<TCommandInfo>& rows = TMainCommandTable::Commands();
    // One action per row; the loop indexes rows by their id, so the counts must agree first.
    ASSERT_EQ(rows.size(), commands.Actions().size());
    for (int i = 0; i < rows.size(); ++i) {
        const TCommandInfo& row = rows[i];
        SCOPED_TRACE(row.Name);
        // The ids index the rows, and each name stands once.
        EXPECT_EQ(int(row.Id), i);
        EXPECT_FALSE(names.contains(QLatin1String(row.Name)));
        names.insert(QLatin1String(row.Name));
        QAction* action = commands.Action(row.Id);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->objectName(), QLatin1String(row.Name));
        EXPECT_EQ(commands.Action(QLatin1String(row.Name)), action);

        // A row is inert exactly when it is one of the two listed entries, and only inert rows are
        // left without a handler.
        EXPECT_EQ(row.Inert, inert.count(row.Id) == 1);
        EXPECT_EQ(commands.HasHandler(row.Id), !row.Inert);

        const auto shortcut = shortcuts.find(row.Id);
        // The map wins; otherwise a row whose id is at or past FirstGivenId keeps the shortcut
        // written in its row, and any other row has none, which the comparison below expresses as
        // an empty QKeySequence.
        const char* expected = shortcut != shortcuts.end()          ? shortcut->second
                               : row.Id >= TCommandId::FirstGivenId ? row.Shortcut
                                                                    : nullptr;
        EXPECT_EQ(action->shortcut(),
                  expected ? QKeySequence(QLatin1String(expected)) : QKeySequence());
        // No two commands share a key.
        if (!action->shortcut().isEmpty()) {
            // Every non-empty key seen so far; a repeat means two actions answer to the same key.
            EXPECT_FALSE(keys.contains(action->shortcut()));
            keys.insert(action->shortcut());
        }
        texts.append(CaptionLookup(row.Name, row.Caption));
    }
    // Buttons with a null Name are skipped; each named one must have its own tool action, and its
    // caption is checked like a row's.
    for (const TToolButtonInfo& button : TMainCommandTable::ToolButtons())
        if (button.Name) {
            SCOPED_TRACE(button.Name);
            EXPECT_NE(commands.ToolAction(QLatin1String(button.Name)), nullptr);
            texts.append(CaptionLookup(button.Name, button.Caption));
        }
    for (const TMenuInfo& menu : TMainCommandTable::Menus())
        texts.append(CaptionLookup(menu.Name, menu.Caption));

    for (const QString& name : ShippedLanguageFiles()) {
        SCOPED_TRACE(name.toStdString());
        const QString file = QDir(QStringLiteral(DORVESSA_SOURCE_DIR)).filePath(name);
        QString error;
        // A non-empty error means the file could not be read; missing lists the lookups whose key
        // the file lacks.
        const QList<LanguageLookup> missing = MissingFromLanguageFile(texts, file, error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_TRUE(missing.isEmpty()) << DescribeMissingKeys(name, missing).toStdString();
    }
    // Cleared so the window is destroyed with no unsaved change pending.
    form.SetModified(false);
}

TEST(TMainCommandTable, CommandWithoutHandlerIsLoggedAndReported)
{
    TempFolder base;
    ASSERT_TRUE(base.IsValid());
    // The log is written under the application path, so pointing it at a temporary folder gives
    // LogText a log holding only this test's lines; the path is reset after Stop.
    InstallFolders::SetAppPath(base.Path());
    TLogHandler::Start();
    QObject owner;
    // A bare table with no handler set, so every command it runs is one without a handler.
    TMainCommandTable commands(&owner);

    // Run by code, by the menu entry and by the tool button: each is refused and logged.
    EXPECT_FALSE(commands.Run(TCommandId::ActionSend));
    // The menu action and the tool action must reach the same missing-handler check as Run; the
    // log check below expects btnSetLight's line under ActionProtocolSetLight, the command it
    // stands for.
    commands.Action(TCommandId::ActionExportToUsb)->trigger();
    commands.ToolAction(QStringLiteral("btnSetLight"))->trigger();
    // The entries that do nothing by design are not faults.
    commands.Action(TCommandId::mnuViewLog)->trigger();

    // Once a handler is set, Run returns true and the btnSend tool action calls the same handler,
    // so runs ends at 2.
    int runs = 0;
    commands.SetHandler(TCommandId::ActionSend, [&runs] { ++runs; });
    EXPECT_TRUE(commands.Run(TCommandId::ActionSend));
    commands.ToolAction(QStringLiteral("btnSend"))->trigger();
    EXPECT_EQ(runs, 2);
    // Logging is stopped before the log files are read.
    TLogHandler::Stop();
    InstallFolders::SetAppPath(QString());

    const QString log = LogText(base.Path());
    for (const char* name : {"ActionSend", "ActionExportToUsb", "ActionProtocolSetLight"}) {
        SCOPED_TRACE(name);
        // Each refused command is logged exactly once, under the command's name, never the
        // button's; the inert mnuViewLog entry leaves no line at all.
        EXPECT_EQ(log.count(QStringLiteral("command %1 has no handler").arg(QLatin1String(name))),
                  1);
    }
    EXPECT_FALSE(log.contains(QStringLiteral("mnuViewLog")));
}
