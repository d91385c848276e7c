// The flash-text region's frame.
#include "ui/frames/TFrameOptionFlashText.h"

#include "core/language/TLanguageHandler.h"
#include "core/language/TextSection.h"
#include "model/regions/TFlashTextRegionInfo.h"
#include "ui/controls/TEasyColorComboBox.h"
#include "ui/editors/RichTextFormat.h"
#include "ui/editors/ToolIcons.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One text section for this frame; keys are the control's name followed by Caption or Hint.
const TextSection kTexts(QStringLiteral("TFrameOptionFlashText"));

} // namespace

// Builds the controls, shows the language's default font name and size, and only then connects
// them, so those first settings write nothing.
TFrameOptionFlashText::TFrameOptionFlashText(QWidget* parent) : QWidget(parent)
{
    using ToolIcons::Kind;
    setObjectName(QStringLiteral("FrameOptionFlashText"));
    mGroup = new QGroupBox(this);
    mGroup->setObjectName(QStringLiteral("GroupBoxFlashText"));
    mFontName = RichTextFormat::MakeFontNameBox(mGroup, 10);
    mFontSize = RichTextFormat::MakeFontSizeBox(mGroup);
    mFontColor = RichTextFormat::MakeFontColorBox(mGroup);
    mBold = ToolIcons::Button(mGroup, "ToolButtonBold", Kind::Bold, true);
    mItalic = ToolIcons::Button(mGroup, "ToolButtonItalic", Kind::Italic, true);
    mUnderline = ToolIcons::Button(mGroup, "ToolButtonUnderline", Kind::Underline, true);
    mText = new QLineEdit(mGroup);
    mText->setObjectName(QStringLiteral("edtFlashText"));
    // QLineEdit refuses typed or pasted text past 25 characters and cuts text set by setText to
    // that length.
    mText->setMaxLength(kMaxTextLength);

    const TLanguageHandler& language = TLanguageHandler::Current();
    RichTextFormat::ShowFontName(*mFontName, language.GetDefaultFontName());
    RichTextFormat::ShowFontSize(*mFontSize, language.GetDefaultFontSize());

    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(mFontName, 3);
    fontRow->addWidget(mFontSize, 1);
    fontRow->addWidget(mFontColor, 2);
    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(mBold);
    styleRow->addWidget(mItalic);
    styleRow->addWidget(mUnderline);
    styleRow->addStretch(1);
    auto* groupLayout = new QVBoxLayout(mGroup);
    groupLayout->addLayout(fontRow);
    groupLayout->addLayout(styleRow);
    groupLayout->addWidget(mText);
    groupLayout->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mGroup);

    // Each font control runs StoreFont, which rebuilds the whole font from all controls, so the
    // order of edits does not matter.
    connect(mFontName, &QComboBox::currentTextChanged, this, &TFrameOptionFlashText::StoreFont);
    connect(mFontSize, &QComboBox::currentTextChanged, this, &TFrameOptionFlashText::StoreFont);
    connect(mFontColor, &TEasyColorComboBox::OnChange, this, &TFrameOptionFlashText::StoreFont);
    // activated also fires when the user picks the item that is already current; a pick that also
    // changes the colour may store the same font twice.
    connect(mFontColor, &QComboBox::activated, this, &TFrameOptionFlashText::StoreFont);
    for (QToolButton* button : {mBold, mItalic, mUnderline})
        connect(button, &QToolButton::toggled, this, &TFrameOptionFlashText::StoreFont);
    connect(mText, &QLineEdit::textChanged, this, &TFrameOptionFlashText::StoreText);
    Retranslate();
}

TFrameOptionFlashText::~TFrameOptionFlashText() = default;

void TFrameOptionFlashText::Retranslate()
{
    mGroup->setTitle(kTexts.Text("GroupBoxFlashText.Caption", "炫动字编辑"));
    mBold->setToolTip(kTexts.Text("ToolButtonBold.Hint", "粗体"));
    mItalic->setToolTip(kTexts.Text("ToolButtonItalic.Hint", "斜体"));
    mUnderline->setToolTip(kTexts.Text("ToolButtonUnderline.Hint", "下划线"));
    mFontName->setToolTip(kTexts.Text("cmbFontName.Hint", "字体"));
    mFontSize->setToolTip(kTexts.Text("cmbFontSize.Hint", "字号"));
    mFontColor->setToolTip(kTexts.Text("cmbFontColor.Hint", "颜色"));
    mText->setPlaceholderText(kTexts.Text("edtFlashText.Hint", "最多25个字"));
}

void TFrameOptionFlashText::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

// mActive is raised around the filling, so every signal it causes returns early in StoreFont and
// StoreText. With null only the text is cleared; the font controls keep the previous region's
// values, and nothing can be written since mRegion is null.
void TFrameOptionFlashText::SetRegionInfo(TFlashTextRegionInfo* region)
{
    mActive = true;
    mRegion = region;
    if (region) {
        mText->setText(region->Text());
        const QFont& font = region->Font();
        mBold->setChecked(font.bold());
        mItalic->setChecked(font.italic());
        mUnderline->setChecked(font.underline());
        RichTextFormat::ShowFontName(*mFontName, font.family());
        RichTextFormat::ShowFontSize(*mFontSize, font.pointSize());
        mFontColor->SetSelectedColor(region->FontColor());
    } else {
        mText->clear();
    }
    mActive = false;
}

quint8 TFrameOptionFlashText::ColorMode() const
{
    return mFontColor->ColorMode();
}

// Changing the mode can change the list, so the region's colour is selected again; mActive keeps
// this from writing back. The same mode does nothing.
void TFrameOptionFlashText::SetColorMode(quint8 mode)
{
    if (mode == mFontColor->ColorMode())
        return;
    mActive = true;
    mFontColor->SetColorMode(mode);
    if (mRegion)
        mFontColor->SetSelectedColor(mRegion->FontColor());
    mActive = false;
}

quint8 TFrameOptionFlashText::ColorGrayed() const
{
    return mFontColor->ColorGrayed();
}

void TFrameOptionFlashText::SetColorGrayed(quint8 grayed)
{
    // Only a different value reaches the list, under mActive so nothing is written back.
    if (grayed == mFontColor->ColorGrayed())
        return;
    mActive = true;
    mFontColor->SetColorGrayed(grayed);
    mActive = false;
}

// Starts from the region's font, so attributes without a control keep their value. An empty name
// leaves the family, and a size that is not a positive number leaves the size: toInt gives 0 for
// text like abc, so that text is ignored.
void TFrameOptionFlashText::StoreFont()
{
    if (mActive || !mRegion)
        return;
    QFont font = mRegion->Font();
    if (!mFontName->currentText().isEmpty())
        font.setFamilies({mFontName->currentText()});
    const int size = mFontSize->currentText().toInt();
    if (size > 0)
        font.setPointSize(size);
    font.setBold(mBold->isChecked());
    font.setItalic(mItalic->isChecked());
    font.setUnderline(mUnderline->isChecked());
    quint32 color = mFontColor->SelectedColor();
    // clNone, no colour chosen, keeps the region's colour.
    if (color == TEasyColorComboBox::clNone)
        color = mRegion->FontColor();
    mRegion->SetFont(font, color);
    emit OnChange(this);
}

void TFrameOptionFlashText::StoreText()
{
    // Returns while filling or with no region, like StoreFont; otherwise each keystroke is written
    // into the region.
    if (mActive || !mRegion)
        return;
    mRegion->SetText(mText->text());
    emit OnChange(this);
}
