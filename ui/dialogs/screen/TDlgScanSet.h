// The scan-set dialog ("扫描方式设置"): edits one scan set of the installation's list, or a new
// one. Opened from the screen parameters.
//
// Made with the installation's configuration handler and the set's index (-1 for a new set);
// its result is Accepted once the set was stored, Rejected otherwise. A built-in set is shown
// read-only.
#pragma once

#include "ui/dialogs/card/TCardDialogBase.h"
#include "ui/dialogs/screen/TDlgScanSetLogic.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TDlgScanSet : public TCardDialogBase
{
    Q_OBJECT

public:
    TDlgScanSet(TSystemConfigHandler& handler, int editIndex, QWidget* parent = nullptr);
    ~TDlgScanSet() override;

    TDlgScanSetLogic& Logic() { return mLogic; }
    TDlgScanSetLogic::TForm Form() const;
    void ShowForm(const TDlgScanSetLogic::TForm& form);

protected:
    void Retranslate() override;

private:
    void OnOk();

    TDlgScanSetLogic mLogic;
    QWidget* mPanel;
    QLineEdit* mName;
    QList<QPair<QLabel*, QComboBox*>> mLists;
    QLabel* mLabelName;
    QComboBox* mScanType;
    QComboBox* mWrap;
    QComboBox* mWinding;
    QComboBox* mScanLines;
    QComboBox* mStr;
    QComboBox* mSecondaryWind;
    QComboBox* mDecoding;
    QComboBox* mMirror;
    QComboBox* mDataPolarity;
    QCheckBox* mJiaoTi;
    QPushButton* mOk;
    QPushButton* mCancel;
};
