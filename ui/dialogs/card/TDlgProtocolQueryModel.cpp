// The card query dialog.
#include "ui/dialogs/card/TDlgProtocolQueryModel.h"

#include "core/helpers/StatusPoster.h"
#include "ui/dialogs/card/CardStatusCodes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The query sends nothing until the dialog is first shown.
TDlgProtocolQueryModel::TDlgProtocolQueryModel(TMonitorInfo* monitor, QWidget* parent)
    : TCardDialogBase(parent), mLogic(monitor)
{
    // The names of the captions double as their text keys in Retranslate; the value labels have no
    // entries there.
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    mLabelModel = label("LabelCardMode");
    mLabelVersion = label("LabelCardVersion");
    mLabelGuid = label("LabelCardGuid");
    mModel = label("LabelCardModelNote");
    mVersion = label("LabelCardVersionNote");
    mGuid = label("LabelCardGuidNote");
    // The values can be selected with the mouse so they can be copied; the minimum width keeps the
    // column from collapsing while it is empty.
    for (QLabel* value : {mModel, mVersion, mGuid}) {
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setMinimumWidth(160);
    }
    mOk = new QPushButton(this);
    mOk->setObjectName(QStringLiteral("btnOK"));
    mOk->setDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(mLabelModel, 0, 0);
    grid->addWidget(mModel, 0, 1);
    grid->addWidget(mLabelVersion, 1, 0);
    grid->addWidget(mVersion, 1, 1);
    grid->addWidget(mLabelGuid, 2, 0);
    grid->addWidget(mGuid, 2, 1);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(mOk);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(OutcomeLabel());
    layout->addLayout(buttons);

    // accept() passes through done(), so OK cannot close the dialog while the query runs.
    connect(mOk, &QPushButton::clicked, this, &QDialog::accept);
    WireOutcome(mLogic);
    // OK is the only input, so it alone is disabled while the query runs.
    connect(&mLogic, &TCardCommandLogic::BusyChanged, mOk,
            [this](bool busy) { mOk->setEnabled(!busy); });
    // The value labels stay empty until the logic reports values.
    connect(&mLogic, &TDlgProtocolQueryModelLogic::ValuesChanged, this,
            &TDlgProtocolQueryModel::ShowValues);
    Retranslate();
}

void TDlgProtocolQueryModel::showEvent(QShowEvent* event)
{
    TCardDialogBase::showEvent(event);
    // The flag makes only the first show send the query; hiding and showing again does not repeat
    // it.
    if (!mQueried) {
        mQueried = true;
        mLogic.Query();
    }
}

bool TDlgProtocolQueryModel::MayClose(int) const
{
    // Every close is refused while the query runs, Esc and the close box included.
    return !mLogic.IsBusy();
}

void TDlgProtocolQueryModel::Closing(int)
{
    // Clears the status bar on each allowed close.
    StatusPoster::Post(CardStatus::kClear);
}

void TDlgProtocolQueryModel::ShowValues()
{
    // Reads all three values from the logic each time it signals, so a repeated signal shows the
    // newest values.
    mModel->setText(mLogic.Model());
    mVersion->setText(mLogic.Version());
    mGuid->setText(mLogic.SerialNumber());
}

void TDlgProtocolQueryModel::Retranslate()
{
    setWindowTitle(Texts().Text(QStringLiteral("Caption"), QStringLiteral("请求型号")));
    mLabelModel->setText(
        Texts().Caption(QStringLiteral("LabelCardMode"), QStringLiteral("控制卡型号：")));
    mLabelVersion->setText(
        Texts().Caption(QStringLiteral("LabelCardVersion"), QStringLiteral("硬件代码版本：")));
    mLabelGuid->setText(
        Texts().Caption(QStringLiteral("LabelCardGuid"), QStringLiteral("唯一序列号：")));
    // OK takes the general send dialogs' key but its own default text.
    mOk->setText(Texts().Caption(QStringLiteral("btnOK"), QStringLiteral("确定")));
}

TDlgProtocolQueryModel::~TDlgProtocolQueryModel()
{
    // Cut first so no control can signal into the dialog after its members are gone.
    DisconnectChildren();
}
