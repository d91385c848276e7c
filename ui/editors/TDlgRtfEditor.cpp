// The rich-text editor window: the tool bar over a black text panel in which lines wrap at the
// region's width; its rules are RtfEditorSession's.
#include "ui/editors/TDlgRtfEditor.h"

#include "core/config/TSystemConfigHandler.h"
#include "core/helpers/MessageBoxService.h"
#include "core/language/TLanguageHandler.h"
#include "model/regions/TPictureRegionInfo.h"
#include "platform/office/OfficeConverter.h"
#include "platform/rtf/RtfReader.h"
#include "render/richtext/TEasyOleRichEdit.h"
#include "ui/controls/TEasyColorComboBox.h"
#include "ui/controls/TEasySpinEdit.h"
#include "ui/editors/RichTextFormat.h"
#include "ui/editors/ToolIcons.h"
#include "ui/editors/OfficeJob.h"
#include "ui/editors/WordRtfImport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("TDlgRtfEditor");

QString Text(const char* key, const char* defaultText)
{
    return TLanguageHandler::Current().GetText(kSection, QString::fromLatin1(key),
                                               QString::fromUtf8(defaultText));
}

} // namespace

TDlgRtfEditor::TDlgRtfEditor(QWidget* parent)
    : QDialog(parent), mEdit(new TEasyOleRichEdit(this)), mSession(*mEdit)
{
    setObjectName(QStringLiteral("DlgRtfEditor"));
    BuildControls();
    Retranslate();
    resize(640, 420);
}

TDlgRtfEditor::~TDlgRtfEditor() = default;

QToolButton* TDlgRtfEditor::MakeButton(const char* name, int icon, bool checkable)
{
    auto* button = new QToolButton(mToolBar);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(ToolIcons::Icon(ToolIcons::Kind(icon)));
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    return button;
}

