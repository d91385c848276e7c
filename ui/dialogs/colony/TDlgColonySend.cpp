// The colony server's card list.
#include "ui/dialogs/colony/TDlgColonySend.h"

#include "comm/frames/ProtocolHelper.h"
#include "comm/frames/TProtocolResult.h"
#include "core/colony/ColonyClientInfo.h"
#include "core/helpers/StatusPoster.h"
#include "core/language/TextSection.h"
#include "ui/dialogs/colony/ColonyCommand.h"
#include "ui/dialogs/colony/TColonyManager.h"
#include "ui/services/MessageBoxService.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("TDlgColonySend");
const TextSection kTexts(kSection);
// The command passed to ColonyCommand::Start by RequestCards.
constexpr quint8 kGetColonyCards = 12;
// Posted through StatusPoster only after the server answers a card request successfully.
constexpr int kStatusColonyConnected = 17;

// Built-in lines of the note, one list entry per shown line. They are the default given to
// kTexts.List for MemoNote.Items and are joined with newlines in Translate.
const QStringList& MemoDefaults()
{
    static const QStringList lines{QStringLiteral("说明："),
                                   QString(),
                                   QStringLiteral("1、只有通讯模式为网口或GPRS时"),
                                   QStringLiteral("，才可以加入群组。"),
                                   QString(),
                                   QStringLiteral("2、克隆组发送：发送时，将主屏"),
                                   QStringLiteral("幕的数据发送到组内所有屏幕上"),
                                   QStringLiteral("，使用克隆发送时，要求组内所"),
                                   QStringLiteral("有屏幕尺寸、参数均一致。发送"),
                                   QStringLiteral("前需指定主屏幕。"),
                                   QString(),
                                   QStringLiteral("3、常规组发送：降个字屏幕的数"),
                                   QStringLiteral("据发送到对应的屏幕上。")};
    return lines;
}

// The headings follow the rows' columns: check box and row number, state, name, id, model,
// width, height, board type, link, brightness, timer, operation.
const QStringList& ColumnDefaults()
{
    static const QStringList columns{
        QStringLiteral("序号"),   QStringLiteral("状态"),       QStringLiteral("名称"),
        QStringLiteral("设备ID"), QStringLiteral("型号"),       QStringLiteral("屏宽"),
        QStringLiteral("屏高"),   QStringLiteral("单元板类型"), QStringLiteral("通讯方式"),
        QStringLiteral("亮度"),   QStringLiteral("定时开关"),   QStringLiteral("操作")};
    return columns;
}

} // namespace

// mCards is built on *mRows, so mRows must be declared before mCards, as it is in the class.
TDlgColonySend::TDlgColonySend(ColonyClientInfo& client, QWidget* parent)
    : QDialog(parent), mClient(client), mRows(new QStandardItemModel(this)),
      mCards(std::make_unique<ColonyCardListModel>(*mRows))
{
    setObjectName(kSection);
    // The columns exist before the view is attached to the model.
    TColonyManager::SetupColumns(*mRows);

    chkSelectAll = new QCheckBox(this);
    chkSelectAll->setObjectName(QStringLiteral("chkSelectAll"));
    ListViewCards = new QTreeView(this);
    ListViewCards->setObjectName(QStringLiteral("ListViewCards"));
    ListViewCards->setModel(mRows);
    ListViewCards->setRootIsDecorated(false);
    ListViewCards->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewCards->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewCards->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    MemoNote = new QPlainTextEdit(this);
    MemoNote->setObjectName(QStringLiteral("MemoNote"));
    MemoNote->setReadOnly(true);
    MemoNote->setFixedWidth(230);
    cmbCloneScreens = new QComboBox(this);
    cmbCloneScreens->setObjectName(QStringLiteral("cmbCloneScreens"));
    cmbCloneScreens->setMinimumContentsLength(14);
    LabelCloneScreens = new QLabel(this);
    LabelCloneScreens->setObjectName(QStringLiteral("LabelCloneScreens"));
    optRegularSend = new QRadioButton(this);
    optRegularSend->setObjectName(QStringLiteral("optRegularSend"));
    // Regular send is the initially chosen option.
    optRegularSend->setChecked(true);
    optCloneSend = new QRadioButton(this);
    optCloneSend->setObjectName(QStringLiteral("optCloneSend"));
    optOpenScreen = new QRadioButton(this);
    optOpenScreen->setObjectName(QStringLiteral("optOpenScreen"));
    optCloseScreen = new QRadioButton(this);
    optCloseScreen->setObjectName(QStringLiteral("optCloseScreen"));
    optTiming = new QRadioButton(this);
    optTiming->setObjectName(QStringLiteral("optTiming"));
    btnSendProtocol = new QPushButton(this);
    btnSendProtocol->setObjectName(QStringLiteral("btnSendProtocol"));

    auto* client_ = new QHBoxLayout;
    client_->addWidget(ListViewCards, 1);
    client_->addWidget(MemoNote);
    auto* bottom = new QGridLayout;
    bottom->addWidget(optRegularSend, 0, 0);
    bottom->addWidget(optCloneSend, 0, 1);
    bottom->addWidget(optOpenScreen, 0, 2);
    bottom->addWidget(optCloseScreen, 0, 3);
    bottom->addWidget(optTiming, 0, 4);
    bottom->addWidget(btnSendProtocol, 0, 6);
    bottom->addWidget(LabelCloneScreens, 1, 0);
    bottom->addWidget(cmbCloneScreens, 1, 1, 1, 2);
    // Column 5 is left empty and stretches, pushing the command button to the right edge.
    bottom->setColumnStretch(5, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chkSelectAll);
    layout->addLayout(client_, 1);
    layout->addLayout(bottom);
    resize(900, 480);

    // Every row's check box is set, and each change fires itemChanged. That reaches
    // mCards->RowCheckChanged one row at a time.
    connect(chkSelectAll, &QCheckBox::toggled, this, [this](bool checked) {
        for (int row = 0; row < mRows->rowCount(); ++row)
            if (QStandardItem* item = mRows->item(row, TColonyManager::kRowNumber))
                item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    });
    // Only changes in the row-number column, which holds the check box, are passed on. A text
    // change in that column fires this too.
    connect(mRows, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        if (item->column() == TColonyManager::kRowNumber)
            mCards->RowCheckChanged(item->row());
    });
    // Translate runs last because it writes to every widget created above.
    Translate();
}

