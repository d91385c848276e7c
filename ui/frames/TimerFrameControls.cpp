// The shared controls of the timer option frames.
#include "ui/frames/TimerFrameControls.h"

#include "core/config/TSystemConfigHandler.h"
#include "core/language/TextSection.h"
#include "ui/controls/TEasyColorComboBox.h"
#include "ui/controls/TEasySpinBase.h"
#include "ui/frames/TimerOptionRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// The smallest entry of the size list. Sizes run from here up to the configured maximum, one item
// per point, so a maximum of 72 gives the 68 items "5" to "72".
constexpr int kMinFontSize = 5;

// A checkable, auto-raised tool button that shows one letter. The caller then gives the button a
// font, so the letter shows the style it stands for.
QToolButton* StyleButton(QWidget* parent, const char* name, const QString& glyph)
{
    auto* button = Named(new QToolButton(parent), name);
    button->setCheckable(true);
    button->setText(glyph);
    button->setAutoRaise(true);
    return button;
}

} // namespace

FontControls::FontControls(QWidget* parent, bool ownFontGroup)
    : GroupBoxText(Named(new QGroupBox(parent), "GroupBoxText"))
{
    // With a group of its own, the font widgets are children of GroupBoxFont. Without one they
    // belong to GroupBoxText, and the font row goes below the fixed text.
    QWidget* fontParent = GroupBoxText;
    if (ownFontGroup) {
        GroupBoxFont = Named(new QGroupBox(parent), "GroupBoxFont");
        fontParent = GroupBoxFont;
    }
    cmbFontName = Named(new QComboBox(fontParent), "cmbFontName");
    cmbFontName->addItems(QFontDatabase::families());
    cmbFontName->setMinimumContentsLength(10);
    cmbFontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbFontSize = Named(new QComboBox(fontParent), "cmbFontSize");
    for (int size = kMinFontSize; size <= TSystemConfigHandler::GetMaxFontSize(); ++size)
        cmbFontSize->addItem(QString::number(size));
    cmbFontSize->setMaxVisibleItems(16);
    ToolButtonBold = StyleButton(fontParent, "ToolButtonBold", QStringLiteral("B"));
    QFont bold = ToolButtonBold->font();
    bold.setBold(true);
    ToolButtonBold->setFont(bold);
    ToolButtonItalic = StyleButton(fontParent, "ToolButtonItalic", QStringLiteral("I"));
    QFont italic = ToolButtonItalic->font();
    italic.setItalic(true);
    ToolButtonItalic->setFont(italic);
    ToolButtonUnderline = StyleButton(fontParent, "ToolButtonUnderline", QStringLiteral("U"));
    QFont underline = ToolButtonUnderline->font();
    underline.setUnderline(true);
    ToolButtonUnderline->setFont(underline);
    chkEnabledText = Named(new QCheckBox(GroupBoxText), "chkEnabledText");
    edtText = Named(new QLineEdit(GroupBoxText), "edtText");
    cmbFontColor = Named(new TEasyColorComboBox(GroupBoxText), "cmbFontColor");
    cmbFontColor->ResetColors(false);
    cmbFontColor->setMinimumWidth(72);

    // The font row: face, size and the three styles.
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(cmbFontName, 1);
    fontRow->addWidget(cmbFontSize);
    fontRow->addWidget(ToolButtonBold);
    fontRow->addWidget(ToolButtonItalic);
    fontRow->addWidget(ToolButtonUnderline);
    // The text grid holds the switch and colour in row 0 and the text across both columns in row
    // 1. Row 2 takes the font row only when there is no font group, and AddTwoLineBox also uses
    // row 2.
    auto* text = new QGridLayout(GroupBoxText);
    text->addWidget(chkEnabledText, 0, 0);
    text->addWidget(cmbFontColor, 0, 1);
    text->addWidget(edtText, 1, 0, 1, 2);
    // Only column 0 stretches, so the colour list keeps its own width while the switch and the
    // text take the rest.
    text->setColumnStretch(0, 1);
    if (GroupBoxFont) {
        auto* font = new QVBoxLayout(GroupBoxFont);
        font->addLayout(fontRow);
    } else {
        text->addLayout(fontRow, 2, 0, 1, 2);
    }
}

void FontControls::Translate(const TextSection& texts) const
{
    // GroupBoxFont exists only when the constructor was asked for a font group of its own.
    if (GroupBoxFont)
        GroupBoxFont->setTitle(texts.Caption(GroupBoxFont, QStringLiteral("字体")));
    GroupBoxText->setTitle(texts.Caption(GroupBoxText, QStringLiteral("固定文本")));
    chkEnabledText->setText(texts.Caption(chkEnabledText, QStringLiteral("使用固定文本")));
    ToolButtonBold->setToolTip(texts.Hint(ToolButtonBold, QStringLiteral("粗体")));
    ToolButtonItalic->setToolTip(texts.Hint(ToolButtonItalic, QStringLiteral("斜体")));
    ToolButtonUnderline->setToolTip(texts.Hint(ToolButtonUnderline, QStringLiteral("下划线")));
}

