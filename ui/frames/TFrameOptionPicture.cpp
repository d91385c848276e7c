// The picture region's frame over PictureEntryRules.
#include "ui/frames/TFrameOptionPicture.h"

#include "core/config/InstallFolders.h"
#include "core/helpers/DesktopService.h"
#include "core/language/TLanguageHandler.h"
#include "core/language/TextSection.h"
#include "core/log/TLogHandler.h"
#include "model/grid/TGridCtrlLib.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TRtfRegion.h"
#include "model/resources/ResourceHelper.h"
#include "platform/office/OfficeConverter.h"
#include "render/office/TOfficeHandler.h"
#include "ui/dialogs/resources/TDlgSystemResources.h"
#include "ui/editors/OfficeJob.h"
#include "ui/editors/TDlgRtfEditor.h"
#include "ui/editors/TFormPicEdit.h"
#include "ui/editors/ToolIcons.h"
#include "ui/frames/GridEditorLanguage.h"
#include "ui/frames/PictureEntryRules.h"
#include "ui/services/FileDialogService.h"
#include "ui/services/MessageBoxService.h"

#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTemporaryFile>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Texts for this frame, keyed by the control's name and Caption, Hint, Items or a Messages entry.
const TextSection kTexts(QStringLiteral("TFrameOptionPicture"));

} // namespace

TFrameOptionPicture::TFrameOptionPicture(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrameOptionPicture"));
    BuildControls();
    Retranslate();
}

// The editor is not deleted here, so its save callback is dropped; the callback itself also checks
// the frame through a QPointer.
TFrameOptionPicture::~TFrameOptionPicture()
{
    if (mRtfEditor)
        mRtfEditor->SetOnSaved({});
}

