// The login to the colony server.
#include "ui/dialogs/colony/TDlgColonyVerify.h"

#include "comm/frames/TProtocolResult.h"
#include "core/colony/ColonyClientInfo.h"
#include "core/helpers/StatusPoster.h"
#include "ui/dialogs/colony/ColonyCommand.h"
#include "ui/services/MessageBoxService.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("TDlgColonyVerify");
// The command passed to ColonyCommand::Start by StartLogin.
constexpr quint8 kColonyLogin = 11;
// Status codes of the main window's status bar.
constexpr int kStatusColonyConnecting = 19;
// Posted after any login answer except a connection failure.
constexpr int kStatusColonyConnected = 17;

} // namespace

TDlgColonyVerify::TDlgColonyVerify(ColonyClientInfo& client, QWidget* parent)
    : TColonyDialog(kSection, parent), mClient(client)
{
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The picture is the style's network drive icon at 48 by 48 pixels.
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(48, 48));
    LabelPassword = new QLabel(this);
    LabelPassword->setObjectName(QStringLiteral("LabelPassword"));
    LabelServerIp = new QLabel(this);
    LabelServerIp->setObjectName(QStringLiteral("LabelServerIp"));
    LabelPort = new QLabel(this);
    LabelPort->setObjectName(QStringLiteral("LabelPort"));
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    edtServerIp = new QLineEdit(this);
    edtServerIp->setObjectName(QStringLiteral("edtServerIp"));
    edtPort = new QSpinBox(this);
    edtPort->setObjectName(QStringLiteral("edtPort"));
    // A stored port outside 1 to 65535, such as 0, is clamped by the spin box when it is loaded
    // below.
    edtPort->setRange(1, 65535);
    edtPort->setSingleStep(1);
    QHBoxLayout* buttons = MakeButtonRow();

    auto* form = new QFormLayout;
    form->addRow(LabelPassword, edtPassword);
    form->addRow(LabelServerIp, edtServerIp);
    form->addRow(LabelPort, edtPort);
    auto* top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addLayout(form, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    edtServerIp->setMinimumWidth(200);

    // OK starts the login instead of closing. The dialog closes only when HandleResult sees an
    // accepted login.
    connect(btnOK, &QPushButton::clicked, this, &TDlgColonyVerify::StartLogin);

    // The fields start from the client's current values.
    edtPassword->setText(mClient.Password);
    edtServerIp->setText(mClient.Ip);
    edtPort->setValue(mClient.Port);
    Translate();
}

void TDlgColonyVerify::Translate()
{
    setWindowTitle(mTexts.Text("Caption", QStringLiteral("登录验证")));
    LabelPassword->setText(mTexts.Text("LabelPassword.Caption", QStringLiteral("密码")));
    LabelServerIp->setText(mTexts.Text("LabelServerIp.Caption", QStringLiteral("服务器")));
    LabelPort->setText(mTexts.Text("LabelPort.Caption", QStringLiteral("端口")));
    TranslateButtons(QStringLiteral("确定"), QStringLiteral("取消"));
}

void TDlgColonyVerify::reject()
{
    if (!mBusy)
        QDialog::reject();
}

void TDlgColonyVerify::closeEvent(QCloseEvent* event)
{
    if (mBusy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TDlgColonyVerify::SetControlsEnabled(bool enabled)
{
    // Only the inputs and the two buttons are switched; the icon and labels stay as they are.
    for (QWidget* control : {static_cast<QWidget*>(edtPassword), static_cast<QWidget*>(edtServerIp),
                             static_cast<QWidget*>(edtPort), static_cast<QWidget*>(btnOK),
                             static_cast<QWidget*>(btnCancel)})
        control->setEnabled(enabled);
    mBusy = !enabled;
}

void TDlgColonyVerify::StartLogin()
{
    if (mBusy)
        return;
    const QString password = edtPassword->text().trimmed();
    const QString ip = edtServerIp->text().trimmed();
    // A non-empty text is a refusal: it is shown, and the client stays unchanged.
    const QString refusal = ColonyServerRules::CheckLoginInput(password, ip);
    if (!refusal.isEmpty()) {
        ShowWarning(this, refusal, windowTitle());
        return;
    }
    // The client is written before the request is sent. The new values stay in the client even
    // when the login then fails.
    mClient.Ip = ip;
    mClient.Port = edtPort->value();
    mClient.Password = password;
    SetControlsEnabled(false);
    // The connecting status is posted before the request starts.
    StatusPoster::Post(kStatusColonyConnecting);
    ColonyCommand::Start(
        TColonyClientParams{mClient}, kColonyLogin, nullptr, this,
        [this](std::unique_ptr<TProtocolResult> result) { HandleResult(*result); });
}

void TDlgColonyVerify::HandleResult(const TProtocolResult& result)
{
    // Re-enabled first, so mBusy is clear before the dialog closes or shows the warning.
    SetControlsEnabled(true);
    mLastOutcome = ColonyServerRules::ReadLoginResult(result);
    // Any outcome other than a connection failure means the server answered, so the connected
    // status is posted.
    if (mLastOutcome != ColonyServerRules::LoginOutcome::ConnectFail)
        StatusPoster::Post(kStatusColonyConnected);
    // Only an accepted login closes the dialog. Every other outcome shows its text and leaves the
    // dialog open for another try.
    if (mLastOutcome == ColonyServerRules::LoginOutcome::Accepted) {
        accept();
        return;
    }
    ShowWarning(this, ColonyServerRules::LoginOutcomeText(mLastOutcome), windowTitle());
}
