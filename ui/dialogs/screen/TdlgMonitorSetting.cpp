// The screen parameter dialog.
#include "ui/dialogs/screen/TdlgMonitorSetting.h"

#include "core/config/TSystemConfigHandler.h"
#include "core/language/TLanguageHandler.h"
#include "platform/rtf/RtfReader.h"
#include "render/richtext/TEasyOleRichEdit.h"
#include "ui/controls/TEasySpinEdit.h"
#include "ui/controls/TEasySpinFloatEdit.h"
#include "ui/dialogs/screen/TDlgScanSet.h"
#include "ui/services/MessageBoxService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QFont>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Sets the object name and returns the same pointer with its own type, so a widget can be created,
// named and stored in one expression.
template <typename T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A whole-number spin box limited to min..max that steps by 1.
TEasySpinEdit* Spin(QWidget* parent, const char* name, int min, int max)
{
    auto* spin = Named(new TEasySpinEdit(parent), name);
    spin->SetMin(min);
    spin->SetMax(max);
    spin->SetIncrement(1);
    return spin;
}

// A read-only text box as high as its text at its width, within limits: a short text leaves no
// empty box and a long one scrolls, so the dialog fits a 768-pixel screen.
class FittedTextView : public QTextEdit
{
public:
    // The box is never shorter than 48 or taller than 200 pixels. A longer text scrolls inside the
    // 200 pixels.
    static constexpr int kMinHeight = 48;
    static constexpr int kMaxHeight = 200;
    // The width the text is laid out at before the box has one.
    static constexpr int kFirstWidth = 500;

    // With a fixed vertical policy, the layout takes the height from sizeHint. Every text change
    // asks the layout to call it again.
    explicit FittedTextView(QWidget* parent) : QTextEdit(parent)
    {
        setReadOnly(true);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(document(), &QTextDocument::contentsChanged, this, [this] { updateGeometry(); });
    }

    // The height comes from laying out a copy of the document at the viewport's width, so the
    // shown document keeps its own layout. For example, text 130 pixels tall with a 1-pixel frame
    // and no margins gives 132. Text 600 pixels tall gives 200.
    QSize sizeHint() const override
    {
        const int width = mLaidOutWidth > 0 ? mLaidOutWidth : kFirstWidth;
        std::unique_ptr<QTextDocument> copy(document()->clone());
        copy->setTextWidth(width);
        const int text = int(std::ceil(copy->size().height()));
        const int frame = 2 * frameWidth() + contentsMargins().top() + contentsMargins().bottom();
        return {QTextEdit::sizeHint().width(), std::clamp(text + frame, kMinHeight, kMaxHeight)};
    }
    QSize minimumSizeHint() const override
    {
        // The minimum height equals the preferred one, so the layout cannot squeeze the text box
        // below its fitted height.
        return {QTextEdit::minimumSizeHint().width(), sizeHint().height()};
    }

protected:
    // The height is measured again only when the viewport width changes. A resize that changes
    // only the height therefore does not start another layout pass.
    void resizeEvent(QResizeEvent* event) override
    {
        QTextEdit::resizeEvent(event);
        if (viewport()->width() != mLaidOutWidth) {
            mLaidOutWidth = viewport()->width();
            updateGeometry();
        }
    }

private:
    int mLaidOutWidth = 0;
};

QTextEdit* RichView(QWidget* parent, const char* name)
{
    return Named(new FittedTextView(parent), name);
}

// Empty bytes leave the view empty. RTF bytes are read into the view's document. Any other bytes
// are shown as UTF-8 plain text.
void ShowRichText(QTextEdit* view, const QByteArray& bytes)
{
    view->clear();
    if (bytes.isEmpty())
        return;
    if (RtfReader::IsRtf(bytes)) {
        // A refused description shows why it is not shown; the file is only ever read.
        const QString refusal =
            TEasyOleRichEdit::RefusalText(RtfReader::Read(bytes, view->document()));
        // A non-empty refusal replaces whatever the reader put into the document.
        if (!refusal.isEmpty())
            view->setPlainText(refusal);
    } else
        view->setPlainText(QString::fromUtf8(bytes));
}

} // namespace

