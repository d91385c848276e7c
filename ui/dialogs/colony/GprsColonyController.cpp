// The rules of the GPRS colony dialog.
#include "ui/dialogs/colony/GprsColonyController.h"

#include "comm/frames/ProtocolHelper.h"
#include "comm/frames/TProtocolResult.h"
#include "core/Exception.h"
#include "core/colony/GprsColonySettingsInfo.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/helpers/NowSource.h"
#include "core/language/TLanguageHandler.h"
#include "core/language/TextSection.h"
#include "core/log/TLogHandler.h"
#include "core/settings/TMonitorInfo.h"
#include "model/project/TLedFactory.h"
#include "send/TSendFileThread.h"
#include "ui/dialogs/OutcomeRules.h"
#include "ui/dialogs/colony/ColonyCommand.h"
#include "ui/dialogs/colony/GprsColonyTexts.h"
#include "ui/dialogs/colony/IScreenLookup.h"
#include "ui/dialogs/colony/TColonyManager.h"
#include "ui/services/MessageBoxService.h"

#include <QEventLoop>
#include <QStandardItemModel>

#include <algorithm>
#include <functional>

namespace {

// Command codes handed to ColonyCommand::Start through RunCommandAndWait: kScreenSwitch for the
// open and close screen runs, kSetDateTime for Timing and kGprsStatus for the status query.
constexpr quint8 kScreenSwitch = 0;
constexpr quint8 kSetDateTime = 5;
constexpr quint8 kGprsStatus = 14;
const QString kGprsColonySection = QStringLiteral("TDlgGprsColony");

// Each Text or Items call on this section passes a key and a fallback text, so the dialog still
// shows words when the language file lacks the key.
const TextSection kTexts(kGprsColonySection);

// The shared warning for a send that finds no screen or terminal to use; it comes from the
// Messages section, not the dialog's own section.
QString PromptSelectText()
{
    return TextSection::Messages().Text(QStringLiteral("Comm.PromptSelectColonyCommandItem"),
                                        QStringLiteral("请选择需要执行命令的条目。"));
}

} // namespace

// mRows is parented to this object, so Qt deletes it with the controller; mGroups starts empty and
// is filled only by Load.
GprsColonyController::GprsColonyController(TSystemConfigHandler& config,
                                           GprsColonySettingsInfo& gprsSettings,
                                           const IScreenLookup* screens, QObject* parent)
    : QObject(parent), mConfig(config), mGprsSettings(gprsSettings), mScreens(screens),
      mGroups(std::make_unique<TGprsColonyCardGroupsInfo>()), mRows(new QStandardItemModel(this))
{
    // The columns are set up before SetHeaders so the header labels land on existing columns.
    TColonyManager::SetupColumns(*mRows);
    SetHeaders();
}

GprsColonyController::~GprsColonyController() = default;

// mOwner is a QPointer, so it reads as null once the owner widget is destroyed, and later message
// boxes get no parent.
void GprsColonyController::SetOwner(QWidget* owner, const QString& caption)
{
    mOwner = owner;
    mCaption = caption;
}

// Can run again after a language change: group 0 is renamed and GroupsChanged re-emitted so the
// group list shows the new name. When no group 0 exists yet, as before Load, only the headers
// change.
void GprsColonyController::SetHeaders()
{
    mRows->setHorizontalHeaderLabels(
        kTexts.Items(QStringLiteral("ListViewCards.Columns"), TColonyManager::ColumnTitles()));
    const int zero = mGroups->IndexOfGroup(0);
    if (zero >= 0) {
        mGroups->Groups()[zero].Name =
            kTexts.Text("Messages.AllScreens", QStringLiteral("全部屏幕"));
        EmitGroups();
    }
}

void GprsColonyController::Warn(const QString& text) const
{
    ShowWarning(mOwner, text, mCaption);
}

void GprsColonyController::Inform(const QString& text) const
{
    ShowInformation(mOwner, text, mCaption);
}

// --- groups and rows ---------------------------------------------------------------------------

