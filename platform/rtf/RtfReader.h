// Reads RTF as content files, pasted text and other word processors hold it into a QTextDocument:
// legacy code-page escapes (GBK), Unicode escapes, font and colour tables, character and paragraph
// formats, PNG and JPEG pictures, tables (rows of cells with their column widths and cell
// borders; a table inside a cell is read as that cell's text). Groups it does not know are
// skipped without losing the text around them; embedded objects are never run, at most their
// result picture is shown. What one document may ask for is bounded (its tables, and its
// paragraphs, which are what reading and laying it out on the user-interface thread costs): a
// document past a bound is refused whole, before any of it is read.
#pragma once

#include <QByteArray>

class QTextCursor;
class QTextDocument;

class RtfReader
{
public:
    // Table rows and table cells one document may hold, counted over all of its tables.
    static constexpr int kMaxTableRows = 50'000;
    static constexpr int kMaxTableCells = 200'000;
    // Paragraphs one document may hold, each table cell counted as one more: about three
    // seconds of reading and laying out on the user-interface thread. The table bounds are met
    // first where a table passes them.
    static constexpr int kMaxParagraphs = 20'000;

    enum class Result
    {
        Read,
        TooManyTableRows,  // refused: more than kMaxTableRows rows
        TooManyTableCells, // refused: more than kMaxTableCells cells
        TooLarge,          // refused: more than kMaxParagraphs paragraphs and cells
    };

    // True when the bytes start (after blanks) with an RTF group "{\rtf".
    static bool IsRtf(const QByteArray& bytes);

    // How the formats read give font sizes: in points as the file has them, or as an LED screen
    // shows them (RtfFormat::LedPixelFormat), for a document that is only laid out for one.
    enum class FontSizes
    {
        Points,
        LedPixels
    };

    // Replaces the document's content. Bytes that are not RTF are read as plain text
    // (byte-order mark, UTF-8, else GBK), each line a paragraph. Broken RTF keeps every piece
    // of text it holds. A refused document leaves the document empty.
    static Result Read(const QByteArray& bytes, QTextDocument* document,
                       FontSizes sizes = FontSizes::Points);

    // Inserts at the cursor, replacing its selection; the cursor ends after the inserted text.
    // A refused document inserts nothing (the selection is still removed).
    static Result Insert(const QByteArray& bytes, QTextCursor& cursor);
};
