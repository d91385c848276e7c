// The GPRS colony ("GPRS集群发送管理"): groups of GPRS terminals, the terminal list with check
// boxes, and commands and group sends over the checked terminals. The rules live in
// GprsColonyController; this window holds the widgets and wires them.
#pragma once

#include "ui/dialogs/colony/GprsColonyController.h"

#include <QDialog>

class GprsColonySettingsInfo;
class IScreenLookup;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeView;
class QWidget;
class TSystemConfigHandler;

class TDlgGprsColony : public QDialog
{
    Q_OBJECT

public:
    TDlgGprsColony(TSystemConfigHandler& config, GprsColonySettingsInfo& gprsSettings,
                   const IScreenLookup* screens, QWidget* parent = nullptr);
    ~TDlgGprsColony() override;

    GprsColonyController& Controller() { return *mController; }
    QComboBox* GroupList() const { return cmbGroups; }
    QComboBox* CloneScreens() const { return cmbCloneScreens; }
    QTreeView* CardList() const { return ListViewCards; }
    QWidget* ProgressPanel() const { return PanelProgress; }
    QProgressBar* Progress() const { return ProgressBar; }
    QMenu* PopupMenu() const { return PopupMenuListView; }

    // The command of the checked radio button.
    GprsColonyController::Command CheckedCommand() const;
    // The row of the current selection; -1 when none.
    int SelectedRow() const;
    QList<int> SelectedRows() const;

    void Translate();
    void reject() override;
    // Shows or hides the busy state of a run: the panels disabled, the progress shown, the
    // maximize button taken away.
    void SetBusy(bool busy);

public slots:
    void SendProtocol();

protected:
    // While a run goes on, the terminal list takes no clicks, keys or menus (the wheel and the
    // scroll bar still move it), so its per-row statuses stay readable.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool mListInputRefused = false;
    void SetMaximizable(bool on);
    void CentreProgress();
    void FillGroups(const QStringList& names, int current);
    void ShowPopup(const QPoint& at);
    void RunFromMenu(QRadioButton* option);
    bool ShowDeviceDialog(GprsColonyController::DeviceRequest& request);

    const IScreenLookup* mScreens;
    GprsColonyController* mController;

    QWidget* PanelTop;
    QCheckBox* chkSelectAll;
    QLabel* LabelGroups;
    QComboBox* cmbGroups;
    QPushButton* btnAddGroup;
    QPushButton* btnDeleteGroup;
    QPushButton* btnAddDevice;
    QPushButton* btnEditDevice;
    QPushButton* btnDeleteDevice;
    QWidget* PanelClient;
    QTreeView* ListViewCards;
    QPlainTextEdit* MemoNote;
    QWidget* PanelBottom;
    QRadioButton* optRegularSend;
    QRadioButton* optCloneSend;
    QRadioButton* optOpenScreen;
    QRadioButton* optCloseScreen;
    QRadioButton* optTiming;
    QRadioButton* optQueryStatus;
    QPushButton* btnSendProtocol;
    QLabel* LabelCloneScreens;
    QComboBox* cmbCloneScreens;
    QWidget* PanelProgress;
    QProgressBar* ProgressBar;
    QMenu* PopupMenuListView;
    QAction* mnuAddDevice;
    QAction* mnuEditDevice;
    QAction* mnuDeleteDevice;
    QAction* mnuRegularSend;
    QAction* mnuCloneSend;
    QAction* mnuOpenScreen;
    QAction* mnuCloseScreen;
    QAction* mnuTiming;
    QAction* mnuQueryStatus;
};