void GprsColonyController::Load()
{
    QString error;
    if (!mGroups->Load(mConfig, &error)) {
        // Said at once: the empty list is not the file's content, and the file stays as it is
        // (closing after a change asks before a new file is written beside a copy of it).
        Warn(TLanguageHandler::Current().GetTextFmt(
            kGprsColonySection, QStringLiteral("Messages.GroupsFileUnreadableOnOpen"),
            QStringLiteral("终端分组文件 %s 无法读取（%s），终端和群组列表为空。该文件保持原样；"
                           "关闭时若有修改，会先询问是否保留该文件的副本并写入新文件。"),
            {TSystemConfigHandler::GprsGroupsFileName(), error}));
    }
    // Group 0 is the "all screens" group: ShowGroup lists every card for it. It is renamed when
    // present and inserted at the front when missing; a group 0 found elsewhere keeps its place.
    const QString allScreens = kTexts.Text("Messages.AllScreens", QStringLiteral("全部屏幕"));
    QList<TColonyCardGroupInfo>& groups = mGroups->Groups();
    const int zero = mGroups->IndexOfGroup(0);
    if (zero >= 0)
        groups[zero].Name = allScreens;
    else
        groups.insert(0, TColonyCardGroupInfo{0, allScreens});
    // After the step above the list holds at least group 0, so this yields 0 and the first group
    // is shown.
    mGroupIndex = groups.isEmpty() ? -1 : 0;
    EmitGroups();
    if (mGroupIndex >= 0)
        ShowGroup(mGroupIndex);
    // The clone source defaults to the first project screen; QStringList::value gives an empty
    // name when there is no lookup or no screen.
    const QStringList screens = CloneScreenNames();
    mCloneScreen = screens.value(0);
}

QStringList GprsColonyController::GroupNames() const
{
    QStringList names;
    for (const TColonyCardGroupInfo& group : mGroups->Groups())
        names.append(group.Name);
    return names;
}

QStringList GprsColonyController::CloneScreenNames() const
{
    // With no screen lookup the list is empty, so AddDevice has nothing to offer and a clone send
    // finds no master screen.
    return mScreens ? mScreens->GetScreenNames() : QStringList();
}

void GprsColonyController::EmitGroups()
{
    // The names and the current index travel together so the view can rebuild its group list and
    // select the right entry in one step.
    emit GroupsChanged(GroupNames(), mGroupIndex);
}

// The rows are rebuilt from scratch each time. Group id 0 lists every card; any other id lists
// only the cards whose GroupId matches it.
void GprsColonyController::ShowGroup(int index)
{
    mGroupIndex = index;
    const int id = mGroups->GetGroupId(index);
    mRows->removeRows(0, mRows->rowCount());
    for (TColonyCardInfo* card : mGroups->Cards())
        if (id == 0 || card->GroupId == id)
            AddRow(*card);
}

void GprsColonyController::AddRow(TColonyCardInfo& card)
{
    // mSelectAll is passed so a new row can start ticked when select-all is on.
    TColonyManager::AddCardRow(*mRows, card, mSelectAll);
}

// Row numbers are 1-based and follow the current order: after deleting the middle one of three
// rows, the two left show 1 and 2.
void GprsColonyController::Renumber()
{
    for (int row = 0; row < mRows->rowCount(); ++row)
        SetColumn(row, TColonyManager::kRowNumber, QString::number(row + 1));
}

void GprsColonyController::SetSelectAll(bool checked)
{
    // Remembered so that rows added later by AddRow or ShowGroup follow the same choice.
    mSelectAll = checked;
    for (int row = 0; row < mRows->rowCount(); ++row)
        SetRowChecked(row, checked);
}