void TDlgRtfEditor::BuildControls()
{
    using ToolIcons::Kind;
    mToolBar = new QWidget(this);
    mLeft = MakeButton("ToolButtonLeft", int(Kind::AlignLeft), true);
    mCenter = MakeButton("ToolButtonCenter", int(Kind::AlignCenter), true);
    mRight = MakeButton("ToolButtonRight", int(Kind::AlignRight), true);
    mBold = MakeButton("ToolButtonBold", int(Kind::Bold), true);
    mItalic = MakeButton("ToolButtonItalic", int(Kind::Italic), true);
    mUnderline = MakeButton("ToolButtonUnderline", int(Kind::Underline), true);
    mTop = MakeButton("ToolButtonTop", int(Kind::Top), true);
    mVCenter = MakeButton("ToolButtonVCenter", int(Kind::VCenter), true);
    mBottom = MakeButton("ToolButtonBottom", int(Kind::Bottom), true);
    auto* horizontal = new QButtonGroup(this);
    horizontal->addButton(mLeft);
    horizontal->addButton(mCenter);
    horizontal->addButton(mRight);
    mLeft->setChecked(true);
    auto* vertical = new QButtonGroup(this);
    vertical->addButton(mTop);
    vertical->addButton(mVCenter);
    vertical->addButton(mBottom);

    mFontName = new QComboBox(mToolBar);
    mFontName->setObjectName(QStringLiteral("cmbFontName"));
    mFontName->addItems(RichTextFormat::FontNameItems());
    mFontName->setMinimumContentsLength(12);
    mFontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    mFontSize = new QComboBox(mToolBar);
    mFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    mFontSize->addItems(RichTextFormat::FontSizeItems(TSystemConfigHandler::GetMaxFontSize()));
    mFontSize->setCurrentIndex(5);
    mFontColor = new TEasyColorComboBox(mToolBar);
    mFontColor->setObjectName(QStringLiteral("cmbFontColor"));
    mFontColor->SetColorMode(0);
    mWordSpaceLabel = new QLabel(mToolBar);
    mWordSpaceLabel->setObjectName(QStringLiteral("LabelWordSpace"));
    mWordSpace = new TEasySpinEdit(mToolBar);
    mWordSpace->setObjectName(QStringLiteral("edtWordSpace"));
    mWordSpace->SetMin(0);
    mWordSpace->SetMax(100);
    mWordSpace->setMaximumWidth(72);
    mLineSpaceLabel = new QLabel(mToolBar);
    mLineSpaceLabel->setObjectName(QStringLiteral("LabelLineSpace"));
    mLineSpace = new TEasySpinEdit(mToolBar);
    mLineSpace->setObjectName(QStringLiteral("edtLineSpace"));
    mLineSpace->SetMin(0);
    mLineSpace->SetMax(65535);
    mLineSpace->setMaximumWidth(88);

    auto* rows = new QVBoxLayout(mToolBar);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* first = new QHBoxLayout;
    for (QToolButton* b : {mLeft, mCenter, mRight})
        first->addWidget(b);
    first->addSpacing(8);
    for (QToolButton* b : {mBold, mItalic, mUnderline})
        first->addWidget(b);
    first->addSpacing(8);
    for (QToolButton* b : {mTop, mVCenter, mBottom})
        first->addWidget(b);
    first->addSpacing(8);
    first->addWidget(mWordSpaceLabel);
    first->addWidget(mWordSpace);
    first->addWidget(mLineSpaceLabel);
    first->addWidget(mLineSpace);
    first->addStretch(1);
    auto* second = new QHBoxLayout;
    second->addWidget(mFontName, 3);
    second->addWidget(mFontSize, 1);
    second->addWidget(mFontColor, 2);
    second->addStretch(1);
    rows->addLayout(first);
    rows->addLayout(second);

    // The text panel: LED background, red text, lines wrapped at the region's width.
    mPanelText = new QWidget(this);
    mPanelText->setObjectName(QStringLiteral("PanelText"));
    mPanelText->setAutoFillBackground(true);
    QPalette panelPalette = mPanelText->palette();
    panelPalette.setColor(QPalette::Window, Qt::black);
    mPanelText->setPalette(panelPalette);
    mPanelText->installEventFilter(this);
    mEdit->setParent(mPanelText);
    mEdit->setObjectName(QStringLiteral("edtRegionText"));
    mEdit->setFrameShape(QFrame::NoFrame);
    mEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette editPalette = mEdit->palette();
    editPalette.setColor(QPalette::Base, Qt::black);
    mEdit->setPalette(editPalette);
    mEdit->SetDefaultTextColor(Qt::red);
    mEdit->SetVertAlignment(vaTop);
    mEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    mEdit->viewport()->installEventFilter(this);
    const TLanguageHandler& language = TLanguageHandler::Current();
    RichTextFormat::SetDefaultFont(*mEdit, language.GetDefaultFontName(),
                                   language.GetDefaultFontSize());
    RichTextFormat::ShowFontName(*mFontName, language.GetDefaultFontName());
    mTop->setChecked(true);
    auto* panelLayout = new QVBoxLayout(mPanelText);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(mEdit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mToolBar);
    layout->addWidget(mPanelText, 1);

    mEditorMenu = new QMenu(this);
    mEditorMenu->setObjectName(QStringLiteral("PopupMenuEditor"));
    mCopy = mEditorMenu->addAction(QString());
    mCopy->setObjectName(QStringLiteral("mnuEditorCopy"));
    mPaste = mEditorMenu->addAction(QString());
    mPaste->setObjectName(QStringLiteral("mnuEditorPaste"));
    mSelectAll = mEditorMenu->addAction(QString());
    mSelectAll->setObjectName(QStringLiteral("mnuEditorSelectAll"));
    connect(mCopy, &QAction::triggered, mEdit, &QTextEdit::copy);
    connect(mPaste, &QAction::triggered, mEdit, &QTextEdit::paste);
    connect(mSelectAll, &QAction::triggered, mEdit, &QTextEdit::selectAll);
    connect(mEdit, &QWidget::customContextMenuRequested, this, &TDlgRtfEditor::ShowEditorMenu);

    // Edits of the selection; none while the tool bar is filled.
    const auto guarded = [this](auto apply) {
        return [this, apply] {
            if (mSuppress)
                return;
            apply();
            mEdit->setFocus();
        };
    };
    connect(mFontName, &QComboBox::currentTextChanged, this, guarded([this] {
                RichTextFormat::SetFontName(*mEdit, mFontName->currentText());
            }));
    connect(mFontSize, &QComboBox::currentTextChanged, this, guarded([this] {
                RichTextFormat::SetFontSize(*mEdit, mFontSize->currentText().toInt());
            }));
    connect(mFontColor, &TEasyColorComboBox::OnChange, this, guarded([this] {
                const quint32 color = mFontColor->SelectedColor();
                if (color != TEasyColorComboBox::clNone)
                    RichTextFormat::SetColor(*mEdit, color);
            }));
    connect(mFontColor, &QComboBox::currentIndexChanged, this, guarded([this] {
                const quint32 color = mFontColor->SelectedColor();
                if (color != TEasyColorComboBox::clNone)
                    RichTextFormat::SetColor(*mEdit, color);
            }));
    connect(mBold, &QToolButton::toggled, this,
            guarded([this] { RichTextFormat::SetBold(*mEdit, mBold->isChecked()); }));
    connect(mItalic, &QToolButton::toggled, this,
            guarded([this] { RichTextFormat::SetItalic(*mEdit, mItalic->isChecked()); }));
    connect(mUnderline, &QToolButton::toggled, this,
            guarded([this] { RichTextFormat::SetUnderline(*mEdit, mUnderline->isChecked()); }));
    connect(mLeft, &QToolButton::clicked, this, guarded([this] {
                RichTextFormat::SetAlignment(*mEdit, RichTextFormat::kLeft);
            }));
    connect(mCenter, &QToolButton::clicked, this, guarded([this] {
                RichTextFormat::SetAlignment(*mEdit, RichTextFormat::kCenter);
            }));
    connect(mRight, &QToolButton::clicked, this, guarded([this] {
                RichTextFormat::SetAlignment(*mEdit, RichTextFormat::kRight);
            }));
    connect(mTop, &QToolButton::clicked, this,
            guarded([this] { mSession.SetVertAlignment(vaTop); }));
    connect(mVCenter, &QToolButton::clicked, this,
            guarded([this] { mSession.SetVertAlignment(vaCenter); }));
    connect(mBottom, &QToolButton::clicked, this,
            guarded([this] { mSession.SetVertAlignment(vaBottom); }));
    connect(mWordSpace, &TEasySpinEdit::OnChange, this,
            guarded([this] { mEdit->SetWordSpace(mWordSpace->Value()); }));
    connect(mLineSpace, &TEasySpinEdit::OnChange, this,
            guarded([this] { mEdit->SetLineSpace(mLineSpace->Value()); }));

    connect(mEdit, &QTextEdit::textChanged, this, &TDlgRtfEditor::TextChanged);
    connect(mEdit, &QTextEdit::cursorPositionChanged, this, &TDlgRtfEditor::RefreshToolBar);
    connect(mEdit, &QTextEdit::selectionChanged, this, &TDlgRtfEditor::RefreshToolBar);
}

