// The rich-text control: RTF in and out, the selection's RTF, line and character spacing.
#include "render/richtext/TEasyOleRichEdit.h"

#include "core/Exception.h"
#include "platform/rtf/RtfFormat.h"
#include "platform/rtf/RtfReader.h"
#include "tests/support/RefusedRtf.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

namespace {

// The first paragraph is 12 pt in colour 1 (yellow) and holds two characters, a blank and "abc";
// the second paragraph is 24 pt and holds "second". Positions 0 and 1 are the two characters, 2 is
// the blank and 3 to 5 are "abc", so Select(edit, 3, 6) picks exactly "abc".
const QString kTwoParagraphs = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
    "{\\colortbl ;\\red255\\green255\\blue0;}\\pard\\f0\\fs24\\cf1 \\'c4\\'e3\\'ba\\'c3 abc\\par "
    "\\pard\\fs48 second\\par}");

// The anchor goes to from and the cursor to to, so from == to gives an empty selection at that
// position.
void Select(TEasyOleRichEdit& edit, int from, int to)
{
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
}

} // namespace

TEST(TEasyOleRichEditTest, RtfInAndOut)
{
    TEasyOleRichEdit edit;
    edit.SetRTF(kTwoParagraphs);
    // The \'hh pairs are read through code page 936 and come out as two characters.
    EXPECT_EQ(edit.toPlainText(), QString::fromUtf8("你好 abc\nsecond"));
    const QString written = edit.RTF();
    EXPECT_TRUE(written.startsWith(QStringLiteral("{\\rtf1")));
    TEasyOleRichEdit copy;
    copy.SetRTF(written);
    // Reading the written RTF back and writing it again gives the same text, so the writer is
    // stable on its own output.
    EXPECT_EQ(copy.RTF(), written);
    // Plain text is taken as text.
    edit.SetRTF(QString::fromUtf8("纯文本"));
    EXPECT_EQ(edit.toPlainText(), QString::fromUtf8("纯文本"));
    EXPECT_EQ(edit.DefaultTextColor(), QColor(255, 0, 0));
}

TEST(TEasyOleRichEditTest, SelectedRtfReplacesTheSelectionAndKeepsIt)
{
    TEasyOleRichEdit edit;
    edit.SetRTF(kTwoParagraphs);
    Select(edit, 3, 6);
    // SelectedRTF is a standalone document: another control reads it back as just "abc".
    const QString selected = edit.SelectedRTF();
    TEasyOleRichEdit other;
    other.SetRTF(selected);
    EXPECT_EQ(other.toPlainText(), QStringLiteral("abc"));

    edit.SetSelectedRTF(QStringLiteral("{\\rtf1 XYZ}"));
    EXPECT_EQ(edit.toPlainText(), QString::fromUtf8("你好 XYZ\nsecond"));
    // The new text takes the old selection's place, and the selection now spans "XYZ" at 3 to 6,
    // just as it spanned "abc".
    EXPECT_EQ(edit.textCursor().selectionStart(), 3);
    EXPECT_EQ(edit.textCursor().selectionEnd(), 6);
}

TEST(TEasyOleRichEditTest, RtfWithTooLargeTablesIsRefusedWithTheReason)
{
    QString tooManyRows = QStringLiteral("{\\rtf1 ");
    // The loop runs kMaxTableRows + 1 times, one row past the reader's bound.
    for (int row = 0; row <= RtfReader::kMaxTableRows; ++row)
        tooManyRows += QStringLiteral("\\intbl x\\cell\\row ");
    tooManyRows += QLatin1Char('}');
    TEasyOleRichEdit edit;
    edit.SetRTF(kTwoParagraphs);
    try {
        edit.SetRTF(tooManyRows);
        ADD_FAILURE() << "no refusal";
    } catch (const Exception& e) {
        // Both numbers must appear in the refusal message, and the message is printed when they
        // don't.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("50000"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("200000"))) << e.Message().toStdString();
    }
    // A refused SetRTF leaves the control empty; it does not keep the earlier two paragraphs.
    EXPECT_TRUE(edit.document()->isEmpty());

    edit.SetRTF(kTwoParagraphs);
    Select(edit, 3, 6);
    EXPECT_THROW(edit.SetSelectedRTF(tooManyRows), Exception);
    // The refused SetSelectedRTF has still removed "abc", leaving the blank before the line break.
    EXPECT_EQ(edit.toPlainText(), QString::fromUtf8("你好 \nsecond"));
}

