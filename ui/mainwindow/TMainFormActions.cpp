// The main window's commands on the project file and the screen (new, open, send, batch send,
// USB export), the project commands' controller put together, and the start of the
// scan-configuration tool (its rules in TScanTool).
#include "ui/mainwindow/TMainForm.h"

#include "core/config/InstallFolders.h"
#include "core/language/TLanguageHandler.h"
#include "model/project/TProjectHandler.h"
#include "ui/frames/TFrameMonitor.h"
#include "ui/mainwindow/TMainCommandTable.h"
#include "ui/mainwindow/TProjectTree.h"
#include "ui/mainwindow/TScanTool.h"
#include "ui/services/MessageBoxService.h"

#include <QAction>
#include <QMenu>

namespace {
const QString kSection = QStringLiteral("TMainForm");

QString ConfigsFileName()
{
    return InstallFolders::ConfigPath() + QStringLiteral("configs.xml");
}
} // namespace

void TMainForm::CreateProjectCommands()
{
    ProjectCommands::View view;
    view.Owner = this;
    view.MessageTitle = [this] { return mMessageTitle; };
    view.PreviewMaker = [this] { return MonitorFrame->PreviewMaker(); };
    mProjectCommands = std::make_unique<ProjectCommands>(*mDocument, *mConfig, *mCardModels,
                                                         *mAddScreen, std::move(view));
    TMainCommandTable& commands = *mCommands;
    commands.SetHandler(TCommandId::ActionNewProject, [this] { ActionNewProjectExecute(); });
    commands.SetHandler(TCommandId::ActionOpenProject, [this] { ActionOpenProjectExecute(); });
    commands.SetHandler(TCommandId::ActionSend, [this] { ActionSendExecute(); });
    commands.SetHandler(TCommandId::ActionBatchSend, [this] { ActionBatchSendExecute(); });
    commands.SetHandler(TCommandId::ActionExportToUsb, [this] { ActionExportToUsbExecute(); });
    commands.SetHandler(TCommandId::ActionConfigPelvarSet,
                        [this] { ActionConfigPelvarSetExecute(); });
    ShowScanToolEntry();
}

void TMainForm::ShowScanToolEntry()
{
    // The tool's entry can be used only when a tool is configured; while it cannot, its tool
    // tip says where the tool is set.
    QAction* action = mCommands->Action(TCommandId::ActionConfigPelvarSet);
    if (!action)
        return;
    const bool configured = TScanTool::Load(ConfigsFileName()).Configured();
    action->setEnabled(configured);
    action->setToolTip(configured
                           ? action->text()
                           : TLanguageHandler::Current().GetText(
                                 kSection, QStringLiteral("Messages.ScanToolNotConfigured"),
                                 QStringLiteral(u"未设置扫描配置工具：请在 config/configs.xml 的 "
                                                u"SystemParams 下加入 ScanTool 及其 Program。")));
    for (QObject* owner : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(owner))
            menu->setToolTipsVisible(true);
}

void TMainForm::ActionConfigPelvarSetExecute()
{
    TScanTool::Load(ConfigsFileName()).Start(quint64(winId()));
}