void GprsColonyController::SetRowChecked(int row, bool checked)
{
    // The check box sits on the row-number column; CheckedRows reads the same column.
    if (QStandardItem* item = mRows->item(row, TColonyManager::kRowNumber))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Rows come back in ascending order, which is the order the runs visit the terminals.
QList<int> GprsColonyController::CheckedRows() const
{
    QList<int> rows;
    for (int row = 0; row < mRows->rowCount(); ++row) {
        const QStandardItem* item = mRows->item(row, TColonyManager::kRowNumber);
        if (item && item->checkState() == Qt::Checked)
            rows.append(row);
    }
    return rows;
}

// Rows are tied to cards only through the text of the id column; a missing item gives an empty id,
// which matches no card.
QString GprsColonyController::RowId(int row) const
{
    const QStandardItem* item = mRows->item(row, TColonyManager::kId);
    return item ? item->text() : QString();
}

// Only the rows currently shown are searched, and the first match wins.
int GprsColonyController::FindRow(const QString& id) const
{
    for (int row = 0; row < mRows->rowCount(); ++row)
        if (RowId(row) == id)
            return row;
    return -1;
}

QStringList GprsColonyController::CheckedIds() const
{
    QStringList ids;
    for (int row : CheckedRows())
        ids.append(RowId(row));
    return ids;
}

void GprsColonyController::SetColumn(int row, int column, const QString& text)
{
    if (QStandardItem* item = mRows->item(row, column))
        item->setText(text);
}

// Every shown row with this id is updated, so a terminal's status appears wherever it is listed;
// cards not shown in the current group get no status.
void GprsColonyController::SetOperation(const QString& id, const QString& text)
{
    for (int row = 0; row < mRows->rowCount(); ++row)
        if (RowId(row) == id)
            SetColumn(row, TColonyManager::kOperation, text);
}

void GprsColonyController::ClearColumn(int column)
{
    for (int row = 0; row < mRows->rowCount(); ++row)
        SetColumn(row, column, QString());
}

// Re-asks until the name is new. A cancel, a missing handler or a name that is empty after
// trimming ends without change. Names are compared exactly, case-sensitive. On success the last
// group in the list is selected and shown, and the file is marked changed.
bool GprsColonyController::AddGroup()
{
    const QString caption = kTexts.Text("Messages.AddGroupCaption", QStringLiteral("添加群组"));
    const QString prompt =
        kTexts.Text("Messages.AddGroupPrompt", QStringLiteral("请输入群组名称："));
    QString name;
    for (;;) {
        QString answer;
        if (!AskText || !AskText(caption, prompt, answer))
            return false;
        name = answer.trimmed();
        if (name.isEmpty())
            return false;
        if (!GroupNames().contains(name))
            break;
        Warn(kTexts.Text("Messages.AddGroupExists", QStringLiteral("群组名称已存在！")));
    }
    mGroups->AddGroup(name);
    mGroupIndex = int(mGroups->Groups().size()) - 1;
    EmitGroups();
    ShowGroup(mGroupIndex);
    SetModified();
    return true;
}

// Index 0, the all-screens group, can never be deleted; an index past the end is refused too.
bool GprsColonyController::DeleteGroup()
{
    if (mGroupIndex <= 0 || mGroupIndex >= mGroups->Groups().size())
        return false;
    if (AskYesNo(mOwner,
                 kTexts.Text("Messages.ConfDeleteGroup", QStringLiteral("确认要删除该群组吗？")),
                 mCaption) != QMessageBox::Yes)
        return false;
    // The group's cards move to group 0; the neighbouring group is shown.
    mGroups->DeleteGroup(mGroups->GetGroupId(mGroupIndex));
    // The index is clamped to the shrunken list. Deleting index 3 of 4 groups leaves 3 groups and
    // selects index 2. Deleting index 1 of 4 keeps index 1, which now holds the group that
    // followed it.
    mGroupIndex = qMin(mGroupIndex, int(mGroups->Groups().size()) - 1);
    EmitGroups();
    ShowGroup(mGroupIndex);
    SetModified();
    return true;
}

// Only screens that no card already carries by name are offered, so this path never binds a second
// terminal to a screen. With none left, the run warns and stops before the dialog.
bool GprsColonyController::AddDevice()
{
    DeviceRequest request;
    request.Groups = GroupNames();
    request.GroupIndex = mGroupIndex;
    for (const QString& name : CloneScreenNames())
        if (!mGroups->FindCardByName(name))
            request.Screens.append(name);
    if (request.Screens.isEmpty()) {
        Warn(kTexts.Text("Messages.NoScreen", QStringLiteral("无屏幕可添加！")));
        return false;
    }
    request.ScreenIndex = 0;
    // The request is reused across rounds, so after a duplicate-id warning the dialog opens again
    // with the user's earlier answers.
    for (;;) {
        if (!ShowDeviceDialog || !ShowDeviceDialog(request))
            return false;
        // The id is trimmed both for the duplicate check and when it is stored, so " 12" and "12"
        // count as the same terminal.
        if (!mGroups->FindCardById(request.Id.trimmed()))
            break;
        Warn(kTexts.Text("Messages.DeviceIdExists", QStringLiteral("终端ID已存在！")));
    }

    // The unique_ptr holds the card while it is filled in and gives it up just before AddCard
    // takes the raw pointer.
    auto card = std::make_unique<TColonyCardInfo>();
    card->Id = request.Id.trimmed();
    card->GroupId = mGroups->GetGroupId(request.GroupIndex);
    card->Name = request.Screens.value(request.ScreenIndex);
    // Model, size, scan set, protocol, brightness, timed switching and capacity are copied from
    // the project screen of the same name; without a match these fields keep their defaults.
    if (const TLedFactory* screen = mScreens ? mScreens->FindScreenByName(card->Name) : nullptr) {
        const TMonitorInfo& settings = screen->Settings();
        card->Model = settings.ControlCardInfo().Model();
        card->Width = settings.Width();
        card->Height = settings.Height();
        card->ScanSetIndex = settings.ScanSetIndex();
        card->CommunicationType = settings.CommunicationParameter().ProtocolType();
        card->BrightValue = settings.DisplayInfo().BrightValue();
        card->IsTimingSwitchScreen = settings.DisplayInfo().EnableAutoOpenScreen() ? 1 : 0;
        card->Capcity = settings.ControlCardInfo().Capacity();
    }
    card->Selected = false;
    // The modem id is the terminal id, and the server login is the colony-wide one, as in
    // RunScreenCommand and RunStatusQuery.
    card->GprsParameter().SetModemId(card->Id);
    CopyColonyLogin(card->GprsParameter());

    TColonyCardInfo* raw = card.release();
    mGroups->AddCard(raw);
    // A row is added only if the shown group lists this card: the all-screens group, or the card's
    // own group.
    const int shown = mGroups->GetGroupId(mGroupIndex);
    if (shown == 0 || shown == raw->GroupId)
        AddRow(*raw);
    SetModified();
    return true;
}

// Only the group can change here; the id and the screen are shown locked. Choosing the same group
// returns true without marking the file changed.
bool GprsColonyController::EditDevice(int selectedRow)
{
    if (selectedRow < 0 || selectedRow >= mRows->rowCount()) {
        Inform(kTexts.Text("Messages.NoItemSelected",
                           QStringLiteral("请选择终端！(鼠标点击所在行选择)")));
        return false;
    }
    TColonyCardInfo* card = mGroups->FindCardById(RowId(selectedRow));
    if (!card)
        return false;
    DeviceRequest request;
    request.Id = card->Id;
    request.IdEnabled = false;
    request.Groups = GroupNames();
    request.GroupIndex = mGroups->FindGroupIndex(card->GroupId);
    request.Screens = QStringList{card->Name};
    request.ScreenIndex = 0;
    request.ScreenEnabled = false;
    if (!ShowDeviceDialog || !ShowDeviceDialog(request))
        return false;
    const int groupId = mGroups->GetGroupId(request.GroupIndex);
    if (groupId == card->GroupId)
        return true;
    card->GroupId = groupId;
    // The list is rebuilt only when a specific group is shown, so the moved card leaves it; group
    // 0 lists every card, so its rows stay as they are.
    if (mGroupIndex > 0)
        ShowGroup(mGroupIndex);
    SetModified();
    return true;
}

// Needs at least one row and a confirmed selection. Rows are deleted from the bottom up so the
// indexes still waiting stay valid. Selected {1, 3}: row 3 goes first, then row 1. Bottom-up
// matters because deleting row 1 first would turn the old row 4 into row 3. Duplicates are dropped
// after sorting, since std::unique only removes neighbours.
bool GprsColonyController::DeleteDevices(const QList<int>& selectedRows)
{
    if (mRows->rowCount() == 0)
        return false;
    if (selectedRows.isEmpty()) {
        Inform(kTexts.Text("Messages.NoItemSelected",
                           QStringLiteral("请选择终端！(鼠标点击所在行选择)")));
        return false;
    }
    if (AskYesNo(
            mOwner,
            kTexts.Text("Messages.ConfDeleteDevice", QStringLiteral("确认要删除选择的终端吗？")),
            mCaption) != QMessageBox::Yes)
        return false;
    QList<int> rows = selectedRows;
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows) {
        // The id is read before the row is removed, since the row is the only link to its card.
        mGroups->DeleteCard(RowId(row));
        mRows->removeRow(row);
    }
    Renumber();
    SetModified();
    return true;
}

