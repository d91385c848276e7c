// The tool bar over a rich-text control, as the rich-text editor and the text region's frame
// show it: alignments, styles, word spacing, and the font lists in a second row; the editor adds
// the vertical alignments and the line spacing. Its controls keep the object names the language
// files know them by; what a control does is its owner's.
#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QToolButton;
class TEasyColorComboBox;
class TEasySpinEdit;

class TRichTextToolBar : public QWidget
{
public:
    struct Options
    {
        bool verticalAlignment = false; // top, centre, bottom and the line spacing
        int fontNameLength = 10;        // the font-name list's width in characters
        bool fontRowStretch = false;    // the font lists keep their widths on a wide bar
    };

    TRichTextToolBar(QWidget* parent, const Options& options);

    // The hints and captions, from the owner's section of the language file.
    void Retranslate(const QString& section);

    // The screen's colours, forwarded to the colour list (only a change refills it).
    quint8 ColorMode() const;
    void SetColorMode(quint8 mode);
    quint8 ColorGrayed() const;
    void SetColorGrayed(quint8 grayed);

    QToolButton* left = nullptr;
    QToolButton* center = nullptr;
    QToolButton* right = nullptr;
    QToolButton* bold = nullptr;
    QToolButton* italic = nullptr;
    QToolButton* underline = nullptr;
    QToolButton* top = nullptr;     // with verticalAlignment only
    QToolButton* vCenter = nullptr; // with verticalAlignment only
    QToolButton* bottom = nullptr;  // with verticalAlignment only
    QComboBox* fontName = nullptr;
    QComboBox* fontSize = nullptr;
    TEasyColorComboBox* fontColor = nullptr;
    QLabel* wordSpaceLabel = nullptr;
    TEasySpinEdit* wordSpace = nullptr;
    QLabel* lineSpaceLabel = nullptr;   // with verticalAlignment only
    TEasySpinEdit* lineSpace = nullptr; // with verticalAlignment only
};
