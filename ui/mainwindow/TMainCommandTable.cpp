#include "ui/mainwindow/TMainCommandTable.h"

#include "core/language/TLanguageHandler.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPair>
#include <QToolBar>

#include <cstdlib>

namespace {
const QString kSection = QStringLiteral("TMainForm");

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

QString Text(const char* name, const char16_t* caption)
{
    return TLanguageHandler::Current().GetText(
        kSection, QLatin1String(name) + QStringLiteral(".Caption"), QString::fromUtf16(caption));
}
} // namespace

const QList<TMenuInfo>& TMainCommandTable::Menus()
{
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
    // Menus' separators stand where the groups change.
    static const QList<TCommandInfo> commands = {
        {"ActionNewProject", kFile, u"新建工程(&N)", nullptr, false, false},
        {"ActionOpenProject", kFile, u"打开(&O)", nullptr, false, false},
        {"ActionSaveProject", kFile, u"保存(&S)", "Ctrl+S", false, false},
        {"ActionSaveAsProject", kFile, u"另存为...", nullptr, false, false},
        {"ActionExit", kFile, u"退出(&E)", nullptr, true, false},

        {"ActionAddMonitor", kInsert, u"屏幕", nullptr, false, false},
        {"ActionAddProgram", kInsert, u"节目", "Ctrl+0", true, false},
        {"ActionAddAmimateBackground", kInsert, u"动态背景", "Ctrl+1", false, false},
        {"ActionAddText", kInsert, u"字幕", "Ctrl+2", true, false},
        {"ActionAddPicture", kInsert, u"图文", "Ctrl+3", false, false},
        {"ActionAddFlashText", kInsert, u"炫动字", "Ctrl+4", false, false},
        {"ActionAddClock", kInsert, u"时钟", "Ctrl+5", false, false},
        {"ActionAddWatch", kInsert, u"表盘", "Ctrl+6", false, false},
        {"ActionAddTiming", kInsert, u"计时", "Ctrl+7", false, false},
        {"ActionAddTempreture", kInsert, u"温度", "Ctrl+8", false, true},

        {"ActionModifyMonitorParams", kSetting, u"屏体参数", "F3", false, false},
        {"ActionNetworkSetting", kSetting, u"通讯参数", "F4", false, false},
        {"mnuModifyCardIp", kSetting, u"修改卡IP", nullptr, true, false},
        {"ActionConfigPelvarSet", kSetting, u"自动配置单元板", nullptr, false, false},

        {"ActionProtocolSetDateTime", kDebug, u"校时", "F5", false, false},
        {"ActionProtocolSetLight", kDebug, u"亮度调节", "F6", false, false},
        {"ActionProtocolQueryModel", kDebug, u"请求型号", "F7", false, false},
        {"ActionProtocolOnOff", kDebug, u"软件开关屏", "F8", false, false},
        {"ActionPreview", kDebug, u"预览", "F9", true, false},
        {"ActionSend", kDebug, u"发送", "F10", false, false},
        {"ActionExportToUsb", kDebug, u"导入U盘", "F11", false, false},
        {"mnuViewLog", kDebug, u"查看日志", nullptr, true, false},
        {"ActionBatchSend", kDebug, u"发送所有屏幕", nullptr, true, false},

        {"ActionGprsColonySetting", kColony, u"服务器配置", nullptr, false, false},
        {"ActionGprsColonySend", kColony, u"集群管理", nullptr, false, false},

        {"ActionSelectLanguage", kLanguage, u"自动选择", nullptr, false, false},

        {"ActionShowDialogAbout", kAbout, u"关于(&A)", nullptr, false, false},

        // Commands without a menu entry: the tool buttons' own, and the colony send.
        {"ActionDeleteNode", kNoMenu, u"删除", nullptr, false, false},
        {"ActionSearchCard", kNoMenu, u"查屏", nullptr, false, false},
        {"ActionColonySend", kNoMenu, u"集群发送", nullptr, false, false},
    };
    return commands;
}

