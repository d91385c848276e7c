// The temperature region's options.
#include "ui/frames/TFrameOptionTempreture.h"

#include "core/language/TextSection.h"
#include "ui/controls/TEasySpinFloatEdit.h"
#include "ui/frames/TimerFrameWiring.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

TFrameOptionTempreture::TFrameOptionTempreture(QWidget* parent)
    : TimerRegionFrame(parent), mGroup(Named(new QGroupBox(this), "GroupBoxRegionInfo")),
      mModeLabel(Named(new QLabel(mGroup), "LabelMode")),
      mCelsius(Named(new QRadioButton(mGroup), "optCelsius")),
      mFahrenheit(Named(new QRadioButton(mGroup), "optFahrenheit")),
      mDeltLabel(Named(new QLabel(mGroup), "LabelDelt")),
      mDelt(Named(new TEasySpinFloatEdit(mGroup), "edtDelt")),
      mNumberColorLabel(Named(new QLabel(mGroup), "LabelNumberColor")),
      mNumberColor(Named(new TEasyColorComboBox(mGroup), "cmbNumberColor")),
      mUnitColorLabel(Named(new QLabel(mGroup), "LabelUnitColor")),
      mUnitColor(Named(new TEasyColorComboBox(mGroup), "cmbUnitColor")), mFont(this, true),
      mTwoLine(AddTwoLineBox(mFont))
{
    // The default is checked before the toggled signals are connected below, so setting it here
    // writes no mode into any region.
    mCelsius->setChecked(true);
    // The correction's range comes from the rules' constants; each step of the edit is 0.1.
    mDelt->SetMin(TempretureOptionRules::kMinDelt);
    mDelt->SetMax(TempretureOptionRules::kMaxDelt);
    mDelt->SetIncrement(0.1);
    FitSpinEdit(mDelt, 80);
    // A mnemonic in the label's text moves focus to the correction edit.
    mDeltLabel->setBuddy(mDelt);
    // The number, unit and fixed-text colour lists all get the same single-colour list.
    for (TEasyColorComboBox* list : {mNumberColor, mUnitColor, mFont.cmbFontColor})
        AddSingleColorList(list);

    // Labels sit in column 0 and controls in column 1. Column 2 takes any spare width, and row 4
    // takes any spare height, so the rows stay packed at the top left.
    auto* grid = new QGridLayout(mGroup);
    grid->addWidget(mModeLabel, 0, 0);
    auto* modes = new QHBoxLayout;
    modes->addWidget(mCelsius);
    modes->addWidget(mFahrenheit);
    modes->addStretch(1);
    grid->addLayout(modes, 0, 1, 1, 2);
    grid->addWidget(mDeltLabel, 1, 0);
    grid->addWidget(mDelt, 1, 1);
    grid->addWidget(mNumberColorLabel, 2, 0);
    grid->addWidget(mNumberColor, 2, 1);
    grid->addWidget(mUnitColorLabel, 3, 0);
    grid->addWidget(mUnitColor, 3, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(4, 1);

    LayOutSides(mGroup, {mFont.GroupBoxFont, mFont.GroupBoxText});

    // When the user switches units, both buttons emit toggled: the one left with false, the one
    // chosen with true. Only the true call writes, so each switch writes one mode: 0 for Celsius,
    // 1 for Fahrenheit, the same numbers Fill reads.
    connect(mCelsius, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            mRules.ModeChosen(0);
    });
    connect(mFahrenheit, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            mRules.ModeChosen(1);
    });
    connect(mDelt, &TEasySpinFloatEdit::OnChange, this,
            [this] { mRules.DeltChanged(mDelt->Value()); });
    WireColorList(this, mNumberColor, [this](quint32 color) { mRules.NumberColorChosen(color); });
    WireColorList(this, mUnitColor, [this](quint32 color) { mRules.UnitColorChosen(color); });
    // The callback runs ApplyEnabled, so the enabled state of the two-line box follows the
    // fixed-text switch.
    WireTwoLineText(this, mFont, mTwoLine, mRules, [this] { ApplyEnabled(); });
    WireFontControls(this, mFont, mRules);

    // Sets the enabled states from the controls' initial values before any region is filled.
    ApplyEnabled();
    Translate();
}

// Each caption is looked up in the current language's texts, with the Chinese text given here as
// the fallback.
void TFrameOptionTempreture::Translate()
{
    const TextSection texts = Texts();
    mGroup->setTitle(texts.Caption(mGroup, QStringLiteral("温度属性")));
    mModeLabel->setText(texts.Caption(mModeLabel, QStringLiteral("温度单位")));
    mCelsius->setText(texts.Caption(mCelsius, QStringLiteral("℃")));
    mFahrenheit->setText(texts.Caption(mFahrenheit, QStringLiteral("℉")));
    mDeltLabel->setText(texts.Caption(mDeltLabel, QStringLiteral("校正")));
    mNumberColorLabel->setText(texts.Caption(mNumberColorLabel, QStringLiteral("数字颜色")));
    mUnitColorLabel->setText(texts.Caption(mUnitColorLabel, QStringLiteral("单位颜色")));
    mTwoLine->setText(texts.Caption(mTwoLine, QStringLiteral("换行")));
    mFont.Translate(texts);
}

void TFrameOptionTempreture::ApplyEnabled()
{
    mFont.ApplyTextEnabled();
    // "换行" only makes sense with a fixed text, so the box is enabled only while the fixed text is
    // ticked.
    mTwoLine->setEnabled(mFont.chkEnabledText->isChecked());
}

void TFrameOptionTempreture::Fill(TTempretureRegionInfo& region)
{
    mFont.Fill(region.Font(), region.FontColor(), region.EnabledText(), region.Text());
    // Mode 0 checks Celsius and mode 1 checks Fahrenheit; any other mode leaves both unchecked.
    if (region.Mode() == 0 || region.Mode() == 1) {
        (region.Mode() == 0 ? mCelsius : mFahrenheit)->setChecked(true);
    } else {
        // The degree-sign mode has no button: neither is checked.
        for (QRadioButton* button : {mCelsius, mFahrenheit})
            button->setAutoExclusive(false);
        // Unchecking emits toggled(false), which the handlers above ignore, so no mode is written
        // while clearing.
        mCelsius->setChecked(false);
        mFahrenheit->setChecked(false);
        for (QRadioButton* button : {mCelsius, mFahrenheit})
            button->setAutoExclusive(true);
    }
    mNumberColor->SetSelectedColor(region.NumberColor());
    mUnitColor->SetSelectedColor(region.UnitColor());
    mTwoLine->setChecked(region.TwoLine());
    mDelt->SetValue(region.Delt());
}