void TDlgRtfEditor::Retranslate()
{
    setWindowTitle(Text("Caption", "编辑器"));
    mLeft->setToolTip(Text("ToolButtonLeft.Hint", "左对齐"));
    mCenter->setToolTip(Text("ToolButtonCenter.Hint", "居中"));
    mRight->setToolTip(Text("ToolButtonRight.Hint", "右对齐"));
    mBold->setToolTip(Text("ToolButtonBold.Hint", "粗体"));
    mItalic->setToolTip(Text("ToolButtonItalic.Hint", "斜体"));
    mUnderline->setToolTip(Text("ToolButtonUnderline.Hint", "下划线"));
    mTop->setToolTip(Text("ToolButtonTop.Hint", "顶端对齐"));
    mVCenter->setToolTip(Text("ToolButtonVCenter.Hint", "垂直居中"));
    mBottom->setToolTip(Text("ToolButtonBottom.Hint", "底端对齐"));
    mFontName->setToolTip(Text("cmbFontName.Hint", "字体"));
    mFontSize->setToolTip(Text("cmbFontSize.Hint", "字号"));
    mFontColor->setToolTip(Text("cmbFontColor.Hint", "颜色"));
    mWordSpaceLabel->setText(Text("LabelWordSpace.Caption", "字间距："));
    mLineSpaceLabel->setText(Text("LabelLineSpace.Caption", "行间距："));
    mCopy->setText(Text("mnuEditorCopy.Caption", "复制"));
    mPaste->setText(Text("mnuEditorPaste.Caption", "粘贴"));
    mSelectAll->setText(Text("mnuEditorSelectAll.Caption", "全选"));
}

