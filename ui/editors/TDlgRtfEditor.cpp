// The rich-text editor window: the tool bar over a black text panel in which lines wrap at the
// region's width; its rules are RtfEditorSession's.
#include "ui/editors/TDlgRtfEditor.h"

#include "core/language/TLanguageHandler.h"
#include "core/language/TextSection.h"
#include "model/regions/TPictureRegionInfo.h"
#include "platform/office/OfficeConverter.h"
#include "platform/rtf/RtfReader.h"
#include "render/richtext/TEasyOleRichEdit.h"
#include "ui/controls/TEasyColorComboBox.h"
#include "ui/controls/TEasySpinEdit.h"
#include "ui/editors/OfficeJob.h"
#include "ui/editors/RichTextFormat.h"
#include "ui/editors/RichTextToolBarLink.h"
#include "ui/editors/TRichTextToolBar.h"
#include "ui/editors/WordRtfImport.h"
#include "ui/services/MessageBoxService.h"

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

// One section name serves both the window's texts and the tool bar's translation.
const QString kSection = QStringLiteral("TDlgRtfEditor");
const TextSection kTexts(kSection);

} // namespace

// mSession binds to *mEdit. C++ initialises members in declaration order, so mEdit must be
// declared before mSession.
TDlgRtfEditor::TDlgRtfEditor(QWidget* parent)
    : QDialog(parent), mEdit(new TEasyOleRichEdit(this)), mSession(*mEdit)
{
    setObjectName(QStringLiteral("DlgRtfEditor"));
    // The controls must exist before Retranslate sets their texts.
    BuildControls();
    Retranslate();
    resize(640, 420);
}

TDlgRtfEditor::~TDlgRtfEditor() = default;

void TDlgRtfEditor::BuildControls()
{
    TRichTextToolBar::Options options;
    options.verticalAlignment = true;
    options.fontNameLength = 12;
    options.fontRowStretch = true;
    mToolBar = new TRichTextToolBar(this, options);
    // Set before the bar is connected to the editor, so this does not format any text.
    mToolBar->fontSize->setCurrentIndex(5);

    // The text panel: LED background, red text, lines wrapped at the region's width.
    mPanelText = new QWidget(this);
    mPanelText->setObjectName(QStringLiteral("PanelText"));
    mPanelText->setAutoFillBackground(true);
    QPalette panelPalette = mPanelText->palette();
    panelPalette.setColor(QPalette::Window, Qt::black);
    mPanelText->setPalette(panelPalette);
    // The panel's resize events drive the wrap width through eventFilter.
    mPanelText->installEventFilter(this);
    // The editor was created with the dialog as parent; here it moves into the black panel.
    mEdit->setParent(mPanelText);
    mEdit->setObjectName(QStringLiteral("edtRegionText"));
    mEdit->setFrameShape(QFrame::NoFrame);
    mEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette editPalette = mEdit->palette();
    editPalette.setColor(QPalette::Base, Qt::black);
    mEdit->setPalette(editPalette);
    // Characters without a colour of their own show red, and ReadSelection reports them as red.
    mEdit->SetDefaultTextColor(Qt::red);
    // Starts at top; SetNewMode switches a new document to centre.
    mEdit->SetVertAlignment(vaTop);
    mEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    mEdit->viewport()->installEventFilter(this);
    const TLanguageHandler& language = TLanguageHandler::Current();
    // The language's default font becomes the font of the empty editor and of typed text.
    RichTextFormat::SetDefaultFont(*mEdit, language.GetDefaultFontName(),
                                   language.GetDefaultFontSize());
    // The bar is not yet connected, so showing the name does not reformat anything.
    RichTextFormat::ShowFontName(*mToolBar->fontName, language.GetDefaultFontName());
    // Matches the top alignment set on the editor above.
    mToolBar->top->setChecked(true);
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
    connect(mEdit, &TEasyOleRichEdit::PasteRefused, this,
            [this](const QString& reason) { ShowWarning(this, reason, windowTitle()); });

    // Edits of the selection; none while the tool bar is filled.
    RichTextToolBarLink::Hooks hooks;
    // Edits are skipped while mSuppress is set, that is, while the bar or the editor is filled by
    // code. After an edit, focus returns to the editor so typing continues.
    hooks.guard = [this](const RichTextToolBarLink::Edit& apply) {
        if (mSuppress)
            return;
        apply();
        mEdit->setFocus();
    };
    hooks.setAlignment = [this](int alignment) { RichTextFormat::SetAlignment(*mEdit, alignment); };
    // Vertical alignment goes through the session so the current entry and the region follow it.
    hooks.setVertAlignment = [this](int alignment) { mSession.SetVertAlignment(alignment); };
    RichTextToolBarLink::Connect(this, *mToolBar, *mEdit, hooks);
    // A second connection: changing the colour list's index also applies the colour, under the
    // same guard.
    connect(mToolBar->fontColor, &QComboBox::currentIndexChanged, this,
            RichTextToolBarLink::Guarded(hooks.guard, [this] {
                RichTextToolBarLink::ApplyColor(*mToolBar, *mEdit);
            }));

    // Every text change goes to the session. Caret and selection moves refresh the bar.
    connect(mEdit, &QTextEdit::textChanged, this, &TDlgRtfEditor::TextChanged);
    connect(mEdit, &QTextEdit::cursorPositionChanged, this, &TDlgRtfEditor::RefreshToolBar);
    connect(mEdit, &QTextEdit::selectionChanged, this, &TDlgRtfEditor::RefreshToolBar);
}

