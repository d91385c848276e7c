// Formatting the selection of a rich-text control through merged character and block formats,
// so the RTF writer sees exactly the properties the tool bar set.
#include "ui/editors/RichTextFormat.h"

#include "core/config/TSystemConfigHandler.h"

#include "platform/rtf/RtfFormat.h"
#include "render/richtext/TEasyOleRichEdit.h"
#include "ui/controls/TEasyColorComboBox.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>

namespace RichTextFormat {

namespace {

// With a selection the format is merged into the selected text. It is also always merged into the
// control's typing format, so text typed next carries it. Only the properties set on `format`
// change; every other property of the text keeps its value.
void Merge(TEasyOleRichEdit& edit, const QTextCharFormat& format)
{
    QTextCursor cursor = edit.textCursor();
    if (cursor.hasSelection())
        cursor.mergeCharFormat(format);
    edit.mergeCurrentCharFormat(format);
}

// The format of the first selected character (the one before the caret without a selection).
QTextCharFormat FirstCharFormat(const TEasyOleRichEdit& edit)
{
    // QTextCursor::charFormat gives the format of the character before the cursor's position. That
    // is why the probe starts at the selection start and steps one character forward.
    const QTextCursor selection = edit.textCursor();
    if (!selection.hasSelection())
        return edit.currentCharFormat();
    QTextCursor probe(edit.document());
    probe.setPosition(selection.selectionStart());
    // Example: a selection from 3 to 7 puts the probe at 4, which reads the character at index 3,
    // the first one selected.
    probe.movePosition(QTextCursor::NextCharacter);
    return probe.charFormat();
}

} // namespace

quint32 ToWindowsColor(const QColor& color)
{
    // Packs the colour as 0x00BBGGRR with red in the low byte and drops alpha. Example:
    // QColor(255, 128, 0) gives 0x000080FF.
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

QColor FromWindowsColor(quint32 color)
{
    // The inverse of ToWindowsColor, ignoring the top byte. Example: 0x000080FF gives red 255,
    // green 128, blue 0.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

void SetFontName(TEasyOleRichEdit& edit, const QString& name)
{
    // An empty name changes nothing, neither the selection nor the typing format.
    if (name.isEmpty())
        return;
    QTextCharFormat format;
    RtfFormat::SetFontFamily(format, name);
    Merge(edit, format);
}

void SetFontSize(TEasyOleRichEdit& edit, int points)
{
    // Zero or negative sizes are ignored, which also covers a size list whose text is not a
    // number.
    if (points <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(points);
    Merge(edit, format);
}

void SetColor(TEasyOleRichEdit& edit, quint32 windowsColor)
{
    QTextCharFormat format;
    // Every value is applied, including 0, which is black.
    format.setForeground(FromWindowsColor(windowsColor));
    Merge(edit, format);
}

void SetBold(TEasyOleRichEdit& edit, bool on)
{
    QTextCharFormat format;
    // Only Bold or Normal is written; ReadSelection counts any weight from DemiBold up as bold.
    format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    Merge(edit, format);
}

void SetItalic(TEasyOleRichEdit& edit, bool on)
{
    QTextCharFormat format;
    format.setFontItalic(on);
    Merge(edit, format);
}

void SetUnderline(TEasyOleRichEdit& edit, bool on)
{
    QTextCharFormat format;
    format.setFontUnderline(on);
    Merge(edit, format);
}

void SetAlignment(TEasyOleRichEdit& edit, int alignment)
{
    // Any code other than kCenter or kRight, including unknown values, gives left alignment.
    Qt::Alignment flag = Qt::AlignLeft;
    if (alignment == kCenter)
        flag = Qt::AlignHCenter;
    else if (alignment == kRight)
        flag = Qt::AlignRight;
    QTextBlockFormat format;
    // AlignAbsolute keeps left meaning left and right meaning right in a right-to-left layout.
    format.setAlignment(flag | Qt::AlignAbsolute);
    QTextCursor cursor = edit.textCursor();
    // Applies to every block the selection touches, or to the caret's block. Unlike the character
    // setters, nothing is kept for text typed later.
    cursor.mergeBlockFormat(format);
}

SelectionState ReadSelection(const TEasyOleRichEdit& edit)
{
    const QTextCharFormat format = FirstCharFormat(edit);
    SelectionState state;
    state.fontName = RtfFormat::FontFamily(format);
    // An empty family means the character has none of its own, so the document's default font is
    // shown.
    if (state.fontName.isEmpty())
        state.fontName = edit.document()->defaultFont().family();
    double points = format.fontPointSize();
    // An unset point size reads as 0, so the default font's size is shown.
    if (points <= 0)
        points = edit.document()->defaultFont().pointSizeF();
    // Rounds half up: 10.5 points shows as 11.
    state.fontSize = int(points + 0.5);
    // NoBrush means the character has no colour of its own.
    const QColor color = format.foreground().style() != Qt::NoBrush
                             ? format.foreground().color()
                             : edit.DefaultTextColor();
    state.color = ToWindowsColor(color);
    state.bold = format.fontWeight() >= QFont::DemiBold;
    state.italic = format.fontItalic();
    state.underline = format.fontUnderline();
    // The block is the one holding the cursor's position, which is the caret end of a selection.
    const Qt::Alignment align = edit.textCursor().blockFormat().alignment();
    // Centre is tested before right. Justified or any other value shows as left.
    if (align & Qt::AlignHCenter)
        state.alignment = kCenter;
    else if (align & Qt::AlignRight)
        state.alignment = kRight;
    else
        state.alignment = kLeft;
    return state;
}

void SetDefaultFont(TEasyOleRichEdit& edit, const QString& name, int points)
{
    // Starting from the current default lets an empty name or a size of 0 or less keep the
    // existing value.
    QFont font = edit.document()->defaultFont();
    if (!name.isEmpty())
        font.setFamilies({name});
    if (points > 0)
        font.setPointSize(points);
    edit.document()->setDefaultFont(font);
    // The same values also go into the typing format, so text typed at the caret matches the new
    // default. Text that already exists keeps its own formats.
    QTextCharFormat format;
    if (!name.isEmpty())
        RtfFormat::SetFontFamily(format, name);
    if (points > 0)
        format.setFontPointSize(points);
    edit.mergeCurrentCharFormat(format);
}

QStringList FontSizeItems(int largest)
{
    QStringList items;
    // A largest size of 4 or less gives an empty list. A largest of 8 gives "5", "6", "7" and "8".
    if (largest > 4) {
        for (int size = 5; size <= largest; ++size)
            items << QString::number(size);
    }
    return items;
}

QStringList FontNameItems()
{
    return QFontDatabase::families();
}

void ShowFontName(QComboBox& box, const QString& name)
{
    if (name.isEmpty())
        return;
    // findText matches exactly and is case-sensitive by default.
    int index = box.findText(name);
    if (index < 0) {
        // The inserted name stays in the list, so later calls with the same name find it.
        box.insertItem(0, name);
        index = 0;
    }
    box.setCurrentIndex(index);
}

void ShowFontSize(QComboBox& box, int points)
{
    // A size missing from the list leaves the current entry unchanged.
    const int index = box.findText(QString::number(points));
    if (index >= 0)
        box.setCurrentIndex(index);
}

QComboBox* MakeFontNameBox(QWidget* parent, int minimumContentsLength)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("cmbFontName"));
    box->addItems(FontNameItems());
    box->setMinimumContentsLength(minimumContentsLength);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

QComboBox* MakeFontSizeBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("cmbFontSize"));
    // The largest size offered comes from the system configuration.
    box->addItems(FontSizeItems(TSystemConfigHandler::GetMaxFontSize()));
    return box;
}

TEasyColorComboBox* MakeFontColorBox(QWidget* parent)
{
    auto* box = new TEasyColorComboBox(parent);
    box->setObjectName(QStringLiteral("cmbFontColor"));
    box->SetColorMode(0);
    return box;
}

} // namespace RichTextFormat
