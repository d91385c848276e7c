// The option frame of a picture region: its entry list (rich texts, pictures, GIF animations,
// library pictures, Word and Excel documents, grids), adding, deleting and reordering entries,
// and the editor of each entry.
//
// Owner's interface (the main window):
//   SetRtfEditor(editor)      the program's one rich-text editor (not owned); the frame receives
//                             its notices of saved files
//   SetRegionInfo(region)     loads the region (null: nothing shown; set null before freeing it)
//   SetColorMode / SetColorGrayed  the screen's colours (handed to the picture and grid editors)
//   AddSystemPicture(name)    a library picture dropped on the frame
//   OnEntryChanged(region)    after the entry list or the selection changed
//   Retranslate()             on a language switch (also on QEvent::LanguageChange)
// Hooks with working defaults, replaceable by the owner and by tests:
//   SetDialogRunner           how the editors are shown (default: exec())
//   SetGridEditorRunner       how the grid editor runs (default: the grid library)
//   SetStockPicturePicker     what "add library picture" asks (default: the resource picker)
//   SetOfficeConverter        the office that turns workbooks into text (default: installed)
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class OfficeConverter;
class QCheckBox;
class QDialog;
class QGroupBox;
class QImage;
class QListWidget;
class QMenu;
class QToolButton;
class TDlgRtfEditor;
class TPictureRegionInfo;
class TRtfRegion;

class TFrameOptionPicture : public QWidget
{
    Q_OBJECT

public:
    using DialogRunner = std::function<int(QDialog& dialog)>;
    using GridEditorRunner = std::function<bool(const QString& gridFile, const QString& textFile,
                                                bool showEditor, int colorMode)>;
    // The names of the pictures chosen from a category of the library
    // ("<label>_<category>_<index>"; none when cancelled).
    using StockPicturePicker = std::function<QStringList(QWidget* owner, int category)>;

    explicit TFrameOptionPicture(QWidget* parent = nullptr);
    ~TFrameOptionPicture() override;

    TPictureRegionInfo* RegionInfo() const { return mRegion; }
    void SetRegionInfo(TPictureRegionInfo* region);
    void SetRtfEditor(TDlgRtfEditor* editor);
    TDlgRtfEditor* RtfEditor() const { return mRtfEditor; }

    quint8 ColorMode() const { return mColorMode; }
    void SetColorMode(quint8 mode) { mColorMode = mode; }
    quint8 ColorGrayed() const { return mColorGrayed; }
    void SetColorGrayed(quint8 grayed) { mColorGrayed = grayed; }
    // True while the frame fills its list: selections then write nothing back.
    bool Active() const { return mActive; }

    void SetDialogRunner(DialogRunner runner) { mRunDialog = std::move(runner); }
    void SetGridEditorRunner(GridEditorRunner runner) { mRunGridEditor = std::move(runner); }
    void SetStockPicturePicker(StockPicturePicker picker);
    void SetOfficeConverter(std::shared_ptr<OfficeConverter> converter);

    // --- Commands (the buttons and menu items call these).
    void NewRtf();
    void AddRtf();
    void AddPicture();
    void AddWord();
    void AddExcel();
    void AddGrid(const QString& textFile = QString());
    // Asks for pictures of the library's category and adds an entry for each.
    void AddStockPicture(int category);
    void AddSystemPicture(const QString& name);
    void DeleteEntry();
    void MoveEntry(bool up);
    void OpenEntry(int index);
    void SelectEntry(int index);
    void SetShowPath(bool show);

    void Retranslate();
    QListWidget* List() const { return mList; }
    int SelectedIndex() const;

signals:
    void OnEntryChanged(TPictureRegionInfo* region);

protected:
    void changeEvent(QEvent* event) override;

private:
    void BuildControls();
    void FillList();
    void AddedEntry();
    void UpdateEntryCaption(int index);
    void RefreshRegion();
    int RunDialog(QDialog& dialog);
    void EditorSaved(const QString& fileName, bool added);
    void GridBitmapReady(const QImage& bitmap, int left, int top);
    void RunGridEditor(const QString& gridFile, const QString& textFile);
    void PictureSaved(TRtfRegion* entry, const QString& savedFile);
    QString Caption() const;
    void Warn(const QString& text);
    // The file the user picks for a new entry, or empty; the folder is offered again next time.
    QString AskEntryFile(const QString& caption, const QString& filter);
    QString AskNewEntryFile(const char* captionKey, const char* defaultCaption,
                            const QString& filter);
    void AddFileEntry(int typeCode, const QString& file);
    void RunNewRtfEditor(const QString& importFile);

    TPictureRegionInfo* mRegion = nullptr;
    TDlgRtfEditor* mRtfEditor = nullptr;
    quint8 mColorMode = 0;
    quint8 mColorGrayed = 0;
    bool mActive = false;
    QString mLastFolder;
    DialogRunner mRunDialog;
    GridEditorRunner mRunGridEditor;
    StockPicturePicker mPickStockPicture;
    std::shared_ptr<OfficeConverter> mConverter;

    QGroupBox* mGroup = nullptr;
    QListWidget* mList = nullptr;
    QCheckBox* mShowPath = nullptr;
    QToolButton* mNewRtf = nullptr;
    QToolButton* mAddPicture = nullptr;
    QToolButton* mAddGrid = nullptr;
    QToolButton* mAddWord = nullptr;
    QToolButton* mAddExcel = nullptr;
    QToolButton* mDelete = nullptr;
    QToolButton* mUp = nullptr;
    QToolButton* mDown = nullptr;
    QMenu* mAddMenu = nullptr;
    QAction* mMenuNewRtf = nullptr;
    QAction* mMenuAddRtf = nullptr;
    QAction* mMenuAddPicture = nullptr;
    QAction* mMenuAddWord = nullptr;
    QAction* mMenuAddExcel = nullptr;
    QAction* mMenuAddGrid = nullptr;
    QMenu* mStockMenu = nullptr;
    QList<QAction*> mStockCategories;
};
