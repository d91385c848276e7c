// The scan-set dialog.
#include "ui/dialogs/screen/TDlgScanSet.h"

#include "core/config/TSystemConfigHandler.h"
#include "core/language/TLanguageHandler.h"
#include "ui/services/MessageBoxService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The built-in texts of one list: its object name, its label's object name, the label text, and
// its items in index order.
struct ListText
{
    const char* list;
    const char* label;
    const char* labelText;
    QList<const char*> items;
};

// The lists in the order they are shown, with their built-in texts.
const QList<ListText>& Lists()
{
    // The item order of each list is what the logic's indices mean. For example, the scan-type
    // item at index 2 ("1/4扫描") matches ScanTypes()[2] = 4, and the winding item at index 1 sets
    // the winding bit. Reordering items here changes what is stored.
    static const QList<ListText> lists{
        {"cmbScanType", "LabelScanType", "扫描方式", {"静态扫描", "1/2扫描", "1/4扫描", "1/8扫描", "1/16扫描"}},
        {"cmbWrap", "LabelWrap", "折行方式", {"4列折行", "8列折行", "16列折行"}},
        {"cmbWinding", "LabelWinding", "绕线方式", {"上蛇形", "下蛇形"}},
        {"cmbScanLines", "LabelScanLines", "扫描行数", {"每区1行", "每区2行", "每区4行", "每区8行", "每区16行"}},
        {"cmbStr", "LabelStr", "STR极性", {"正极性", "负极性"}},
        {"cmbSecondaryWind", "LabelSecondaryWind", "二次绕线", {"否", "是"}},
        {"cmbDecoding", "LabelDecoding", "138译码", {"138译码高", "直译高", "138译码低", "直译低"}},
        {"cmbMirror", "LabelMirror", "数据流向", {"正常", "镜像"}},
        {"cmbDataPolarity", "LabelDataPolarity", "数据极性", {"正极性", "负极性"}},
    };
    return lists;
}

} // namespace

// The constructor builds every widget, sets the texts, and then shows the set loaded by the logic.
// Texts come before the values so the lists already have their item texts when their indices are
// set.
TDlgScanSet::TDlgScanSet(TSystemConfigHandler& handler, int editIndex, QWidget* parent)
    : TCardDialogBase(parent), mLogic(handler, editIndex)
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("PanelParams"));
    mPanel = panel;
    mLabelName = new QLabel(mPanel);
    mLabelName->setObjectName(QStringLiteral("LabelScanSetName"));
    mName = new QLineEdit(mPanel);
    mName->setObjectName(QStringLiteral("edtScanSetName"));
    auto* grid = new QGridLayout(mPanel);
    grid->addWidget(mLabelName, 0, 0);
    // The name field spans the three columns to the right of its label.
    grid->addWidget(mName, 0, 1, 1, 3);
    int row = 1;
    int column = 0;
    // Lists are laid out two per row, each as a label and a list in columns 0-1 or 2-3, from row 1
    // down. With nine lists, rows 1 to 4 are full and row 5 holds the ninth list in columns 0-1.
    for (const ListText& text : Lists()) {
        auto* label = new QLabel(mPanel);
        label->setObjectName(QLatin1String(text.label));
        auto* list = new QComboBox(mPanel);
        list->setObjectName(QLatin1String(text.list));
        // Each list gets as many empty items as it has built-in texts. Retranslate only renames
        // them, so the item count, and with it each index the logic reads, does not depend on the
        // language.
        for (int i = 0; i < text.items.size(); ++i)
            list->addItem(QString());
        // mLists keeps Lists() order, and Retranslate pairs both lists by the same index, so the
        // two must stay parallel.
        mLists.append({label, list});
        grid->addWidget(label, row, column * 2);
        grid->addWidget(list, row, column * 2 + 1);
        if (++column == 2) {
            column = 0;
            ++row;
        }
    }
    // These positions follow the order of Lists(): index 0 is cmbScanType through index 8 is
    // cmbDataPolarity.
    mScanType = mLists[0].second;
    mWrap = mLists[1].second;
    mWinding = mLists[2].second;
    mScanLines = mLists[3].second;
    mStr = mLists[4].second;
    mSecondaryWind = mLists[5].second;
    mDecoding = mLists[6].second;
    mMirror = mLists[7].second;
    mDataPolarity = mLists[8].second;
    mJiaoTi = new QCheckBox(mPanel);
    mJiaoTi->setObjectName(QStringLiteral("chkJiaoTi"));
    // After the loop, `row` and `column` point at the next free cell. With nine lists that is row
    // 5, columns 2-3, beside the last list.
    grid->addWidget(mJiaoTi, row, column * 2, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    mOk = new QPushButton(this);
    mOk->setObjectName(QStringLiteral("btnOK"));
    mOk->setDefault(true);
    mCancel = new QPushButton(this);
    mCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(mOk);
    buttons->addWidget(mCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mPanel);
    layout->addLayout(buttons);

    connect(mOk, &QPushButton::clicked, this, &TDlgScanSet::OnOk);
    connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
    Retranslate();
    // Load returns -1 for a value the lists do not contain, and setCurrentIndex(-1) then shows
    // that list empty.
    ShowForm(mLogic.Load());
    const bool readOnly = mLogic.ReadOnly();
    // A built-in set disables the whole panel and OK. Cancel stays enabled so the dialog can still
    // be closed.
    mPanel->setEnabled(!readOnly);
    mOk->setEnabled(!readOnly);
}

