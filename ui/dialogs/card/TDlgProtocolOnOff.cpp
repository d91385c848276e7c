// The screen on/off dialog.
#include "ui/dialogs/card/TDlgProtocolOnOff.h"

#include "core/helpers/StatusPoster.h"
#include "ui/dialogs/card/CardStatusCodes.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

// mLogic makes the working copy here; every value the widgets show comes from that copy.
TDlgProtocolOnOff::TDlgProtocolOnOff(TMonitorInfo* monitor, QWidget* parent)
    : TCardDialogBase(parent), mLogic(monitor)
{
    // Each control's object name is also the key Retranslate looks its text up under.
    auto button = [this](QWidget* parentWidget, const char* name) {
        auto* b = new QPushButton(parentWidget);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    auto* panelManual = new QFrame(this);
    panelManual->setObjectName(QStringLiteral("PanelManual"));
    panelManual->setFrameShape(QFrame::StyledPanel);
    // Kept as a plain widget so SetBusy can enable and disable the whole panel at once.
    mPanelManual = panelManual;
    mOn = button(mPanelManual, "btnOn");
    mOffButton = button(mPanelManual, "btnOff");
    auto* manual = new QHBoxLayout(mPanelManual);
    manual->addWidget(mOn);
    manual->addWidget(mOffButton);

    mAutoOnOff = new QCheckBox(this);
    mAutoOnOff->setObjectName(QStringLiteral("chkAutoOnOff"));
    auto* panelAuto = new QFrame(this);
    panelAuto->setObjectName(QStringLiteral("PanelAuto"));
    panelAuto->setFrameShape(QFrame::StyledPanel);
    mPanelAuto = panelAuto;
    mLabelOn = new QLabel(mPanelAuto);
    mLabelOn->setObjectName(QStringLiteral("LabelOn"));
    mLabelOff = new QLabel(mPanelAuto);
    mLabelOff->setObjectName(QStringLiteral("LabelOff"));
    mOnTime = new QTimeEdit(mPanelAuto);
    mOnTime->setObjectName(QStringLiteral("tmOn"));
    mOnTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    mOffTime = new QTimeEdit(mPanelAuto);
    mOffTime->setObjectName(QStringLiteral("tmOff"));
    mOffTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    auto* times = new QGridLayout(mPanelAuto);
    times->addWidget(mLabelOn, 0, 0);
    times->addWidget(mOnTime, 0, 1);
    times->addWidget(mLabelOff, 1, 0);
    times->addWidget(mOffTime, 1, 1);
    times->setColumnStretch(1, 1);

    mOk = button(this, "btnOK");
    mOk->setDefault(true);
    mCancel = button(this, "btnCancel");
    mSave = button(this, "btnSave");
    // Hidden, yet still wired: a click would copy the timer to the screen and accept.
    mSave->setVisible(false);
    mHelp = new QLabel(this);
    mHelp->setObjectName(QStringLiteral("MemoHelp"));
    mHelp->setObjectName(QStringLiteral("MemoHelp"));
    mHelp->setWordWrap(true);
    // With word wrap on, the width limit keeps the long note from widening the dialog.
    mHelp->setMaximumWidth(360);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mSave);
    buttons->addStretch(1);
    buttons->addWidget(mOk);
    buttons->addWidget(mCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mPanelManual);
    layout->addWidget(mAutoOnOff);
    layout->addWidget(mPanelAuto);
    layout->addWidget(mHelp);
    // The first call creates the outcome line, so it sits between the note and the buttons.
    layout->addWidget(OutcomeLabel());
    layout->addLayout(buttons);

    // Filled before the handlers are wired, so filling writes nothing back.
    mOnTime->setTime(mLogic.OnTime().time());
    mOffTime->setTime(mLogic.OffTime().time());
    mAutoOnOff->setChecked(mLogic.AutoOnOff());
    // The timer panel starts disabled; the check box's rule is applied in showEvent, and
    // setChecked above ran before toggled was connected, so it did not write to the copy.
    mPanelAuto->setEnabled(false);

    // A timer keeps the date part it had; only the time of day is picked.
    connect(mOnTime, &QTimeEdit::timeChanged, this, [this](const QTime& t) {
        // Example: picking 07:30:00 replaces only the time of the stored moment, keeping its date.
        QDateTime moment = mLogic.OnTime();
        moment.setTime(t);
        mLogic.SetOnTime(moment);
    });
    connect(mOffTime, &QTimeEdit::timeChanged, this, [this](const QTime& t) {
        QDateTime moment = mLogic.OffTime();
        moment.setTime(t);
        mLogic.SetOffTime(moment);
    });
    // Each toggle also writes both timer enables (and the mask when checked) into the working
    // copy.
    connect(mAutoOnOff, &QCheckBox::toggled, this, &TDlgProtocolOnOff::ApplyAutoRule);
    connect(mOn, &QPushButton::clicked, this, [this] { mLogic.SwitchOn(); });
    connect(mOffButton, &QPushButton::clicked, this, [this] { mLogic.SwitchOff(); });
    // OK sends the timer as command 4; the dialog closes only when a successful result asks for
    // it.
    connect(mOk, &QPushButton::clicked, this, [this] { mLogic.SendTimer(); });
    // reject() ends in done(), so while a command runs the close is refused.
    connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(mSave, &QPushButton::clicked, this, [this] {
        mLogic.CopyTimerToScreen();
        // accept() also passes through done() and MayClose.
        accept();
    });
    WireOutcome(mLogic);
    connect(&mLogic, &TCardCommandLogic::BusyChanged, this, &TDlgProtocolOnOff::SetBusy);
    // The close a result asks for comes after the logic stopped being busy, so MayClose allows it
    // and Closing posts status 0.
    connect(&mLogic, &TCardCommandLogic::CloseRequested, this, &QDialog::done);
    // Runs once every control exists; a language change calls it again through changeEvent.
    Retranslate();
}

