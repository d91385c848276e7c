// Reads RTF as content files, pasted text and other word processors hold it into a QTextDocument:
// legacy code-page escapes (GBK), Unicode escapes, font and colour tables, character and paragraph
// formats, PNG and JPEG pictures, tables (rows of cells with their column widths and cell
// borders; a table inside a cell is read as that cell's text). Groups it does not know are
// skipped without losing the text around them; embedded objects are never run, at most their
// result picture is shown.
#pragma once

#include <QByteArray>

class QTextCursor;
class QTextDocument;

class RtfReader
{
public:
    // True when the bytes start (after blanks) with an RTF group "{\rtf".
    static bool IsRtf(const QByteArray& bytes);

    // Replaces the document's content. Bytes that are not RTF are read as plain text
    // (byte-order mark, UTF-8, else GBK). Broken RTF keeps every piece of text it holds.
    static void Read(const QByteArray& bytes, QTextDocument* document);

    // Inserts at the cursor, replacing its selection; the cursor ends after the inserted text.
    static void Insert(const QByteArray& bytes, QTextCursor& cursor);
};
