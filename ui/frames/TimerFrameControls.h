// The controls the clock, watch, timing and temperature option frames share: the font (face,
// size, bold, italic, underline), the fixed text (switch, text, colour) and the time offset of
// clock and watch, with their texts and how a region's values are shown on them. The frames lay
// them out and wire them to their rules.
#pragma once

#include "model/regions/TimerRegionTexts.h"

#include <QFont>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;
class TEasyColorComboBox;
class TEasySpinBase;
class TextSection;

struct FontControls
{
    // The font controls in their own group "GroupBoxFont" (clock, timing, temperature) or,
    // without it, in `textGroup` (watch). `textGroup` is "GroupBoxText".
    FontControls(QWidget* parent, bool ownFontGroup);

    void Translate(const TextSection& texts) const;
    // The region's font, colour and fixed text on the controls; a face that the font list
    // lacks is added to it, so the list always shows the region's face.
    void Fill(const QFont& font, quint32 color, bool enabledText, const QString& text) const;
    // The fixed-text controls enabled by the switch.
    void ApplyTextEnabled() const;

    QGroupBox* GroupBoxFont = nullptr;
    QGroupBox* GroupBoxText;
    QComboBox* cmbFontName;
    QComboBox* cmbFontSize;
    QToolButton* ToolButtonBold;
    QToolButton* ToolButtonItalic;
    QToolButton* ToolButtonUnderline;
    QCheckBox* chkEnabledText;
    QLineEdit* edtText;
    TEasyColorComboBox* cmbFontColor;
};

struct TimeDeltControls
{
    explicit TimeDeltControls(QWidget* parent);

    void Translate(const TextSection& texts) const;
    void Fill(const TTimeDelt& delt) const;

    QGroupBox* GroupBoxTimeDiff;
    QComboBox* cmbDeltType;
    QComboBox* cmbDeltHour;
    QLabel* LabelDeltHour;
    QComboBox* cmbDeltMinute;
    QLabel* LabelDeltMinute;
};

// The widget under its object name, which tests and the language files find it by.
template <class T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The "换行" box of timing and temperature ("chkTwoLine"), below the fixed text in its group.
QCheckBox* AddTwoLineBox(const FontControls& font);

// A spin edit as high as a line edit and `width` wide.
void FitSpinEdit(TEasySpinBase* edit, int width);
// Selects the item with that text (none when missing).
void SelectText(QComboBox* list, const QString& text);
