/*
 * Turns the command rows into the window's actions, menus and tool bar. The rows are the window's
 * own commands merged with the registered region kinds' insert commands and sorted by id, so each
 * row's index is its id; CurrentRows remakes them when the kinds' revision changes. The
 * constructor makes one action per row and one per tool button with a name of its own, each
 * running its command through Run, which calls the handler SetHandler gave. BuildMenus and
 * BuildToolBar place the actions, and Retranslate sets their texts from the TMainForm section.
 */
#include "ui/mainwindow/TMainCommandTable.h"

#include "core/language/TLanguageHandler.h"
#include "core/language/TextSection.h"
#include "core/log/TLogHandler.h"
#include "ui/mainwindow/RegionKindsUi.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPair>
#include <QToolBar>

#include <algorithm>
#include <cstdlib>

namespace {
const TextSection kTexts(QStringLiteral("TMainForm"));

// Each value indexes Menus(), in that list's order; kNoMenu marks a command that stands in no
// menu.
enum Menu
{
    kFile = 0,
    kInsert,
    kSetting,
    kDebug,
    kColony,
    kLanguage,
    kAbout,
    kNoMenu = -1
};

// The window's own commands; the region kinds' insert commands join them by id.
const QList<TCommandInfo>& WindowCommands()
{
    // Menus' separators stand where the groups change.
    static const QList<TCommandInfo> commands = {
        {TCommandId::ActionNewProject, "ActionNewProject", kFile, u"新建工程(&N)", nullptr, false,
         false, false},
        {TCommandId::ActionOpenProject, "ActionOpenProject", kFile, u"打开(&O)", nullptr, false,
         false, false},
        {TCommandId::ActionSaveProject, "ActionSaveProject", kFile, u"保存(&S)", "Ctrl+S", false,
         false, false},
        {TCommandId::ActionSaveAsProject, "ActionSaveAsProject", kFile, u"另存为...", nullptr,
         false, false, false},
        {TCommandId::ActionExit, "ActionExit", kFile, u"退出(&E)", nullptr, true, false, false},

        {TCommandId::ActionAddMonitor, "ActionAddMonitor", kInsert, u"屏幕", nullptr, false, false,
         false},
        {TCommandId::ActionAddProgram, "ActionAddProgram", kInsert, u"节目", "Ctrl+0", true, false,
         false},
        {TCommandId::ActionAddAmimateBackground, "ActionAddAmimateBackground", kInsert, u"动态背景",
         "Ctrl+1", false, false, false},

        {TCommandId::ActionModifyMonitorParams, "ActionModifyMonitorParams", kSetting, u"屏体参数",
         "F3", false, false, false},
        {TCommandId::ActionNetworkSetting, "ActionNetworkSetting", kSetting, u"通讯参数", "F4",
         false, false, false},
        {TCommandId::mnuModifyCardIp, "mnuModifyCardIp", kSetting, u"修改卡IP", nullptr, true,
         false, true},
        {TCommandId::ActionConfigPelvarSet, "ActionConfigPelvarSet", kSetting, u"自动配置单元板",
         nullptr, false, false, false},

        {TCommandId::ActionProtocolSetDateTime, "ActionProtocolSetDateTime", kDebug, u"校时", "F5",
         false, false, false},
        {TCommandId::ActionProtocolSetLight, "ActionProtocolSetLight", kDebug, u"亮度调节", "F6",
         false, false, false},
        {TCommandId::ActionProtocolQueryModel, "ActionProtocolQueryModel", kDebug, u"请求型号",
         "F7", false, false, false},
        {TCommandId::ActionProtocolOnOff, "ActionProtocolOnOff", kDebug, u"软件开关屏", "F8", false,
         false, false},
        {TCommandId::ActionPreview, "ActionPreview", kDebug, u"预览", "F9", true, false, false},
        {TCommandId::ActionSend, "ActionSend", kDebug, u"发送", "F10", false, false, false},
        {TCommandId::ActionExportToUsb, "ActionExportToUsb", kDebug, u"导入U盘", "F11", false,
         false, false},
        {TCommandId::mnuViewLog, "mnuViewLog", kDebug, u"查看日志", nullptr, true, false, true},
        {TCommandId::ActionBatchSend, "ActionBatchSend", kDebug, u"发送所有屏幕", nullptr, true,
         false, false},

        {TCommandId::ActionGprsColonySetting, "ActionGprsColonySetting", kColony, u"服务器配置",
         nullptr, false, false, false},
        {TCommandId::ActionGprsColonySend, "ActionGprsColonySend", kColony, u"集群管理", nullptr,
         false, false, false},

        {TCommandId::ActionSelectLanguage, "ActionSelectLanguage", kLanguage, u"自动选择", nullptr,
         false, false, false},

        {TCommandId::ActionShowDialogAbout, "ActionShowDialogAbout", kAbout, u"关于(&A)", nullptr,
         false, false, false},

        // Commands without a menu entry: the tool buttons' own, and the colony send.
        {TCommandId::ActionDeleteNode, "ActionDeleteNode", kNoMenu, u"删除", nullptr, false, false,
         false},
        {TCommandId::ActionSearchCard, "ActionSearchCard", kNoMenu, u"查屏", nullptr, false, false,
         false},
        {TCommandId::ActionColonySend, "ActionColonySend", kNoMenu, u"集群发送", nullptr, false,
         false, false},
    };
    // Fields run Id, Name, Menu, Caption, Shortcut, SeparatorBefore, Hidden, Inert; only the card
    // IP and log entries are inert.
    return commands;
}

// The window's own tool buttons before the region kinds' and after them. An empty row is a
// separator.
const QList<TToolButtonInfo>& ButtonsBeforeKinds()
{
    static const QList<TToolButtonInfo> buttons = {
        {"btnAddProgram", TCommandId::ActionAddProgram, u"节目"},
        {"btnAddAmimateBackground", TCommandId::ActionAddAmimateBackground, u"动态背景"},
        {},
    };
    return buttons;
}

const QList<TToolButtonInfo>& ButtonsAfterKinds()
{
    static const QList<TToolButtonInfo> buttons = {
        {},
        {"btnDelete", TCommandId::ActionDeleteNode, u"删除"},
        {},
        {"btnSetDateTime", TCommandId::ActionProtocolSetDateTime, u"校时"},
        {"btnSetLight", TCommandId::ActionProtocolSetLight, u"亮度"},
        {"btnOnOff", TCommandId::ActionProtocolOnOff, u"定时开关"},
        {},
        {"btnSearchCard", TCommandId::ActionSearchCard, u"查屏"},
        {},
        // The Preview button is the command's action, so it follows its enabled state.
        {"ActionPreview", TCommandId::ActionPreview, u"预览"},
        {"btnSend", TCommandId::ActionSend, u"发送"},
        {"btnExportToUsb", TCommandId::ActionExportToUsb, u"USB"},
    };
    return buttons;
}

// The registered region kinds in the order of their insert commands' ids.
QList<TRegionKindUi> KindsByCommand()
{
    QList<TRegionKindUi> kinds = RegionKindsUi::All();
    // The stable sort keeps two kinds with the same id in registration order.
    std::stable_sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) {
        return a.InsertCommand.Id < b.InsertCommand.Id;
    });
    return kinds;
}