void FontControls::Fill(const QFont& font, quint32 color, bool enabledText,
                        const QString& text) const
{
    // A face the list lacks is inserted at the top before selecting, so SelectText finds it. An
    // empty family is never inserted.
    const QString family = font.family();
    if (!family.isEmpty() && cmbFontName->findText(family) < 0)
        cmbFontName->insertItem(0, family);
    SelectText(cmbFontName, family);
    // A size the list lacks selects no item. Examples are 3, one above the configured maximum, or
    // -1, which QFont reports for a pixel-sized font.
    SelectText(cmbFontSize, QString::number(font.pointSize()));
    cmbFontColor->SetSelectedColor(color);
    // FontStyles is static and does not use the region type, so any instantiation gives the same
    // bits.
    const int styles = TimerFrameRules<TTimingRegionInfo>::FontStyles(font);
    // The toggled signals these calls send reach the rules while the frame's guard is off, so
    // filling writes nothing back into the region.
    ToolButtonBold->setChecked(styles & kStyleBold);
    ToolButtonItalic->setChecked(styles & kStyleItalic);
    ToolButtonUnderline->setChecked(styles & kStyleUnderline);
    chkEnabledText->setChecked(enabledText);
    edtText->setText(text);
}

void FontControls::ApplyTextEnabled() const
{
    // Only the text and its colour follow the switch; the font controls stay enabled.
    const bool on = chkEnabledText->isChecked();
    edtText->setEnabled(on);
    cmbFontColor->setEnabled(on);
}

TimeDeltControls::TimeDeltControls(QWidget* parent)
    : GroupBoxTimeDiff(Named(new QGroupBox(parent), "GroupBoxTimeDiff")),
      cmbDeltType(Named(new QComboBox(GroupBoxTimeDiff), "cmbDeltType")),
      cmbDeltHour(Named(new QComboBox(GroupBoxTimeDiff), "cmbDeltHour")),
      LabelDeltHour(Named(new QLabel(GroupBoxTimeDiff), "LabelDeltHour")),
      cmbDeltMinute(Named(new QComboBox(GroupBoxTimeDiff), "cmbDeltMinute")),
      LabelDeltMinute(Named(new QLabel(GroupBoxTimeDiff), "LabelDeltMinute"))
{
    // Index 0 is minus and index 1 is plus, matching DeltSignChosen, which takes item 1 as the
    // plus sign.
    cmbDeltType->addItems({QStringLiteral("(-)"), QStringLiteral("(+)")});
    // Each item's index equals its value, hours 0 to 12 and minutes 0 to 59, so the rules can
    // store the index directly.
    for (int hour = 0; hour <= 12; ++hour)
        cmbDeltHour->addItem(QString::number(hour));
    for (int minute = 0; minute <= 59; ++minute)
        cmbDeltMinute->addItem(QString::number(minute));
    cmbDeltType->setCurrentIndex(0);
    cmbDeltHour->setCurrentIndex(0);
    cmbDeltMinute->setCurrentIndex(0);
    cmbDeltMinute->setMaxVisibleItems(16);
    auto* row = new QHBoxLayout(GroupBoxTimeDiff);
    row->addWidget(cmbDeltType);
    row->addWidget(cmbDeltHour);
    row->addWidget(LabelDeltHour);
    row->addWidget(cmbDeltMinute);
    row->addWidget(LabelDeltMinute);
    row->addStretch(1);
}

void TimeDeltControls::Translate(const TextSection& texts) const
{
    GroupBoxTimeDiff->setTitle(texts.Caption(GroupBoxTimeDiff, QStringLiteral("时差")));
    LabelDeltHour->setText(texts.Caption(LabelDeltHour, QStringLiteral("时")));
    LabelDeltMinute->setText(texts.Caption(LabelDeltMinute, QStringLiteral("分")));
}

void TimeDeltControls::Fill(const TTimeDelt& delt) const
{
    // An hour or minute out of range, such as 13 hours or -1, selects no item rather than a wrong
    // one. The index -1 this sends is ignored by the rules.
    cmbDeltType->setCurrentIndex(delt.Sign ? 1 : 0);
    cmbDeltHour->setCurrentIndex(delt.Hours >= 0 && delt.Hours <= 12 ? delt.Hours : -1);
    cmbDeltMinute->setCurrentIndex(delt.Minutes >= 0 && delt.Minutes <= 59 ? delt.Minutes : -1);
}

QCheckBox* AddTwoLineBox(const FontControls& font)
{
    // The box goes in row 2 of the text grid, which is free only when the font has its own group.
    // The cast relies on the grid the FontControls constructor set on GroupBoxText.
    auto* box = Named(new QCheckBox(font.GroupBoxText), "chkTwoLine");
    static_cast<QGridLayout*>(font.GroupBoxText->layout())->addWidget(box, 2, 0, 1, 2);
    return box;
}

void FitSpinEdit(TEasySpinBase* edit, int width)
{
    // The height comes from the size hint of a temporary line edit, so the spin edit lines up with
    // the line edits beside it.
    edit->setFixedSize(width, QLineEdit().sizeHint().height());
}

void SelectText(QComboBox* list, const QString& text)
{
    // findText gives -1 for a missing text, and that index clears the selection.
    list->setCurrentIndex(list->findText(text));
}