void TDlgRtfEditor::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

void TDlgRtfEditor::SetRegion(TPictureRegionInfo* region)
{
    mSession.SetRegion(region);
    const QSignalBlocker blockTop(mTop), blockCentre(mVCenter), blockBottom(mBottom);
    mTop->setChecked(mEdit->VertAlignment() == vaTop);
    mVCenter->setChecked(mEdit->VertAlignment() == vaCenter);
    mBottom->setChecked(mEdit->VertAlignment() == vaBottom);
    UpdateRightMargin();
}

void TDlgRtfEditor::SetNewMode(bool isNew)
{
    mSuppress = true;
    mSession.SetNewMode(isNew);
    mSuppress = false;
    if (isNew) {
        const QSignalBlocker blocker(mVCenter);
        mVCenter->setChecked(true);
    }
}

void TDlgRtfEditor::SetOnSaved(RtfEditorSession::SavedHandler handler)
{
    mSession.SetOnSaved(std::move(handler));
}

void TDlgRtfEditor::LoadRtfFile(const QString& fileName)
{
    mSuppress = true;
    mSession.LoadRtfFile(fileName);
    mSuppress = false;
    RefreshToolBar();
}

bool TDlgRtfEditor::Save()
{
    if (mSession.Save())
        return true;
    ShowWarning(this,
                TLanguageHandler::Current().GetTextFmt(kSection, QStringLiteral("SaveFail"),
                                                       QString::fromUtf8("无法保存文件 %s！"),
                                                       {mSession.LastSaveFailure()}),
                windowTitle());
    return false;
}

quint8 TDlgRtfEditor::ColorMode() const
{
    return mFontColor->ColorMode();
}

void TDlgRtfEditor::SetColorMode(quint8 mode)
{
    if (mode != mFontColor->ColorMode())
        mFontColor->SetColorMode(mode);
}

quint8 TDlgRtfEditor::ColorGrayed() const
{
    return mFontColor->ColorGrayed();
}

void TDlgRtfEditor::SetColorGrayed(quint8 grayed)
{
    if (grayed != mFontColor->ColorGrayed())
        mFontColor->SetColorGrayed(grayed);
}

void TDlgRtfEditor::SetOfficeConverter(std::shared_ptr<OfficeConverter> converter)
{
    mConverter = std::move(converter);
}

void TDlgRtfEditor::TextChanged()
{
    if (mSuppress)
        return;
    mSession.TextChanged();
    if (!mSession.LastSaveFailure().isEmpty()) {
        const QString failed = mSession.LastSaveFailure();
        ShowWarning(this,
                    TLanguageHandler::Current().GetTextFmt(kSection, QStringLiteral("SaveFail"),
                                                           QString::fromUtf8("无法保存文件 %s！"),
                                                           {failed}),
                    windowTitle());
    }
}