TDlgScanSetLogic::TForm TDlgScanSet::Form() const
{
    TDlgScanSetLogic::TForm form;
    form.Name = mName->text();
    // An empty list gives -1. Build turns that into the first table value or a zero.
    form.ScanType = mScanType->currentIndex();
    form.Wrap = mWrap->currentIndex();
    form.Winding = mWinding->currentIndex();
    form.ScanLines = mScanLines->currentIndex();
    form.Str = mStr->currentIndex();
    form.SecondaryWind = mSecondaryWind->currentIndex();
    form.Decoding = mDecoding->currentIndex();
    form.Mirror = mMirror->currentIndex();
    form.DataPolarity = mDataPolarity->currentIndex();
    form.JiaoTi = mJiaoTi->isChecked();
    return form;
}

void TDlgScanSet::ShowForm(const TDlgScanSetLogic::TForm& form)
{
    mName->setText(form.Name);
    mScanType->setCurrentIndex(form.ScanType);
    mWrap->setCurrentIndex(form.Wrap);
    mWinding->setCurrentIndex(form.Winding);
    mScanLines->setCurrentIndex(form.ScanLines);
    mStr->setCurrentIndex(form.Str);
    mSecondaryWind->setCurrentIndex(form.SecondaryWind);
    mDecoding->setCurrentIndex(form.Decoding);
    mMirror->setCurrentIndex(form.Mirror);
    mDataPolarity->setCurrentIndex(form.DataPolarity);
    mJiaoTi->setChecked(form.JiaoTi);
}

void TDlgScanSet::OnOk()
{
    QString error;
    // On success the set has been stored and the dialog closes as Accepted.
    if (mLogic.Save(Form(), error)) {
        accept();
        return;
    }
    // Save gives an empty error when the trimmed name is empty or the set is read-only. The dialog
    // then stays open with the focus on the name.
    if (error.isEmpty()) {
        mName->setFocus();
        return;
    }
    // Otherwise the error is the path of the configuration file that could not be written, and it
    // fills the message's %s.
    ShowWarning(this,
                TLanguageHandler::Current().GetMessageFmt(
                    QStringLiteral("Comm.SaveScanSetInfoFail"),
                    QStringLiteral("保存扫描方式设置失败：%s"), {error}),
                windowTitle());
}

void TDlgScanSet::Retranslate()
{
    // Each caption is looked up in the dialog's section under the control's name, with the Chinese
    // text as the fallback.
    setWindowTitle(Texts().Text(QStringLiteral("Caption"), QStringLiteral("扫描方式设置")));
    mLabelName->setText(
        Texts().Caption(QStringLiteral("LabelScanSetName"), QStringLiteral("配置名称")));
    for (int i = 0; i < Lists().size(); ++i) {
        const ListText& text = Lists()[i];
        mLists[i].first->setText(
            Texts().Caption(QLatin1String(text.label), QString::fromUtf8(text.labelText)));
        QStringList items;
        // The fallback handed to GetList is the built-in items, each in single quotes,
        // comma-separated and wrapped in braces.
        const QString defaults =
            QStringLiteral("{") +
            [&] {
                QStringList quoted;
                for (const char* item : text.items)
                    quoted << u'\'' + QString::fromUtf8(item) + u'\'';
                return quoted.join(u',');
            }() +
            QStringLiteral("}");
        TLanguageHandler::Current().GetList(QStringLiteral("TDlgScanSet"),
                                            QLatin1String(text.list) + QStringLiteral(".Items"),
                                            items, defaults);
        QComboBox* list = mLists[i].second;
        // Only existing items are renamed, up to the shorter of the two lists. A translation with
        // extra items adds nothing, so the indices keep their meaning.
        for (int j = 0; j < list->count() && j < items.size(); ++j)
            list->setItemText(j, items[j]);
    }
    mJiaoTi->setText(Texts().Caption(QStringLiteral("chkJiaoTi"), QStringLiteral("正常交替")));
    mOk->setText(Texts().Caption(QStringLiteral("btnOK"), QStringLiteral("确定")));
    mCancel->setText(Texts().Caption(QStringLiteral("btnCancel"), QStringLiteral("取消")));
}

TDlgScanSet::~TDlgScanSet()
{
    DisconnectChildren();
}
