// The card clock dialog.
#include "ui/dialogs/card/TDlgProtocolSetDateTime.h"

#include "core/helpers/NowSource.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

// The lambda returns the widget with its own static type, so each member keeps its real widget
// type. The object names it sets match the keys that Retranslate looks up, such as "LabelDate" and
// "btnGetSystemTime".
TDlgProtocolSetDateTime::TDlgProtocolSetDateTime(TMonitorInfo* monitor, QWidget* parent)
    : TCardDialogBase(parent), mLogic(monitor)
{
    auto make = [this](auto* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    mLabelDate = make(new QLabel(this), "LabelDate");
    mLabelTime = make(new QLabel(this), "LabelTime");
    mDate = make(new QDateEdit(this), "dtDate");
    mDate->setCalendarPopup(true);
    // The pickers show whole days and whole seconds; StoreTime rebuilds the moment from date() and
    // time(), not from this displayed text.
    mDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    mTime = make(new QTimeEdit(this), "dtTime");
    mTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    mOk = make(new QPushButton(this), "btnOK");
    mOk->setDefault(true);
    mCancel = make(new QPushButton(this), "btnCancel");
    mSave = make(new QPushButton(this), "btnSave");
    mSystemTime = make(new QPushButton(this), "btnGetSystemTime");
    mHelp = new QLabel(this);
    mHelp->setObjectName(QStringLiteral("MemoHelp"));
    mHelp->setWordWrap(true);
    // The width cap makes a long help text wrap instead of widening the dialog.
    mHelp->setMaximumWidth(360);

    auto* fields = new QGridLayout;
    fields->addWidget(mLabelDate, 0, 0);
    fields->addWidget(mDate, 0, 1);
    fields->addWidget(mLabelTime, 1, 0);
    fields->addWidget(mTime, 1, 1);
    fields->addWidget(mSystemTime, 1, 2);
    // Only the picker column takes spare width; the system-time button sits beside the time picker
    // alone.
    fields->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mSave);
    buttons->addStretch(1);
    buttons->addWidget(mOk);
    buttons->addWidget(mCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(mHelp);
    layout->addWidget(OutcomeLabel());
    layout->addLayout(buttons);

    // Only the pickers change: nothing is stored or sent until Save or OK is pressed.
    connect(mSystemTime, &QPushButton::clicked, this, [this] { ShowMoment(NowSource::Now()); });
    connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Save stores the moment in the screen's clock without any card exchange and accepts at once,
    // so the result is Accepted even though the card was never reached.
    connect(mSave, &QPushButton::clicked, this, [this] {
        mLogic.StoreTime(mDate->date(), mTime->time());
        accept();
    });
    // OK only starts command 5; the dialog stays open until the logic's CloseRequested closes it
    // through done(Accepted), which happens only after a successful result.
    connect(mOk, &QPushButton::clicked, this,
            [this] { mLogic.SendTime(mDate->date(), mTime->time()); });
    WireOutcome(mLogic);
    // While the command runs, every input, Cancel included, is disabled; MayClose also covers the
    // close box.
    connect(&mLogic, &TCardCommandLogic::BusyChanged, this, &TDlgProtocolSetDateTime::SetBusy);
    connect(&mLogic, &TCardCommandLogic::CloseRequested, this, &QDialog::done);

    // The pickers are filled after wiring, but no picker signal is connected, so filling them
    // writes nothing back to the screen.
    ShowMoment(mLogic.InitialMoment());
    Retranslate();
}

void TDlgProtocolSetDateTime::ShowMoment(const QDateTime& moment)
{
    mDate->setDate(moment.date());
    mTime->setTime(moment.time());
}

// The requested result is ignored: any close, Cancel or the close box, is refused while a command
// runs.
bool TDlgProtocolSetDateTime::MayClose(int) const
{
    return !mLogic.IsBusy();
}

void TDlgProtocolSetDateTime::SetBusy(bool busy)
{
    SetEnabled({mDate, mTime, mOk, mCancel, mSave, mSystemTime}, !busy);
}

void TDlgProtocolSetDateTime::Retranslate()
{
    setWindowTitle(Texts().Text(QStringLiteral("Caption"), QStringLiteral("校时...")));
    mLabelDate->setText(Texts().Caption(QStringLiteral("LabelDate"), QStringLiteral("日期：")));
    mLabelTime->setText(Texts().Caption(QStringLiteral("LabelTime"), QStringLiteral("时间：")));
    mSystemTime->setText(
        Texts().Caption(QStringLiteral("btnGetSystemTime"), QStringLiteral("系统时间")));
    RetranslateSendControls(mOk, mCancel, mSave, mHelp);
}

TDlgProtocolSetDateTime::~TDlgProtocolSetDateTime()
{
    // This runs in the destructor body, so mLogic and the child widgets still exist when it is
    // called.
    DisconnectChildren();
}
