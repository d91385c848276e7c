// The card search dialog.
#include "ui/dialogs/link/TDlgSearchCard.h"

#include "core/language/TLanguageHandler.h"
#include "core/settings/TCommunicationParameter.h"
#include "ui/dialogs/link/LinkPictures.h"
#include "ui/dialogs/OutcomeRules.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Sets the object name and returns the same pointer, so a widget is made, named and stored in one
// expression. The same names are the text keys that Retranslate uses.
template <typename T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A word-wrapped label for the longer notes, which would otherwise widen the dialog.
QLabel* Note(QWidget* parent, const char* name)
{
    auto* note = Named(new QLabel(parent), name);
    note->setWordWrap(true);
    return note;
}

} // namespace

TDlgSearchCard::TDlgSearchCard(TMonitorInfo* monitor, QWidget* parent)
    : TCardDialogBase(parent), mLogic(monitor)
{
    // This single-shot 10 ms timer lets showEvent return before Search runs. Search lists the
    // ports and starts every query.
    mStartTimer = new QTimer(this);
    mStartTimer->setObjectName(QStringLiteral("TimerSearchCard"));
    mStartTimer->setSingleShot(true);
    mStartTimer->setInterval(10);
    mPages = Named(new QStackedWidget(this), "NotebookSearchCard");

    // The searching page has the picture on the left, the status text and prompt beside it, and
    // Cancel alone at the bottom right.
    auto* searching = Named(new QWidget, "searchingPage");
    mFinding = Named(new QLabel(searching), "LabelFinding");
    mPrompt = Note(searching, "MemoPrompt");
    mCancel = Named(new QPushButton(searching), "btnCancel");
    auto* picture = Named(new QLabel(searching), "ImageSearching");
    picture->setPixmap(LinkPictures::CardSearch(devicePixelRatioF()));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    auto* searchingLayout = new QVBoxLayout(searching);
    auto* searchingRow = new QHBoxLayout;
    searchingRow->addWidget(picture, 0, Qt::AlignTop);
    auto* searchingText = new QVBoxLayout;
    searchingText->addWidget(mFinding);
    searchingText->addWidget(mPrompt);
    searchingText->addStretch(1);
    searchingRow->addLayout(searchingText, 1);
    searchingLayout->addLayout(searchingRow);
    searchingLayout->addStretch(1);
    auto* cancelRow = new QHBoxLayout;
    cancelRow->addStretch(1);
    cancelRow->addWidget(mCancel);
    searchingLayout->addLayout(cancelRow);

    // The success page has the outcome headline, then a form of type, port and card model filled
    // in by OnPageChanged, then the two closing buttons.
    auto* success = Named(new QWidget, "successPage");
    mSuccess = Named(new QLabel(success), "LabelSearchSuccess");
    mLabelType = Named(new QLabel(success), "LabelType");
    mLabelPort = Named(new QLabel(success), "LabelPort");
    mLabelCardType = Named(new QLabel(success), "LabelCardType");
    mType = Named(new QLabel(success), "txtType");
    mPort = Named(new QLabel(success), "txtPort");
    mCardType = Named(new QLabel(success), "txtCardType");
    mSave = Named(new QPushButton(success), "btnSave");
    mSetMonitor = Named(new QPushButton(success), "btnSetMonitor");
    auto* successMark = Named(new QLabel(success), "ImageSearchSuccess");
    OutcomeRules::ShowMark(successMark, mSuccess, true);
    auto* successLayout = new QVBoxLayout(success);
    auto* successHeadline = new QHBoxLayout;
    successHeadline->addWidget(successMark);
    successHeadline->addWidget(mSuccess, 1);
    successLayout->addLayout(successHeadline);
    auto* values = new QFormLayout;
    values->addRow(mLabelType, mType);
    values->addRow(mLabelPort, mPort);
    values->addRow(mLabelCardType, mCardType);
    successLayout->addLayout(values);
    successLayout->addStretch(1);
    auto* successButtons = new QHBoxLayout;
    successButtons->addStretch(1);
    successButtons->addWidget(mSave);
    successButtons->addWidget(mSetMonitor);
    successLayout->addLayout(successButtons);

    // The failure page uses a grid that puts each choice button next to the note explaining it.
    auto* fail = Named(new QWidget, "failPage");
    mFail = Named(new QLabel(fail), "LabelSearchFail");
    mSearchAgain = Named(new QPushButton(fail), "btnSearchAgain");
    mManual = Named(new QPushButton(fail), "btnManualSetting");
    mIncDelay = Note(fail, "MemoIncDelayRetry");
    mManualInfo = Note(fail, "MemoManualSetInfo");
    auto* failMark = Named(new QLabel(fail), "ImageSearchFail");
    OutcomeRules::ShowMark(failMark, mFail, false);
    auto* failLayout = new QVBoxLayout(fail);
    auto* failHeadline = new QHBoxLayout;
    failHeadline->addWidget(failMark);
    failHeadline->addWidget(mFail, 1);
    failLayout->addLayout(failHeadline);
    auto* choices = new QGridLayout;
    choices->addWidget(mSearchAgain, 0, 0);
    choices->addWidget(mIncDelay, 0, 1);
    choices->addWidget(mManual, 1, 0);
    choices->addWidget(mManualInfo, 1, 1);
    choices->setColumnStretch(1, 1);
    failLayout->addLayout(choices);
    failLayout->addStretch(1);

    // The pages are added in the order of TDlgSearchCardLogic::Page (searching 0, success 1, fail
    // 2), because OnPageChanged uses the page number directly as the stack index.
    for (QWidget* page : {searching, success, fail})
        mPages->addWidget(page);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mPages);
    setMinimumSize(420, 220);
    // Without a screen there is nothing to set up after the search.
    mSetMonitor->setVisible(monitor != nullptr);

    connect(mStartTimer, &QTimer::timeout, this, [this] { mLogic.Search(); });
    connect(mCancel, &QPushButton::clicked, this, [this] { mLogic.Cancel(); });
    connect(mSearchAgain, &QPushButton::clicked, this, [this] { mLogic.SearchAgain(); });
    // "保存并退出" only rejects. The logic has already set the screen's serial link when a card
    // answered, so nothing more is saved here.
    connect(mSave, &QPushButton::clicked, this, &QDialog::reject);
    connect(mSetMonitor, &QPushButton::clicked, this, &QDialog::accept);
    // "自定义" ends the dialog with kResultRetry.
    connect(mManual, &QPushButton::clicked, this, [this] { done(kResultRetry); });
    // The logic decides which page shows, and the dialog only follows its PageChanged signal.
    connect(&mLogic, &TDlgSearchCardLogic::PageChanged, this, &TDlgSearchCard::OnPageChanged);
    Retranslate();
}