void TDlgRtfEditor::Retranslate()
{
    setWindowTitle(kTexts.Text("Caption", "编辑器"));
    mToolBar->Retranslate(kSection);
    mCopy->setText(kTexts.Text("mnuEditorCopy.Caption", "复制"));
    mPaste->setText(kTexts.Text("mnuEditorPaste.Caption", "粘贴"));
    mSelectAll->setText(kTexts.Text("mnuEditorSelectAll.Caption", "全选"));
}

void TDlgRtfEditor::changeEvent(QEvent* event)
{
    // A language change re-reads every text.
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

void TDlgRtfEditor::SetRegion(TPictureRegionInfo* region)
{
    mSession.SetRegion(region);
    // Signals from the three buttons are blocked while they are set, so showing the alignment does
    // not feed back into the session.
    const QSignalBlocker blockTop(mToolBar->top), blockCentre(mToolBar->vCenter),
        blockBottom(mToolBar->bottom);
    mToolBar->top->setChecked(mEdit->VertAlignment() == vaTop);
    mToolBar->vCenter->setChecked(mEdit->VertAlignment() == vaCenter);
    mToolBar->bottom->setChecked(mEdit->VertAlignment() == vaBottom);
    // A new region has a new width, so the wrap margin is recomputed.
    UpdateRightMargin();
}

void TDlgRtfEditor::SetNewMode(bool isNew)
{
    // Clearing the editor emits a text change. With mSuppress set, TextChanged ignores it, so the
    // clearing is neither counted as an edit nor saved.
    mSuppress = true;
    mSession.SetNewMode(isNew);
    mSuppress = false;
    if (isNew) {
        // Shows the centring the session has just applied.
        const QSignalBlocker blocker(mToolBar->vCenter);
        mToolBar->vCenter->setChecked(true);
    }
}

void TDlgRtfEditor::SetOnSaved(RtfEditorSession::SavedHandler handler)
{
    mSession.SetOnSaved(std::move(handler));
}

bool TDlgRtfEditor::LoadRtfFile(const QString& fileName)
{
    mSuppress = true;
    // The load's text changes are suppressed so loading does not count as an edit. The return
    // value is not used: a missing file leaves no failure and counts as read.
    mSession.LoadRtfFile(fileName);
    mSuppress = false;
    // RefreshToolBar sets mSuppress itself, so the bar fill is guarded as well.
    RefreshToolBar();
    if (mSession.LastLoadFailure().isEmpty())
        return true;
    ShowWarning(this, NotReadText(fileName, mSession.LastLoadFailure()), windowTitle());
    return false;
}

QString TDlgRtfEditor::NotReadText(const QString& fileName, const QString& reason)
{
    // The %s placeholders take the file name and then the reason.
    return TLanguageHandler::Current().GetTextFmt(
        kSection, QStringLiteral("LoadFail"),
        QString::fromUtf8("未能读取文件 %s（%s），该文件保持原样，未作修改。"), {fileName, reason});
}

bool TDlgRtfEditor::Save()
{
    // A failed save leaves the text in the editor and still modified; only the warning is added
    // here.
    if (mSession.Save())
        return true;
    ShowWarning(this,
                kTexts.Format(QStringLiteral("SaveFail"), u"无法保存文件 %s！",
                              {mSession.LastSaveFailure()}),
                windowTitle());
    return false;
}

quint8 TDlgRtfEditor::ColorMode() const
{
    return mToolBar->ColorMode();
}

void TDlgRtfEditor::SetColorMode(quint8 mode)
{
    mToolBar->SetColorMode(mode);
}

quint8 TDlgRtfEditor::ColorGrayed() const
{
    return mToolBar->ColorGrayed();
}

void TDlgRtfEditor::SetColorGrayed(quint8 grayed)
{
    mToolBar->SetColorGrayed(grayed);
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
    // The warning follows a save the change triggered, which happens in new mode.
    if (!mSession.LastSaveFailure().isEmpty()) {
        const QString failed = mSession.LastSaveFailure();
        ShowWarning(this, kTexts.Format(QStringLiteral("SaveFail"), u"无法保存文件 %s！", {failed}),
                    windowTitle());
    }
}

void TDlgRtfEditor::RefreshToolBar()
{
    // The state is read before the guard closes; ShowSelection and the checks below emit signals
    // that the guard must skip.
    const RichTextFormat::SelectionState state = RichTextFormat::ReadSelection(*mEdit);
    mSuppress = true;
    RichTextToolBarLink::ShowSelection(*mToolBar, *mEdit, state);
    // ShowSelection leaves horizontal alignment to the owner, so the three buttons are set here.
    mToolBar->left->setChecked(state.alignment == RichTextFormat::kLeft);
    mToolBar->center->setChecked(state.alignment == RichTextFormat::kCenter);
    mToolBar->right->setChecked(state.alignment == RichTextFormat::kRight);
    mSuppress = false;
}

void TDlgRtfEditor::ShowEditorMenu(const QPoint& position)
{
    // Copy is offered only with a selection, and select-all only when the document has text.
    mCopy->setEnabled(mEdit->textCursor().hasSelection());
    mSelectAll->setEnabled(!mEdit->document()->isEmpty());
    mEditorMenu->popup(mEdit->mapToGlobal(position));
}

void TDlgRtfEditor::UpdateRightMargin()
{
    // The viewport width excludes the always-visible vertical scroll bar.
    const int editorWidth = mEdit->viewport()->width();
    const TPictureRegionInfo* region = mSession.Region();
    // Without a region the margin is 0 and lines wrap at the widget's width.
    mRightMargin =
        region ? RtfEditorSession::RightMargin(editorWidth, region->GetContentRect().width()) : 0;
    if (mRightMargin > 0) {
        mEdit->setLineWrapMode(QTextEdit::FixedPixelWidth);
        // Example: a viewport 600 pixels wide and a region 480 wide wrap lines at 480 pixels.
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
    // Showing resets the modified flag, so setup done before the window appears is not saved as an
    // edit.
    mSession.SetModified(false);
    if (mSession.IsNew() && !mImportFile.isEmpty())
        QTimer::singleShot(50, this, &TDlgRtfEditor::ImportWordFile);
}

void TDlgRtfEditor::SetBusy(bool busy)
{
    // While set, closing, done and a second import are all refused.
    mImporting = busy;
    mToolBar->setEnabled(!busy);
    mEdit->setReadOnly(busy);
    // Each busy call pushes an override cursor and each idle call pops one, so calls must come in
    // pairs.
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
    // Cleared before running, so a later call imports nothing.
    mImportFile.clear(); // once
    SetBusy(true);
    // The converter runs between the two SetBusy calls, with the bar disabled and the editor
    // read-only.
    const WordRtfImport::Result result = WordRtfImport::Run(document, mConverter);
    SetBusy(false);
    if (!result.Ok()) {
        ShowWarning(this, OfficeJob::FailureText(document, result.conversion), windowTitle());
        return;
    }
    // Loading the converted text is the document's first change: in new mode it makes the file
    // and the entry at once.
    mSuppress = true;
    const QString refusal =
        TEasyOleRichEdit::RefusalText(RtfReader::Read(result.rtf, mEdit->document()));
    if (!refusal.isEmpty()) {
        // Nothing of the document is taken: no file and no entry are made of it.
        mEdit->clear();
        mSuppress = false;
        ShowWarning(this, NotReadText(document, refusal), windowTitle());
        return;
    }
    WordRtfImport::ApplyScreenColours(*mEdit->document(), ColorMode());
    mSuppress = false;
    // One change, with the guard open: in new mode it saves, creating the file and the entry.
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
    // Closing is refused while an import runs, like done.
    if (mImporting) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