// The rows made from the window's own and the registered kinds', remade when a kind is
// registered.
struct Rows
{
    // The kinds' revision the rows were last built for, compared with RegionKindsUi::Revision() on
    // each call.
    int revision = -1;
    QList<TCommandInfo> commands;
    QList<TToolButtonInfo> buttons;
};

const Rows& CurrentRows()
{
    static Rows rows;
    // An unchanged revision returns the rows built before; any change rebuilds them all from
    // scratch.
    if (rows.revision == RegionKindsUi::Revision())
        return rows;
    rows.revision = RegionKindsUi::Revision();
    // The window's rows leave out ActionAddText through ActionAddTempreture, so the kinds' insert
    // commands must fill those ids and the ones from FirstGivenId on, without gap or repeat, since
    // Info and the constructor's assertion need each row at the index of its id.
    rows.commands = WindowCommands();
    rows.buttons = ButtonsBeforeKinds();
    for (const TRegionKindUi& kind : KindsByCommand()) {
        TCommandInfo command = kind.InsertCommand;
        // Whatever menu or inert flag a kind gave, its insert command goes in the Insert menu and
        // runs.
        command.Menu = kInsert;
        command.Inert = false;
        rows.commands.append(command);
        // A kind without a tool button name adds no button; one with ToolSeparatorBefore adds an
        // empty row, a separator, ahead of its button.
        if (kind.ToolButton.Name) {
            if (kind.ToolSeparatorBefore)
                rows.buttons.append(TToolButtonInfo{});
            rows.buttons.append(kind.ToolButton);
        }
    }
    // Sorting by id puts each kind's command at its own id, e.g. ActionAddText right after
    // ActionAddAmimateBackground, and the given ids after ActionColonySend.
    std::stable_sort(rows.commands.begin(), rows.commands.end(),
                     [](const auto& a, const auto& b) { return a.Id < b.Id; });
    // Buttons run: the window's before-kinds ones, the kinds' in id order, then the window's
    // after-kinds ones.
    rows.buttons += ButtonsAfterKinds();
    return rows;
}

} // namespace

