// The text region's frame: a one-paragraph rich-text editor whose every change is written into
// the region at once.
#include "ui/frames/TFrameOptionText.h"

#include "core/config/TSystemConfigHandler.h"
#include "core/language/TLanguageHandler.h"
#include "model/regions/TTextRegionInfo.h"
#include "render/richtext/TEasyOleRichEdit.h"
#include "ui/controls/TEasyColorComboBox.h"
#include "ui/controls/TEasySpinEdit.h"
#include "ui/editors/RichTextFormat.h"
#include "ui/editors/ToolIcons.h"
#include "ui/frames/TextPasteRule.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("TFrameOptionText");

QString Text(const char* key, const char* defaultText)
{
    return TLanguageHandler::Current().GetText(kSection, QString::fromLatin1(key),
                                               QString::fromUtf8(defaultText));
}

QToolButton* MakeButton(QWidget* parent, const char* name, ToolIcons::Kind icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(ToolIcons::Icon(icon));
    button->setCheckable(true);
    button->setAutoRaise(true);
    return button;
}

} // namespace

TFrameOptionText::TFrameOptionText(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrameOptionText"));
    BuildControls();
    Retranslate();
}

TFrameOptionText::~TFrameOptionText() = default;

void TFrameOptionText::BuildControls()
{
    using ToolIcons::Kind;
    mGroup = new QGroupBox(this);
    mGroup->setObjectName(QStringLiteral("GroupBoxRegionInfo"));
    mToolBar = new QWidget(mGroup);
    mLeft = MakeButton(mToolBar, "ToolButtonLeft", Kind::AlignLeft);
    mCenter = MakeButton(mToolBar, "ToolButtonCenter", Kind::AlignCenter);
    mRight = MakeButton(mToolBar, "ToolButtonRight", Kind::AlignRight);
    mBold = MakeButton(mToolBar, "ToolButtonBold", Kind::Bold);
    mItalic = MakeButton(mToolBar, "ToolButtonItalic", Kind::Italic);
    mUnderline = MakeButton(mToolBar, "ToolButtonUnderline", Kind::Underline);
    auto* alignments = new QButtonGroup(this);
    for (QToolButton* b : {mLeft, mCenter, mRight})
        alignments->addButton(b);
    mLeft->setChecked(true);

    mFontName = new QComboBox(mToolBar);
    mFontName->setObjectName(QStringLiteral("cmbFontName"));
    mFontName->addItems(RichTextFormat::FontNameItems());
    mFontName->setMinimumContentsLength(10);
    mFontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    mFontSize = new QComboBox(mToolBar);
    mFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    mFontSize->addItems(RichTextFormat::FontSizeItems(TSystemConfigHandler::GetMaxFontSize()));
    mFontColor = new TEasyColorComboBox(mToolBar);
    mFontColor->setObjectName(QStringLiteral("cmbFontColor"));
    mFontColor->SetColorMode(0);
    mFontColor->setCurrentIndex(0);
    mWordSpaceLabel = new QLabel(mToolBar);
    mWordSpaceLabel->setObjectName(QStringLiteral("LabelWordSpace"));
    mWordSpace = new TEasySpinEdit(mToolBar);
    mWordSpace->setObjectName(QStringLiteral("edtWordSpace"));
    mWordSpace->SetMin(0);
    mWordSpace->SetMax(100);
    mWordSpace->setMaximumWidth(72);

    auto* rows = new QVBoxLayout(mToolBar);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* first = new QHBoxLayout;
    for (QToolButton* b : {mLeft, mCenter, mRight})
        first->addWidget(b);
    first->addSpacing(8);
    for (QToolButton* b : {mBold, mItalic, mUnderline})
        first->addWidget(b);
    first->addSpacing(8);
    first->addWidget(mWordSpaceLabel);
    first->addWidget(mWordSpace);
    first->addStretch(1);
    auto* second = new QHBoxLayout;
    second->addWidget(mFontName, 3);
    second->addWidget(mFontSize, 1);
    second->addWidget(mFontColor, 2);
    rows->addLayout(first);
    rows->addLayout(second);

    mEdit = new TEasyOleRichEdit(mGroup);
    mEdit->setObjectName(QStringLiteral("edtRegionText"));
    mEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette palette = mEdit->palette();
    palette.setColor(QPalette::Base, Qt::white);
    mEdit->setPalette(palette);
    const TLanguageHandler& language = TLanguageHandler::Current();
    RichTextFormat::SetDefaultFont(*mEdit, language.GetDefaultFontName(),
                                   language.GetDefaultFontSize());
    RichTextFormat::ShowFontName(*mFontName, language.GetDefaultFontName());
    RichTextFormat::ShowFontSize(*mFontSize, language.GetDefaultFontSize());
    mEdit->SetVertAlignment(vaCenter);
    mEdit->installEventFilter(this);

    auto* groupLayout = new QVBoxLayout(mGroup);
    groupLayout->addWidget(mToolBar);
    groupLayout->addWidget(mEdit, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mGroup);

    mEditorMenu = new QMenu(this);
    mEditorMenu->setObjectName(QStringLiteral("PopupMenuEditor"));
    mCopy = mEditorMenu->addAction(QString());
    mCopy->setObjectName(QStringLiteral("mnuEditorCopy"));
    mPaste = mEditorMenu->addAction(QString());
    mPaste->setObjectName(QStringLiteral("mnuEditorPaste"));
    mSelectAll = mEditorMenu->addAction(QString());
    mSelectAll->setObjectName(QStringLiteral("mnuEditorSelectAll"));
    connect(mCopy, &QAction::triggered, mEdit, &QTextEdit::copy);
    connect(mPaste, &QAction::triggered, this, &TFrameOptionText::Paste);
    connect(mSelectAll, &QAction::triggered, mEdit, &QTextEdit::selectAll);
    connect(mEdit, &QWidget::customContextMenuRequested, this,
            &TFrameOptionText::ShowEditorMenu);

    // Each edit does nothing while the frame fills itself, and writes the region once: the
    // text changes it makes on the way are not written one by one.
    const auto guarded = [this](auto apply) {
        return [this, apply] {
            if (mActive)
                return;
            mActive = true;
            apply();
            mActive = false;
            Changed();
        };
    };
    connect(mFontName, &QComboBox::currentTextChanged, this, guarded([this] {
                RichTextFormat::SetFontName(*mEdit, mFontName->currentText());
            }));
    connect(mFontSize, &QComboBox::currentTextChanged, this, guarded([this] {
                RichTextFormat::SetFontSize(*mEdit, mFontSize->currentText().toInt());
            }));
    const auto colour = guarded([this] {
        const quint32 color = mFontColor->SelectedColor();
        if (color == TEasyColorComboBox::clNone)
            return;
        RichTextFormat::SetColor(*mEdit, color);
    });
    connect(mFontColor, &TEasyColorComboBox::OnChange, this, colour);
    connect(mFontColor, &QComboBox::activated, this, colour);
    connect(mBold, &QToolButton::toggled, this, guarded([this] {
                RichTextFormat::SetBold(*mEdit, mBold->isChecked());
            }));
    connect(mItalic, &QToolButton::toggled, this, guarded([this] {
                RichTextFormat::SetItalic(*mEdit, mItalic->isChecked());
            }));
    connect(mUnderline, &QToolButton::toggled, this, guarded([this] {
                RichTextFormat::SetUnderline(*mEdit, mUnderline->isChecked());
            }));
    connect(mLeft, &QToolButton::clicked, this,
            guarded([this] { SetAlignment(RichTextFormat::kLeft); }));
    connect(mCenter, &QToolButton::clicked, this,
            guarded([this] { SetAlignment(RichTextFormat::kCenter); }));
    connect(mRight, &QToolButton::clicked, this,
            guarded([this] { SetAlignment(RichTextFormat::kRight); }));
    connect(mWordSpace, &TEasySpinEdit::OnChange, this, guarded([this] {
                mEdit->SetWordSpace(mWordSpace->Value());
            }));
    connect(mEdit, &QTextEdit::textChanged, this, &TFrameOptionText::Changed);
    connect(mEdit, &QTextEdit::cursorPositionChanged, this, [this] {
        if (!mActive)
            RefreshToolBar();
    });
    connect(mEdit, &QTextEdit::selectionChanged, this, [this] {
        if (!mActive)
            RefreshToolBar();
    });
}

