// The GPRS colony settings.
#include "ui/dialogs/colony/TDlgGprsColonySetting.h"

#include "core/colony/GprsColonySettingsInfo.h"
#include "core/config/TSystemConfigHandler.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("TDlgGprsColonySetting");

} // namespace

TDlgGprsColonySetting::TDlgGprsColonySetting(GprsColonySettingsInfo& settings,
                                             TSystemConfigHandler& config, QWidget* parent)
    : TColonyDialog(kSection, parent), mSettings(settings), mConfig(config)
{
    LabelGprsServerIp = new QLabel(this);
    LabelGprsServerIp->setObjectName(QStringLiteral("LabelGprsServerIp"));
    LabelGprsServerPort = new QLabel(this);
    LabelGprsServerPort->setObjectName(QStringLiteral("LabelGprsServerPort"));
    edtGprsServerIp = new QLineEdit(this);
    edtGprsServerIp->setObjectName(QStringLiteral("edtGprsServerIp"));
    edtGprsServerIp->setMinimumWidth(200);
    edtGprsServerPort = new QSpinBox(this);
    edtGprsServerPort->setObjectName(QStringLiteral("edtGprsServerPort"));
    // The spin box holds the port to 0..65535, so any value stored on OK fits a TCP or UDP port.
    edtGprsServerPort->setRange(0, 65535);
    chkEnableAutoFillScreen = new QCheckBox(this);
    chkEnableAutoFillScreen->setObjectName(QStringLiteral("chkEnableAutoFillScreen"));
    chkEnableAuthen = new QCheckBox(this);
    chkEnableAuthen->setObjectName(QStringLiteral("chkEnableAuthen"));
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    LabelGprsAccount = new QLabel(Panel1);
    LabelGprsAccount->setObjectName(QStringLiteral("LabelGprsAccount"));
    LabelGprsPassword = new QLabel(Panel1);
    LabelGprsPassword->setObjectName(QStringLiteral("LabelGprsPassword"));
    edtGprsAccount = new QLineEdit(Panel1);
    edtGprsAccount->setObjectName(QStringLiteral("edtGprsAccount"));
    edtGprsPassword = new QLineEdit(Panel1);
    edtGprsPassword->setObjectName(QStringLiteral("edtGprsPassword"));
    // The password is masked while it is typed.
    edtGprsPassword->setEchoMode(QLineEdit::Password);
    QHBoxLayout* buttons = MakeButtonRow();

    auto* panel = new QFormLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addRow(LabelGprsAccount, edtGprsAccount);
    panel->addRow(LabelGprsPassword, edtGprsPassword);
    auto* form = new QFormLayout;
    form->addRow(LabelGprsServerIp, edtGprsServerIp);
    form->addRow(LabelGprsServerPort, edtGprsServerPort);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(chkEnableAutoFillScreen);
    layout->addWidget(chkEnableAuthen);
    layout->addWidget(Panel1);
    layout->addLayout(buttons);
    // These three stay hidden, but they are still filled from the settings below and written back
    // in accept, so their saved values carry through a save unchanged.
    chkEnableAutoFillScreen->hide();
    chkEnableAuthen->hide();
    Panel1->hide();

    edtGprsServerIp->setText(mSettings.Ip);
    edtGprsServerPort->setValue(mSettings.Port);
    chkEnableAutoFillScreen->setChecked(mSettings.EnableAutoFillScreen);
    chkEnableAuthen->setChecked(mSettings.EnableAuthen);
    edtGprsAccount->setText(mSettings.Account);
    edtGprsPassword->setText(mSettings.Password);
    // Called once before the signal is connected, so the account and password fields start enabled
    // or disabled to match the loaded setting.
    FollowAuthen();

    // FollowAuthen reads the checkbox again and does not use the toggled value, so calling it
    // directly and calling it from the signal give the same result.
    connect(chkEnableAuthen, &QCheckBox::toggled, this, &TDlgGprsColonySetting::FollowAuthen);
    // OK goes to accept, which stores and saves before the dialog closes; Cancel never calls
    // accept, so the settings object is left untouched.
    connect(btnOK, &QPushButton::clicked, this, &TDlgGprsColonySetting::accept);
    Translate();
}

void TDlgGprsColonySetting::FollowAuthen()
{
    const bool on = chkEnableAuthen->isChecked();
    edtGprsAccount->setEnabled(on);
    edtGprsPassword->setEnabled(on);
}

void TDlgGprsColonySetting::Translate()
{
    setWindowTitle(mTexts.Text("Caption", QStringLiteral("GPRS集群配置")));
    LabelGprsServerIp->setText(
        mTexts.Text("LabelGprsServerIp.Caption", QStringLiteral("服务器IP：")));
    LabelGprsServerPort->setText(
        mTexts.Text("LabelGprsServerPort.Caption", QStringLiteral("端口：")));
    chkEnableAutoFillScreen->setText(
        mTexts.Text("chkEnableAutoFillScreen.Caption", QStringLiteral("开启子屏自适应主屏")));
    chkEnableAuthen->setText(
        mTexts.Text("chkEnableAuthen.Caption", QStringLiteral("开启权限验证")));
    LabelGprsAccount->setText(mTexts.Text("LabelGprsAccount.Caption", QStringLiteral("账号")));
    LabelGprsPassword->setText(mTexts.Text("LabelGprsPassword.Caption", QStringLiteral("密码")));
    TranslateButtons(QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)"));
}

void TDlgGprsColonySetting::accept()
{
    // Every field is copied back, the hidden ones included, and only then is the whole settings
    // object handed to the config handler to be saved.
    mSettings.Ip = edtGprsServerIp->text();
    mSettings.Port = edtGprsServerPort->value();
    mSettings.EnableAutoFillScreen = chkEnableAutoFillScreen->isChecked();
    mSettings.EnableAuthen = chkEnableAuthen->isChecked();
    mSettings.Account = edtGprsAccount->text();
    mSettings.Password = edtGprsPassword->text();
    mConfig.SaveGprsColonySettings(mSettings);
    // The base QDialog::accept is called directly and closes the dialog with Accepted once saving
    // has been requested.
    QDialog::accept();
}