void TDlgRtfEditor::RefreshToolBar()
{
    const RichTextFormat::SelectionState state = RichTextFormat::ReadSelection(*mEdit);
    mSuppress = true;
    mBold->setChecked(state.bold);
    mItalic->setChecked(state.italic);
    mUnderline->setChecked(state.underline);
    mLeft->setChecked(state.alignment == RichTextFormat::kLeft);
    mCenter->setChecked(state.alignment == RichTextFormat::kCenter);
    mRight->setChecked(state.alignment == RichTextFormat::kRight);
    mTop->setChecked(mEdit->VertAlignment() == vaTop);
    mVCenter->setChecked(mEdit->VertAlignment() == vaCenter);
    mBottom->setChecked(mEdit->VertAlignment() == vaBottom);
    RichTextFormat::ShowFontName(*mFontName, state.fontName);
    RichTextFormat::ShowFontSize(*mFontSize, state.fontSize);
    mFontColor->SetSelectedColor(state.color);
    mWordSpace->SetValue(mEdit->WordSpace());
    mLineSpace->SetValue(mEdit->LineSpace());
    mSuppress = false;
}

void TDlgRtfEditor::ShowEditorMenu(const QPoint& position)
{
    mCopy->setEnabled(mEdit->textCursor().hasSelection());
    mSelectAll->setEnabled(!mEdit->document()->isEmpty());
    mEditorMenu->popup(mEdit->mapToGlobal(position));
}

void TDlgRtfEditor::UpdateRightMargin()
{
    const int editorWidth = mEdit->viewport()->width();
    const TPictureRegionInfo* region = mSession.Region();
    mRightMargin =
        region ? RtfEditorSession::RightMargin(editorWidth, region->GetContentRect().width()) : 0;
    if (mRightMargin > 0) {
        mEdit->setLineWrapMode(QTextEdit::FixedPixelWidth);
        mEdit->setLineWrapColumnOrWidth(editorWidth - mRightMargin);
    } else {
        mEdit->setLineWrapMode(QTextEdit::WidgetWidth);
    }
}

bool TDlgRtfEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mPanelText && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, &TDlgRtfEditor::UpdateRightMargin);
    return QDialog::eventFilter(watched, event);
}

void TDlgRtfEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    UpdateRightMargin();
    mSession.SetModified(false);
    if (mSession.IsNew() && !mImportFile.isEmpty())
        QTimer::singleShot(50, this, &TDlgRtfEditor::ImportWordFile);
}

void TDlgRtfEditor::SetBusy(bool busy)
{
    mImporting = busy;
    mToolBar->setEnabled(!busy);
    mEdit->setReadOnly(busy);
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TDlgRtfEditor::ImportWordFile()
{
    if (mImportFile.isEmpty() || mImporting)
        return;
    const QString document = mImportFile;
    mImportFile.clear(); // once
    SetBusy(true);
    const WordRtfImport::Result result = WordRtfImport::Run(document, mConverter);
    SetBusy(false);
    if (!result.Ok()) {
        ShowWarning(this, OfficeJob::FailureText(document, result.conversion), windowTitle());
        return;
    }
    // Loading the converted text is the document's first change: in new mode it makes the file
    // and the entry at once.
    mSuppress = true;
    RtfReader::Read(result.rtf, mEdit->document());
    mSuppress = false;
    TextChanged();
    RefreshToolBar();
}

void TDlgRtfEditor::done(int result)
{
    // A running import still hands its text to this window.
    if (mImporting)
        return;
    // A text that could not be written stays in the window (the warning said why).
    if (isVisible() && !Save())
        return;
    QDialog::done(result);
}

void TDlgRtfEditor::closeEvent(QCloseEvent* event)
{
    if (mImporting) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