void TFrameOptionText::Retranslate()
{
    mGroup->setTitle(Text("GroupBoxRegionInfo.Caption", "字幕编辑"));
    mLeft->setToolTip(Text("ToolButtonLeft.Hint", "左对齐"));
    mCenter->setToolTip(Text("ToolButtonCenter.Hint", "居中"));
    mRight->setToolTip(Text("ToolButtonRight.Hint", "右对齐"));
    mBold->setToolTip(Text("ToolButtonBold.Hint", "粗体"));
    mItalic->setToolTip(Text("ToolButtonItalic.Hint", "斜体"));
    mUnderline->setToolTip(Text("ToolButtonUnderline.Hint", "下划线"));
    mFontName->setToolTip(Text("cmbFontName.Hint", "字体"));
    mFontSize->setToolTip(Text("cmbFontSize.Hint", "字号"));
    mFontColor->setToolTip(Text("cmbFontColor.Hint", "颜色"));
    mWordSpaceLabel->setText(Text("LabelWordSpace.Caption", "字间距："));
    mCopy->setText(Text("mnuEditorCopy.Caption", "复制"));
    mPaste->setText(Text("mnuEditorPaste.Caption", "粘贴"));
    mSelectAll->setText(Text("mnuEditorSelectAll.Caption", "全选"));
}