// All values live in mLogic; the widgets only show them and pass edits on. `monitor` may be null,
// in which case nothing is written back on OK. `mayCancel` decides whether any close other than OK
// is allowed.
TdlgMonitorSetting::TdlgMonitorSetting(TMonitorInfo* monitor, bool mayCancel, QWidget* parent,
                                       TSystemConfigHandler* config, TCardModelInfoHandler* models)
    : TCardDialogBase(parent), mLogic(config, models), mMonitor(monitor), mMayCancel(mayCancel)
{
    mMain = new QWidget(this);
    mLabelWidth = Named(new QLabel(mMain), "LabelMonitorWidth");
    mWidth = Spin(mMain, "edtMonitorWidth", TdlgMonitorSettingLogic::kMinSize,
                  TdlgMonitorSettingLogic::kFormMaxSize);
    mLabelHeight = Named(new QLabel(mMain), "LabelMonitorHeight");
    mHeight = Spin(mMain, "edtMonitorHeight", TdlgMonitorSettingLogic::kMinSize,
                   TdlgMonitorSettingLogic::kFormMaxSize);
    mLabelColor = Named(new QLabel(mMain), "LabelMonitorColor");
    mColor = Named(new QComboBox(mMain), "cmbMonitorColorMode");
    mLabelGray = Named(new QLabel(mMain), "LabelMonitorGray");
    mGray = Named(new QComboBox(mMain), "cmbMonitorColorGrayed");
    mLabelCardType = Named(new QLabel(mMain), "LabelCardType");
    mCardModel = Named(new QComboBox(mMain), "cmbCardModel");
    mLabelBoardType = Named(new QLabel(mMain), "LabelBoardType");
    mBoardType = Named(new QComboBox(mMain), "cmbBoardType");
    mBoardType->setMinimumContentsLength(14);
    mEditBoard = Named(new QPushButton(mMain), "btnEditScanSetInfo");
    mAddBoard = Named(new QPushButton(mMain), "btnAddScanSetInfo");
    mDeleteBoard = Named(new QPushButton(mMain), "btnDeleteScanSetInfo");
    mLabelCardParams = Named(new QLabel(mMain), "LabelCardParams");
    mCardParams = RichView(mMain, "edtCardParams");
    mDePrompt = Named(new QLabel(mMain), "LabelDEPrompt");
    mDePromptNote = Named(new QLabel(mMain), "LabelDEPromptNote");
    // The grey setting follows the colour; it is not chosen by hand.
    mLabelGray->setVisible(false);
    mGray->setVisible(false);

    auto* grid = new QGridLayout(mMain);
    grid->addWidget(mLabelWidth, 0, 0);
    grid->addWidget(mWidth, 0, 1);
    grid->addWidget(mLabelHeight, 0, 2);
    grid->addWidget(mHeight, 0, 3);
    grid->addWidget(mLabelColor, 1, 0);
    grid->addWidget(mColor, 1, 1);
    grid->addWidget(mLabelCardType, 1, 2);
    grid->addWidget(mCardModel, 1, 3);
    grid->addWidget(mLabelGray, 2, 0);
    grid->addWidget(mGray, 2, 1);
    grid->addWidget(mLabelBoardType, 3, 0);
    auto* boards = new QHBoxLayout;
    boards->addWidget(mBoardType, 1);
    boards->addWidget(mEditBoard);
    boards->addWidget(mAddBoard);
    boards->addWidget(mDeleteBoard);
    grid->addLayout(boards, 3, 1, 1, 3);
    auto* prompt = new QHBoxLayout;
    prompt->addWidget(mDePrompt);
    prompt->addWidget(mDePromptNote);
    prompt->addStretch(1);
    grid->addLayout(prompt, 4, 0, 1, 4);
    grid->addWidget(mLabelCardParams, 5, 0, 1, 4);
    grid->addWidget(mCardParams, 6, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // Whether this panel is visible is set from the logic's AdvancedOpen value in Refresh.
    mAdvancedPanel = Named(new QFrame(this), "PanelAdvancedParams");
    mAdvancedPanel->setFrameShape(QFrame::StyledPanel);
    mLabelThreshold = Named(new QLabel(mAdvancedPanel), "LabelThreshold");
    mThreshold = Spin(mAdvancedPanel, "edtThreshold", 0, TdlgMonitorSettingLogic::kMaxThreshold);
    mLabelDotFrequency = Named(new QLabel(mAdvancedPanel), "LabelDotFrequency");
    mDotFrequency =
        Spin(mAdvancedPanel, "edtDotFrequency", 0, TdlgMonitorSettingLogic::kMaxDotFrequency);
    mDotFrequencyAuto = Named(new QCheckBox(mAdvancedPanel), "chkDotFrequencyAuto");
    mLabelLineBlanking = Named(new QLabel(mAdvancedPanel), "LabelLineBlanking");
    mLineBlanking =
        Spin(mAdvancedPanel, "edtLineBlanking", 0, TdlgMonitorSettingLogic::kMaxLineBlanking);
    mLineBlankingAuto = Named(new QCheckBox(mAdvancedPanel), "chkLineBlankingAuto");
    mLabelInterlace = Named(new QLabel(mAdvancedPanel), "LabelInterlaceControl");
    // The interlace adjustment, range -3 to 3, is built and translated but kept hidden.
    mInterlace = Spin(mAdvancedPanel, "edtInterlaceControl", -3, 3);
    mLabelInterlace->setVisible(false);
    mInterlace->setVisible(false);
    mLabelGamma = Named(new QLabel(mAdvancedPanel), "LabelGammaReviseValue");
    mGamma = Named(new TEasySpinFloatEdit(mAdvancedPanel), "edtGammaReviseValue");
    mGamma->SetMin(1.0);
    mGamma->SetMax(4.0);
    mAdvancedHelp = RichView(mAdvancedPanel, "edtCardAdvancedParams");
    auto* advanced = new QGridLayout(mAdvancedPanel);
    advanced->addWidget(mLabelThreshold, 0, 0);
    advanced->addWidget(mThreshold, 0, 1);
    advanced->addWidget(mLabelGamma, 0, 3);
    advanced->addWidget(mGamma, 0, 4);
    advanced->addWidget(mLabelDotFrequency, 1, 0);
    advanced->addWidget(mDotFrequency, 1, 1);
    advanced->addWidget(mDotFrequencyAuto, 1, 2);
    advanced->addWidget(mLabelLineBlanking, 1, 3);
    advanced->addWidget(mLineBlanking, 1, 4);
    advanced->addWidget(mLineBlankingAuto, 1, 5);
    advanced->addWidget(mLabelInterlace, 2, 0);
    advanced->addWidget(mInterlace, 2, 1);
    advanced->addWidget(mAdvancedHelp, 3, 0, 1, 6);
    advanced->setColumnStretch(1, 1);
    advanced->setColumnStretch(4, 1);

    auto* buttonPanel = Named(new QWidget(this), "PanelButtons");
    mOk = Named(new QPushButton(buttonPanel), "btnOK");
    mOk->setDefault(true);
    mReadParams = Named(new QPushButton(buttonPanel), "btnReadParams");
    mAdvanced = Named(new QPushButton(buttonPanel), "btnAdvanced");
    mAdvanced->setFlat(true);
    {
        // The double chevrons are presentation forms that most fonts draw at half the height
        // of a letter; a larger size makes them read as the button they are.
        QFont chevrons = mAdvanced->font();
        // The font is 1.8 times the button's normal size and bold.
        chevrons.setPointSizeF(chevrons.pointSizeF() * 1.8);
        chevrons.setBold(true);
        mAdvanced->setFont(chevrons);
    }
    mLabelAdvanced = Named(new QLabel(buttonPanel), "LabelAdvanced");
    auto* buttons = new QHBoxLayout(buttonPanel);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(mAdvanced);
    buttons->addWidget(mLabelAdvanced);
    buttons->addStretch(1);
    buttons->addWidget(mReadParams);
    buttons->addWidget(mOk);

    auto* layout = new QVBoxLayout(this);
    // With a fixed-size constraint, the dialog always takes its layout's size hint. Showing or
    // hiding the advanced panel, or a fitted text box changing height, resizes the window.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(mMain);
    layout->addWidget(mAdvancedPanel);
    layout->addWidget(buttonPanel);
    mMain->setMinimumWidth(520);

    // The monitor is loaded and shown before any signal is connected, so this first fill reaches
    // the logic through no handler. Refresh is called directly because Changed is not connected
    // yet.
    mLogic.SetMonitor(monitor);
    Refresh();

    connect(&mLogic, &TdlgMonitorSettingLogic::Changed, this, &TdlgMonitorSetting::Refresh);
    connect(&mLogic, &TdlgMonitorSettingLogic::ReadingChanged, this,
            &TdlgMonitorSetting::SetReading);
    // Every widget handler skips changes made while Refresh fills the widgets. Without the check,
    // showing the logic's values would feed them straight back into it.
    connect(mCardModel, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        if (!mFilling)
            mLogic.ChooseModel(name);
    });
    // Clearing a combo box during a refill reports index -1. That index is not passed on for
    // colour and grey.
    connect(mColor, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!mFilling && index >= 0)
            mLogic.ChooseColor(index);
    });
    connect(mGray, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!mFilling && index >= 0)
            mLogic.ChooseGrey(index);
    });
    connect(mBoardType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!mFilling)
            mLogic.ChooseBoard(index);
    });
    connect(mWidth, &TEasySpinEdit::OnChange, this, [this] {
        if (!mFilling)
            mLogic.SetWidth(mWidth->Value());
    });
    // Leaving the width field is reported to the logic even during a fill, unlike the value
    // changes.
    connect(mWidth, &TEasySpinEdit::OnExit, this, [this] { mLogic.WidthLeft(); });
    connect(mHeight, &TEasySpinEdit::OnChange, this, [this] {
        if (!mFilling)
            mLogic.SetHeight(mHeight->Value());
    });
    connect(mThreshold, &TEasySpinEdit::OnChange, this, [this] {
        if (!mFilling)
            mLogic.SetThreshold(mThreshold->Value());
    });
    connect(mDotFrequency, &TEasySpinEdit::OnChange, this, [this] {
        if (!mFilling)
            mLogic.SetDotFrequency(mDotFrequency->Value());
    });
    connect(mLineBlanking, &TEasySpinEdit::OnChange, this, [this] {
        if (!mFilling)
            mLogic.SetLineBlanking(mLineBlanking->Value());
    });
    connect(mInterlace, &TEasySpinEdit::OnChange, this, [this] {
        if (!mFilling)
            mLogic.SetInterlaceControl(mInterlace->Value());
    });
    connect(mGamma, &TEasySpinFloatEdit::OnChange, this, [this] {
        if (!mFilling)
            mLogic.SetGamma(mGamma->Value());
    });
    connect(mDotFrequencyAuto, &QCheckBox::toggled, this, [this](bool on) {
        if (!mFilling)
            mLogic.SetAutoDotFrequency(on);
    });
    connect(mLineBlankingAuto, &QCheckBox::toggled, this, [this](bool on) {
        if (!mFilling)
            mLogic.SetAutoLineBlanking(on);
    });
    // These only reach the logic. Any visible change comes back through Changed, which calls
    // Refresh.
    connect(mAdvanced, &QPushButton::clicked, this, [this] { mLogic.ToggleAdvanced(); });
    connect(mReadParams, &QPushButton::clicked, this, [this] { mLogic.ReadBack(); });
    connect(mOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(mAddBoard, &QPushButton::clicked, this, &TdlgMonitorSetting::AddBoard);
    connect(mEditBoard, &QPushButton::clicked, this, &TdlgMonitorSetting::EditBoard);
    connect(mDeleteBoard, &QPushButton::clicked, this, &TdlgMonitorSetting::DeleteBoard);
    Retranslate();
}

