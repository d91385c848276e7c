// The one rich-text editor window of the program. The main window makes it once and shows it
// modally whenever a rich-text entry of a picture region is made, imported from Word or
// opened; the picture option frame sets its region, mode and import file and receives the
// notice of every save.
//
// Use:   editor.SetRegion(region); editor.SetNewMode(true) or editor.LoadRtfFile(file);
//        editor.SetImportFile(doc) (new mode only); editor.exec();
//        editor.SetOnSaved(...) once; SetColorMode / SetColorGrayed from the screen's colours.
// The owner calls SetRegion(nullptr) before the region is freed.
#pragma once

#include "ui/editors/RtfEditorSession.h"

#include <QDialog>

#include <memory>

class OfficeConverter;
class QMenu;
class QWidget;
class TEasyOleRichEdit;
class TPictureRegionInfo;
class TRichTextToolBar;

class TDlgRtfEditor : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgRtfEditor(QWidget* parent = nullptr);
    ~TDlgRtfEditor() override;

    TPictureRegionInfo* Region() const { return mSession.Region(); }
    void SetRegion(TPictureRegionInfo* region);
    bool IsNew() const { return mSession.IsNew(); }
    void SetNewMode(bool isNew);
    bool Modified() const { return mSession.Modified(); }
    const QString& ImportFile() const { return mImportFile; }
    // A Word document converted and loaded when the window is shown in new mode ("" none).
    void SetImportFile(const QString& fileName) { mImportFile = fileName; }
    void SetOnSaved(RtfEditorSession::SavedHandler handler);

    // A file that exists but cannot be opened, or whose RTF is refused, is said so (the file
    // stays as it is) and leaves the editor empty and read-only: false, the editor is not to
    // be shown. A missing file leaves it empty (true: the text typed becomes the file's).
    bool LoadRtfFile(const QString& fileName);
    bool SaveRtfFile(const QString& fileName) const { return mSession.SaveRtfFile(fileName); }
    // Saves as closing does (a failure is shown).
    bool Save();

    quint8 ColorMode() const;
    void SetColorMode(quint8 mode);
    quint8 ColorGrayed() const;
    void SetColorGrayed(quint8 grayed);

    // The office that converts Word documents (tests give a stub); the installed one by default.
    void SetOfficeConverter(std::shared_ptr<OfficeConverter> converter);
    // Runs the import of ImportFile now (the window does it once, shortly after showing).
    void ImportWordFile();
    bool Importing() const { return mImporting; }

    // Every text again in the current language; also on QEvent::LanguageChange.
    void Retranslate();

    TEasyOleRichEdit* Editor() const { return mEdit; }
    RtfEditorSession& Session() { return mSession; }
    // The right margin now in effect (pixels).
    int RightMargin() const { return mRightMargin; }
    void UpdateRightMargin();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void RefreshToolBar();
    void TextChanged();
    void ShowEditorMenu(const QPoint& position);
    void SetBusy(bool busy);
    // The warning for a file whose text was not read, with the reason.
    static QString NotReadText(const QString& fileName, const QString& reason);

    TEasyOleRichEdit* mEdit = nullptr;
    RtfEditorSession mSession;
    QWidget* mPanelText = nullptr;
    TRichTextToolBar* mToolBar = nullptr;
    QMenu* mEditorMenu = nullptr;
    QAction* mCopy = nullptr;
    QAction* mPaste = nullptr;
    QAction* mSelectAll = nullptr;
    QString mImportFile;
    std::shared_ptr<OfficeConverter> mConverter;
    bool mSuppress = false;
    bool mImporting = false;
    int mRightMargin = 0;
};