void TFrameOptionText::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

void TFrameOptionText::SetRegionInfo(TTextRegionInfo* region)
{
    mActive = true;
    mRegion = region;
    mEdit->clear();
    if (region && !region->Rtf().isEmpty())
        mEdit->SetRTF(region->Rtf());
    const int alignment =
        region ? int(region->RtfInfo()->HorzAlignment()) : int(RichTextFormat::kLeft);
    mLeft->setChecked(alignment == RichTextFormat::kLeft);
    mCenter->setChecked(alignment == RichTextFormat::kCenter);
    mRight->setChecked(alignment == RichTextFormat::kRight);
    mActive = false;
    RefreshToolBar();
}

quint8 TFrameOptionText::ColorMode() const
{
    return mFontColor->ColorMode();
}

void TFrameOptionText::SetColorMode(quint8 mode)
{
    if (mode != mFontColor->ColorMode())
        mFontColor->SetColorMode(mode);
}

quint8 TFrameOptionText::ColorGrayed() const
{
    return mFontColor->ColorGrayed();
}

void TFrameOptionText::SetColorGrayed(quint8 grayed)
{
    if (grayed != mFontColor->ColorGrayed())
        mFontColor->SetColorGrayed(grayed);
}

void TFrameOptionText::RefreshToolBar()
{
    const RichTextFormat::SelectionState state = RichTextFormat::ReadSelection(*mEdit);
    const bool wasActive = mActive;
    mActive = true;
    mBold->setChecked(state.bold);
    mItalic->setChecked(state.italic);
    mUnderline->setChecked(state.underline);
    RichTextFormat::ShowFontName(*mFontName, state.fontName);
    RichTextFormat::ShowFontSize(*mFontSize, state.fontSize);
    mFontColor->SetSelectedColor(state.color);
    mWordSpace->SetValue(mEdit->WordSpace());
    mActive = wasActive;
}

void TFrameOptionText::SetAlignment(int alignment)
{
    QTextCursor cursor = mEdit->textCursor();
    const int position = cursor.position();
    // The region keeps one alignment for its one paragraph.
    cursor.select(QTextCursor::Document);
    mEdit->setTextCursor(cursor);
    RichTextFormat::SetAlignment(*mEdit, alignment);
    cursor.setPosition(position);
    mEdit->setTextCursor(cursor);
    if (mRegion)
        mRegion->RtfInfo()->SetHorzAlignment(std::uint8_t(alignment));
}

void TFrameOptionText::Changed()
{
    if (mActive)
        return;
    if (mRegion)
        mRegion->UpdateContent(mEdit);
    emit OnChange(mEdit);
}

void TFrameOptionText::Paste()
{
    mActive = true;
    mEdit->paste();
    const QString text = mEdit->toPlainText();
    if (TextPasteRule::EndsInBreaks(text)) {
        mEdit->setPlainText(TextPasteRule::StripTrailingBreaks(text));
        mEdit->moveCursor(QTextCursor::End);
    }
    mActive = false;
    Changed();
}

void TFrameOptionText::ShowEditorMenu(const QPoint& position)
{
    mCopy->setEnabled(mEdit->textCursor().hasSelection());
    mEditorMenu->popup(mEdit->mapToGlobal(position));
}

bool TFrameOptionText::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mEdit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The text stays one paragraph.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return true;
        if (key->matches(QKeySequence::Paste)) {
            Paste();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