void TdlgMonitorSetting::Refresh()
{
    mFilling = true;
    const TdlgMonitorSettingLogic::TValues& v = mLogic.Values();
    // A list is rebuilt only when its texts differ from the logic's names, so an unchanged list
    // keeps its items. Then the chosen index is set; -1 shows nothing, e.g. a model name missing
    // from ModelNames().
    auto fillList = [](QComboBox* list, const QStringList& items, int index) {
        bool same = list->count() == items.size();
        for (int i = 0; same && i < items.size(); ++i)
            same = list->itemText(i) == items[i];
        if (!same) {
            list->clear();
            list->addItems(items);
        }
        list->setCurrentIndex(index);
    };
    fillList(mCardModel, mLogic.ModelNames(), int(mLogic.ModelNames().indexOf(v.Model)));
    fillList(mColor, mLogic.ColorNames(), v.ColorIndex);
    fillList(mGray, mLogic.GreyNames(), v.GreyIndex);
    fillList(mBoardType, mLogic.BoardNames(), v.BoardIndex);
    // The maxima follow the chosen model and are set before the values they bound.
    mWidth->SetMax(mLogic.MaxWidth());
    mHeight->SetMax(mLogic.MaxHeight());
    mWidth->SetValue(v.Width);
    mHeight->SetValue(v.Height);
    mThreshold->SetValue(v.Threshold);
    mDotFrequency->SetValue(v.DotFrequency);
    mDotFrequencyAuto->setChecked(v.AutoDotFrequency);
    mLineBlanking->SetValue(v.LineBlanking);
    mLineBlankingAuto->setChecked(v.AutoLineBlanking);
    mInterlace->SetValue(v.InterlaceControl);
    mGamma->SetValue(v.Gamma);
    const bool reading = mLogic.IsReading();
    // The manual dot-frequency and line-blanking fields are editable only when their "auto" box is
    // off and no read-back is running.
    mDotFrequency->setEnabled(!reading && !v.AutoDotFrequency);
    mLineBlanking->setEnabled(!reading && !v.AutoLineBlanking);
    mEditBoard->setEnabled(!reading && mLogic.CanEditBoard());
    mDeleteBoard->setEnabled(!reading && mLogic.CanDeleteBoard());
    // Adding a board needs a board index of 0 or more; AddBoard checks the same condition.
    mAddBoard->setEnabled(!reading && v.BoardIndex >= 0);
    mAdvancedPanel->setVisible(v.AdvancedOpen);
    mAdvanced->setText(v.AdvancedOpen ? QStringLiteral("︽") : QStringLiteral("︾"));
    // One text per state, so each language can say both.
    mLabelAdvanced->setText(
        v.AdvancedOpen
            ? Texts().Text(QStringLiteral("LabelAdvanced.OpenCaption"),
                           QStringLiteral("收起高级参数"))
            : Texts().Caption(QStringLiteral("LabelAdvanced"), QStringLiteral("展开高级参数")));
    // The model description is reloaded only when the model differs from the one last described.
    if (v.Model != mDescribedModel)
        LoadDescription();
    // The guard is cleared last, after every widget holds its new value.
    mFilling = false;
}