// Refused while a run is busy. mModified is cleared even when saving failed or the user declined,
// so a second Close does not ask again.
bool GprsColonyController::Close()
{
    if (mBusy)
        return false;
    if (mModified) {
        SaveGroups();
        mModified = false;
    }
    return true;
}

void GprsColonyController::SaveGroups()
{
    using Outcome = TSystemConfigHandler::FileWrite::Outcome;
    const QString file = TSystemConfigHandler::GprsGroupsFileName();
    const TLanguageHandler& language = TLanguageHandler::Current();
    TSystemConfigHandler::FileWrite result = mConfig.SaveGprsGroups(*mGroups);
    // The retry with the second argument true happens only after the user says yes; a no returns
    // at once and nothing is saved.
    if (result.Result == Outcome::Unreadable) {
        // The changes can only be kept in a new file: the damaged one is kept beside it.
        if (AskYesNo(mOwner,
                     language.GetTextFmt(
                         kGprsColonySection, QStringLiteral("Messages.GroupsFileUnreadable"),
                         QStringLiteral("终端分组文件 %s 无法读取（%s），修改无法保存到该文件。"
                                        "是否保留该文件的副本并写入新文件？选择“否”将不保存修改。"),
                         {file, result.Error}),
                     mCaption) != QMessageBox::Yes)
            return;
        result = mConfig.SaveGprsGroups(*mGroups, true);
    }
    // This check covers both the first write and the retry.
    if (result.Result != Outcome::Written) {
        Warn(language.GetTextFmt(kGprsColonySection, QStringLiteral("Messages.GroupsNotSaved"),
                                 QStringLiteral("终端分组未能保存：%s"), {result.Error}));
        return;
    }
    // KeptAs names the copy of the unreadable file when one was made.
    if (!result.KeptAs.isEmpty())
        Inform(language.GetTextFmt(kGprsColonySection, QStringLiteral("Messages.GroupsFileKept"),
                                   QStringLiteral("无法读取的终端分组文件已保存为 %s。"),
                                   {result.KeptAs}));
}

