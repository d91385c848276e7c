// The USB export dialog: the user picks a removable FAT drive and whether the export also sets
// the card's clock, brightness and on/off timer; the screen's card files are then built on
// TMakeDataThread and written to the drive's root. Opened modally by the main window:
//
//     TDlgUsbForm dialog(screen, mainWindow);
//     dialog.exec();                // closed by the user; LastResult() tells what happened
//
// The drive list follows the drive provider (RemovableDriveProvider::Current()). While the
// build runs the dialog refuses to close; "取消" asks the build to stop, and nothing is written
// then. The chosen settings go into the screen only after the export succeeded.
#pragma once

#include "platform/drives/RemovableDriveProvider.h"
#include "send/UsbExportJob.h"
#include "ui/dialogs/card/TCardDialogBase.h"

#include <QList>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class TEasySpinEdit;
class TLedFactory;
class TMakeDataThread;

class TDlgUsbForm : public TCardDialogBase
{
    Q_OBJECT

public:
    enum class StatusKind
    {
        None,
        Running,
        Success,
        Failure
    };

    // `screen` is not owned and must outlive the dialog; `provider` defaults to the current one.
    explicit TDlgUsbForm(TLedFactory* screen, QWidget* parent = nullptr,
                         RemovableDriveProvider* provider = nullptr);
    ~TDlgUsbForm() override;

    // Keeps the screen, shows its size and board type, ticks the settings that did not reach
    // the card by link and fills the pickers from the screen.
    void SetScreen(TLedFactory* screen);
    TLedFactory* Screen() const { return mScreen; }

    bool Closable() const { return mClosable; }
    bool Cancelled() const { return mCancelled; }
    // The last export's result (null before one ended).
    const UsbExportJob::Result* LastResult() const { return mLastResult.get(); }

    // The drives listed, in list order, and the selected one (null when none).
    const QList<RemovableDrive>& ListedDrives() const { return mDrives; }
    const RemovableDrive* SelectedDrive() const;
    void SelectDrive(int index);

    // The options as the controls show them, and setting the controls from options.
    UsbExportOptions Options() const;
    void SetOptions(const UsbExportOptions& options);

    // The status area.
    StatusKind Status() const { return mStatusKind; }
    QString PromptText() const;
    // Shows a status (for the screenshots and the tests).
    void ShowStatus(StatusKind kind, const QString& text);

    // The export button: checks the drive and starts the build.
    void Export();
    // The cancel button: closes, or asks the running build to stop.
    void CancelClicked();
    // Lists the drives again.
    void RefreshDrives();

    // Called with each export's job before its thread starts (tests give their own file
    // writer or hold the build).
    void SetJobSetup(std::function<void(UsbExportJob&)> setup) { mJobSetup = std::move(setup); }
    // The running thread, null when none (tests).
    TMakeDataThread* Thread() const { return mThread.get(); }

signals:
    // An export ended (written, refused, cancelled or failed).
    void ExportFinished(int code);

protected:
    bool MayClose(int result) const override;
    void Retranslate() override;
    void showEvent(QShowEvent* event) override;

private:
    void StartBuild();
    void BuildDone();
    void ShowDrive();
    void ShowScreenTexts();
    void ShowCancelText();
    void UpdateGroups();

    TLedFactory* mScreen = nullptr;
    RemovableDriveProvider* mProvider;
    QList<RemovableDrive> mDrives;
    bool mClosable = true;
    bool mCancelled = false;
    // An export ran and ended: the cancel button reads "close".
    bool mExportEnded = false;
    StatusKind mStatusKind = StatusKind::None;
    QDateTime mPreparedNow;
    UsbExportOptions mRunningOptions;
    std::function<void(UsbExportJob&)> mJobSetup;
    std::unique_ptr<TMakeDataThread> mThread;
    std::unique_ptr<UsbExportJob::Result> mLastResult;

    QLabel* LabelSelectUsb;
    QComboBox* cmbUsbDrivers;
    QLabel* LabelUsbFreeSize;
    QLabel* txtUsbFreeSize;
    QLabel* LabelUsbFileSystem;
    QLabel* txtUsbFileSystem;
    QLabel* LabelMonitorSize;
    QLabel* txtMonitorSize;
    QLabel* LabelMonitorBoardType;
    QLabel* txtMonitorBoardType;
    QCheckBox* chkCheckTime;
    QGroupBox* GroupBoxDateTime;
    QRadioButton* optManulTiming;
    QDateEdit* dtDate;
    QTimeEdit* dtTime;
    QRadioButton* optAutoTiming;
    QLabel* LabelDateTimeNoChange;
    QCheckBox* chkLight;
    QGroupBox* GroupBoxLight;
    QRadioButton* optManualLight;
    QRadioButton* optAutoLight;
    TEasySpinEdit* edtLight;
    QLabel* LabelLightNoChange;
    QCheckBox* chkTimeOnOff;
    QGroupBox* GroupBoxOnOff;
    QLabel* LabelOn;
    QTimeEdit* tmOn;
    QLabel* LabelOff;
    QTimeEdit* tmOff;
    QLabel* LabelOnOffNoChange;
    QLabel* LabelPrompt;
    QProgressBar* ImageProgress;
    QLabel* ImageSuccess;
    QLabel* ImageFail;
    QPushButton* btnExport;
    QPushButton* btnCancel;
};