void TdlgMonitorSetting::LoadDescription()
{
    mDescribedModel = mLogic.Values().Model;
    ShowRichText(mCardParams, mLogic.ModelDescription());
}

void TdlgMonitorSetting::showEvent(QShowEvent* event)
{
    TCardDialogBase::showEvent(event);
    // A spontaneous show, such as the window being restored by the system, prepares nothing. Only
    // the dialog's own show prepares the logic and reloads both help texts.
    if (event->spontaneous())
        return;
    mLogic.PrepareShow();
    LoadDescription();
    ShowRichText(mAdvancedHelp, TdlgMonitorSettingLogic::AdvancedHelp());
}

void TdlgMonitorSetting::SetReading(bool reading)
{
    // During a read-back the panels and buttons are disabled. Refresh then applies the per-control
    // rules, which a disabled parent overrides.
    SetEnabled({mMain, mAdvancedPanel, mOk, mReadParams, mAdvanced}, !reading);
    Refresh();
}

bool TdlgMonitorSetting::MayClose(int result) const
{
    // The dialog never closes while a read-back is running.
    if (mLogic.IsReading())
        return false;
    // Any result other than Accepted may close only when `mayCancel` was given.
    if (result != QDialog::Accepted)
        return mMayCancel;
    // An accept is allowed only when the logic's validation returns no error. Otherwise the error
    // is shown and the dialog stays open.
    const QString error = mLogic.Validate();
    if (!error.isEmpty()) {
        ShowWarning(const_cast<TdlgMonitorSetting*>(this), error, windowTitle());
        return false;
    }
    return true;
}