const QList<TMenuInfo>& TMainCommandTable::Menus()
{
    // Entries line up with the Menu enum's values from kFile to kAbout; the last shares the About
    // command's name.
    static const QList<TMenuInfo> menus = {
        {"mnuFile", u"文件(&F)"},
        {"mnuInsert", u"插入(&I)"},
        {"mnuSetting", u"设置(&S)"},
        {"mnuDebug", u"调试(&D)"},
        {"mnuColony", u"集群(&C)"},
        {"mnuLanguage", u"语言(&L)"},
        {"ActionShowDialogAbout", u"关于(&A)"},
    };
    return menus;
}

const QList<TCommandInfo>& TMainCommandTable::Commands()
{
    return CurrentRows().commands;
}

const QList<TToolButtonInfo>& TMainCommandTable::ToolButtons()
{
    return CurrentRows().buttons;
}

const TCommandInfo& TMainCommandTable::Info(TCommandId id)
{
    // Indexing by id holds only while each row sits at the index of its id; the assertion checks
    // that the row found is the one asked for.
    const TCommandInfo& info = Commands().at(int(id));
    Q_ASSERT(info.Id == id);
    return info;
}

// mHandlers gets one empty slot per row, so SetHandler and Run can index it by id.
TMainCommandTable::TMainCommandTable(QObject* owner) : QObject(owner), mHandlers(Commands().size())
{
    setObjectName(QStringLiteral("ActionManagerMain"));
    for (const TCommandInfo& info : Commands()) {
        // Rows come in id order, so the action list's size at each step equals the row's id.
        Q_ASSERT(int(info.Id) == mActions.size());
        // Actions are children of the owner, not of the table, so the owner's destruction frees
        // them.
        auto* action = new QAction(owner);
        const QString name = QLatin1String(info.Name);
        action->setObjectName(name);
        if (info.Shortcut) {
            action->setShortcut(QKeySequence(QLatin1String(info.Shortcut)));
            // The window's commands work wherever the focus is inside it.
            action->setShortcutContext(Qt::WindowShortcut);
        }
        if (!info.Inert)
            connect(action, &QAction::triggered, this, [this, id = info.Id] { Run(id); });
        else
            // An entry that does nothing stands greyed, so it is not taken for a broken one.
            action->setEnabled(false);
        mActions.append(action);
        mByName.insert(name, action);
    }
    for (const TToolButtonInfo& info : ToolButtons()) {
        // Separators make no action, and a button named like its command (the Preview one) makes
        // none either and reuses the command's action through ToolAction.
        if (!info.Name || Name(info.Command) == QLatin1String(info.Name))
            continue;
        auto* action = new QAction(owner);
        const QString name = QLatin1String(info.Name);
        action->setObjectName(name);
        // Other buttons get an action of their own that runs the same command, so its caption and
        // tooltip can differ from the menu entry's.
        connect(action, &QAction::triggered, this, [this, id = info.Command] { Run(id); });
        mToolByName.insert(name, action);
    }
    // Texts are set here so the actions are labelled before any menu or bar is built.
    Retranslate();
}

QAction* TMainCommandTable::Action(const QString& name) const
{
    // A name no command has gives null.
    return mByName.value(name);
}

QAction* TMainCommandTable::ToolAction(const QString& name) const
{
    // A button's own action comes first; a name found only among the commands gives the command's
    // action.
    if (QAction* action = mToolByName.value(name))
        return action;
    return mByName.value(name);
}

void TMainCommandTable::SetHandler(TCommandId id, std::function<void()> handler)
{
    // A later call replaces the command's earlier handler.
    mHandlers.at(int(id)) = std::move(handler);
}

bool TMainCommandTable::Run(TCommandId id) const
{
    const std::function<void()>& handler = mHandlers.at(int(id));
    if (!handler) {
        // Every command the window offers is given its handler when the window is made.
        TLogHandler::Log(QStringLiteral("command %1 has no handler").arg(Name(id)));
        return false;
    }
    handler();
    return true;
}