// --- runs --------------------------------------------------------------------------------------

void GprsColonyController::SetBusy(bool busy)
{
    // BusyChanged fires only on a real change, so repeated calls with the same value emit nothing.
    if (mBusy == busy)
        return;
    mBusy = busy;
    emit BusyChanged(busy);
}

// Puts the colony-wide server address, port, account, password and authentication flag into one
// terminal's link.
void GprsColonyController::CopyColonyLogin(TGprsParameterInfo& link) const
{
    link.SetIp(mGprsSettings.Ip);
    link.SetPort(mGprsSettings.Port);
    link.SetAccount(mGprsSettings.Account);
    link.SetPassword(mGprsSettings.Password);
    link.SetEnableAuth(mGprsSettings.EnableAuthen);
}

// Refused while busy and when no row is ticked. mStop is reset and old operation statuses are
// cleared so this run's results stand alone.
void GprsColonyController::Run(Command command)
{
    if (mBusy)
        return;
    if (CheckedRows().isEmpty()) {
        Inform(
            kTexts.Text("Messages.NoItemChecked", QStringLiteral("请选择终端！(使用选择框选择)")));
        return;
    }
    mStop = false;
    ClearColumn(TColonyManager::kOperation);
    switch (command) {
    case Command::RegularSend:
        RunRegularSend();
        break;
    case Command::CloneSend:
        RunCloneSend();
        break;
    case Command::OpenScreen:
    case Command::CloseScreen:
    case Command::Timing:
        RunScreenCommand(command);
        break;
    case Command::QueryStatus:
        RunStatusQuery();
        break;
    }
}

// Blocks in a local event loop until ColonyCommand calls back. The done flag covers a callback
// that runs inside Start itself; exec would then wait for a quit already spent. The lambda
// captures locals by reference, and the result may still be null if no answer was given. A link
// selects the status parameters, otherwise default parameters are used.
std::unique_ptr<TProtocolResult> GprsColonyController::RunCommandAndWait(quint8 command,
                                                                         TMonitorInfo* monitor,
                                                                         TGprsParameterInfo* link)
{
    std::unique_ptr<TProtocolResult> result;
    QEventLoop loop;
    bool done = false;
    const SendProtocolParams params =
        link ? SendProtocolParams(TGprsStatusParams{link}) : SendProtocolParams();
    ColonyCommand::Start(params, command, monitor, this,
                         [&](std::unique_ptr<TProtocolResult> answer) {
                             result = std::move(answer);
                             done = true;
                             loop.quit();
                         });
    if (!done)
        loop.exec();
    return result;
}