// Makes the toolbar, the add menu, the entry list and the show-path box, and connects them; texts
// come later from Retranslate.
void TFrameOptionPicture::BuildControls()
{
    using ToolIcons::Kind;
    mGroup = new QGroupBox(this);
    mGroup->setObjectName(QStringLiteral("GroupBoxFiles"));
    auto* bar = new QHBoxLayout;
    bar->setSpacing(2);
    // Each button is made in the group and appended to the bar, so the calls below fix the order
    // left to right.
    const auto button = [this, bar](const char* name, Kind icon) {
        QToolButton* b = ToolIcons::Button(mGroup, name, icon, false);
        bar->addWidget(b);
        return b;
    };
    mNewRtf = button("ToolButtonNewRtf", Kind::NewFile);
    mAddPicture = button("ToolButtonAddPicture", Kind::Picture);
    mAddGrid = button("ToolButtonAddGrid", Kind::Grid);
    mAddWord = button("ToolButtonAddWord", Kind::Word);
    mAddExcel = button("ToolButtonAddExcel", Kind::Excel);
    // A gap between the add buttons and the delete and move buttons.
    bar->addSpacing(6);
    mDelete = button("ToolButtonDelete", Kind::Delete);
    mUp = button("ToolButtonUp", Kind::Up);
    mDown = button("ToolButtonDown", Kind::Down);
    bar->addStretch(1);

    mAddMenu = new QMenu(this);
    mAddMenu->setObjectName(QStringLiteral("PopupMenuAddFile"));
    // Menu items start without text; Retranslate names them.
    const auto item = [this](const char* name) {
        QAction* action = mAddMenu->addAction(QString());
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    mMenuNewRtf = item("mnuNewRtf");
    mMenuAddRtf = item("mnuAddRtf");
    mMenuAddPicture = item("mnuAddPicture");
    mMenuAddWord = item("mnuAddWord");
    mMenuAddExcel = item("mnuAddExcel");
    mMenuAddGrid = item("mnuAddGrid");
    mStockMenu = mAddMenu->addMenu(QString());
    mStockMenu->setObjectName(QStringLiteral("mnuAddSystem"));
    // One action per stock category, made in category order; each lambda keeps its own category
    // number for AddStockPicture.
    for (int category = 0; category < ResourceHelper::kCategoryCount; ++category) {
        QAction* action = mStockMenu->addAction(QString());
        connect(action, &QAction::triggered, this,
                [this, category] { AddStockPicture(category); });
        mStockCategories << action;
    }
    // The New button's main part runs NewRtf and its arrow opens the add menu.
    mNewRtf->setMenu(mAddMenu);
    mNewRtf->setPopupMode(QToolButton::MenuButtonPopup);

    mList = new QListWidget(mGroup);
    mList->setObjectName(QStringLiteral("ListBoxFiles"));
    mList->setSelectionMode(QAbstractItemView::SingleSelection);
    mShowPath = new QCheckBox(mGroup);
    mShowPath->setObjectName(QStringLiteral("chkShowPath"));

    auto* groupLayout = new QVBoxLayout(mGroup);
    groupLayout->addLayout(bar);
    groupLayout->addWidget(mList, 1);
    groupLayout->addWidget(mShowPath);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mGroup);

    connect(mNewRtf, &QToolButton::clicked, this, &TFrameOptionPicture::NewRtf);
    connect(mAddPicture, &QToolButton::clicked, this, &TFrameOptionPicture::AddPicture);
    // Called through a lambda so no signal argument reaches AddGrid's text-file parameter.
    connect(mAddGrid, &QToolButton::clicked, this, [this] { AddGrid(); });
    connect(mAddWord, &QToolButton::clicked, this, &TFrameOptionPicture::AddWord);
    connect(mAddExcel, &QToolButton::clicked, this, &TFrameOptionPicture::AddExcel);
    connect(mDelete, &QToolButton::clicked, this, &TFrameOptionPicture::DeleteEntry);
    connect(mUp, &QToolButton::clicked, this, [this] { MoveEntry(true); });
    connect(mDown, &QToolButton::clicked, this, [this] { MoveEntry(false); });
    connect(mMenuNewRtf, &QAction::triggered, this, &TFrameOptionPicture::NewRtf);
    connect(mMenuAddRtf, &QAction::triggered, this, &TFrameOptionPicture::AddRtf);
    connect(mMenuAddPicture, &QAction::triggered, this, &TFrameOptionPicture::AddPicture);
    connect(mMenuAddWord, &QAction::triggered, this, &TFrameOptionPicture::AddWord);
    connect(mMenuAddExcel, &QAction::triggered, this, &TFrameOptionPicture::AddExcel);
    connect(mMenuAddGrid, &QAction::triggered, this, [this] { AddGrid(); });
    connect(mShowPath, &QCheckBox::toggled, this, &TFrameOptionPicture::SetShowPath);
    // A click selects an entry; a double click selects and opens it.
    connect(mList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { SelectEntry(mList->row(item)); });
    connect(mList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OpenEntry(mList->row(item)); });
}

