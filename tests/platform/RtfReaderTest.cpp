// The RTF reader against files as Chinese word processors write them and small hand-made cases.
#include "platform/rtf/RtfReader.h"

#include "platform/rtf/RtfFormat.h"
#include "platform/text/TextDecoder.h"
#include "tests/platform/RtfDocumentDump.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

namespace {

// Reads the bytes into a fresh document and returns its raw text. The Result of Read is dropped,
// so the cases that expect a refusal call Read themselves.
QString PlainText(const QByteArray& rtf)
{
    QTextDocument doc;
    RtfReader::Read(rtf, &doc);
    return RawText(doc);
}

// Collects the block's fragments in order. Each fragment is a run of text that shares one
// character format, so a change of font, colour or weight starts a new entry.
std::vector<QTextFragment> Fragments(const QTextBlock& block)
{
    std::vector<QTextFragment> out;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        out.push_back(it.fragment());
    return out;
}

} // namespace

TEST(RtfReaderTest, ReadsRichEditFileWithGbkEscapesAndTables)
{
    const QByteArray rtf = ReadFixture(QStringLiteral("richedit_gbk.rtf"));
    ASSERT_FALSE(rtf.isEmpty());
    QTextDocument doc;
    RtfReader::Read(rtf, &doc);

    // The dump goes into the failure message, so a wrong block count shows the structure that was
    // read.
    ASSERT_EQ(doc.blockCount(), 2) << DumpDocument(doc).toStdString();
    EXPECT_EQ(RawText(doc),
              QString::fromUtf8("你好世界\nHello\tWorld\u2028second under"));

    const QTextBlock first = doc.begin();
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // An exact line height is read as FixedHeight. Writing it back gives a negative \sl, which is
    // RTF's sign for "exactly": 24 px maps back to -360 twips.
    EXPECT_EQ(first.blockFormat().lineHeightType(), int(QTextBlockFormat::FixedHeight));
    EXPECT_DOUBLE_EQ(first.blockFormat().lineHeight(), 24.0); // 360 twips at 96 DPI
    EXPECT_EQ(RtfFormat::BlockLineSpacing(first.blockFormat()).sl, -360);

    const auto runs = Fragments(first);
    // Two runs because the font, colour and weight change between the two pairs of characters.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text(), QString::fromUtf8("你好"));
    EXPECT_EQ(RtfFormat::FontFamily(runs[0].charFormat()), QString::fromUtf8("宋体"));
    EXPECT_DOUBLE_EQ(runs[0].charFormat().fontPointSize(), 16.0);
    EXPECT_EQ(runs[0].charFormat().foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(RtfFormat::CharacterSpacing(runs[0].charFormat()), 40);
    EXPECT_EQ(runs[1].text(), QString::fromUtf8("世界"));
    EXPECT_EQ(runs[1].charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(runs[1].charFormat().foreground().color(), QColor(255, 255, 0));

    const auto second = Fragments(first.next());
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(RtfFormat::FontFamily(second[0].charFormat()), QStringLiteral("Arial"));
    EXPECT_EQ(second[0].charFormat().foreground().color(), QColor(0, 255, 0));
    // A negative spacing keeps its sign.
    EXPECT_EQ(RtfFormat::CharacterSpacing(second[0].charFormat()), -20);
    // The letter spacing passed to Qt follows the same sign as the stored value.
    EXPECT_LT(second[0].charFormat().fontLetterSpacing(), 0.0);
    EXPECT_EQ(first.next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // Only the last run of the second paragraph is checked for underline, since the underline
    // starts partway through it.
    EXPECT_TRUE(second.back().charFormat().fontUnderline());
}

TEST(RtfReaderTest, SkipsWordDestinationsAndShowsOnlyTheObjectsPicture)
{
    const QByteArray rtf = ReadFixture(QStringLiteral("word_unicode.rtf"));
    ASSERT_FALSE(rtf.isEmpty());
    QTextDocument doc;
    RtfReader::Read(rtf, &doc);

    ASSERT_EQ(doc.blockCount(), 2) << DumpDocument(doc).toStdString();
    // \uc2 drops the two-byte fallback of each \u character; the field shows its result.
    EXPECT_EQ(doc.begin().text(), QString::fromUtf8("中文 text linkkept"));
    const QString all = RawText(doc);
    // None of the text held in skipped destinations, field instructions, style or font names may
    // reach the document.
    for (const char* hidden : {"secret", "someone", "Normal", "Paint", "HYPERLINK", "hidden",
                               "mark", "schemas", "SimSun"})
        EXPECT_FALSE(all.contains(QLatin1String(hidden))) << hidden;
    // Each Fragments call builds a new vector; the first run carries the font, size and colour of
    // the opening text.
    EXPECT_EQ(RtfFormat::FontFamily(Fragments(doc.begin())[0].charFormat()),
              QString::fromUtf8("宋体"));
    EXPECT_DOUBLE_EQ(Fragments(doc.begin())[0].charFormat().fontPointSize(), 10.5);
    EXPECT_EQ(Fragments(doc.begin())[0].charFormat().foreground().color(), QColor(0, 0, 255));

    // The object's text is gone and only its picture is left, alone in a right-aligned paragraph.
    const QTextBlock pictureBlock = doc.begin().next();
    EXPECT_EQ(pictureBlock.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    const auto runs = Fragments(pictureBlock);
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_TRUE(runs[0].charFormat().isImageFormat());
    const QTextImageFormat image = runs[0].charFormat().toImageFormat();
    // 150 twips at 15 twips per pixel is 10 px; the height of 6 px is 90 twips at the same rate.
    EXPECT_DOUBLE_EQ(image.width(), 10.0); // 150 twips
    EXPECT_DOUBLE_EQ(image.height(), 6.0);
    // The picture's pixels are stored as a document resource under the image format's name. The
    // 4×3 size and the green pixel show that the data was decoded, not replaced.
    const QImage resource =
        doc.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
    ASSERT_FALSE(resource.isNull());
    EXPECT_EQ(resource.size(), QSize(4, 3));
    EXPECT_EQ(resource.pixelColor(1, 1), QColor(0, 255, 0));
}

TEST(RtfReaderTest, TruncatedFileAndBrokenPictureKeepTheText)
{
    QTextDocument doc;
    RtfReader::Read(ReadFixture(QStringLiteral("truncated.rtf")), &doc);
    // The cut-off file and the broken picture still yield all the text before, between and after
    // them.
    EXPECT_EQ(RawText(doc), QString::fromUtf8("before中afterbold"));
    const auto runs = Fragments(doc.begin());
    ASSERT_FALSE(runs.empty());
    // The bold state that was open when the file was cut still applies to the last run.
    EXPECT_EQ(runs.back().charFormat().fontWeight(), QFont::Bold);
}

TEST(RtfReaderTest, GroupsNestedTooDeepAreSkippedWhole)
{
    // Builds "{\rtf1 a", then `depth` opening braces, `inner`, the same number of closing braces,
    // and "c}". The result is "abc" when the groups are read and "ac" when the deep ones are
    // dropped.
    auto nested = [](int depth, const char* inner) {
        return QByteArray("{\\rtf1 a") + QByteArray(depth, '{') + inner +
               QByteArray(depth, '}') + "c}";
    };
    // Deep but within the limit: everything is read.
    EXPECT_EQ(PlainText(nested(900, "b")), QStringLiteral("abc"));
    // Past it the deep groups go, escaped braces inside them included, and the text after
    // them is read again.
    EXPECT_EQ(PlainText(nested(5000, "b\\}\\{{\\b x}")), QStringLiteral("ac"));
    // Millions of unclosed groups cost neither memory nor time.
    EXPECT_EQ(PlainText(QByteArray("{\\rtf1 a") + QByteArray(5'000'000, '{')),
              QStringLiteral("a"));
}

TEST(RtfReaderTest, SmallCases)
{
    // The name feeds SCOPED_TRACE, so a failing case reports which one it was.
    struct Case
    {
        const char* name;
        QByteArray rtf;
        QString text;
    };
    const Case cases[] = {
        {"gbk escapes", "{\\rtf1\\ansi\\ansicpg936 \\'c4\\'e3\\'ba\\'c3}", QString::fromUtf8("你好")},
        {"gbk trail byte as plain character", "{\\rtf1\\ansi \\'81@}",
         TextDecoder::DecodeLegacy("\x81@")},
        {"unicode default fallback", "{\\rtf1 \\u20320?\\u22909?}", QString::fromUtf8("你好")},
        {"unicode negative", "{\\rtf1 \\u-3913?}", QString(QChar(char16_t(0xF0B7)))},
        {"unicode no fallback", "{\\rtf1\\uc0 \\u20320 x}", QString::fromUtf8("你x")},
        {"fallback is per group", "{\\rtf1{\\uc2 \\u20320\\'c4\\'e3}\\u22909?}",
         QString::fromUtf8("你好")},
        {"escaped symbols", "{\\rtf1 a\\{b\\}c\\\\d\\~e}", QString::fromUtf8("a{b}c\\d\u00A0e")},
        {"ignorable unknown group", "{\\rtf1 a{\\*\\whatever b{c}d}e}", QStringLiteral("ae")},
        {"unknown plain group keeps text", "{\\rtf1 a{\\whatever b}c}", QStringLiteral("abc")},
        {"unknown words keep text", "{\\rtf1 a\\nosuchword12 b\\nosuch c}", QStringLiteral("abc")},
        {"last paragraph mark is the end", "{\\rtf1 a\\par}", QStringLiteral("a")},
        {"empty paragraph kept", "{\\rtf1 a\\par\\par}", QStringLiteral("a\n")},
        {"paragraph between", "{\\rtf1 a\\par b}", QStringLiteral("a\nb")},
        {"line and tab", "{\\rtf1 a\\line b\\tab c}", QStringLiteral("a\u2028b\tc")},
        {"binary data skipped", "{\\rtf1 a{\\*\\blob\\bin3 }}{}b}", QStringLiteral("ab")},
        {"text after the document ignored", "{\\rtf1 a}b", QStringLiteral("a")},
        {"western code page", "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9}", QString::fromUtf8("café")},
        {"not rtf is plain text", "line one\r\nline two\r\n", QStringLiteral("line one\nline two")},
        {"plain gbk text", "\xc4\xe3\xba\xc3", QString::fromUtf8("你好")},
        {"object without result shows nothing",
         "{\\rtf1 a{\\object\\objemb{\\*\\objdata 0102}}b}", QStringLiteral("ab")},
        {"empty", "{\\rtf1}", QString()},
    };
    // Each case is read into its own document through PlainText.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlainText(c.rtf), c.text);
    }
}

// Escaped bytes follow the character set of the font they stand in, then the document's code page.
TEST(RtfReaderTest, EscapesDecodedByTheFontsCharacterSet)
{
    struct Case
    {
        const char* name;
        QByteArray rtf;
        QString text;
    };
    // Opens the document and font table and leaves the document open; each case appends its text
    // and the closing brace. \deff0 makes the Chinese font f0 the default, and the document code
    // page is 936.
    const QByteArray fonts = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fcharset134 Song;}"
                             "{\\f1\\fcharset0 Arial;}{\\f2\\fcharset136 Ming;}{\\f3\\fcharset204 Cyr;}"
                             "{\\f4 NoCharset;}{\\f5\\fcharset77 Mac;}{\\f6\\fcharset128 Jp;}}";
    // "western 1252 not latin-1" shows that bytes 0x93 and 0x94 become curly quotes under code
    // page 1252, where Latin-1 would give C1 control characters.
    const Case cases[] = {
        {"western font in a chinese document", fonts + "\\f1 caf\\'e9}", QString::fromUtf8("café")},
        {"western 1252 not latin-1", fonts + "\\f1 \\'93x\\'94}", QString::fromUtf8("\u201Cx\u201D")},
        {"chinese font", fonts + "\\f0 \\'c4\\'e3\\'ba\\'c3}", QString::fromUtf8("你好")},
        {"default font is chinese", fonts + "\\'c4\\'e3}", QString::fromUtf8("你")},
        {"fonts switch mid-text", fonts + "\\f0\\'c4\\'e3\\f1\\'e9\\f0\\'ba\\'c3}",
         QString::fromUtf8("你é好")},
        {"big5 font", fonts + "\\f2 \\'a4\\'a4}", QString::fromUtf8("中")},
        {"shift-jis font", fonts + "\\f6 \\'82\\'a0}", QString::fromUtf8("あ")},
        {"cyrillic font", fonts + "\\f3 \\'c4\\'e0}", QString::fromUtf8("Да")},
        {"font without a charset takes the document's", fonts + "\\f4 \\'c4\\'e3}",
         QString::fromUtf8("你")},
        {"unknown charset takes the document's", fonts + "\\f5 \\'c4\\'e3}", QString::fromUtf8("你")},
        {"chinese font in a western document",
         "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset134 Song;}}\\f0 \\'c4\\'e3}",
         QString::fromUtf8("你")},
        {"lone lead byte is not lost", fonts + "\\f0 a\\'c4\\f1 b}",
         QString::fromUtf8("a\uFFFDb")},
    };
    // In "lone lead byte is not lost", the \'c4 left waiting for a second byte when the font
    // switches becomes U+FFFD. It is not dropped, and it is not joined with "b".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlainText(c.rtf), c.text);
    }
}

// Font names may hold \u characters; their fallbacks are no part of the name.
TEST(RtfReaderTest, UnicodeInFontNames)
{
    struct Case
    {
        const char* name;
        QByteArray table;
        QString family;
    };
    const Case cases[] = {
        {"default fallback", "{\\f0\\fcharset0 Font\\u3585?X;}", QString::fromUtf8("Font\u0E01X")},
        {"uc2 in the entry: a double-byte fallback", "{\\f0\\fcharset134\\uc2 \\u23435\\'cb\\'ce\\u20307\\'cc\\'e5;}",
         QString::fromUtf8("宋体")},
        {"uc0 keeps what follows", "{\\f0\\uc0 A\\u3585 B;}", QString::fromUtf8("A\u0E01B")},
        {"escapes before a unicode character", "{\\f0\\fcharset134 \\'cb\\'ce\\u20307?;}",
         QString::fromUtf8("宋体")},
        {"negative value", "{\\f0 F\\u-3913?;}", QString::fromUtf8("F\uF0B7")},
        {"fallback cut short by the entry's end", "{\\f0\\uc3 A\\u3585?;}",
         QString::fromUtf8("A\u0E01")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        // Each entry becomes font f0 of a small document whose only text is "x" in that font, so
        // the family of that run is the entry's name.
        RtfReader::Read("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl" + c.table + "}\\f0 x}", &doc);
        const auto runs = Fragments(doc.begin());
        ASSERT_EQ(runs.size(), 1u) << DumpDocument(doc).toStdString();
        EXPECT_EQ(runs[0].text(), QStringLiteral("x"));
        EXPECT_EQ(RtfFormat::FontFamily(runs[0].charFormat()), c.family);
    }
}

TEST(RtfReaderTest, FormatsOfSmallCases)
{
    QTextDocument doc;
    // Colour 1 is (1,2,3), because the empty first entry of the colour table is index 0. y is
    // outside the bold group at \fs48, which is half-points, so 24 pt. \plain brings z back to 12
    // pt. w has the same format as z and merges into its run, which makes three runs.
    RtfReader::Read("{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}{\\b\\i\\ul\\strike\\highlight1 "
                    "x}\\fs48 y\\plain z\\pard\\sl300\\slmult1\\li150\\fi-75\\sa45 w}",
                    &doc);
    const auto runs = Fragments(doc.begin());
    ASSERT_EQ(runs.size(), 3u) << DumpDocument(doc).toStdString();
    const QTextCharFormat x = runs[0].charFormat();
    EXPECT_EQ(x.fontWeight(), QFont::Bold);
    EXPECT_TRUE(x.fontItalic());
    EXPECT_TRUE(x.fontUnderline());
    EXPECT_TRUE(x.fontStrikeOut());
    EXPECT_EQ(x.background().color(), QColor(1, 2, 3));
    EXPECT_EQ(runs[1].charFormat().fontPointSize(), 24.0);
    EXPECT_NE(runs[1].charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(runs[2].charFormat().fontPointSize(), 12.0); // \plain resets the size
    // The paragraph's last state counts for the whole paragraph.
    const QTextBlockFormat block = doc.begin().blockFormat();
    EXPECT_EQ(block.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    // \sl300 with \slmult1 is 300/240 = 1.25 lines, so 125 %. \li150, \fi-75 and \sa45 at 15 twips
    // per pixel give 10, -5 and 3.
    EXPECT_DOUBLE_EQ(block.lineHeight(), 125.0);
    EXPECT_DOUBLE_EQ(block.leftMargin(), 10.0);
    EXPECT_DOUBLE_EQ(block.textIndent(), -5.0);
    EXPECT_DOUBLE_EQ(block.bottomMargin(), 3.0);
}

TEST(RtfReaderTest, AtLeastAndEmptyLineHeights)
{
    QTextDocument doc;
    // A positive \sl with \slmult0 is an "at least" height: 300 twips is at least 20 px. The
    // second \par, after \fs72, makes an empty middle block.
    RtfReader::Read("{\\rtf1\\pard\\sl300\\slmult0 a\\par\\fs72\\par b}", &doc);
    ASSERT_EQ(doc.blockCount(), 3);
    EXPECT_EQ(doc.begin().blockFormat().lineHeightType(), int(QTextBlockFormat::MinimumHeight));
    EXPECT_DOUBLE_EQ(doc.begin().blockFormat().lineHeight(), 20.0);
    // The empty line takes the size of its paragraph mark.
    EXPECT_DOUBLE_EQ(doc.begin().next().charFormat().fontPointSize(), 36.0);
}

TEST(RtfReaderTest, InsertReplacesTheSelectionOnly)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("left|right"));
    QTextCursor cursor(&doc);
    // Selects position 4 to 5, which is the '|' between "left" and "right".
    cursor.setPosition(4);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    // The inserted RTF has no paragraph mark, so its single character joins the current block in
    // place of the selection.
    RtfReader::Insert("{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}\\cf1 \\u20013?}", cursor);
    EXPECT_EQ(RawText(doc), QString::fromUtf8("left中right"));
    // The cursor ends right after the inserted character: 4 + 1.
    EXPECT_EQ(cursor.position(), 5);
    EXPECT_EQ(doc.blockCount(), 1);
}

TEST(RtfReaderTest, HostileNumbersAreClamped)
{
    QTextDocument doc;
    RtfReader::Read("{\\rtf1\\fs99999999999999 a\\expndtw-99999999999 b\\uc99999 \\u20013 c"
                    "{\\pict\\pngblip\\picwgoal999999999999 00}\\bin99999999}",
                    &doc);
    EXPECT_EQ(doc.begin().text(), QString::fromUtf8("ab中"));
    const auto runs = Fragments(doc.begin());
    ASSERT_FALSE(runs.empty());
    // The point size is kept at or below this bound whatever the file asks.
    EXPECT_LE(runs[0].charFormat().fontPointSize(), 1638.0);
}

TEST(RtfReaderTest, TablesKeepTheirCellsWidthsAndBorders)
{
    // Rows as word processors write them: a row definition (cell borders, right edges), then
    // the cells' paragraphs. The second row defines three cells and holds four (the added
    // column takes its neighbour's width), and its first cell's top border is followed by a
    // row border that is not the cell's.
    const QByteArray rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;"
        "\\red0\\green0\\blue255;}\r\n"
        "\\pard\\plain Before\\par\r\n"
        "\\trowd\\trleft0\\clbrdrt\\brdrs\\brdrw10\\brdrcf1\\clbrdrl\\brdrs\\brdrw10\\brdrcf1"
        "\\clbrdrb\\brdrdb\\brdrw30\\brdrcf2\\clbrdrr\\brdrs\\brdrw10\\brdrcf1\\cellx1500"
        "\\clbrdrt\\brdrnone\\clbrdrr\\brdrdot\\brdrw15\\cellx3000\r\n"
        "\\pard\\intbl A1\\par second\\cell\\pard\\intbl B1\\cell\\row\\pard\r\n"
        "\\trowd\\clbrdrt\\brdrs\\trbrdrb\\brdrs\\brdrw80\\brdrcf2\\cellx1500\\cellx3000"
        "\\cellx4500\r\n"
        "\\pard\\intbl\\box\\brdrs\\brdrw60 A2\\cell B2\\cell C2\\cell D2\\cell\\row\r\n"
        "\\pard After\\par}";
    // The cell widths of 100 px are 1500 twips between right edges at 15 twips per pixel. The
    // second row's fourth cell takes its neighbour's 100. Row 0 defines two cells, so its cells at
    // columns 2 and 3 are empty and have no borders.
    QTextDocument doc;
    RtfReader::Read(rtf, &doc);
    // Each cell lists its borders in top, left, bottom, right order, as the first cell's values
    // show: three single black borders and a double blue bottom one. "-" is a side with no border.
    // B1's top is \brdrnone and only its dotted right border shows, in black because no colour is
    // given. The second row's \trbrdrb and the \box paragraph border do not become cell borders.
    const QString expected = QStringLiteral(
        "<table 2x4 widths=100,100,100,100>\n"
        "<cell 0,0 1/3/#000000 1/3/#000000 2/4/#0000ff 1/3/#000000>A1\nsecond\n"
        "<cell 0,1 - - - 1/1/#000000>B1\n"
        "<cell 0,2 - - - ->\n"
        "<cell 0,3 - - - ->\n"
        "<cell 1,0 1/3/#000000 - - ->A2\n"
        "<cell 1,1 - - - ->B2\n"
        "<cell 1,2 - - - ->C2\n"
        "<cell 1,3 - - - ->D2\n");
    EXPECT_EQ(DumpTables(doc).toStdString(), expected.toStdString());
    EXPECT_EQ(doc.begin().text(), QStringLiteral("Before"));
    EXPECT_EQ(doc.lastBlock().text(), QStringLiteral("After"));
    // The text after the last \row is outside the table.
    EXPECT_EQ(QTextCursor(doc.lastBlock()).currentTable(), nullptr);
    // The file's own border widths are kept for writing back.
    const QTextTableCellFormat first =
        Tables(doc).at(0)->cellAt(0, 0).format().toTableCellFormat();
    // The widths stay in twips, 10 and 30 as the file wrote them, apart from the drawn border.
    EXPECT_EQ(first.intProperty(RtfFormat::CellTopBorderTwips), 10);
    EXPECT_EQ(first.intProperty(RtfFormat::CellBottomBorderTwips), 30);
    // The cells draw their own borders: the table has none of its own.
    EXPECT_TRUE(Tables(doc).at(0)->format().borderCollapse());
    EXPECT_EQ(Tables(doc).at(0)->format().border(), 0.0);
}

TEST(RtfReaderTest, TableSmallCases)
{
    struct Case
    {
        const char* name;
        QByteArray rtf;
        // Built the same way as the expected string in TablesKeepTheirCellsWidthsAndBorders.
        QString tables; // DumpTables
        // The blocks of table cells are listed too, since the loop visits every block of the
        // document in order.
        QString blocks; // every block's text, '|' between them
    };
    // The empty entries at the ends of "|a|b|" and "x|y|" are the blocks that lie before or after
    // a table at the start or end of the document.
    const Case cases[] = {
        {"a cell mark without \\intbl is still a cell", "{\\rtf1 x\\par y\\cell\\row}",
         QStringLiteral("<table 1x1 widths=>\n<cell 0,0 - - - ->y\n"), QStringLiteral("x|y|")},
        {"a row mark without cells ends a paragraph", "{\\rtf1 x\\row y}", QString(),
         QStringLiteral("x|y")},
        {"a table first and last in the file", "{\\rtf1\\intbl a\\cell b\\cell\\row}",
         QStringLiteral("<table 1x2 widths=>\n<cell 0,0 - - - ->a\n<cell 0,1 - - - ->b\n"),
         QStringLiteral("|a|b|")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        RtfReader::Read(c.rtf, &doc);
        EXPECT_EQ(DumpTables(doc).toStdString(), c.tables.toStdString());
        QStringList blocks;
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
            blocks << block.text();
        EXPECT_EQ(blocks.join(QLatin1Char('|')).toStdString(), c.blocks.toStdString());
    }
}

TEST(RtfReaderTest, CellsPastTheLastColumnGoIntoTheLastOne)
{
    QByteArray rtf = "{\\rtf1\\intbl ";
    for (int i = 0; i < 70; ++i)
        rtf += QByteArray::number(i) + "\\cell ";
    QTextDocument doc;
    RtfReader::Read(rtf + "\\row}", &doc);
    ASSERT_EQ(Tables(doc).size(), 1);
    const QTextTable* table = Tables(doc).at(0);
    // The table stops at 63 columns. Each cell past that, 63 to 69, lands in column 62 as a
    // paragraph of its own, so CellText joins them with newlines after "62".
    EXPECT_EQ(table->columns(), 63);
    EXPECT_EQ(CellText(table->cellAt(0, 61)), QStringLiteral("61"));
    QString last = QStringLiteral("62");
    for (int i = 63; i < 70; ++i)
        last += QStringLiteral("\n%1").arg(i);
    EXPECT_EQ(CellText(table->cellAt(0, 62)), last);
}

namespace {

// A table as word processors write it: every row defines three cells (100, 100 and 200 pixels
// wide, a blue line under each) and holds them; row `wideRow` holds a fourth cell.
QByteArray RegularTable(int rows, int wideRow)
{
    // Colour 1 is blue, which the cells' bottom borders use.
    QByteArray rtf = "{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue255;}\\pard Before\\par\r\n";
    for (int row = 0; row < rows; ++row) {
        rtf += "\\trowd\\trleft0";
        // The right edges of 1500, 3000 and 6000 twips give widths of 100, 100 and 200 px.
        for (const int right : {1500, 3000, 6000})
            rtf += "\\clbrdrb\\brdrs\\brdrw15\\brdrcf1\\cellx" + QByteArray::number(right);
        // Only the cell definitions of the row are written; the wide row's fourth cell has none.
        for (int cell = 0; cell < (row == wideRow ? 4 : 3); ++cell)
            rtf += "\\pard\\intbl " + QByteArray::number(row) + "." + QByteArray::number(cell) +
                   "\\cell ";
        rtf += "\\row\r\n";
    }
    return rtf + "\\pard After\\par}";
}

} // namespace

TEST(RtfReaderTest, ManyRowsKeepTheirCellsAndWidths)
{
    const int rows = 400;
    QTextDocument doc;
    // Row 123 is the wide row, which gives the whole table a fourth column.
    ASSERT_EQ(RtfReader::Read(RegularTable(rows, 123), &doc), RtfReader::Result::Read);
    ASSERT_EQ(Tables(doc).size(), 1);
    const QTextTable* table = Tables(doc).at(0);
    ASSERT_EQ(table->rows(), rows);
    ASSERT_EQ(table->columns(), 4);
    // The added column takes the width of its left neighbour.
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 4);
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(widths[column].type(), QTextLength::FixedLength);
        // Column 3 copies column 2's 200.
        EXPECT_EQ(widths[column].rawValue(), column < 2 ? 100.0 : 200.0);
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < 4; ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            // Column 3 is empty except in row 123, which holds "123.3".
            const QString text =
                column < 3 || row == 123 ? QStringLiteral("%1.%2").arg(row).arg(column) : QString();
            ASSERT_EQ(CellText(cell), text) << row << "," << column;
            const QTextTableCellFormat format = cell.format().toTableCellFormat();
            // Side index 2 is the bottom. Column 3 has no definition in any row, so even row 123's
            // fourth cell has no border there.
            ASSERT_EQ(DumpBorder(format, RtfFormat::kCellBorderSides[2]),
                      column < 3 ? QStringLiteral("1/3/#0000ff") : QStringLiteral("-"))
                << row << "," << column;
        }
    }
    EXPECT_EQ(doc.begin().text(), QStringLiteral("Before"));
    EXPECT_EQ(doc.lastBlock().text(), QStringLiteral("After"));
    EXPECT_EQ(QTextCursor(doc.lastBlock()).currentTable(), nullptr);
}