// Each checked terminal gets a throwaway TMonitorInfo holding only what the command needs,
// addressed by the card's GPRS link with its id as modem id. Cards no longer found are skipped
// without moving the progress.
void GprsColonyController::RunScreenCommand(Command command)
{
    const QStringList ids = CheckedIds();
    SetBusy(true);
    emit ProgressChanged(0, int(ids.size()));
    int done = 0;
    for (const QString& id : ids) {
        const TColonyCardInfo* card = mGroups->FindCardById(id);
        if (!card)
            continue;
        SetOperation(id, GprsColonyTexts::SendingText());
        TMonitorInfo screen;
        if (command == Command::Timing)
            screen.DisplayInfo().SetTiming(NowSource::Now());
        else
            screen.DisplayInfo().SetOpenScreen(command == Command::OpenScreen);
        screen.SetName(id);
        screen.SetCardId(id);
        TCommunicationParameter& link = screen.CommunicationParameter();
        link.SetProtocolType(TCommunicationParameter::kGprs);
        link.Gprs().Assign(card->GprsParameter());
        link.Gprs().SetModemId(id);
        const auto result = RunCommandAndWait(
            command == Command::Timing ? kSetDateTime : kScreenSwitch, &screen, nullptr);
        if (result && result->IsSuccess()) {
            SetOperation(id, GprsColonyTexts::SuccessText());
        } else {
            // A null result counts as offline, not as a socket error.
            const bool socketError = result && result->State() == ResultCodeType::SocketError;
            SetOperation(id, socketError ? GprsColonyTexts::ConnectFailText()
                                         : GprsColonyTexts::OfflineText());
            // A socket error means the relay failed, so the whole run stops: the remaining
            // terminals are not tried and the progress does not count this one.
            if (socketError)
                mStop = true;
        }
        if (mStop)
            break;
        emit ProgressChanged(++done, int(ids.size()));
    }
    SetBusy(false);
    if (mStop)
        Warn(GprsColonyTexts::RelayFailText());
}

// Queries the checked rows in order. The modem id and login are written into the stored card's own
// link, not a copy. Online states from earlier queries are cleared first.
void GprsColonyController::RunStatusQuery()
{
    const QList<int> rows = CheckedRows();
    ClearColumn(TColonyManager::kOnlineState);
    SetBusy(true);
    emit ProgressChanged(0, int(rows.size()));
    QString unreadable;
    int done = 0;
    for (int row : rows) {
        TColonyCardInfo* card = mGroups->FindCardById(RowId(row));
        if (!card)
            continue;
        TGprsParameterInfo& link = card->GprsParameter();
        link.SetModemId(card->Id);
        CopyColonyLogin(link);
        const auto result = RunCommandAndWait(kGprsStatus, nullptr, &link);
        if (!result || !result->IsSuccess()) {
            const bool socketError = result && result->State() == ResultCodeType::SocketError;
            SetColumn(row, TColonyManager::kOperation,
                      socketError ? GprsColonyTexts::ConnectFailText()
                                  : GprsColonyTexts::OfflineText());
            // A socket error stops the query before this row's online state is set, so it stays
            // blank.
            if (socketError) {
                mStop = true;
                break;
            }
            SetColumn(row, TColonyManager::kOnlineState, GprsColonyTexts::OfflineText());
        } else {
            try {
                // ParseCardInfo may throw Exception for a reply it cannot read; then UpdateCardRow
                // is skipped and the row keeps its old details.
                card->ParseCardInfo(ProtocolHelper::BytesToString(result->ReplyData()));
            } catch (const Exception& e) {
                // A reply that cannot be read ends the query; the terminal answered, so it
                // is online, but its row keeps what it showed.
                TLogHandler::Log(
                    QStringLiteral("GPRS status of %1 unreadable: %2").arg(card->Id, e.Message()));
                SetColumn(row, TColonyManager::kOnlineState, GprsColonyTexts::OnlineText());
                unreadable = e.Message();
                break;
            }
            TColonyManager::UpdateCardRow(*mRows, row, *card);
            SetColumn(row, TColonyManager::kOnlineState, GprsColonyTexts::OnlineText());
        }
        emit ProgressChanged(++done, int(rows.size()));
    }
    SetBusy(false);
    if (mStop)
        Warn(GprsColonyTexts::RelayFailText());
    else if (!unreadable.isEmpty())
        Warn(unreadable);
}

