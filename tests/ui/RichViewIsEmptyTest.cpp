// The emptiness test of rich text, on documents read from RTF.
#include "ui/controls/RichViewIsEmpty.h"

#include "platform/rtf/RtfReader.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

TEST(RichViewIsEmptyTest, OnlyEmptyParagraphsCountAsEmpty)
{
    struct Case
    {
        const char* rtf;
        bool empty;
    } cases[] = {
        {"{\\rtf1\\ansi\\pard\\par}", true},     // one empty paragraph
        {"{\\rtf1\\ansi }", true},               // nothing at all
        {"{\\rtf1\\ansi\\pard \\par}", true},    // the blank ends the control word
        {"{\\rtf1\\ansi\\pard\\~\\par}", false}, // one blank character
        {"{\\rtf1\\ansi\\pard{ }\\par}", false},
        {"{\\rtf1\\ansi\\pard A\\par}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        QTextDocument document;
        document.setPlainText(QStringLiteral("old text")); // the editor is cleared first
        document.clear();
        RtfReader::Read(QByteArray(c.rtf), &document);
        EXPECT_EQ(RichViewIsEmpty(document), c.empty);
    }
    QTextDocument picture;
    QTextCursor cursor(&picture);
    QImage image(2, 2, QImage::Format_ARGB32);
    picture.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p")), image);
    cursor.insertImage(QStringLiteral("p"));
    EXPECT_FALSE(RichViewIsEmpty(picture));
    QTextDocument table;
    QTextCursor(&table).insertTable(1, 1);
    EXPECT_FALSE(RichViewIsEmpty(table));
}