const QList<TToolButtonInfo>& TMainCommandTable::ToolButtons()
{
    static const QList<TToolButtonInfo> buttons = {
        {"btnAddProgram", "ActionAddProgram", u"节目"},
        {"btnAddAmimateBackground", "ActionAddAmimateBackground", u"动态背景"},
        {nullptr, nullptr, nullptr},
        {"btnAddText", "ActionAddText", u"字幕"},
        {"btnAddPicture", "ActionAddPicture", u"图文"},
        {nullptr, nullptr, nullptr},
        {"btnAddFlashText", "ActionAddFlashText", u"炫动字"},
        {"btnAddClock", "ActionAddClock", u"时钟"},
        {"btnAddWatch", "ActionAddWatch", u"表盘"},
        {"btnAddTiming", "ActionAddTiming", u"计时"},
        {nullptr, nullptr, nullptr},
        {"btnDelete", "ActionDeleteNode", u"删除"},
        {nullptr, nullptr, nullptr},
        {"btnSetDateTime", "ActionProtocolSetDateTime", u"校时"},
        {"btnSetLight", "ActionProtocolSetLight", u"亮度"},
        {"btnOnOff", "ActionProtocolOnOff", u"定时开关"},
        {nullptr, nullptr, nullptr},
        {"btnSearchCard", "ActionSearchCard", u"查屏"},
        {nullptr, nullptr, nullptr},
        // The Preview button is the command's action, so it follows its enabled state.
        {"ActionPreview", "ActionPreview", u"预览"},
        {"btnSend", "ActionSend", u"发送"},
        {"btnExportToUsb", "ActionExportToUsb", u"USB"},
    };
    return buttons;
}

TMainCommandTable::TMainCommandTable(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("ActionManagerMain"));
    for (const TCommandInfo& info : Commands()) {
        auto* action = new QAction(owner);
        const QString name = QLatin1String(info.Name);
        action->setObjectName(name);
        if (info.Shortcut) {
            action->setShortcut(QKeySequence(QLatin1String(info.Shortcut)));
            // The window's commands work wherever the focus is inside it.
            action->setShortcutContext(Qt::WindowShortcut);
        }
        connect(action, &QAction::triggered, this, [this, name] { Run(name); });
        mActions.append(action);
        mByName.insert(name, action);
    }
    for (const TToolButtonInfo& info : ToolButtons()) {
        if (!info.Name || qstrcmp(info.Name, info.Command) == 0)
            continue;
        auto* action = new QAction(owner);
        const QString name = QLatin1String(info.Name);
        const QString command = QLatin1String(info.Command);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [this, command] { Run(command); });
        mToolByName.insert(name, action);
    }
    Retranslate();
}

QAction* TMainCommandTable::Action(const QString& name) const
{
    return mByName.value(name);
}

QAction* TMainCommandTable::ToolAction(const QString& name) const
{
    if (QAction* action = mToolByName.value(name))
        return action;
    return mByName.value(name);
}

void TMainCommandTable::SetHandler(const QString& name, std::function<void()> handler)
{
    mHandlers.insert(name, std::move(handler));
}

bool TMainCommandTable::Run(const QString& name) const
{
    const auto it = mHandlers.constFind(name);
    if (it == mHandlers.constEnd() || !*it)
        return false;
    (*it)();
    return true;
}

QList<QMenu*> TMainCommandTable::BuildMenus(QMenuBar* bar)
{
    mMenus.clear();
    for (int i = 0; i < Menus().size(); ++i) {
        if (i == kAboutMenu)
            break;
        auto* menu = new QMenu(bar);
        menu->setObjectName(QLatin1String(Menus()[i].Name));
        bar->addMenu(menu);
        mMenus.append(menu);
    }
    for (const TCommandInfo& info : Commands()) {
        if (info.Menu < 0 || info.Menu == kAboutMenu)
            continue;
        QMenu* menu = mMenus.at(info.Menu);
        if (info.SeparatorBefore && !menu->isEmpty())
            menu->addSeparator();
        QAction* action = Action(QLatin1String(info.Name));
        menu->addAction(action);
        if (info.Hidden)
            action->setVisible(false);
    }
    bar->addAction(Action(QStringLiteral("ActionShowDialogAbout")));
    Retranslate();
    return mMenus;
}

void TMainCommandTable::BuildToolBar(QToolBar* bar)
{
    for (const TToolButtonInfo& info : ToolButtons()) {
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
    for (const TCommandInfo& info : Commands())
        if (QAction* action = Action(QLatin1String(info.Name)))
            action->setText(Text(info.Name, info.Caption));
    for (const TToolButtonInfo& info : ToolButtons()) {
        if (!info.Name)
            continue;
        if (QAction* action = mToolByName.value(QLatin1String(info.Name))) {
            const QString text = Text(info.Name, info.Caption);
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
    for (const auto& [action, caption] : captions)
        action->setIconText(twoLines && !caption.contains(QLatin1Char('\n'))
                                ? caption + QLatin1Char('\n')
                                : caption);
    for (int i = 0; i < mMenus.size(); ++i)
        mMenus[i]->setTitle(Text(Menus()[i].Name, Menus()[i].Caption));
}
