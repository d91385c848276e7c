// The option frame of a text region: its rich text in an editor with a formatting tool bar. The
// main window makes it once and gives it the selected text region.
//
// Owner's interface:
//   SetRegionInfo(region)     loads the region (null: nothing shown; set null before freeing it)
//   SetColorMode / SetColorGrayed  the screen's colours, forwarded to the colour list
//   OnChange(editor)          after every edit or format change; the frame has already written
//                             the text into the region (UpdateContent), which marks it modified
//                             and redraws its preview
//   Retranslate()             on a language switch (also on QEvent::LanguageChange)
#pragma once

#include <QWidget>

class QGroupBox;
class QMenu;
class TEasyOleRichEdit;
class TRichTextToolBar;
class TTextRegionInfo;

class TFrameOptionText : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameOptionText(QWidget* parent = nullptr);
    ~TFrameOptionText() override;

    TTextRegionInfo* RegionInfo() const { return mRegion; }
    void SetRegionInfo(TTextRegionInfo* region);

    quint8 ColorMode() const;
    void SetColorMode(quint8 mode);
    quint8 ColorGrayed() const;
    void SetColorGrayed(quint8 grayed);

    // True while the frame fills its controls: edits then write nothing back.
    bool Active() const { return mActive; }

    // Pastes from the clipboard by the frame's rule: trailing line breaks leave only the
    // stripped plain text, the caret at its end.
    void Paste();
    void Retranslate();

    TEasyOleRichEdit* Editor() const { return mEdit; }

signals:
    void OnChange(QObject* sender);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void RefreshToolBar();
    void Changed();
    void SetAlignment(int alignment);
    void ShowEditorMenu(const QPoint& position);

    TTextRegionInfo* mRegion = nullptr;
    bool mActive = false;
    bool mRefused = false; // the region's stored text could not be read
    QGroupBox* mGroup = nullptr;
    TRichTextToolBar* mToolBar = nullptr;
    TEasyOleRichEdit* mEdit = nullptr;
    QMenu* mEditorMenu = nullptr;
    QAction* mCopy = nullptr;
    QAction* mPaste = nullptr;
    QAction* mSelectAll = nullptr;
};