TEST(TEasyOleRichEditTest, RtfWithTooManyParagraphsIsRefusedNamingTheBound)
{
    // One paragraph past the bound of 20,000.
    QString tooLarge = QStringLiteral("{\\rtf1 ");
    // The loop writes 20,001 paragraphs, one past the bound.
    for (int paragraph = 0; paragraph < 20'001; ++paragraph)
        tooLarge += QStringLiteral("x\\par ");
    tooLarge += QLatin1Char('}');
    TEasyOleRichEdit edit;
    edit.SetRTF(kTwoParagraphs);
    try {
        edit.SetRTF(tooLarge);
        ADD_FAILURE() << "no refusal";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("20000"))) << e.Message().toStdString();
        // This refusal must name the paragraph bound only, not the table bound.
        EXPECT_FALSE(e.Message().contains(QStringLiteral("50000"))) << e.Message().toStdString();
    }
    EXPECT_TRUE(edit.document()->isEmpty());
}

TEST(TEasyOleRichEditTest, APastedRtfTheReaderRefusesIsSaidAndTheSelectionStays)
{
    struct Case
    {
        const char* name;
        QByteArray rtf;
        QString text; // after the paste over "abc"
        bool told;
    };
    // Pasting readable RTF replaces "abc" without a signal. Refused RTF leaves "abc" in place and
    // emits PasteRefused once, with the message carrying 50000.
    const Case cases[] = {
        {"read", "{\\rtf1 XYZ}", QString::fromUtf8("你好 XYZ\nsecond"), false},
        {"refused", RefusedRtf(), QString::fromUtf8("你好 abc\nsecond"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEasyOleRichEdit edit;
        QSignalSpy refusals(&edit, &TEasyOleRichEdit::PasteRefused);
        edit.SetRTF(kTwoParagraphs);
        Select(edit, 3, 6);
        // The clipboard takes ownership of the QMimeData, so it is never deleted here.
        auto* mime = new QMimeData;
        mime->setData(QStringLiteral("text/rtf"), c.rtf);
        QApplication::clipboard()->setMimeData(mime);
        edit.paste();
        EXPECT_EQ(edit.toPlainText(), c.text);
        // ASSERT_EQ ends the case before first() could be called on an empty spy.
        ASSERT_EQ(refusals.count(), c.told ? 1 : 0);
        if (c.told) {
            EXPECT_TRUE(refusals.first().first().toString().contains(QStringLiteral("50000")));
        }
    }
}

TEST(TEasyOleRichEditTest, LineSpace)
{
    TEasyOleRichEdit edit;
    edit.SetRTF(kTwoParagraphs);
    struct Case
    {
        const char* name;
        int from;
        int to;
        int write; // 0: no write
        int read;
    };
    const int second = edit.document()->begin().next().position();
    // The cases run in order on one control, so each reads what the earlier writes left. The first
    // two read the font height plus 4; the empty selection, zero and negative cases write nothing,
    // so the spacing stays at 20; then 30 is written, and 17 survives the round trip through
    // twips.
    const Case cases[] = {
        {"no exact spacing: font height + 4 (12 pt)", 0, 2, 0, 16 + 4},
        {"no exact spacing: font height + 4 (24 pt)", second, second + 2, 0, 32 + 4},
        {"no selection writes nothing", 1, 1, 30, 20},
        {"zero writes nothing", 0, 2, 0, 20},
        {"negative writes nothing", 0, 2, -5, 20},
        {"exact spacing", 0, 2, 30, 30},
        {"odd pixels survive the twips", 0, 2, 17, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(edit, c.from, c.to);
        if (c.write != 0)
            edit.SetLineSpace(c.write);
        EXPECT_EQ(edit.LineSpace(), c.read);
    }
    // The exact spacing is written into the RTF as twips.
    Select(edit, 0, 2);
    edit.SetLineSpace(20);
    // Twenty pixels at 15 twips each give 300, written with a negative \sl, which RTF reads as
    // exact spacing.
    EXPECT_TRUE(edit.RTF().contains(QStringLiteral("\\sl-300\\slmult0")));
    EXPECT_EQ(TEasyOleRichEdit::LineSpacePixelsToTwips(17), 255);
    EXPECT_EQ(TEasyOleRichEdit::LineSpaceTwipsToPixels(255), 17);
}

TEST(TEasyOleRichEditTest, WordSpace)
{
    struct Case
    {
        const char* name;
        const char* rtf;
        int read;
    };
    // \expndtw is in twips and 20 twips make a pixel. 60 reads 3, 59 (2.95) reads 2, and any
    // negative value reads 0.
    const Case cases[] = {
        {"no spacing word", "{\\rtf1 abc}", 0},
        {"60 twips", "{\\rtf1\\expndtw60 abc}", 3},
        {"rounded toward zero", "{\\rtf1\\expndtw59 abc}", 2},
        {"a negative number reads 0", "{\\rtf1\\expndtw-40 abc}", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEasyOleRichEdit edit;
        edit.SetRTF(QString::fromLatin1(c.rtf));
        edit.selectAll();
        EXPECT_EQ(edit.WordSpace(), c.read);
    }

    TEasyOleRichEdit edit;
    edit.SetRTF(kTwoParagraphs);
    Select(edit, 0, 2);
    // Writing 3 px stores 60 twips on the selected run only, and the text itself does not change.
    edit.SetWordSpace(3);
    EXPECT_EQ(edit.WordSpace(), 3);
    EXPECT_EQ(edit.toPlainText(), QString::fromUtf8("你好 abc\nsecond"));
    const QTextFragment first = edit.document()->begin().begin().fragment();
    EXPECT_EQ(RtfFormat::CharacterSpacing(first.charFormat()), 60);
    EXPECT_EQ(first.text(), QString::fromUtf8("你好"));
    // Writing -1 px stores -20 twips in the RTF, while WordSpace still reads 0 because negatives
    // read as zero.
    edit.SetWordSpace(-1);
    EXPECT_EQ(edit.WordSpace(), 0);
    EXPECT_TRUE(edit.RTF().contains(QStringLiteral("\\expndtw-20")));
}

TEST(TEasyOleRichEditTest, WordSpaceKeepsEveryBlank)
{
    // Each escape the writer puts before a blank: \uN? (Chinese), \'hh or \uN (accents),
    // \{ and \}, \~ (non-breaking space), \\ (backslash).
    const QString texts[] = {
        QString::fromUtf8("你好 abc def"), QString::fromUtf8("café au lait"),
        QStringLiteral("{x} y z"),         QString::fromUtf8("a\u00A0 b c"),
        QStringLiteral("a\\ b\\ c"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        TEasyOleRichEdit edit;
        // Each text puts a blank right after an escape the writer emits, where a careless
        // insertion of \expndtw could swallow the blank or turn it into part of a keyword.
        edit.setPlainText(text);
        const QString before = edit.document()->toRawText();
        edit.selectAll();
        edit.SetWordSpace(2);
        EXPECT_EQ(edit.document()->toRawText(), before);
        EXPECT_EQ(edit.WordSpace(), 2);
        for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it)
                EXPECT_EQ(RtfFormat::CharacterSpacing(it.fragment().charFormat()), 40);
        }
    }
}

TEST(TEasyOleRichEditTest, InsertCharacterSpacing)
{
    struct Case
    {
        const char* name;
        const char* rtf;
        int twips;
        const char* expected;
    };
    const Case cases[] = {
        {"after the control words of each run", "{\\rtf1 \\b hello}", 40,
         "{\\rtf1\\expndtw40 \\b\\expndtw40 hello}"},
        {"before a run of hex escapes only", "{\\rtf1 \\'c4\\'e3x\\'ba}", 40,
         "{\\rtf1\\expndtw40 \\expndtw40\\'c4\\'e3x\\'ba}"},
        {"not inside deeper groups", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 text}", 20,
         "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\expndtw20 text}"},
        {"a group restarts the hex run", "{\\rtf1 \\'c4{\\b x}\\'e3}", 20,
         "{\\rtf1\\expndtw20 \\expndtw20\\'c4{\\b x}\\expndtw20\\'e3}"},
        {"negative values", "{\\rtf1 \\i a}", -20, "{\\rtf1\\expndtw-20 \\i\\expndtw-20 a}"},
        {"existing spacing stays", "{\\rtf1\\expndtw10 a}", 40,
         "{\\rtf1\\expndtw10\\expndtw40 a}"},
        {"plain blanks in text do nothing", "{\\rtf1 a b c}", 40, "{\\rtf1\\expndtw40 a b c}"},
        {"a blank after \\uN? stays text", "{\\rtf1 \\u20320? abc}", 40,
         "{\\rtf1\\expndtw40 \\u20320?\\expndtw40  abc}"},
        {"a blank after a control symbol stays text", "{\\rtf1 \\}\\~ y}", 40,
         "{\\rtf1\\expndtw40 \\}\\~\\expndtw40  y}"},
        {"escaped braces and backslashes are no groups or words",
         "{\\rtf1 \\{\\\\b x}", 40, "{\\rtf1\\expndtw40 \\{\\\\b\\expndtw40  x}"},
        {"a blank ending \\uN ends the keyword", "{\\rtf1\\uc0\\u20320 abc}", 40,
         "{\\rtf1\\uc0\\u20320\\expndtw40 abc}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TEasyOleRichEdit::InsertCharacterSpacing(QString::fromLatin1(c.rtf), c.twips),
                  QString::fromLatin1(c.expected));
    }
}