void TFrameOptionPicture::Retranslate()
{
    mGroup->setTitle(kTexts.Text("GroupBoxFiles.Caption", "文件列表"));
    mShowPath->setText(kTexts.Text("chkShowPath.Caption", "显示路径"));
    mNewRtf->setToolTip(kTexts.Text("ToolButtonNewRtf.Hint", "新建"));
    mAddPicture->setToolTip(kTexts.Text("ToolButtonAddPicture.Hint", "图片"));
    mAddGrid->setToolTip(kTexts.Text("ToolButtonAddGrid.Hint", "表格"));
    mAddWord->setToolTip(kTexts.Text("ToolButtonAddWord.Hint", "WORD"));
    mAddExcel->setToolTip(kTexts.Text("ToolButtonAddExcel.Hint", "EXCEL"));
    mDelete->setToolTip(kTexts.Text("ToolButtonDelete.Hint", "删除"));
    mUp->setToolTip(kTexts.Text("ToolButtonUp.Hint", "上移"));
    mDown->setToolTip(kTexts.Text("ToolButtonDown.Hint", "下移"));
    mMenuNewRtf->setText(kTexts.Text("mnuNewRtf.Caption", "新建超文本"));
    mMenuAddRtf->setText(kTexts.Text("mnuAddRtf.Caption", "添加超文本"));
    mMenuAddPicture->setText(kTexts.Text("mnuAddPicture.Caption", "添加图片"));
    mMenuAddWord->setText(kTexts.Text("mnuAddWord.Caption", "添加Word"));
    mMenuAddExcel->setText(kTexts.Text("mnuAddExcel.Caption", "添加Excel"));
    mMenuAddGrid->setText(kTexts.Text("mnuAddGrid.Caption", "添加表格"));
    mStockMenu->setTitle(kTexts.Text("mnuAddSystem.Caption", "添加系统图片"));
    const QStringList categories =
        kTexts.List("mnuAddSystem.Items",
                    {QStringLiteral("表情"), QStringLiteral("植物"), QStringLiteral("交通"),
                     QStringLiteral("动物"), QStringLiteral("天空"), QStringLiteral("食物"),
                     QStringLiteral("物品"), QStringLiteral("人物与事物"),
                     QStringLiteral("动态动物"), QStringLiteral("动态符号")});
    // Categories without a translated name are numbered from 1: with eight names and ten
    // categories the last two read 9 and 10.
    for (int i = 0; i < mStockCategories.size(); ++i)
        mStockCategories[i]->setText(i < categories.size() ? categories[i]
                                                           : QString::number(i + 1));
    // The entries' captions are rebuilt along with the other texts.
    if (mRegion)
        for (int i = 0; i < mList->count(); ++i)
            UpdateEntryCaption(i);
}

void TFrameOptionPicture::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

// Message boxes of this frame take the group title as their caption.
QString TFrameOptionPicture::Caption() const
{
    return mGroup->title();
}

void TFrameOptionPicture::Warn(const QString& text)
{
    ShowWarning(this, text, Caption());
}

// The dialog opens in the folder of the last chosen file; a cancelled dialog leaves that folder as
// it was.
QString TFrameOptionPicture::AskEntryFile(const QString& caption, const QString& filter)
{
    const QString file = GetOpenFileName(this, caption, mLastFolder, filter);
    if (!file.isEmpty())
        mLastFolder = QFileInfo(file).absolutePath();
    return file;
}

// The old editor's save callback is cleared before the new one is set. The new callback holds a
// QPointer, so a save after this frame is gone does nothing; the editor is also given the current
// region.
void TFrameOptionPicture::SetRtfEditor(TDlgRtfEditor* editor)
{
    if (mRtfEditor)
        mRtfEditor->SetOnSaved({});
    mRtfEditor = editor;
    if (mRtfEditor) {
        QPointer<TFrameOptionPicture> self(this);
        mRtfEditor->SetOnSaved([self](const QString& fileName, bool added) {
            if (self)
                self->EditorSaved(fileName, added);
        });
        mRtfEditor->SetRegion(mRegion);
    }
}

void TFrameOptionPicture::SetStockPicturePicker(StockPicturePicker picker)
{
    mPickStockPicture = std::move(picker);
}

void TFrameOptionPicture::SetOfficeConverter(std::shared_ptr<OfficeConverter> converter)
{
    mConverter = std::move(converter);
}

// The editor follows the region, the list is refilled, and the first entry is selected, which also
// makes it the region's current entry and emits OnEntryChanged. With no region or no entries
// nothing is selected and no signal goes out.
void TFrameOptionPicture::SetRegionInfo(TPictureRegionInfo* region)
{
    mRegion = region;
    if (mRtfEditor)
        mRtfEditor->SetRegion(region);
    FillList();
    if (mRegion && mList->count() > 0)
        SelectEntry(0);
}

void TFrameOptionPicture::FillList()
{
    // mActive stays raised while the list is rebuilt; each line is added empty and then captioned
    // from the entry at the same index.
    mActive = true;
    mList->clear();
    if (mRegion) {
        for (int i = 0; i < mRegion->Entries().Count(); ++i) {
            mList->addItem(QString());
            UpdateEntryCaption(i);
        }
    }
    mActive = false;
}

