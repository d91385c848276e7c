// The brightness dialog.
#include "ui/dialogs/card/TDlgProtocolSetLight.h"

#include "core/helpers/StatusPoster.h"
#include "ui/dialogs/card/CardStatusCodes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

TDlgProtocolSetLight::TDlgProtocolSetLight(TMonitorInfo* monitor, QWidget* parent)
    : TCardDialogBase(parent), mLogic(monitor)
{
    mAuto = new QRadioButton(this);
    mAuto->setObjectName(QStringLiteral("optAuto"));
    mManual = new QRadioButton(this);
    mManual->setObjectName(QStringLiteral("optManual"));
    mValue = new QSlider(Qt::Horizontal, this);
    mValue->setObjectName(QStringLiteral("tbLightValue"));
    // Page step and tick interval are both 1, so each step of the slider is exactly one of the 16
    // levels, 0 to 15.
    mValue->setRange(0, TDlgProtocolSetLightLogic::kMaxBrightness);
    mValue->setPageStep(1);
    mValue->setTickPosition(QSlider::TicksBelow);
    mValue->setTickInterval(1);
    mValue->setMinimumWidth(240);
    mValueText = new QLabel(this);
    mValueText->setMinimumWidth(24);
    mOk = new QPushButton(this);
    mOk->setObjectName(QStringLiteral("btnOK"));
    mOk->setDefault(true);
    mCancel = new QPushButton(this);
    mCancel->setObjectName(QStringLiteral("btnCancel"));
    mSave = new QPushButton(this);
    mSave->setObjectName(QStringLiteral("btnSave"));
    // Save starts hidden; its handler below remains wired and SetBusy still switches it.
    mSave->setVisible(false);
    mHelp = new QLabel(this);
    mHelp->setObjectName(QStringLiteral("MemoHelp"));
    mHelp->setObjectName(QStringLiteral("MemoHelp"));
    mHelp->setWordWrap(true);
    mHelp->setMaximumWidth(360);

    auto* options = new QHBoxLayout;
    options->addWidget(mAuto);
    options->addWidget(mManual);
    options->addStretch(1);
    auto* value = new QHBoxLayout;
    value->addWidget(mValue, 1);
    value->addWidget(mValueText);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mSave);
    buttons->addStretch(1);
    buttons->addWidget(mOk);
    buttons->addWidget(mCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addLayout(value);
    layout->addWidget(mHelp);
    layout->addWidget(OutcomeLabel());
    layout->addLayout(buttons);

    // Filled before the handlers are wired, so filling writes nothing back.
    (mLogic.AutoBright() ? mAuto : mManual)->setChecked(true);
    // The slider and its number label both start at the working copy's value.
    mValue->setValue(mLogic.BrightValue());
    mValueText->setNum(mLogic.BrightValue());

    // Each move writes only the working copy (bounded to 0..15) and the number label; the screen
    // itself changes only on send or save.
    connect(mValue, &QSlider::valueChanged, this, [this](int v) {
        mLogic.SetBrightValue(v);
        mValueText->setNum(v);
    });
    // Only Auto's toggled signal is wired: the radio buttons share a parent and are
    // auto-exclusive, so checking Manual unchecks Auto and sends toggled(false).
    connect(mAuto, &QRadioButton::toggled, this, [this](bool on) { mLogic.SetAutoBright(on); });
    // OK only sends; the dialog closes through CloseRequested, and only after the card has
    // accepted the brightness.
    connect(mOk, &QPushButton::clicked, this, [this] { mLogic.SendBrightness(); });
    connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Save writes the two values into the screen without sending and accepts at once.
    connect(mSave, &QPushButton::clicked, this, [this] {
        mLogic.CopyToScreen();
        accept();
    });
    WireOutcome(mLogic);
    connect(&mLogic, &TCardCommandLogic::BusyChanged, this, &TDlgProtocolSetLight::SetBusy);
    connect(&mLogic, &TCardCommandLogic::CloseRequested, this, &QDialog::done);
    Retranslate();
}

bool TDlgProtocolSetLight::MayClose(int) const
{
    return !mLogic.IsBusy();
}

// The clear status is posted on every close, whatever the result.
void TDlgProtocolSetLight::Closing(int)
{
    StatusPoster::Post(CardStatus::kClear);
}

void TDlgProtocolSetLight::SetBusy(bool busy)
{
    // Cancel is disabled too, so the only way out while busy is the refused close box.
    SetEnabled({mAuto, mManual, mValue, mOk, mCancel, mSave}, !busy);
}

void TDlgProtocolSetLight::Retranslate()
{
    setWindowTitle(Texts().Text(QStringLiteral("Caption"), QStringLiteral("亮度调节")));
    mAuto->setText(Texts().Caption(QStringLiteral("optAuto"), QStringLiteral("自动感应")));
    mManual->setText(Texts().Caption(QStringLiteral("optManual"), QStringLiteral("手动调节")));
    RetranslateSendControls(mOk, mCancel, mSave, mHelp);
}

TDlgProtocolSetLight::~TDlgProtocolSetLight()
{
    DisconnectChildren();
}