int TDlgSearchCard::CurrentPage() const
{
    return mPages->currentIndex();
}

void TDlgSearchCard::showEvent(QShowEvent* event)
{
    TCardDialogBase::showEvent(event);
    // Shows the program itself causes start a search, while spontaneous ones coming from the
    // window system do not. A start while queries are pending does nothing in Search.
    if (!event->spontaneous())
        mStartTimer->start();
}

bool TDlgSearchCard::MayClose(int) const
{
    // The result code is not looked at. Any way of closing waits until every search thread has
    // ended and no query is pending.
    return mLogic.Closable() && mLogic.Pending() == 0;
}

void TDlgSearchCard::OnPageChanged(int page)
{
    mPages->setCurrentIndex(page);
    if (page == TDlgSearchCardLogic::kSuccessPage) {
        // The type shown is always serial, because the search only queries serial ports.
        mType->setText(TLanguageHandler::Current().GetProtocolTypeName(
            TCommunicationParameter::kSerialPort));
        mPort->setText(mLogic.FoundPort());
        mCardType->setText(mLogic.FoundCard().Model());
    }
}

void TDlgSearchCard::Retranslate()
{
    setWindowTitle(Texts().Text(QStringLiteral("Caption"), QStringLiteral("查屏")));
    // Button and label texts are looked up by object name through Caption. Notes use the key
    // "<name>.Caption" through Text, and each has a Chinese default.
    auto set = [this](auto* control, const char* name, const char* text) {
        control->setText(Texts().Caption(QLatin1String(name), QString::fromUtf8(text)));
    };
    auto note = [this](QLabel* memo, const char* name, const char* text) {
        memo->setText(Texts().Text(QLatin1String(name) + QStringLiteral(".Caption"),
                                   QString::fromUtf8(text)));
    };
    set(mFinding, "LabelFinding", "正在查找控制卡......");
    note(mPrompt, "MemoPrompt", "如果您希望使用U盘更新控制卡中的信息，则可以取消此步，无需查找控制卡！");
    set(mCancel, "btnCancel", "取消(&C)");
    set(mSuccess, "LabelSearchSuccess", "查找成功！");
    set(mLabelType, "LabelType", "通讯模式：");
    set(mLabelPort, "LabelPort", "端口号：");
    set(mLabelCardType, "LabelCardType", "控制卡型号：");
    set(mSave, "btnSave", "保存并退出");
    set(mSetMonitor, "btnSetMonitor", "设置屏体参数");
    set(mFail, "LabelSearchFail", "查找失败！");
    set(mSearchAgain, "btnSearchAgain", "重新搜索");
    set(mManual, "btnManualSetting", "自定义");
    note(mIncDelay, "MemoIncDelayRetry", "系统将自动增大时延后再次尝试扫描所有端口");
    note(mManualInfo, "MemoManualSetInfo", "手工指定通讯参数");
}

TDlgSearchCard::~TDlgSearchCard()
{
    DisconnectChildren();
}