TEST(RtfReaderTest, RowsWithMoreCellsThanDefinedGiveEveryColumnAWidth)
{
    // The first row defines one cell and holds two; the second holds three. The widths of the
    // first row cover the columns added after it.
    const QByteArray rtf = "{\\rtf1\\trowd\\cellx1500\\intbl a\\cell b\\cell\\row"
                           "\\trowd\\cellx1500\\intbl c\\cell d\\cell e\\cell\\row\\pard After}";
    QTextDocument doc;
    RtfReader::Read(rtf, &doc);
    ASSERT_EQ(Tables(doc).size(), 1);
    EXPECT_EQ(DumpTables(doc).toStdString(), "<table 2x3 widths=100,100,100>\n"
                                             "<cell 0,0 - - - ->a\n"
                                             "<cell 0,1 - - - ->b\n"
                                             "<cell 0,2 - - - ->\n"
                                             "<cell 1,0 - - - ->c\n"
                                             "<cell 1,1 - - - ->d\n"
                                             "<cell 1,2 - - - ->e\n");
    // No column is left without a fixed width.
    for (const QTextLength& width : Tables(doc).at(0)->format().columnWidthConstraints())
        EXPECT_EQ(width.type(), QTextLength::FixedLength);
}

namespace {

// A document of `count` copies of `body`.
// The reader's bound of paragraphs and table cells in one document, as the user is told it:
// written out, so that the reader's bound and these cases cannot move together.
constexpr int kParagraphBound = 20'000;

// The space after \ansi ends the control word, so the body's first character is read as text.
QByteArray Repeated(const QByteArray& body, int count)
{
    return "{\\rtf1\\ansi " + body.repeated(count) + "}";
}

} // namespace