TDlgColonySend::~TDlgColonySend() = default;

void TDlgColonySend::SetHeaders()
{
    // The translated headings replace the fixed captions set by SetupColumns.
    mRows->setHorizontalHeaderLabels(
        kTexts.Items(QStringLiteral("ListViewCards.Columns"), ColumnDefaults()));
    // The list is as wide as its columns, titles and cards, so none lies past its edge: the
    // window grows with it.
    QHeaderView* header = ListViewCards->header();
    header->resizeSections(QHeaderView::ResizeToContents);
    // The minimum width is the header length plus both frame edges plus one vertical scroll bar. A
    // scroll bar that appears later therefore does not hide the last column.
    ListViewCards->setMinimumWidth(header->length() + 2 * ListViewCards->frameWidth() +
                                   ListViewCards->verticalScrollBar()->sizeHint().width());
}

void TDlgColonySend::Translate()
{
    setWindowTitle(kTexts.Text("Caption", QStringLiteral("集群发送管理")));
    chkSelectAll->setText(kTexts.Text("chkSelectAll.Caption", QStringLiteral("全选")));
    LabelCloneScreens->setText(
        kTexts.Text("LabelCloneScreens.Caption", QStringLiteral("指定主屏幕：")));
    optRegularSend->setText(kTexts.Text("optRegularSend.Caption", QStringLiteral("常规组发送")));
    optCloneSend->setText(kTexts.Text("optCloneSend.Caption", QStringLiteral("克隆组发送")));
    optOpenScreen->setText(kTexts.Text("optOpenScreen.Caption", QStringLiteral("软件开机")));
    optCloseScreen->setText(kTexts.Text("optCloseScreen.Caption", QStringLiteral("软件关机")));
    optTiming->setText(kTexts.Text("optTiming.Caption", QStringLiteral("校时")));
    btnSendProtocol->setText(kTexts.Text("btnSendProtocol.Caption", QStringLiteral("执行命令")));
    MemoNote->setPlainText(
        kTexts.List(QStringLiteral("MemoNote.Items"), MemoDefaults()).join(QLatin1Char('\n')));
    // Headings and the list width are redone on every language change, because the new titles can
    // be wider.
    SetHeaders();
}

void TDlgColonySend::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Translate();
    QDialog::changeEvent(event);
}

void TDlgColonySend::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show asks. SetRequestOnShow(false) sets mRequested in advance, so no request
    // is made.
    if (!mRequested) {
        mRequested = true;
        RequestCards();
    }
}

void TDlgColonySend::reject()
{
    // While a request runs, Escape and Cancel do nothing. closeEvent refuses the window's close
    // button the same way.
    if (!mBusy)
        QDialog::reject();
}

void TDlgColonySend::closeEvent(QCloseEvent* event)
{
    if (mBusy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TDlgColonySend::SetControlsEnabled(bool enabled)
{
    // mBusy is always the inverse of `enabled`. Every direct child widget is switched, the list
    // and the note included.
    mBusy = !enabled;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setEnabled(enabled);
}

void TDlgColonySend::RequestCards()
{
    // A request made while another is running is dropped.
    if (mBusy)
        return;
    SetControlsEnabled(false);
    // The result arrives through the callback in HandleResult; until then the controls stay
    // disabled and the dialog cannot be closed.
    ColonyCommand::Start(
        TColonyClientParams{mClient}, kGetColonyCards, nullptr, this,
        [this](std::unique_ptr<TProtocolResult> result) { HandleResult(*result); });
}

void TDlgColonySend::HandleResult(const TProtocolResult& result)
{
    // Re-enabled before anything else, so the dialog is usable again after any outcome, including
    // a warning.
    SetControlsEnabled(true);
    if (!result.IsSuccess()) {
        ShowWarning(this, ColonyServerRules::ConnectFailText(), windowTitle());
        return;
    }
    // A failed connection posts nothing. A successful one posts even if the list then turns out to
    // be empty.
    StatusPoster::Post(kStatusColonyConnected);
    // The reply bytes are turned into text before the card list parses them.
    if (!ShowCards(ProtocolHelper::BytesToString(result.ReplyData())))
        ShowWarning(this, ColonyServerRules::NoCardsText(), windowTitle());
}

bool TDlgColonySend::ShowCards(const QString& replyText)
{
    // The select-all state becomes the starting check of each new row. When Fill reports nothing,
    // the headings and the clone list stay as they were.
    if (!mCards->Fill(replyText, chkSelectAll->isChecked()))
        return false;
    // The headings are sized again, since the new rows can be wider than the old ones.
    SetHeaders();
    // The master screen choices are replaced by the ids the card list offers for cloning.
    cmbCloneScreens->clear();
    cmbCloneScreens->addItems(mCards->CloneIds());
    return true;
}
