// The login to the colony server ("登录验证"): password, server and port; OK sends the login
// and the dialog closes with OK only when the server accepts it. While the login is under way
// every control is disabled and the dialog refuses to close.
#pragma once

#include "ui/dialogs/colony/ColonyServerRules.h"
#include "ui/dialogs/colony/TColonyDialog.h"

class ColonyClientInfo;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TProtocolResult;

class TDlgColonyVerify : public TColonyDialog
{
    Q_OBJECT

public:
    // `client` is the installation's colony client settings; the fields start with its values
    // and OK stores the entered ones into it.
    explicit TDlgColonyVerify(ColonyClientInfo& client, QWidget* parent = nullptr);

    bool IsBusy() const { return mBusy; }
    // The outcome of the last login answer.
    ColonyServerRules::LoginOutcome LastOutcome() const { return mLastOutcome; }

    QLineEdit* PasswordEdit() const { return edtPassword; }
    QLineEdit* ServerIpEdit() const { return edtServerIp; }
    QSpinBox* PortEdit() const { return edtPort; }
    QPushButton* OkButton() const { return btnOK; }

    void Translate() override;
    void reject() override;

public slots:
    // OK or Enter: checks the fields, then starts the login.
    void StartLogin();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SetControlsEnabled(bool enabled);
    void HandleResult(const TProtocolResult& result);

    ColonyClientInfo& mClient;
    bool mBusy = false;
    ColonyServerRules::LoginOutcome mLastOutcome = ColonyServerRules::LoginOutcome::NotUnderstood;

    QLabel* Image1;
    QLabel* LabelPassword;
    QLabel* LabelServerIp;
    QLabel* LabelPort;
    QLineEdit* edtPassword;
    QLineEdit* edtServerIp;
    QSpinBox* edtPort;
};