TEST(RtfReaderTest, DocumentsAskingForTooLargeTablesAreRefused)
{
    QByteArray tooManyRows = "{\\rtf1 ";
    // One row more than kMaxTableRows, each row a one-cell table row.
    for (int row = 0; row <= RtfReader::kMaxTableRows; ++row)
        tooManyRows += "\\intbl x\\cell\\row ";
    // The first row defines 63 cells: every later row of one cell holds 63 as well.
    QByteArray tooManyCells = "{\\rtf1\\trowd";
    // Right edges from 100 to 6300 twips define 63 cells in the first row.
    for (int cell = 1; cell <= 63; ++cell)
        tooManyCells += "\\cellx" + QByteArray::number(cell * 100);
    // With integer division, (kMaxTableCells / 63 + 1) rows of 63 cells is always more than
    // kMaxTableCells.
    for (int row = 0; row <= RtfReader::kMaxTableCells / 63; ++row)
        tooManyCells += "\\intbl x\\cell\\row ";
    const struct Case
    {
        const char* name;
        QByteArray rtf;
        RtfReader::Result result;
    } cases[] = {
        {"rows", tooManyRows + "}", RtfReader::Result::TooManyTableRows},
        {"cells", tooManyCells + "}", RtfReader::Result::TooManyTableCells},
        {"paragraphs", Repeated("x\\par ", kParagraphBound + 1), RtfReader::Result::TooLarge},
        // Within the table bounds, 6,667 rows of three cells are 20,001 paragraphs.
        {"cells as paragraphs",
         Repeated("\\trowd\\cellx100\\cellx200\\cellx300\\intbl a\\cell b\\cell c\\cell\\row ",
                  kParagraphBound / 3 + 1),
         RtfReader::Result::TooLarge},
        {"row marks outside tables", Repeated("x\\row ", RtfReader::kMaxTableRows + 1),
         RtfReader::Result::TooLarge},
        {"plain text lines", QByteArray("line\n").repeated(kParagraphBound + 1) + "last",
         RtfReader::Result::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        // Text that is there before the read must not survive a refused read.
        doc.setPlainText(QStringLiteral("old"));
        EXPECT_EQ(RtfReader::Read(c.rtf, &doc), c.result);
        // A refused read leaves the document empty: the old text is gone and nothing from the file
        // is added.
        EXPECT_TRUE(doc.isEmpty());
        EXPECT_TRUE(Tables(doc).isEmpty());
        // An insert of it leaves the document as it was, less the selection it replaces.
        doc.setPlainText(QStringLiteral("left|right"));
        QTextCursor cursor(&doc);
        cursor.setPosition(4);
        cursor.setPosition(5, QTextCursor::KeepAnchor);
        // Insert refuses with the same result. The selected '|' is still removed, but nothing is
        // put in its place.
        EXPECT_EQ(RtfReader::Insert(c.rtf, cursor), c.result);
        EXPECT_EQ(RawText(doc), QStringLiteral("leftright"));
        EXPECT_TRUE(Tables(doc).isEmpty());
    }
}

TEST(RtfReaderTest, RowMarksOutsideTablesAndInSkippedGroupsAreNoTableRows)
{
    // More row marks than a document's tables may hold rows, none of them a table's row.
    const int marks = RtfReader::kMaxTableRows + 1;
    const struct Case
    {
        const char* name;
        QByteArray rtf;
    } cases[] = {
        {"in an unknown destination", Repeated("{\\*\\dest \\row}", marks)},
        {"in the document's information", Repeated("{\\info {\\title \\row\\row}}", marks / 2 + 1)},
        {"as the text of a picture's data", Repeated("{\\pict\\pngblip \\row 00}", marks)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        QByteArray rtf = c.rtf;
        // Puts "Kept" before the last '}', so it is inside the document and after all the skipped
        // groups.
        rtf.insert(rtf.size() - 1, "Kept");
        EXPECT_EQ(RtfReader::Read(rtf, &doc), RtfReader::Result::Read);
        // The skipped marks add neither text nor paragraphs.
        EXPECT_EQ(RawText(doc), QStringLiteral("Kept"));
        EXPECT_TRUE(Tables(doc).isEmpty());
    }
}

TEST(RtfReaderTest, DocumentsAtTheParagraphBoundAreRead)
{
    QTextDocument paragraphs;
    // The last \par adds no empty block, so 20,000 repeats make exactly 20,000 blocks.
    ASSERT_EQ(RtfReader::Read(Repeated("x\\par ", kParagraphBound), &paragraphs),
              RtfReader::Result::Read);
    EXPECT_EQ(paragraphs.blockCount(), kParagraphBound);
    EXPECT_EQ(paragraphs.lastBlock().text(), QStringLiteral("x"));

    // 6,666 rows of three cells: 19,998 paragraphs, all of them in the table.
    QTextDocument table;
    ASSERT_EQ(RtfReader::Read(Repeated("\\trowd\\cellx100\\cellx200\\cellx300"
                                       "\\intbl a\\cell b\\cell c\\cell\\row ",
                                       kParagraphBound / 3),
                              &table),
              RtfReader::Result::Read);
    ASSERT_EQ(Tables(table).size(), 1);
    EXPECT_EQ(Tables(table).at(0)->rows(), kParagraphBound / 3);
    EXPECT_EQ(Tables(table).at(0)->columns(), 3);
    // Row 6665 is the last row; its third cell holds "c".
    EXPECT_EQ(Tables(table).at(0)->cellAt(6665, 2).firstCursorPosition().block().text(),
              QStringLiteral("c"));

    QTextDocument lines;
    // 19,999 lines ending in a newline plus "last" make exactly 20,000 blocks.
    ASSERT_EQ(RtfReader::Read(QByteArray("line\n").repeated(kParagraphBound - 1) + "last", &lines),
              RtfReader::Result::Read);
    EXPECT_EQ(lines.blockCount(), kParagraphBound);
    EXPECT_EQ(lines.lastBlock().text(), QStringLiteral("last"));
}
