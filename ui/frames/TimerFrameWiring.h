// Wiring of the controls every timer option frame shares to the frame's rules.
#pragma once

#include "ui/controls/TEasyColorComboBox.h"
#include "ui/frames/TimerFrameControls.h"
#include "ui/frames/TimerOptionRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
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

// The fixed-text switch: `beforeWrite(on)` sets what the switch enables on the frame, then the
// rules write the switch into the region.
template <class Rules, class BeforeWrite>
void WireTextSwitch(QObject* context, const FontControls& font, Rules& rules,
                    BeforeWrite beforeWrite)
{
    QObject::connect(font.chkEnabledText, &QCheckBox::toggled, context,
                     [&rules, beforeWrite](bool on) {
                         beforeWrite(on);
                         rules.EnabledTextChanged(on);
                     });
}

// The "换行" box and the fixed-text switch of timing and temperature. Switching the fixed text
// off for a region unticks the box without a write of its own (the rules clear it with the
// fixed text); `applyEnabled` sets what the switch enables first.
template <class Rules, class Apply>
void WireTwoLineText(QObject* context, const FontControls& font, QCheckBox* twoLine, Rules& rules,
                     Apply applyEnabled)
{
    QObject::connect(twoLine, &QCheckBox::toggled, context,
                     [&rules](bool on) { rules.TwoLineChanged(on); });
    WireTextSwitch(context, font, rules, [&rules, twoLine, applyEnabled](bool on) {
        applyEnabled();
        if (!on && rules.Target()) {
            const QSignalBlocker blocker(twoLine);
            twoLine->setChecked(false);
        }
    });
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
