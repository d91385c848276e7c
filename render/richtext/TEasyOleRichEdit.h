// The rich-text control of the editors and of the rich-text maker: a QTextEdit whose content is
// exchanged as RTF (our own reader and writer), with the line and character spacing the LED
// text editors set, and the vertical alignment the regions store beside the text.
#pragma once

#include "platform/rtf/RtfReader.h"
#include "render/richtext/TVertAlignment.h"

#include <QColor>
#include <QString>
#include <QTextEdit>

class TEasyOleRichEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit TEasyOleRichEdit(QWidget* parent = nullptr);

    // The whole content as RTF; writing replaces it. Text that is not RTF is taken as plain text.
    // RTF whose tables ask for more than the reader allows raises an Exception and leaves the
    // control empty (its selection, for SetSelectedRTF, removed).
    QString RTF() const;
    void SetRTF(const QString& rtf);
    // The selection as RTF; writing replaces the selection and keeps its start and length.
    QString SelectedRTF() const;
    void SetSelectedRTF(const QString& rtf);

    // Exact line spacing of the selection in pixels; a paragraph without it reads as the
    // selection's font height + 4. Writing 0 or less, or with no selection, changes nothing.
    int LineSpace() const;
    void SetLineSpace(int pixels);
    // Character spacing of the selection in points (the RTF value / 20, sign kept).
    int WordSpace() const;
    void SetWordSpace(int points);

    int VertAlignment() const { return mVertAlignment; }
    void SetVertAlignment(int alignment) { mVertAlignment = alignment; }

    // The font and the text colour a new control starts with.
    static QFont DefaultFont();
    static inline const QColor kDefaultTextColor = QColor(255, 0, 0);

    // The colour of text that names none (the control's font colour).
    QColor DefaultTextColor() const { return mDefaultTextColor; }
    void SetDefaultTextColor(const QColor& color);

    // Counts every change of the document, so that layouts made of it know when they are stale.
    quint64 ContentSerial() const { return mContentSerial; }

    // Inserts "\expndtw<twips>" after the control words of every top-level formatting run and
    // before every top-level run of hex escapes; existing spacing words stay in place.
    static QString InsertCharacterSpacing(const QString& rtf, int twips);

    // Line spacing is stored in twips and shown in pixels at 96 DPI, with integer division.
    static int LineSpacePixelsToTwips(int pixels) { return pixels * 1440 / 96; }
    static int LineSpaceTwipsToPixels(int twips) { return twips * 96 / 1440; }

    // What the user is told of RTF the reader refused; empty for RTF it read.
    static QString RefusalText(RtfReader::Result result);
    // Raises the Exception the user sees for RTF the reader refused; nothing for RTF it read.
    static void CheckRead(RtfReader::Result result);

signals:
    // Pasted rich text the reader refused, with what the user is told (RefusalText). Nothing
    // was inserted and the selection stays; the window that owns the control says so.
    void PasteRefused(const QString& reason);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    int mVertAlignment = vaTop;
    QColor mDefaultTextColor;
    quint64 mContentSerial = 0;
};