QList<QMenu*> TMainCommandTable::BuildMenus(QMenuBar* bar)
{
    mMenus.clear();
    for (int i = 0; i < Menus().size(); ++i) {
        // The About entry gets no QMenu; the loop stops there, and the About command goes on the
        // bar as a plain action below.
        if (i == kAboutMenu)
            break;
        auto* menu = new QMenu(bar);
        menu->setObjectName(QLatin1String(Menus()[i].Name));
        bar->addMenu(menu);
        mMenus.append(menu);
    }
    for (const TCommandInfo& info : Commands()) {
        // Commands with no menu and the About command are left out of the menus.
        if (info.Menu < 0 || info.Menu == kAboutMenu)
            continue;
        QMenu* menu = mMenus.at(info.Menu);
        // The separator is skipped for a menu's first entry, so no menu opens with a line.
        if (info.SeparatorBefore && !menu->isEmpty())
            menu->addSeparator();
        QAction* action = Action(info.Id);
        menu->addAction(action);
        // A hidden entry is still in the menu's action list, only not shown.
        if (info.Hidden)
            action->setVisible(false);
    }
    bar->addAction(Action(TCommandId::ActionShowDialogAbout));
    // Retranslate runs again to title the menus just made.
    Retranslate();
    return mMenus;
}

void TMainCommandTable::BuildToolBar(QToolBar* bar)
{
    for (const TToolButtonInfo& info : ToolButtons()) {
        // A null name is a separator; every other button shows the action ToolAction finds by its
        // name.
        if (!info.Name)
            bar->addSeparator();
        else
            bar->addAction(ToolAction(QLatin1String(info.Name)));
    }
}

QString TMainCommandTable::ToolCaption(const QString& text)
{
    // Two words go on two lines under the picture, so every button of the tool bar fits a
    // 1024-pixel window in either language; the break is the blank nearest the middle.
    int best = -1;
    // With text "Set Date Time" (13 characters), the blanks at 3 and 8 score |6 − 13| = 7 and |16
    // − 13| = 3, so the break goes at 8, giving "Set Date" over "Time"; on a tie the earlier blank
    // stays.
    for (int i = 0; i < text.size(); ++i)
        if (text.at(i) == QLatin1Char(' ') &&
            (best < 0 ||
             std::abs(2 * i - int(text.size())) < std::abs(2 * best - int(text.size()))))
            best = i;
    if (best < 0)
        return text;
    QString caption = text;
    caption[best] = QLatin1Char('\n');
    return caption;
}

void TMainCommandTable::Retranslate()
{
    // Every command's text is its Name.Caption entry in the section, with the built-in caption as
    // fallback.
    for (const TCommandInfo& info : Commands())
        Action(info.Id)->setText(kTexts.Caption(info.Name, info.Caption));
    for (const TToolButtonInfo& info : ToolButtons()) {
        if (!info.Name)
            continue;
        // Only the buttons' own actions are given text here; a button sharing a command's action
        // keeps the command's text.
        if (QAction* action = mToolByName.value(QLatin1String(info.Name))) {
            const QString text = kTexts.Caption(info.Name, info.Caption);
            action->setText(text);
            action->setToolTip(text);
        }
    }
    // When one caption takes two lines, every caption does (a one-line caption gets an empty
    // second line), so the pictures of the bar stay on one line.
    QList<QPair<QAction*, QString>> captions;
    bool twoLines = false;
    for (const TToolButtonInfo& info : ToolButtons()) {
        QAction* action = info.Name ? ToolAction(QLatin1String(info.Name)) : nullptr;
        if (!action)
            continue;
        // The caption the button would show by itself (the text without its mnemonic).
        action->setIconText(QString());
        const QString caption = ToolCaption(action->iconText());
        twoLines = twoLines || caption.contains(QLatin1Char('\n'));
        captions.append({action, caption});
    }
    // E.g. "Program" beside "Send\nAll" becomes "Program\n", so both take two lines.
    for (const auto& [action, caption] : captions)
        action->setIconText(twoLines && !caption.contains(QLatin1Char('\n'))
                                ? caption + QLatin1Char('\n')
                                : caption);
    // Menu titles are set only for menus BuildMenus made; before it runs mMenus is empty.
    for (int i = 0; i < mMenus.size(); ++i)
        mMenus[i]->setTitle(kTexts.Caption(Menus()[i].Name, Menus()[i].Caption));
}
