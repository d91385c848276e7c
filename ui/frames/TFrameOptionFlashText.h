// The option frame of a flash-text region: one line of at most 25 characters and its font. Every
// edit is written into the region at once through its setters, which mark the project modified
// and redraw the preview.
//
// Owner's interface:
//   SetRegionInfo(region)     loads the region (null: nothing shown; set null before freeing it)
//   SetColorMode / SetColorGrayed  the screen's colours, forwarded to the colour list
//   OnChange(this)            after every edit written into the region
//   Retranslate()             on a language switch (also on QEvent::LanguageChange)
#pragma once

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QToolButton;
class TEasyColorComboBox;
class TFlashTextRegionInfo;

class TFrameOptionFlashText : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxTextLength = 25;

    explicit TFrameOptionFlashText(QWidget* parent = nullptr);
    ~TFrameOptionFlashText() override;

    TFlashTextRegionInfo* RegionInfo() const { return mRegion; }
    void SetRegionInfo(TFlashTextRegionInfo* region);

    quint8 ColorMode() const;
    void SetColorMode(quint8 mode);
    quint8 ColorGrayed() const;
    void SetColorGrayed(quint8 grayed);
    // True while the frame fills its controls: edits then write nothing back.
    bool Active() const { return mActive; }
    void Retranslate();

    QLineEdit* TextEdit() const { return mText; }
    QComboBox* FontNameBox() const { return mFontName; }
    QComboBox* FontSizeBox() const { return mFontSize; }
    TEasyColorComboBox* FontColorBox() const { return mFontColor; }

signals:
    void OnChange(QObject* sender);

protected:
    void changeEvent(QEvent* event) override;

private:
    void StoreFont();
    void StoreText();

    TFlashTextRegionInfo* mRegion = nullptr;
    bool mActive = false;
    QGroupBox* mGroup = nullptr;
    QComboBox* mFontName = nullptr;
    QComboBox* mFontSize = nullptr;
    TEasyColorComboBox* mFontColor = nullptr;
    QToolButton* mBold = nullptr;
    QToolButton* mItalic = nullptr;
    QToolButton* mUnderline = nullptr;
    QLineEdit* mText = nullptr;
};
