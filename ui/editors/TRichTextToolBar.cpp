/*
 * Builds the tool bar a rich-text editor shows above its text: a first row of alignment and style
 * buttons with the spacing edits, and a second row of font name, size and colour lists. The
 * options choose whether the vertical alignment buttons and the line-spacing edit exist at all;
 * when they are left out, their members stay null, and Retranslate checks for that. The toolbar
 * only creates and lays out its controls and sets their hints and captions. The owner connects
 * them to its editor and reads their state through the public members. Colour settings are passed
 * through to the colour list.
 */
#include "ui/editors/TRichTextToolBar.h"

#include "core/language/TextSection.h"
#include "ui/controls/TEasyColorComboBox.h"
#include "ui/controls/TEasySpinEdit.h"
#include "ui/editors/RichTextFormat.h"
#include "ui/editors/ToolIcons.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Gives an edit with the range 0..max and a width cap in pixels. The word spacing uses 100 and 72
// pixels, and the line spacing uses 65535 and 88 pixels.
TEasySpinEdit* SpinEdit(QWidget* parent, const char* name, int max, int width)
{
    auto* edit = new TEasySpinEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetMin(0);
    edit->SetMax(max);
    edit->setMaximumWidth(width);
    return edit;
}

QLabel* Label(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

TRichTextToolBar::TRichTextToolBar(QWidget* parent, const Options& options) : QWidget(parent)
{
    using ToolIcons::Kind;
    left = ToolIcons::Button(this, "ToolButtonLeft", Kind::AlignLeft, true);
    center = ToolIcons::Button(this, "ToolButtonCenter", Kind::AlignCenter, true);
    right = ToolIcons::Button(this, "ToolButtonRight", Kind::AlignRight, true);
    bold = ToolIcons::Button(this, "ToolButtonBold", Kind::Bold, true);
    italic = ToolIcons::Button(this, "ToolButtonItalic", Kind::Italic, true);
    underline = ToolIcons::Button(this, "ToolButtonUnderline", Kind::Underline, true);
    // A button group is exclusive by default, so exactly one horizontal alignment stays checked;
    // left is checked at the start. The vertical group is made the same way but starts with none
    // checked.
    auto* horizontal = new QButtonGroup(this);
    for (QToolButton* b : {left, center, right})
        horizontal->addButton(b);
    left->setChecked(true);
    if (options.verticalAlignment) {
        top = ToolIcons::Button(this, "ToolButtonTop", Kind::Top, true);
        vCenter = ToolIcons::Button(this, "ToolButtonVCenter", Kind::VCenter, true);
        bottom = ToolIcons::Button(this, "ToolButtonBottom", Kind::Bottom, true);
        auto* vertical = new QButtonGroup(this);
        for (QToolButton* b : {top, vCenter, bottom})
            vertical->addButton(b);
    }

    fontName = RichTextFormat::MakeFontNameBox(this, options.fontNameLength);
    fontSize = RichTextFormat::MakeFontSizeBox(this);
    fontColor = RichTextFormat::MakeFontColorBox(this);
    wordSpaceLabel = Label(this, "LabelWordSpace");
    wordSpace = SpinEdit(this, "edtWordSpace", 100, 72);
    if (options.verticalAlignment) {
        lineSpaceLabel = Label(this, "LabelLineSpace");
        lineSpace = SpinEdit(this, "edtLineSpace", 65535, 88);
    }

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* first = new QHBoxLayout;
    for (QToolButton* b : {left, center, right})
        first->addWidget(b);
    first->addSpacing(8);
    for (QToolButton* b : {bold, italic, underline})
        first->addWidget(b);
    first->addSpacing(8);
    if (options.verticalAlignment) {
        for (QToolButton* b : {top, vCenter, bottom})
            first->addWidget(b);
        first->addSpacing(8);
    }
    first->addWidget(wordSpaceLabel);
    first->addWidget(wordSpace);
    if (options.verticalAlignment) {
        first->addWidget(lineSpaceLabel);
        first->addWidget(lineSpace);
    }
    first->addStretch(1);
    auto* second = new QHBoxLayout;
    // The stretch factors share the row 3:1:2 among name, size and colour. With fontRowStretch, a
    // trailing stretch of 1 also takes part of any extra width.
    second->addWidget(fontName, 3);
    second->addWidget(fontSize, 1);
    second->addWidget(fontColor, 2);
    if (options.fontRowStretch)
        second->addStretch(1);
    rows->addLayout(first);
    rows->addLayout(second);
}

void TRichTextToolBar::Retranslate(const QString& section)
{
    // The owner names the section, so the same object names can read their texts from different
    // sections of the language file.
    const TextSection texts(section);
    left->setToolTip(texts.Text("ToolButtonLeft.Hint", "左对齐"));
    center->setToolTip(texts.Text("ToolButtonCenter.Hint", "居中"));
    right->setToolTip(texts.Text("ToolButtonRight.Hint", "右对齐"));
    bold->setToolTip(texts.Text("ToolButtonBold.Hint", "粗体"));
    italic->setToolTip(texts.Text("ToolButtonItalic.Hint", "斜体"));
    underline->setToolTip(texts.Text("ToolButtonUnderline.Hint", "下划线"));
    // The three vertical buttons are created together, so checking `top` covers all three.
    if (top) {
        top->setToolTip(texts.Text("ToolButtonTop.Hint", "顶端对齐"));
        vCenter->setToolTip(texts.Text("ToolButtonVCenter.Hint", "垂直居中"));
        bottom->setToolTip(texts.Text("ToolButtonBottom.Hint", "底端对齐"));
    }
    fontName->setToolTip(texts.Text("cmbFontName.Hint", "字体"));
    fontSize->setToolTip(texts.Text("cmbFontSize.Hint", "字号"));
    fontColor->setToolTip(texts.Text("cmbFontColor.Hint", "颜色"));
    wordSpaceLabel->setText(texts.Text("LabelWordSpace.Caption", "字间距："));
    if (lineSpaceLabel)
        lineSpaceLabel->setText(texts.Text("LabelLineSpace.Caption", "行间距："));
}

quint8 TRichTextToolBar::ColorMode() const
{
    return fontColor->ColorMode();
}

void TRichTextToolBar::SetColorMode(quint8 mode)
{
    if (mode != fontColor->ColorMode())
        fontColor->SetColorMode(mode);
}

quint8 TRichTextToolBar::ColorGrayed() const
{
    return fontColor->ColorGrayed();
}

void TRichTextToolBar::SetColorGrayed(quint8 grayed)
{
    if (grayed != fontColor->ColorGrayed())
        fontColor->SetColorGrayed(grayed);
}