void TdlgMonitorSetting::Closing(int result)
{
    // The logic's values are written to the monitor only on an accept and only when a monitor was
    // given. Any other close leaves the monitor untouched.
    if (result == QDialog::Accepted && mMonitor)
        mLogic.ApplyTo(*mMonitor);
}

void TdlgMonitorSetting::AddBoard()
{
    TSystemConfigHandler* config = TSystemConfigHandler::Instance();
    if (!config || mLogic.Values().BoardIndex < 0)
        return;
    // Index -1 opens the scan-set dialog for a new set. The logic hears of it only when that
    // dialog stored the set.
    TDlgScanSet dialog(*config, -1, this);
    if (dialog.exec() == QDialog::Accepted)
        mLogic.BoardAdded();
}

void TdlgMonitorSetting::EditBoard()
{
    TSystemConfigHandler* config = TSystemConfigHandler::Instance();
    if (!config || !mLogic.CanEditBoard())
        return;
    // The current board index is passed as the scan set's index in the configuration's list. A
    // built-in set opens read-only.
    TDlgScanSet dialog(*config, mLogic.Values().BoardIndex, this);
    if (dialog.exec() == QDialog::Accepted)
        mLogic.BoardEdited();
}

void TdlgMonitorSetting::DeleteBoard()
{
    if (!mLogic.CanDeleteBoard())
        return;
    const QString question = TLanguageHandler::Current().GetMessage(
        QStringLiteral("Comm.ConfDeleteScanSetInfo"), QStringLiteral("确认要删除吗？"));
    // Nothing is deleted unless the user answers Yes.
    if (AskYesNo(this, question, windowTitle()) != QMessageBox::Yes)
        return;
    QString error;
    // A failure with an empty error shows nothing. A failure with an error shows the reason in the
    // save-failure message.
    if (!mLogic.DeleteBoard(error) && !error.isEmpty())
        ShowWarning(this,
                    TLanguageHandler::Current().GetMessageFmt(
                        QStringLiteral("Comm.SaveScanSetInfoFail"),
                        QStringLiteral("保存扫描方式设置失败：%s"), {error}),
                    windowTitle());
}