// The build thread's finished signal is emitted on the worker thread, so the auto connection
// queues quit to this thread; it takes effect inside exec even if the worker ends first. wait then
// makes sure the thread has fully ended before the local QThread goes out of scope.
const ColonySendJob* GprsColonyController::BuildAndWait(const std::vector<ColonySendJob*>& jobs)
{
    TColonyBuildThread thread(jobs);
    QEventLoop loop;
    connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread.start();
    loop.exec();
    thread.wait();
    // Jobs are checked in the given order, so the first one that did not build is the one
    // reported.
    for (const ColonySendJob* job : jobs)
        if (job->Result != ColonySendJob::Outcome::Built)
            return job;
    return nullptr;
}

// Status signals from the send thread update the operation column by terminal id. StopRequested
// sets mStop, which the calling loop checks after each job. An empty return means the terminal got
// every file.
QString GprsColonyController::SendAndWait(ColonySendJob& job)
{
    const TSendFileThread::StatusTexts texts{
        GprsColonyTexts::SendingText(), GprsColonyTexts::SuccessText(),
        GprsColonyTexts::ConnectFailText(), GprsColonyTexts::OfflineText(),
        GprsColonyTexts::ScreenParamFailText()};
    TSendFileThread thread(job.Files, texts);
    connect(&thread, &TSendFileThread::Status, this,
            [this](const QString& id, const QString& text) { SetOperation(id, text); });
    connect(&thread, &TSendFileThread::StopRequested, this, [this] { mStop = true; });
    QEventLoop loop;
    connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread.start();
    loop.exec();
    thread.wait();
    return thread.Succeeded() ? QString() : thread.FinalStatus();
}

// No failures gives an empty text, which EndSend and ReportSend take as success. Otherwise there
// is a heading line and one failure per line, joined with CRLF.
QString GprsColonyController::TerminalsFailedText(const QStringList& failures)
{
    if (failures.isEmpty())
        return QString();
    return kTexts.Text("Messages.SendTerminalsFail", QStringLiteral("以下终端发送失败：")) +
           QStringLiteral("\r\n") + failures.join(QStringLiteral("\r\n"));
}

QString GprsColonyController::TerminalFailure(const TColonyCardInfo& card, const QString& status)
{
    return TLanguageHandler::Current().GetTextFmt(
        kGprsColonySection, QStringLiteral("Messages.SendTerminalFail"),
        QStringLiteral("%s（%s）：%s"), {card.Id, card.Name, status});
}

void GprsColonyController::EndSend(const QString& screens, const QStringList& failures)
{
    // A send succeeded only when every terminal got its files; the relay's failure says why
    // the run stopped, else the terminals that failed are named with their statuses.
    const QString failure =
        mStop ? GprsColonyTexts::RelayFailText() : TerminalsFailedText(failures);
    ReportSend(screens, failure);
    if (!failure.isEmpty())
        Warn(failure);
}

// The project screens are looked up by the names in the ticked rows. Each screen that has a card
// of the same name becomes a job addressed only to that terminal. All jobs are built before
// anything is sent, so one build failure or exception sends nothing.
void GprsColonyController::RunRegularSend()
{
    QStringList names;
    for (int row : CheckedRows())
        if (const QStandardItem* item = mRows->item(row, TColonyManager::kName))
            names.append(item->text());
    const QList<TLedFactory*> screens =
        mScreens ? mScreens->GetScreensByNames(names) : QList<TLedFactory*>();
    if (screens.isEmpty()) {
        Warn(PromptSelectText());
        return;
    }

    SetBusy(true);
    ColonySendJobs jobs;
    QString failure;
    try {
        for (TLedFactory* screen : screens) {
            const TColonyCardInfo* card = mGroups->FindCardByName(screen->Settings().Name());
            if (!card)
                continue;
            // The screen keeps its terminal's id as its card id: a change the project saves.
            if (screen->Settings().CardId() != card->Id) {
                screen->Settings().SetCardId(card->Id);
                // The project is told of the change only when an OnModified callback is set.
                if (screen->OnModified())
                    screen->OnModified()(screen);
            }
            auto job =
                GprsGroupSend::MakeJob(*screen, *card, QStringList{card->Id}, mConfig.ScanSets());
            GprsGroupSend::ReadInstallation(*job, mConfig);
            jobs.push_back(std::move(job));
        }
        std::vector<ColonySendJob*> raw;
        for (const auto& job : jobs)
            raw.push_back(job.get());
        if (const ColonySendJob* failed = BuildAndWait(raw))
            failure = GprsGroupSend::BuildFailureText(*failed);
    } catch (const Exception& e) {
        failure = e.Message();
    }
    if (!failure.isEmpty()) {
        // Nothing is sent; the copies made so far go now.
        jobs.clear();
        SetBusy(false);
        // Failures that stop the run before sending are reported under the ticked names, since not
        // every job may exist.
        ReportSend(names.join(QStringLiteral(", ")), failure);
        Warn(failure);
        return;
    }

    emit ProgressChanged(0, int(jobs.size()));
    int done = 0;
    QStringList failures;
    for (const auto& job : jobs) {
        const QString status = SendAndWait(*job);
        // A failure is listed only if its terminal can still be found by the job's id.
        if (!status.isEmpty())
            if (const TColonyCardInfo* card = mGroups->FindCardById(job->TerminalId))
                failures.append(TerminalFailure(*card, status));
        if (mStop)
            break;
        emit ProgressChanged(++done, int(jobs.size()));
    }
    // Every job's screen is named, including jobs the loop never reached after a relay stop.
    QStringList sent;
    for (const auto& job : jobs)
        sent.append(job->ScreenName);
    jobs.clear();
    SetBusy(false);
    EndSend(sent.join(QStringLiteral(", ")), failures);
}