void TFrameOptionPicture::UpdateEntryCaption(int index)
{
    // Both the list and the region must hold the index; a list out of step with the region leaves
    // the line untouched.
    if (!mRegion || index < 0 || index >= mList->count() || index >= mRegion->Entries().Count())
        return;
    mList->item(index)->setText(PictureEntryRules::Caption(
        *mRegion->Entries()[index], mShowPath->isChecked(), PictureEntryRules::TypeLabels()));
}

void TFrameOptionPicture::SetShowPath(bool show)
{
    // toggled is connected to this method, so the box is set with its signals blocked to avoid
    // running it twice; the captions are then rebuilt with or without paths.
    if (mShowPath->isChecked() != show) {
        const QSignalBlocker blocker(mShowPath);
        mShowPath->setChecked(show);
    }
    for (int i = 0; i < mList->count(); ++i)
        UpdateEntryCaption(i);
}

int TFrameOptionPicture::SelectedIndex() const
{
    return mList->currentRow();
}

void TFrameOptionPicture::RefreshRegion()
{
    if (mRegion)
        mRegion->UpdateContent(nullptr);
}

int TFrameOptionPicture::RunDialog(QDialog& dialog)
{
    // mRunDialog, when set, runs the dialog in place of exec, and its result is returned the same
    // way.
    return mRunDialog ? mRunDialog(dialog) : dialog.exec();
}

// The list row is set under mActive, then the region's current entry follows and OnEntryChanged
// goes out. An index outside the region's entries does nothing.
void TFrameOptionPicture::SelectEntry(int index)
{
    if (!mRegion || index < 0 || index >= mRegion->Entries().Count())
        return;
    mActive = true;
    mList->setCurrentRow(index);
    mActive = false;
    mRegion->SetCurrentIndex(index);
    emit OnEntryChanged(mRegion);
}

// A new entry was added to the region and made current: its line, selected and captioned.
void TFrameOptionPicture::AddedEntry()
{
    // The line is appended, so its row is count minus one, and its caption is read from the
    // region's entry at that same index.
    mActive = true;
    mList->addItem(QString());
    const int index = mList->count() - 1;
    mList->setCurrentRow(index);
    mActive = false;
    UpdateEntryCaption(index);
    RefreshRegion();
    emit OnEntryChanged(mRegion);
}

void TFrameOptionPicture::NewRtf()
{
    // Needs both a region and an editor; the new text starts with no import file.
    if (!mRegion || !mRtfEditor)
        return;
    RunNewRtfEditor(QString());
}

// The rich-text editor in new mode: its first save makes the file and the entry.
void TFrameOptionPicture::RunNewRtfEditor(const QString& importFile)
{
    // After the dialog closes the region is redrawn; the listing of a saved new entry comes from
    // EditorSaved.
    mRtfEditor->SetRegion(mRegion);
    mRtfEditor->SetNewMode(true);
    mRtfEditor->SetImportFile(importFile);
    RunDialog(*mRtfEditor);
    RefreshRegion();
}

// The file a new entry is made from, asked under the menu command's caption ("" when there is
// no region or the user cancelled).
QString TFrameOptionPicture::AskNewEntryFile(const char* captionKey, const char* defaultCaption,
                                            const QString& filter)
{
    if (!mRegion)
        return QString();
    return AskEntryFile(kTexts.Text(captionKey, defaultCaption), filter);
}

void TFrameOptionPicture::AddFileEntry(int typeCode, const QString& file)
{
    // AddRtfRegion gives the new entry or null; only a made entry gets a line.
    if (mRegion->AddRtfRegion(typeCode, file, false, false))
        AddedEntry();
}

void TFrameOptionPicture::AddRtf()
{
    const QString file =
        AskNewEntryFile("mnuAddRtf.Caption", "添加超文本", PictureEntryRules::RtfFilter());
    if (!file.isEmpty())
        AddFileEntry(rtfRtf, file);
}

void TFrameOptionPicture::AddPicture()
{
    const QString file =
        AskNewEntryFile("mnuAddPicture.Caption", "添加图片", PictureEntryRules::PictureFilter());
    // The entry type is decided from the chosen file by PictureEntryType.
    if (!file.isEmpty())
        AddFileEntry(PictureEntryRules::PictureEntryType(file), file);
}

