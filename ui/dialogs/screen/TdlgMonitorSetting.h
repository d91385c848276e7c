// The screen parameter dialog ("屏幕参数"): size, colour, card model, board type (scan set) and
// the advanced timing values of a screen, with the read-back of the card's own parameters.
//
// Made with the screen (not owned; null for a screen still to be made) and whether the dialog
// may be left without OK (false for the first screen of a project). Shown modally; its result
// is Accepted after OK, which writes the values into the given screen; without a screen the
// caller writes them with Logic().ApplyTo(). Everything before OK, read-backs included, stays
// in the dialog. Closing is refused during a read-back, and without MayCancel except by OK.
#pragma once

#include "ui/dialogs/card/TCardDialogBase.h"
#include "ui/dialogs/screen/TdlgMonitorSettingLogic.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;
class TEasySpinEdit;
class TEasySpinFloatEdit;

class TdlgMonitorSetting : public TCardDialogBase
{
    Q_OBJECT

public:
    TdlgMonitorSetting(TMonitorInfo* monitor, bool mayCancel, QWidget* parent = nullptr,
                       TSystemConfigHandler* config = nullptr,
                       TCardModelInfoHandler* models = nullptr);
    ~TdlgMonitorSetting() override;

    TdlgMonitorSettingLogic& Logic() { return mLogic; }
    bool MayCancel() const { return mMayCancel; }

protected:
    void showEvent(QShowEvent* event) override;
    bool MayClose(int result) const override;
    void Closing(int result) override;
    void Retranslate() override;

private:
    void Refresh();
    void LoadDescription();
    void SetReading(bool reading);
    void AddBoard();
    void EditBoard();
    void DeleteBoard();

    TdlgMonitorSettingLogic mLogic;
    TMonitorInfo* mMonitor;
    bool mMayCancel;
    bool mFilling = false;
    QString mDescribedModel;
    QWidget* mMain;
    QLabel* mLabelWidth;
    TEasySpinEdit* mWidth;
    QLabel* mLabelHeight;
    TEasySpinEdit* mHeight;
    QLabel* mLabelColor;
    QComboBox* mColor;
    QLabel* mLabelGray;
    QComboBox* mGray;
    QLabel* mLabelCardType;
    QComboBox* mCardModel;
    QLabel* mLabelBoardType;
    QComboBox* mBoardType;
    QPushButton* mEditBoard;
    QPushButton* mAddBoard;
    QPushButton* mDeleteBoard;
    QLabel* mLabelCardParams;
    QTextEdit* mCardParams;
    QLabel* mDePrompt;
    QLabel* mDePromptNote;
    QFrame* mAdvancedPanel;
    QLabel* mLabelThreshold;
    TEasySpinEdit* mThreshold;
    QLabel* mLabelDotFrequency;
    TEasySpinEdit* mDotFrequency;
    QCheckBox* mDotFrequencyAuto;
    QLabel* mLabelLineBlanking;
    TEasySpinEdit* mLineBlanking;
    QCheckBox* mLineBlankingAuto;
    QLabel* mLabelInterlace;
    TEasySpinEdit* mInterlace;
    QLabel* mLabelGamma;
    TEasySpinFloatEdit* mGamma;
    QTextEdit* mAdvancedHelp;
    QPushButton* mOk;
    QPushButton* mReadParams;
    QPushButton* mAdvanced;
    QLabel* mLabelAdvanced;
};