void GprsColonyController::ReportSend(const QString& screens, const QString& failure) const
{
    // The main window's status bar keeps the group send's end, with its screens and time.
    OutcomeRules outcome;
    outcome.Start();
    if (failure.isEmpty())
        outcome.Succeed();
    else
        outcome.Fail(failure);
    outcome.Report(screens, kGprsColonySection, QStringLiteral("Caption"),
                   QStringLiteral(u"GPRS集群发送管理"));
}

// Sends the one master screen to every ticked terminal, building and sending one job per terminal
// in turn; each job is made with the full id list. The master must pass QualifiesForCloneSend
// first.
void GprsColonyController::RunCloneSend()
{
    const QStringList ids = CheckedIds();
    const TLedFactory* master = mScreens ? mScreens->FindScreenByName(mCloneScreen) : nullptr;
    if (ids.isEmpty() || !master) {
        Warn(PromptSelectText());
        return;
    }
    if (!GprsGroupSend::QualifiesForCloneSend(*master)) {
        Warn(TextSection::Messages().Text(
            QStringLiteral("Comm.PromptColonyCloneOnlyOneRegion"),
            QStringLiteral("在子屏自适应主屏模式下，只能创建一个图文区域，而且区域大小必须为屏幕"
                           "可用的最大尺寸。")));
        return;
    }

    SetBusy(true);
    emit ProgressChanged(0, int(ids.size()));
    QString failure;
    QStringList failures;
    int done = 0;
    for (const QString& id : ids) {
        const TColonyCardInfo* card = mGroups->FindCardById(id);
        // A card that cannot be found ends the whole clone run, unlike the screen and status runs,
        // which skip it.
        if (!card)
            break;
        try {
            std::unique_ptr<ColonySendJob> job =
                GprsGroupSend::MakeJob(*master, *card, ids, mConfig.ScanSets());
            GprsGroupSend::AdjustCloneCopy(*job, *card, master->Settings().CardId(),
                                           mConfig.ScanSets());
            GprsGroupSend::ReadInstallation(*job, mConfig);
            // A build failure or an exception stops the run at this terminal; terminals already
            // sent keep their files.
            if (const ColonySendJob* failed = BuildAndWait({job.get()})) {
                failure = GprsGroupSend::BuildFailureText(*failed);
                break;
            }
            const QString status = SendAndWait(*job);
            if (!status.isEmpty())
                failures.append(TerminalFailure(*card, status));
        } catch (const Exception& e) {
            failure = e.Message();
            break;
        }
        if (mStop)
            break;
        emit ProgressChanged(++done, int(ids.size()));
    }
    SetBusy(false);
    // With no build failure EndSend reports the result, covering both a relay stop and the
    // terminals that failed.
    if (failure.isEmpty()) {
        EndSend(master->Settings().Name(), failures);
        return;
    }
    // A build or exception failure is reported under the master screen's name, and the relay
    // warning is added only if a relay stop was also recorded.
    ReportSend(master->Settings().Name(), failure);
    Warn(failure);
    if (mStop)
        Warn(GprsColonyTexts::RelayFailText());
}