void TFrameOptionPicture::AddWord()
{
    // A Word file is not added directly: it is imported into the rich-text editor in new mode, and
    // only a save there makes the entry.
    if (!mRtfEditor)
        return;
    const QString file =
        AskNewEntryFile("mnuAddWord.Caption", "添加Word", PictureEntryRules::WordFilter());
    if (!file.isEmpty())
        RunNewRtfEditor(file);
}

void TFrameOptionPicture::AddExcel()
{
    // The workbook is saved as text by the office handler and a grid is made from that text; a
    // cancelled file dialog ends here.
    const QString file =
        AskNewEntryFile("mnuAddExcel.Caption", "添加Excel", PictureEntryRules::ExcelFilter());
    if (file.isEmpty())
        return;
    // The workbook's text lives only until the grid is made from it.
    QTemporaryFile text(InstallFolders::TempPath() + QStringLiteral("excel-XXXXXX.txt"));
    // The XXXXXX part becomes a unique name. If the file cannot be made, the failure is reported
    // as a failed conversion carrying the file's error text.
    if (!text.open()) {
        OfficeConversionResult failed;
        failed.error = OfficeConversionError::Failed;
        failed.detail = text.errorString();
        Warn(OfficeJob::FailureText(file, failed));
        return;
    }
    // Closed so the conversion can write to the path; the name stays valid and the file stays
    // until text is destroyed.
    text.close();
    const QString textFile = text.fileName();
    OfficeConversionResult outcome;
    bool saved = false;
    // A local copy keeps the converter alive for the whole job even if SetOfficeConverter replaces
    // mConverter meanwhile.
    const std::shared_ptr<OfficeConverter> converter = mConverter;
    // The frame is disabled while the job runs, so none of its buttons can start another action.
    setEnabled(false);
    OfficeJob::Run([&] {
        saved = TOfficeHandler::SaveExcelAsText(file, textFile, converter.get(), &outcome);
    });
    setEnabled(true);
    if (!saved) {
        // The message is given the converter's timeout, or the default when there is no converter.
        Warn(OfficeJob::FailureText(file, outcome,
                                    converter ? converter->TimeoutMs()
                                              : OfficeConverter::kDefaultTimeoutMs));
        return;
    }
    AddGrid(textFile);
}

void TFrameOptionPicture::AddGrid(const QString& textFile)
{
    if (!mRegion)
        return;
    // The entry is made and listed before the editor runs, so the editor works on the new entry's
    // file.
    const QString gridFile = InstallFolders::NewGridFileName();
    TRtfRegion* entry = mRegion->AddRtfRegion(rtfGrid, gridFile, true, false);
    if (!entry)
        return;
    AddedEntry();
    RunGridEditor(gridFile, textFile);
    // A new grid the editor did not save is no grid: the entry goes again.
    if (!QFileInfo::exists(entry->GetFullFileName()) && mRegion->GetCurrentRtfRegion() == entry) {
        // The entry must still be current, so DeleteCurrent removes this entry and no other; the
        // list line at the current row goes with it.
        const int row = mList->currentRow();
        mRegion->DeleteCurrent();
        mRegion->DoModified();
        mActive = true;
        delete mList->takeItem(row);
        // The list row follows whatever entry the region made current after the delete.
        mList->setCurrentRow(mRegion->CurrentIndex());
        mActive = false;
        emit OnEntryChanged(mRegion);
    }
    RefreshRegion();
}

void TFrameOptionPicture::RunGridEditor(const QString& gridFile, const QString& textFile)
{
    QPointer<TFrameOptionPicture> self(this);
    // The grid callback is set only while the editor runs and cleared after; the QPointer makes a
    // late bitmap after the frame is gone do nothing.
    TGridCtrlLib::SetCallback([self](const QImage& bitmap, int left, int top) {
        if (self)
            self->GridBitmapReady(bitmap, left, top);
    });
    // mRunGridEditor, when set, replaces the grid dialog; both get the grid file, the text file
    // and the colour mode.
    if (mRunGridEditor) {
        mRunGridEditor(gridFile, textFile, true, mColorMode);
    } else {
        const QString languageFile = TLanguageHandler::Current().CurrentFile();
        TGridCtrlLib::ShowGridDialog(gridFile, languageFile, textFile, true, mColorMode,
                                     GridEditorLanguage::Texts());
    }
    TGridCtrlLib::SetCallback({});
}

