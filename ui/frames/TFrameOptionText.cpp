// The text region's frame: a one-paragraph rich-text editor whose every change is written into
// the region at once.
#include "ui/frames/TFrameOptionText.h"

#include "core/Exception.h"
#include "core/language/TLanguageHandler.h"
#include "core/language/TextSection.h"
#include "model/regions/TTextRegionInfo.h"
#include "render/richtext/TEasyOleRichEdit.h"
#include "ui/controls/TEasyColorComboBox.h"
#include "ui/controls/TEasySpinEdit.h"
#include "ui/editors/RichTextFormat.h"
#include "ui/editors/RichTextToolBarLink.h"
#include "ui/editors/TRichTextToolBar.h"
#include "ui/frames/TextPasteRule.h"
#include "ui/services/MessageBoxService.h"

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

// One section name serves both this file's texts and the tool bar's Retranslate, so all the
// frame's captions come from the same section.
const QString kSection = QStringLiteral("TFrameOptionText");
const TextSection kTexts(kSection);

} // namespace

TFrameOptionText::TFrameOptionText(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrameOptionText"));
    // The controls must exist before Retranslate sets their texts.
    BuildControls();
    Retranslate();
}

TFrameOptionText::~TFrameOptionText() = default;

void TFrameOptionText::BuildControls()
{
    mGroup = new QGroupBox(this);
    mGroup->setObjectName(QStringLiteral("GroupBoxRegionInfo"));
    mToolBar = new TRichTextToolBar(mGroup, TRichTextToolBar::Options());
    mToolBar->fontColor->setCurrentIndex(0);

    mEdit = new TEasyOleRichEdit(mGroup);
    mEdit->setObjectName(QStringLiteral("edtRegionText"));
    mEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The editor's own context menu is replaced by mEditorMenu, shown by ShowEditorMenu.
    mEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette palette = mEdit->palette();
    // The editing area is always white, whatever the style's base colour.
    palette.setColor(QPalette::Base, Qt::white);
    mEdit->setPalette(palette);
    const TLanguageHandler& language = TLanguageHandler::Current();
    // An empty editor starts in the current language's default font, and the tool bar shows that
    // same name and size.
    RichTextFormat::SetDefaultFont(*mEdit, language.GetDefaultFontName(),
                                   language.GetDefaultFontSize());
    RichTextFormat::ShowFontName(*mToolBar->fontName, language.GetDefaultFontName());
    RichTextFormat::ShowFontSize(*mToolBar->fontSize, language.GetDefaultFontSize());
    mEdit->SetVertAlignment(vaCenter);
    // eventFilter sees the editor's key presses first, to keep the text to one paragraph and to
    // route the paste shortcut.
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
    // The menu's paste goes through Paste rather than QTextEdit::paste, so the trailing-break rule
    // applies here too.
    connect(mPaste, &QAction::triggered, this, &TFrameOptionText::Paste);
    connect(mSelectAll, &QAction::triggered, mEdit, &QTextEdit::selectAll);
    connect(mEdit, &QWidget::customContextMenuRequested, this, &TFrameOptionText::ShowEditorMenu);
    connect(mEdit, &TEasyOleRichEdit::PasteRefused, this, [this](const QString& reason) {
        ShowWarning(this, reason, window()->windowTitle());
    });

    // Each edit does nothing while the frame fills itself, and writes the region once: the
    // text changes it makes on the way are not written one by one.
    RichTextToolBarLink::Hooks hooks;
    // A nested call, while the frame fills itself or while another edit runs, is dropped.
    // Otherwise the edit runs with mActive set, so Changed returns early on every textChanged it
    // causes. The single Changed afterwards writes the result once.
    hooks.guard = [this](const RichTextToolBarLink::Edit& apply) {
        if (mActive)
            return;
        mActive = true;
        apply();
        mActive = false;
        Changed();
    };
    // Alignment goes through SetAlignment, which applies it to the whole document and stores it in
    // the region.
    hooks.setAlignment = [this](int alignment) { SetAlignment(alignment); };
    RichTextToolBarLink::Connect(this, *mToolBar, *mEdit, hooks);
    // The colour list's activated signal is wired here, through the same guard, so choosing a
    // colour writes the region once.
    connect(mToolBar->fontColor, &QComboBox::activated, this,
            RichTextToolBarLink::Guarded(
                hooks.guard, [this] { RichTextToolBarLink::ApplyColor(*mToolBar, *mEdit); }));
    // Typing is not guarded: each textChanged outside an edit or fill writes the region.
    connect(mEdit, &QTextEdit::textChanged, this, &TFrameOptionText::Changed);
    // After a caret move the tool bar shows the format at the caret. Moves made during a fill or a
    // guarded edit are skipped, and SetRegionInfo refreshes once at its end.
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
    mGroup->setTitle(kTexts.Text("GroupBoxRegionInfo.Caption", "字幕编辑"));
    mToolBar->Retranslate(kSection);
    mCopy->setText(kTexts.Text("mnuEditorCopy.Caption", "复制"));
    mPaste->setText(kTexts.Text("mnuEditorPaste.Caption", "粘贴"));
    mSelectAll->setText(kTexts.Text("mnuEditorSelectAll.Caption", "全选"));
}

