// One GPRS terminal of the colony.
#include "ui/dialogs/colony/TDlgColonyAddDevice.h"

#include "model/project/TLedFactory.h"
#include "ui/dialogs/colony/IScreenLookup.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Used both as the object name and as the language section of this dialog.
const QString kSection = QStringLiteral("TDlgColonyAddDevice");

} // namespace

TDlgColonyAddDevice::TDlgColonyAddDevice(const IScreenLookup* screens, QWidget* parent)
    : TColonyDialog(kSection, parent), mScreens(screens)
{
    LabelDeviceId = new QLabel(this);
    LabelDeviceId->setObjectName(QStringLiteral("LabelDeviceId"));
    LabelScreenName = new QLabel(this);
    LabelScreenName->setObjectName(QStringLiteral("LabelScreenName"));
    LabelGroupName = new QLabel(this);
    LabelGroupName->setObjectName(QStringLiteral("LabelGroupName"));
    edtDeviceId = new QLineEdit(this);
    edtDeviceId->setObjectName(QStringLiteral("edtDeviceId"));
    // Digits only: any other character typed (or pasted) is dropped.
    edtDeviceId->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtDeviceId));
    edtDeviceId->setMinimumWidth(200);
    cmbScreenName = new QComboBox(this);
    cmbScreenName->setObjectName(QStringLiteral("cmbScreenName"));
    cmbGroupName = new QComboBox(this);
    cmbGroupName->setObjectName(QStringLiteral("cmbGroupName"));
    // The button row is made after the fields, so OK and Cancel come after them in the tab order.
    QHBoxLayout* buttons = MakeButtonRow();

    auto* form = new QFormLayout;
    form->addRow(LabelDeviceId, edtDeviceId);
    form->addRow(LabelScreenName, cmbScreenName);
    form->addRow(LabelGroupName, cmbGroupName);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Picking a screen can fill in an empty id with that screen's card id.
    connect(cmbScreenName, &QComboBox::currentIndexChanged, this,
            &TDlgColonyAddDevice::ScreenChanged);
    // OK goes through accept, which applies CanAccept before closing.
    connect(btnOK, &QPushButton::clicked, this, &TDlgColonyAddDevice::accept);
    // Translate runs last because it needs the labels and the buttons made above.
    Translate();
}

void TDlgColonyAddDevice::SetDeviceId(const QString& id)
{
    edtDeviceId->setText(id);
}

QString TDlgColonyAddDevice::DeviceId() const
{
    // Trimmed, so an id given with surrounding spaces through SetDeviceId, which bypasses the
    // validator, is read without them.
    return edtDeviceId->text().trimmed();
}

void TDlgColonyAddDevice::SetDeviceIdEnabled(bool enabled)
{
    edtDeviceId->setEnabled(enabled);
}

void TDlgColonyAddDevice::SetScreens(const QStringList& names, int index)
{
    // Signals are blocked while refilling, so clearing and selecting do not run ScreenChanged.
    // showEvent calls ScreenChanged once instead.
    const QSignalBlocker blocker(cmbScreenName);
    cmbScreenName->clear();
    cmbScreenName->addItems(names);
    cmbScreenName->setCurrentIndex(index);
}

QString TDlgColonyAddDevice::ScreenName() const
{
    // With no current entry, -1 or an empty list, the result is empty rather than the text of some
    // entry.
    return cmbScreenName->currentIndex() < 0 ? QString() : cmbScreenName->currentText();
}

void TDlgColonyAddDevice::SetScreenEnabled(bool enabled)
{
    cmbScreenName->setEnabled(enabled);
}

void TDlgColonyAddDevice::SetGroups(const QStringList& names, int index)
{
    cmbGroupName->clear();
    cmbGroupName->addItems(names);
    cmbGroupName->setCurrentIndex(index);
}

int TDlgColonyAddDevice::GroupIndex() const
{
    // -1 when the list is empty or no group was chosen.
    return cmbGroupName->currentIndex();
}

bool TDlgColonyAddDevice::CanAccept() const
{
    // Both conditions must hold: id "0012" with screen index 0 passes, while an empty id or screen
    // index -1 fails.
    return !DeviceId().isEmpty() && cmbScreenName->currentIndex() >= 0;
}

void TDlgColonyAddDevice::ScreenChanged()
{
    // Does nothing when the screen list is disabled, no lookup was given, or the id field already
    // has text. A typed or preset id is therefore never overwritten.
    if (!cmbScreenName->isEnabled() || !mScreens || !edtDeviceId->text().isEmpty())
        return;
    // A name that matches no screen leaves the id empty.
    if (const TLedFactory* screen = mScreens->FindScreenByName(ScreenName()))
        edtDeviceId->setText(screen->Settings().CardId());
}

void TDlgColonyAddDevice::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus goes to the id only when it can be edited.
    if (edtDeviceId->isEnabled())
        edtDeviceId->setFocus();
    // Runs once on show because SetScreens blocked signals, so the screen chosen at fill time can
    // still supply the id.
    ScreenChanged();
}

void TDlgColonyAddDevice::Translate()
{
    setWindowTitle(mTexts.Text("Caption", QStringLiteral("终端编辑")));
    LabelDeviceId->setText(mTexts.Text("LabelDeviceId.Caption", QStringLiteral("终端ID")));
    LabelScreenName->setText(mTexts.Text("LabelScreenName.Caption", QStringLiteral("屏幕")));
    LabelGroupName->setText(mTexts.Text("LabelGroupName.Caption", QStringLiteral("组别")));
    TranslateButtons(QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)"));
}

void TDlgColonyAddDevice::accept()
{
    // Otherwise the dialog stays open, with no message.
    if (CanAccept())
        QDialog::accept();
}