void TFrameOptionPicture::GridBitmapReady(const QImage& bitmap, int left, int top)
{
    if (!mRegion || bitmap.isNull())
        return;
    // The bitmap is converted to RGB888 and its first left columns and top rows cut off: a 200 x
    // 100 bitmap with left 10 and top 5 gives 190 x 95 from (10, 5). The region shows the cut
    // part; the full image with its offsets is saved only for a selected grid entry.
    const QImage full = bitmap.convertToFormat(QImage::Format_RGB888);
    const QImage cut = full.copy(left, top, full.width() - left, full.height() - top);
    mRegion->UpdateContentWithGrid(cut);
    const TRtfRegion* entry = mRegion->GetCurrentRtfRegion();
    if (mList->currentRow() >= 0 && entry && entry->GetRtfType() == rtfGrid)
        mRegion->SaveGridBitmap(*entry, {full, left, top});
}

void TFrameOptionPicture::AddStockPicture(int category)
{
    if (!mRegion)
        return;
    QStringList names;
    // mPickStockPicture, when set, gives the names directly; otherwise the resource dialog's
    // chosen indices are turned into names for the category. A cancelled dialog gives no names.
    if (mPickStockPicture) {
        names = mPickStockPicture(this, category);
    } else {
        TDlgSystemResources picker(this, category);
        if (RunDialog(picker) == QDialog::Accepted) {
            for (int index : picker.SelectedIndices())
                names << PictureEntryRules::StockPictureName(category, index);
        }
    }
    // Each name becomes its own entry, so each one adds a line and emits OnEntryChanged.
    for (const QString& name : names)
        AddSystemPicture(name);
}

void TFrameOptionPicture::AddSystemPicture(const QString& name)
{
    // Empty names are skipped.
    if (!mRegion || name.isEmpty())
        return;
    if (mRegion->AddRtfRegion(rtfSystem, name, false, false))
        AddedEntry();
}

void TFrameOptionPicture::DeleteEntry()
{
    if (!mRegion)
        return;
    const int row = mList->currentRow();
    // With no row selected, the message shows only when there are lines to select; an empty list
    // ends silently.
    if (row < 0) {
        if (mList->count() > 0)
            ShowInformation(this,
                            kTexts.Text("Messages.InfoSelectDeletedFile", "请选择要删除的文件！"),
                            Caption());
        return;
    }
    if (AskYesNo(this, kTexts.Text("Messages.ConfDeleteFile", "确认要删除吗？"), Caption()) !=
        QMessageBox::Yes)
        return;
    // The region's current entry is moved to the selected row first, since DeleteCurrent removes
    // the current one.
    if (mRegion->CurrentIndex() != row)
        mRegion->SetCurrentIndex(row);
    mRegion->DeleteCurrent();
    mRegion->DoModified();
    // The line is removed and the row moved to the region's new current entry under mActive, then
    // listeners are told and the region redrawn.
    mActive = true;
    delete mList->takeItem(row);
    mList->setCurrentRow(mRegion->CurrentIndex());
    mActive = false;
    emit OnEntryChanged(mRegion);
    RefreshRegion();
}

void TFrameOptionPicture::MoveEntry(bool up)
{
    if (!mRegion)
        return;
    const int row = mList->currentRow();
    // MoveTarget gives a negative value when the entry cannot move, and nothing changes then.
    const int target = PictureEntryRules::MoveTarget(mList->count(), row, up);
    if (target < 0)
        return;
    mRegion->ExchangeEntries(row, target);
    mActive = true;
    // takeItem and insertItem move the same item, caption included, so no caption is rebuilt.
    QListWidgetItem* item = mList->takeItem(row);
    mList->insertItem(target, item);
    mList->setCurrentRow(target);
    mActive = false;
    // The region's current entry follows the moved entry to its new row.
    mRegion->SetCurrentIndex(target);
    emit OnEntryChanged(mRegion);
}

