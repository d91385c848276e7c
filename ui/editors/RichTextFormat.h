// What the rich-text editor and the text option frame do to the selection of their rich-text
// control: font name, size, colour, style and paragraph alignment, and the state of the
// selection their tool bars show. Colours are Windows colour values (0x00BBGGRR) as the colour
// lists hold them; alignments are the codes regions store (0 left, 1 right, 2 centre).
#pragma once

#include <QColor>
#include <QString>

class QComboBox;
class QWidget;
class TEasyColorComboBox;
class TEasyOleRichEdit;

namespace RichTextFormat {

enum HorzAlignment : int { kLeft = 0, kRight = 1, kCenter = 2 };

struct SelectionState
{
    QString fontName;
    int fontSize = 0; // points
    quint32 color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int alignment = kLeft;
};

quint32 ToWindowsColor(const QColor& color);
QColor FromWindowsColor(quint32 color);

// Each changes the selection, or with none the format typed next.
void SetFontName(TEasyOleRichEdit& edit, const QString& name);
void SetFontSize(TEasyOleRichEdit& edit, int points);
void SetColor(TEasyOleRichEdit& edit, quint32 windowsColor);
void SetBold(TEasyOleRichEdit& edit, bool on);
void SetItalic(TEasyOleRichEdit& edit, bool on);
void SetUnderline(TEasyOleRichEdit& edit, bool on);
// The paragraphs of the selection.
void SetAlignment(TEasyOleRichEdit& edit, int alignment);

// The selection's format as the tool bar shows it; a character without its own colour has the
// control's default text colour.
SelectionState ReadSelection(const TEasyOleRichEdit& edit);

// The default font of an empty control and of the text typed into it.
void SetDefaultFont(TEasyOleRichEdit& edit, const QString& name, int points);

// The sizes the font-size lists offer: 5 .. the largest (when above 4).
QStringList FontSizeItems(int largest);
// The font-name list: every font of the machine.
QStringList FontNameItems();
// Selects the name in a font-name list; a name the machine knows under another one (an alias)
// is put at the top of the list first.
void ShowFontName(QComboBox& box, const QString& name);
// Selects the size when the list has it.
void ShowFontSize(QComboBox& box, int points);

// The font lists of the text tool bars, under the object names the language files know them by
// ("cmbFontName", "cmbFontSize", "cmbFontColor"); the name list is at least
// `minimumContentsLength` characters wide.
QComboBox* MakeFontNameBox(QWidget* parent, int minimumContentsLength);
QComboBox* MakeFontSizeBox(QWidget* parent);
TEasyColorComboBox* MakeFontColorBox(QWidget* parent);

} // namespace RichTextFormat
