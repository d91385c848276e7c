// The link settings wizard ("通讯参数"): pick how the screen reaches its card (serial port,
// network, direct network, GPRS), fill in that link and the advanced delay and frame length,
// test the link with a card query, and save.
//
// Made with the screen (not owned; it must outlive the dialog) and shown modally; it edits a
// copy. Its result: Accepted after "设置屏体参数" (the whole screen takes the copy; the caller
// goes on to the screen parameters), Rejected otherwise ("保存并退出" has already stored the
// link settings in the screen). Closing is refused while a test runs and posts status 0.
#pragma once

#include "ui/dialogs/card/TCardDialogBase.h"
#include "ui/dialogs/link/TDlgNetworkSettingLogic.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TEasySpinEdit;

class TDlgNetworkSetting : public TCardDialogBase
{
    Q_OBJECT

public:
    explicit TDlgNetworkSetting(TMonitorInfo* monitor, QWidget* parent = nullptr);
    ~TDlgNetworkSetting() override;

    TDlgNetworkSettingLogic& Logic() { return mLogic; }
    int CurrentPage() const;
    void ShowPage(int page);

protected:
    void showEvent(QShowEvent* event) override;
    bool MayClose(int result) const override;
    void Closing(int result) override;
    void Retranslate() override;

private:
    void FillFromWorking();
    void OnTypeChosen(quint8 type);
    void OnTest();
    void OnTestEnded(bool success);
    void SetTesting(bool testing);
    TDlgNetworkSettingLogic::TGprsFields GprsFields() const;

    TDlgNetworkSettingLogic mLogic;
    QStackedWidget* mPages;
    // Page 0.
    QLabel* mLabelNetworkType;
    QRadioButton* mOptSerial;
    QRadioButton* mOptNet;
    QRadioButton* mOptDirect;
    QRadioButton* mOptGprs;
    QPushButton* mNext;
    // Page 1.
    QLabel* mLabelPorts;
    QComboBox* mPorts;
    QList<QPushButton*> mBackButtons;
    // Page 2.
    QLabel* mLabelNetIp;
    QLineEdit* mNetIp;
    QLabel* mLabelNetPort;
    TEasySpinEdit* mNetPort;
    QLabel* mLabelGateway;
    QLineEdit* mGateway;
    QLabel* mLabelMask;
    QLineEdit* mMask;
    QLabel* mMacPrompt;
    // Page 3.
    QLabel* mDirectNote;
    // Page 4.
    QLabel* mLabelGprsIp;
    QLineEdit* mGprsIp;
    QLabel* mLabelGprsPort;
    TEasySpinEdit* mGprsPort;
    QLabel* mLabelDeviceId;
    QLineEdit* mDeviceId;
    QCheckBox* mEnableAuth;
    QLabel* mLabelAccount;
    QLineEdit* mAccount;
    QLabel* mLabelPassword;
    QLineEdit* mPassword;
    // Page 5.
    QLabel* mTestResult;
    QLabel* mTestResultMark;
    QLabel* mLabelResultType;
    QLabel* mResultType;
    QLabel* mLabelResultPort;
    QLabel* mResultPort;
    QLabel* mLabelResultCard;
    QLabel* mResultCard;
    QPushButton* mSave;
    QPushButton* mSetMonitor;
    // Outside the pages.
    QGroupBox* mAdvanced;
    QLabel* mLabelDelay;
    TEasySpinEdit* mDelay;
    QLabel* mLabelFrameLength;
    QComboBox* mFrameLength;
    QPushButton* mTest;
    QPushButton* mTestExit;
};