void TFrameOptionPicture::OpenEntry(int index)
{
    if (!mRegion || index < 0 || index >= mRegion->Entries().Count())
        return;
    // The entry is selected first, then DecideOpen says how to open it.
    SelectEntry(index);
    TRtfRegion* entry = mRegion->Entries()[index];
    using PictureEntryRules::OpenAction;
    const PictureEntryRules::OpenDecision decision = PictureEntryRules::DecideOpen(*entry);
    switch (decision.action) {
    case OpenAction::Nothing:
        return;
    case OpenAction::Missing:
        Warn(kTexts.Text("Messages.WarnFileNotExists", "文件不存在！"));
        return;
    case OpenAction::Refused:
        Warn(kTexts.Format("Messages.WarnFileNotOpened",
                           "文件 %s 与条目的类型不符或是可执行文件，不能打开。", {decision.file}));
        return;
    case OpenAction::EditRtf:
        if (!mRtfEditor)
            return;
        // The editor opens the entry's file in edit mode for this region.
        mRtfEditor->SetRegion(mRegion);
        mRtfEditor->SetNewMode(false);
        // A text that was not read is said so; an empty editor is not shown over it.
        if (!mRtfEditor->LoadRtfFile(decision.file))
            return;
        RunDialog(*mRtfEditor);
        RefreshRegion();
        return;
    case OpenAction::EditPicture: {
        TFormPicEdit form(this);
        // The picture editor opens with the region's content rectangle and colour mode; a picture
        // it cannot read gives a warning and no editor.
        if (!form.OpenForRegion(decision.file, mRegion->GetContentRect(), mColorMode)) {
            Warn(TLanguageHandler::Current().GetMessageFmt(
                QStringLiteral("PictureLoadFail"), QString::fromUtf8("无法读取图片文件 %s。"),
                {decision.file}));
            return;
        }
        QPointer<TFrameOptionPicture> self(this);
        // The callback keeps the entry pointer; PictureSaved checks it still belongs to the region
        // before using it.
        form.SetOnChanged([self, entry](const QString& saved) {
            if (self)
                self->PictureSaved(entry, saved);
        });
        RunDialog(form);
        return;
    }
    case OpenAction::EditGrid:
        // An existing grid opens with no text file, then the region is redrawn.
        RunGridEditor(decision.file, QString());
        RefreshRegion();
        return;
    case OpenAction::OpenWithSystem:
        // A failure to hand the file to the desktop is reported.
        if (!DesktopService::Current().OpenUrl(QUrl::fromLocalFile(decision.file)))
            Warn(kTexts.Format("Messages.OpenFileFail", "无法打开文件 %s。", {decision.file}));
        return;
    }
}

void TFrameOptionPicture::PictureSaved(TRtfRegion* entry, const QString& savedFile)
{
    if (!mRegion || mRegion->Entries().IndexOf(entry) < 0)
        return;
    // An earlier edit's picture was this entry's own, never in a saved project: it goes.
    const QString previous = entry->GetFullFileName();
    // Only an owned previous file inside the project is deleted, and only when the new file
    // differs; a file not owned, or outside the project, is kept.
    if (entry->Owned() && previous != savedFile && ProjectPaths::IsInsideProject(previous))
        QFile::remove(previous);
    // The entry now points at the saved picture and owns it, so the next save may remove it.
    entry->SetFileName(savedFile);
    entry->SetOwned(true);
    mRegion->DoModified();
    UpdateEntryCaption(mRegion->Entries().IndexOf(entry));
    RefreshRegion();
}

// Only added matters: a new entry is listed and selected, otherwise the region is only redrawn.
// The file name is not used.
void TFrameOptionPicture::EditorSaved(const QString&, bool added)
{
    if (!mRegion)
        return;
    if (added)
        AddedEntry();
    else
        RefreshRegion();
}
