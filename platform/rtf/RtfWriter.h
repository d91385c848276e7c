// Writes a QTextDocument, or a range of it, as RTF that RtfReader reads back unchanged and other
// word processors open: Unicode escapes with a one-byte fallback, font and colour tables,
// character and paragraph formats, pictures as PNG or JPEG, tables with their column widths and
// cell borders (width, style, colour).
#pragma once

#include <QByteArray>

class QTextDocument;

class RtfWriter
{
public:
    // The whole document; every paragraph ends with \par, the last one being the document's end.
    static QByteArray Write(const QTextDocument* document);

    // The characters from..to (a selection); paragraph marks inside the range become \par.
    static QByteArray Write(const QTextDocument* document, int from, int to);
};
