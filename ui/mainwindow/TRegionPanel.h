// The property panel of the main window's bottom area for programs and regions: the base
// information (name, position, size), the place of the kind's option frame, the display
// settings, the flash border and the place of the dynamic-background frame, left to right;
// a hidden group takes no room. Every control carries its tag and reports through one signal.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class TEasySpinEdit;
class TFlashBorderComboBox;

class TRegionPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TRegionPanel(QWidget* parent = nullptr);

    // The tag of a control of the panel (0 for anything else).
    static int Tag(const QObject* control);
    // The control with a tag.
    QObject* Control(int tag) const;

    // The option frames' places: a frame put there is shown alone, taking its own width.
    void AddRegionFrame(QWidget* frame);
    void AddDynamicBackgroundFrame(QWidget* frame);

    // Texts and list items in the current language; the lists keep their selection.
    void Retranslate();
    // Puts the speed texts into the region's and the border's speed lists.
    void FillSpeedList(QComboBox* list, const QStringList& items);

    // The 51 display modes and their built-in names.
    static QStringList DisplayModeNames();
    static QStringList DisplayStyleNames();
    static QStringList BorderDirectionNames();

    QGroupBox* GroupBoxBaseInfo;
    QLineEdit* edtRegionName;
    TEasySpinEdit* edtRegionX;
    TEasySpinEdit* edtRegionY;
    TEasySpinEdit* edtRegionWidth;
    TEasySpinEdit* edtRegionHeight;

    QWidget* PanelRegionInfo;

    QGroupBox* GroupBoxDisplayInfo;
    QLabel* lblDisplayMode;
    QComboBox* cmbDisplayMode;
    QLabel* lblDisplayStyle;
    QComboBox* cmbDisplayStyle;
    QLabel* lblClearMode;
    QComboBox* cmbClearMode;
    QComboBox* cmbSpeed;
    TEasySpinEdit* edtDisplayDelay;
    QCheckBox* chkContinuousLeft;
    QCheckBox* chkContinuousTop;

    QGroupBox* GroupBoxFlashBorder;
    QCheckBox* chkFlashBorderEnabled;
    QRadioButton* optFlashBorderOneColor;
    TFlashBorderComboBox* cmbFlashBorderOneColor;
    QRadioButton* optFlashBorderFlashColor;
    TFlashBorderComboBox* cmbFlashBorderFlashColor;
    QComboBox* cmbFlashBorderSpeed;
    QComboBox* cmbFlashBorderDirection;

    QWidget* PanelDynamicBackground;

signals:
    // A control of the panel changed (its tag tells which).
    void OptionChanged(QObject* sender);

private:
    void Tagged(QObject* control, int tag);
    QLabel* NewLabel(const char* name);

    QHBoxLayout* mRegionInfoLayout = nullptr;
    QHBoxLayout* mDynamicBackgroundLayout = nullptr;
    QList<QLabel*> mLabels;
};
