// Wiring of the controls every timer option frame shares to the frame's rules.
#pragma once

#include "ui/controls/TEasyColorComboBox.h"
#include "ui/frames/TimerFrameControls.h"
#include "ui/frames/TimerOptionRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

// The font and fixed-text controls; the fixed-text switch is left to the frame, whose enable
// logic differs by kind.
template <class Rules>
void WireFontControls(QObject* context, const FontControls& font, Rules& rules)
{
    QObject::connect(font.cmbFontName, &QComboBox::currentTextChanged, context,
                     [&rules](const QString& name) { rules.FontNameChosen(name); });
    QObject::connect(font.cmbFontSize, &QComboBox::currentTextChanged, context,
                     [&rules](const QString& text) { rules.FontSizeChosen(text); });
    QObject::connect(font.cmbFontColor, &TEasyColorComboBox::OnChange, context,
                     [&rules, list = font.cmbFontColor] {
                         rules.FontColorChosen(list->SelectedColor());
                     });
    const std::pair<QToolButton*, int> styles[] = {{font.ToolButtonBold, kStyleBold},
                                                   {font.ToolButtonItalic, kStyleItalic},
                                                   {font.ToolButtonUnderline, kStyleUnderline}};
    for (const auto& [button, bit] : styles)
        QObject::connect(button, &QToolButton::toggled, context,
                         [&rules, bit = bit](bool on) { rules.FontStyleToggled(bit, on); });
    QObject::connect(font.edtText, &QLineEdit::textChanged, context,
                     [&rules](const QString& text) { rules.TextChanged(text); });
}

template <class Rules>
void WireTimeDelt(QObject* context, const TimeDeltControls& delt, Rules& rules)
{
    QObject::connect(delt.cmbDeltType, qOverload<int>(&QComboBox::currentIndexChanged), context,
                     [&rules](int item) { rules.DeltSignChosen(item); });
    QObject::connect(delt.cmbDeltHour, qOverload<int>(&QComboBox::currentIndexChanged), context,
                     [&rules](int item) { rules.DeltHourChosen(item); });
    QObject::connect(delt.cmbDeltMinute, qOverload<int>(&QComboBox::currentIndexChanged),
                     context, [&rules](int item) { rules.DeltMinuteChosen(item); });
}

// A colour list's choice handed to a rules handler.
template <class Handler>
void WireColorList(QObject* context, TEasyColorComboBox* list, Handler handler)
{
    QObject::connect(list, &TEasyColorComboBox::OnChange, context,
                     [list, handler] { handler(list->SelectedColor()); });
}
