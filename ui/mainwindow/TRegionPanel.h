// The property panel of the main window's bottom area for programs and regions: the base
// information (name, position, size), the place of the kind's option frame, the display
// settings and the place of the dynamic-background frame, left to right in one row, the flash
// border below the base information; a hidden group takes no room. The panel keeps one height
// whatever it shows, so the canvas above it stays put from one selection to the next. Every control
// carries its tag and reports through one signal; the controls' values are read and filled as one
// set of values.
#pragma once

#include "ui/mainwindow/TRegionOptionRules.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;
class TEasySpinEdit;
class TFlashBorderComboBox;

class TRegionPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TRegionPanel(QWidget* parent = nullptr);

    // The values the panel's controls show, one per tagged control. A fill sets the values
    // given and keeps the others; a read gives every value. Lists give their item index.
    struct Values
    {
        std::optional<QString> Name;
        std::optional<int> X;
        std::optional<int> Y;
        std::optional<int> Width;
        std::optional<int> Height;
        std::optional<int> DisplayMode;
        std::optional<int> DisplayStyle;
        std::optional<int> ClearMode;
        // The item of the speed: the speed less one.
        std::optional<int> Speed;
        std::optional<int> Delay;
        std::optional<bool> ContinuousLeft;
        std::optional<bool> ContinuousTop;
        std::optional<bool> BorderEnabled;
        // One colour chosen; otherwise flash colours.
        std::optional<bool> BorderOneColor;
        std::optional<int> BorderOneColorPattern;
        std::optional<int> BorderFlashColorPattern;
        std::optional<int> BorderSpeed;
        std::optional<int> BorderDirection;
    };
    Values Read() const;
    void Fill(const Values& values);
    // The number in a position or size field is below the field's smallest: it is still
    // being typed.
    bool BelowSmallest(int tag) const;

    // The parts of the panel that show or hide.
    enum class Part
    {
        BaseInfo,
        RegionFrame,
        DisplayInfo,
        // The display-mode list with its label, and the dynamic-style list with its label.
        ModeList,
        StyleList,
        ContinuousLeft,
        ContinuousTop,
        FlashBorder,
        DynamicBackground,
    };
    void ShowPart(Part part, bool shown);
    bool PartShown(Part part) const;
    // The border controls follow the border's switch and the colour family chosen.
    void SetBorderEnables(const TRegionOptionRules::BorderEnables& enables);

    // The tag of a control of the panel (0 for anything else).
    static int Tag(const QObject* control);
    // The control with a tag.
    QObject* Control(int tag) const;

    // The option frames' places: a frame put there is shown alone, taking its own width.
    void AddRegionFrame(QWidget* frame);
    void AddDynamicBackgroundFrame(QWidget* frame);
    // The region frame's place takes the width the frame asks for in the current language.
    // A frame that took its new texts while hidden still holds the sizes of the old ones: each
    // of its controls is asked again.
    void FitRegionFrame(QWidget* frame);
    // The panel's one height: that of its tallest group or frame, whichever kind is shown, with
    // every row of the display group. The panel takes it whenever a frame joins it or a frame
    // took new texts.
    int UniformHeight() const;
    void FitHeight();

    // Texts and list items in the current language; the lists keep their selection.
    void Retranslate();
    // Puts the speed texts into the region's and the border's speed lists.
    void FillSpeedList(QComboBox* list, const QStringList& items);
    // The region's speed list and the border's.
    QList<QComboBox*> SpeedLists() const;
    // The border's two pattern lists get their patterns, the first of each selected.
    void FillBorderPatterns();

    // The 51 display modes and their built-in names.
    static QStringList DisplayModeNames();
    static QStringList DisplayStyleNames();
    static QStringList BorderDirectionNames();

signals:
    // A control of the panel changed: the control's tag.
    void OptionChanged(int tag);

private:
    void Tagged(QObject* control, int tag);
    QLabel* NewLabel(const char* name);
    TEasySpinEdit* SpinOf(int tag) const;

    QWidget* PanelBaseAndBorder;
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

    QVBoxLayout* mBaseAndBorderLayout = nullptr;
    QHBoxLayout* mRegionInfoLayout = nullptr;
    QHBoxLayout* mDynamicBackgroundLayout = nullptr;
    QList<QLabel*> mLabels;
};