void TdlgMonitorSetting::Retranslate()
{
    setWindowTitle(Texts().Text(QStringLiteral("Caption"), QStringLiteral("屏幕参数")));
    // Each text is looked up in the dialog's section by the control's name, with the built-in
    // Chinese text as the fallback.
    auto set = [this](auto* control, const char* name, const char* text) {
        control->setText(Texts().Caption(QLatin1String(name), QString::fromUtf8(text)));
    };
    set(mLabelWidth, "LabelMonitorWidth", "宽度");
    set(mLabelHeight, "LabelMonitorHeight", "高度");
    set(mLabelColor, "LabelMonitorColor", "颜色");
    set(mLabelGray, "LabelMonitorGray", "灰度");
    set(mLabelCardType, "LabelCardType", "控制卡型号");
    set(mLabelBoardType, "LabelBoardType", "单元板类型");
    set(mEditBoard, "btnEditScanSetInfo", "编辑");
    set(mAddBoard, "btnAddScanSetInfo", "添加");
    set(mDeleteBoard, "btnDeleteScanSetInfo", "删除");
    set(mLabelCardParams, "LabelCardParams", "性能参数");
    set(mDePrompt, "LabelDEPrompt", "OE极性  ");
    set(mDePromptNote, "LabelDEPromptNote", "请调整控制卡上跳线帽");
    set(mLabelThreshold, "LabelThreshold", "阈值");
    set(mLabelDotFrequency, "LabelDotFrequency", "点频");
    set(mDotFrequencyAuto, "chkDotFrequencyAuto", "自动");
    set(mLabelLineBlanking, "LabelLineBlanking", "行消隐");
    set(mLineBlankingAuto, "chkLineBlankingAuto", "自动");
    set(mLabelInterlace, "LabelInterlaceControl", "行调整");
    set(mLabelGamma, "LabelGammaReviseValue", "伽马校正");
    set(mOk, "btnOK", "确定");
    set(mReadParams, "btnReadParams", "参数回读");
    // Refresh runs last because the advanced label's text depends on whether the panel is open and
    // is set only there.
    Refresh();
}

TdlgMonitorSetting::~TdlgMonitorSetting()
{
    DisconnectChildren();
}
