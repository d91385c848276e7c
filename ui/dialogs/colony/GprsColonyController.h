// The rules of the GPRS colony dialog, apart from its widgets: the groups and terminals and
// their file, the rows of the terminal list, and the runs over the checked terminals (screen
// on and off, set the clock, status query, and the two group sends). A run is one busy state:
// it waits for each worker in a local event loop while the dialog's controls are disabled and
// closing is refused, so no second run can start; every run ends idle.
#pragma once

#include "core/colony/TGprsColonyCardGroupsInfo.h"
#include "send/GprsGroupSend.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class GprsColonySettingsInfo;
class IScreenLookup;
class QStandardItemModel;
class QWidget;
class TProtocolResult;
class TSystemConfigHandler;

class GprsColonyController : public QObject
{
    Q_OBJECT

public:
    enum class Command
    {
        RegularSend,
        CloneSend,
        OpenScreen,
        CloseScreen,
        Timing,
        QueryStatus,
    };

    // What the terminal dialog shows and gives back.
    struct DeviceRequest
    {
        QString Id;
        bool IdEnabled = true;
        QStringList Screens;
        int ScreenIndex = 0;
        bool ScreenEnabled = true;
        QStringList Groups;
        int GroupIndex = 0;
    };

    // Asks for a group name (caption, prompt); false when cancelled.
    using AskTextHandler =
        std::function<bool(const QString& caption, const QString& prompt, QString& answer)>;
    // Shows the terminal dialog; false when cancelled, else the request holds the answers.
    using DeviceDialogHandler = std::function<bool(DeviceRequest& request)>;

    GprsColonyController(TSystemConfigHandler& config, GprsColonySettingsInfo& gprsSettings,
                         const IScreenLookup* screens, QObject* parent = nullptr);
    ~GprsColonyController() override;

    AskTextHandler AskText;
    DeviceDialogHandler ShowDeviceDialog;
    // The owner of the message boxes and their caption.
    void SetOwner(QWidget* owner, const QString& caption);

    // Reads gprsgroups.xml, puts group 0 in place and shows the first group.
    void Load();

    TGprsColonyCardGroupsInfo& Groups() { return *mGroups; }
    QStandardItemModel& Rows() { return *mRows; }
    QStringList GroupNames() const;
    int CurrentGroupIndex() const { return mGroupIndex; }
    void ShowGroup(int index);
    QStringList CloneScreenNames() const;
    void SetCloneScreen(const QString& name) { mCloneScreen = name; }
    const QString& CloneScreen() const { return mCloneScreen; }
    bool SelectAll() const { return mSelectAll; }
    void SetSelectAll(bool checked);
    // Ticks or clears the row of a terminal (tests and the popup menu).
    void SetRowChecked(int row, bool checked);
    QList<int> CheckedRows() const;
    QString RowId(int row) const;
    // The row of a terminal id among the rows shown; -1 when none.
    int FindRow(const QString& id) const;

    bool AddGroup();
    bool DeleteGroup();
    bool AddDevice();
    // The terminal of the selected row; with none, the information box.
    bool EditDevice(int selectedRow);
    bool DeleteDevices(const QList<int>& selectedRows);

    // Runs the command over the checked rows and returns when the run has ended.
    void Run(Command command);

    bool IsBusy() const { return mBusy; }
    bool IsModified() const { return mModified; }
    bool StopRequested() const { return mStop; }
    // Closing: refused while busy; otherwise writes gprsgroups.xml when something changed
    // (SaveGroups).
    bool Close();

    // The column captions and the name of group 0 in the current language.
    void SetHeaders();

signals:
    void GroupsChanged(const QStringList& names, int current);
    void BusyChanged(bool busy);
    void ProgressChanged(int value, int maximum);

private:
    void SetBusy(bool busy);
    void SetModified() { mModified = true; }
    // Writes the groups; a file that cannot be read is said so, and replaced by a new one
    // (kept beside it) when the user agrees; a write that fails is said so.
    void SaveGroups();
    void SetColumn(int row, int column, const QString& text);
    void SetOperation(const QString& id, const QString& text);
    void ClearColumn(int column);
    void AddRow(TColonyCardInfo& card);
    void Renumber();
    QStringList CheckedIds() const;
    void EmitGroups();
    void Warn(const QString& text) const;
    // Leaves a group send's end in the main window's status bar (`failure` empty: it succeeded).
    void ReportSend(const QString& screens, const QString& failure) const;
    void Inform(const QString& text) const;

    // Waits in a local event loop for a card command's result.
    std::unique_ptr<TProtocolResult> RunCommandAndWait(quint8 command, TMonitorInfo* monitor,
                                                       TGprsParameterInfo* link);
    void RunScreenCommand(Command command);
    void RunStatusQuery();
    void RunRegularSend();
    void RunCloneSend();
    // Builds the jobs on a worker and waits; the first job that did not build, or null.
    const ColonySendJob* BuildAndWait(const std::vector<ColonySendJob*>& jobs);
    // Sends one file set on its own thread and waits; the terminal's final status when it did
    // not get every file, else empty.
    QString SendAndWait(ColonySendJob& job);
    // "<id> (<screen>): <status>" of a terminal that failed, and the warning naming them all.
    static QString TerminalFailure(const TColonyCardInfo& card, const QString& status);
    static QString TerminalsFailedText(const QStringList& failures);
    // The end of a group send whose files were built: the status bar's line, failed when the
    // relay stopped the run or any terminal failed, with the warning saying why.
    void EndSend(const QString& screens, const QStringList& failures);
    void CopyColonyLogin(TGprsParameterInfo& link) const;

    TSystemConfigHandler& mConfig;
    GprsColonySettingsInfo& mGprsSettings;
    const IScreenLookup* mScreens;
    std::unique_ptr<TGprsColonyCardGroupsInfo> mGroups;
    QStandardItemModel* mRows;
    QPointer<QWidget> mOwner;
    QString mCaption;
    int mGroupIndex = -1;
    QString mCloneScreen;
    bool mSelectAll = false;
    bool mBusy = false;
    bool mModified = false;
    bool mStop = false;
};
