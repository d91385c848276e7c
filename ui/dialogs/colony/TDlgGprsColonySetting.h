// The GPRS colony settings ("GPRS集群配置"): the relay server's address and port. OK writes
// them into the installation's settings and gcsettings.xml; Cancel changes nothing. The
// options to fit sub-screens and to log in to the relay, with its account and password, are
// kept hidden and carry their values through unchanged.
#pragma once

#include "ui/dialogs/colony/TColonyDialog.h"

class GprsColonySettingsInfo;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;
class TSystemConfigHandler;

class TDlgGprsColonySetting : public TColonyDialog
{
    Q_OBJECT

public:
    TDlgGprsColonySetting(GprsColonySettingsInfo& settings, TSystemConfigHandler& config,
                          QWidget* parent = nullptr);

    QLineEdit* ServerIpEdit() const { return edtGprsServerIp; }
    QSpinBox* ServerPortEdit() const { return edtGprsServerPort; }

    void Translate() override;
    void accept() override;

private:
    void FollowAuthen();

    GprsColonySettingsInfo& mSettings;
    TSystemConfigHandler& mConfig;

    QLabel* LabelGprsServerIp;
    QLabel* LabelGprsServerPort;
    QLineEdit* edtGprsServerIp;
    QSpinBox* edtGprsServerPort;
    QCheckBox* chkEnableAutoFillScreen;
    QCheckBox* chkEnableAuthen;
    QWidget* Panel1;
    QLabel* LabelGprsAccount;
    QLabel* LabelGprsPassword;
    QLineEdit* edtGprsAccount;
    QLineEdit* edtGprsPassword;
};