void TFrameOptionText::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

void TFrameOptionText::SetRegionInfo(TTextRegionInfo* region)
{
    // mActive stays set for the whole load, so the clear and SetRTF below write nothing into the
    // old region or the new one.
    mActive = true;
    mRegion = region;
    mEdit->clear();
    mRefused = false;
    QString refusal;
    // A null region or an empty stored text leaves the editor empty.
    if (region && !region->Rtf().isEmpty()) {
        try {
            mEdit->SetRTF(region->Rtf());
        } catch (const Exception& e) {
            // The stored text stays the region's: shown as refused, and no edit writes over it.
            mEdit->clear();
            mRefused = true;
            refusal = e.Message();
        }
    }
    // A refused text makes the editor read-only and disables the tool bar. The placeholder shows
    // the exception's message; the empty string clears it for a readable text.
    mEdit->setReadOnly(mRefused);
    mEdit->setPlaceholderText(refusal);
    mToolBar->setEnabled(!mRefused);
    const int alignment =
        region ? int(region->RtfInfo()->HorzAlignment()) : int(RichTextFormat::kLeft);
    mToolBar->left->setChecked(alignment == RichTextFormat::kLeft);
    mToolBar->center->setChecked(alignment == RichTextFormat::kCenter);
    mToolBar->right->setChecked(alignment == RichTextFormat::kRight);
    mActive = false;
    // Runs after mActive is cleared; RefreshToolBar then sets mActive again for itself.
    RefreshToolBar();
}

quint8 TFrameOptionText::ColorMode() const
{
    return mToolBar->ColorMode();
}

void TFrameOptionText::SetColorMode(quint8 mode)
{
    mToolBar->SetColorMode(mode);
}

quint8 TFrameOptionText::ColorGrayed() const
{
    return mToolBar->ColorGrayed();
}

void TFrameOptionText::SetColorGrayed(quint8 grayed)
{
    mToolBar->SetColorGrayed(grayed);
}

void TFrameOptionText::RefreshToolBar()
{
    const RichTextFormat::SelectionState state = RichTextFormat::ReadSelection(*mEdit);
    // mActive is saved and restored rather than cleared. Within a guarded edit or a fill it
    // therefore stays set. Holding it set stops the tool bar's updates from triggering edits
    // through the guard.
    const bool wasActive = mActive;
    mActive = true;
    RichTextToolBarLink::ShowSelection(*mToolBar, *mEdit, state);
    mActive = wasActive;
}

void TFrameOptionText::SetAlignment(int alignment)
{
    // The region keeps one alignment for its one paragraph; the user's selection stays, so
    // the next format (bold, a colour) still applies to what was selected.
    const QTextCursor kept = mEdit->textCursor();
    QTextCursor cursor = kept;
    cursor.select(QTextCursor::Document);
    mEdit->setTextCursor(cursor);
    RichTextFormat::SetAlignment(*mEdit, alignment);
    mEdit->setTextCursor(kept);
    // A refused text also keeps the region's stored alignment.
    if (mRegion && !mRefused)
        mRegion->RtfInfo()->SetHorzAlignment(std::uint8_t(alignment));
}

void TFrameOptionText::Changed()
{
    // With mRefused set, the empty editor never overwrites the region's stored text.
    if (mActive || mRefused)
        return;
    if (mRegion)
        mRegion->UpdateContent(mEdit);
    emit OnChange(mEdit);
}

void TFrameOptionText::Paste()
{
    // The paste and the stripping below run with mActive set, so only the final text is written,
    // by the one Changed at the end. When the text ends in breaks, setPlainText drops its
    // formatting.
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
    // Copy is offered only when text is selected; paste and select-all are always enabled.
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
        // The paste shortcut takes the same path as the menu's paste.
        if (key->matches(QKeySequence::Paste)) {
            Paste();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