void TDlgProtocolOnOff::showEvent(QShowEvent* event)
{
    TCardDialogBase::showEvent(event);
    // Applied on each show, so the panel follows the check box and the copy's enables match it.
    ApplyAutoRule();
}

void TDlgProtocolOnOff::ApplyAutoRule()
{
    const bool checked = mAutoOnOff->isChecked();
    // Example: checked but with the check box disabled while busy, the panel stays disabled.
    mPanelAuto->setEnabled(checked && mAutoOnOff->isEnabled());
    mLogic.SetAutoOnOff(checked);
}

bool TDlgProtocolOnOff::MayClose(int) const
{
    // While a command runs every close is refused, including close box and Esc.
    return !mLogic.IsBusy();
}

void TDlgProtocolOnOff::Closing(int)
{
    // Posted on every allowed close, whatever the result.
    StatusPoster::Post(CardStatus::kClear);
}

void TDlgProtocolOnOff::SetBusy(bool busy)
{
    // The timer panel is left out because its state also depends on the check box.
    SetEnabled({mPanelManual, mAutoOnOff, mOk, mCancel, mSave}, !busy);
    if (busy)
        mPanelAuto->setEnabled(false);
    else
        ApplyAutoRule();
}

void TDlgProtocolOnOff::Retranslate()
{
    // The lookups go through Texts(), so each text comes from this dialog's section.
    setWindowTitle(Texts().Text(QStringLiteral("Caption"), QStringLiteral("软件开关屏")));
    mOn->setText(Texts().Caption(QStringLiteral("btnOn"), QStringLiteral("开屏")));
    mOffButton->setText(Texts().Caption(QStringLiteral("btnOff"), QStringLiteral("关屏")));
    mAutoOnOff->setText(
        Texts().Caption(QStringLiteral("chkAutoOnOff"), QStringLiteral("定时开关")));
    mLabelOn->setText(Texts().Caption(QStringLiteral("LabelOn"), QStringLiteral("开机时间")));
    mLabelOff->setText(Texts().Caption(QStringLiteral("LabelOff"), QStringLiteral("关机时间")));
    RetranslateSendControls(mOk, mCancel, mSave, mHelp);
}

TDlgProtocolOnOff::~TDlgProtocolOnOff()
{
    DisconnectChildren();
}
