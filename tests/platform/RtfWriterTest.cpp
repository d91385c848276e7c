// The RTF writer: what it writes reads back unchanged, and LibreOffice reads the same text.
#include "platform/rtf/RtfWriter.h"

#include "platform/rtf/RtfFormat.h"
#include "platform/rtf/RtfReader.h"
#include "tests/platform/RtfDocumentDump.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// A document with every format the writer knows, made through Qt's own calls.
void BuildMixedDocument(QTextDocument& doc)
{
    // The first paragraph is centred and carries a line spacing set through RtfFormat; the
    // expected dump later shows it as align=4, which is the value of Qt::AlignHCenter.
    QTextCursor cursor(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    RtfFormat::SetLineSpacing(centred, {-300, 0});
    cursor.setBlockFormat(centred);

    QTextCharFormat red;
    // The font family, point size, colour and character spacing all go into the same format, so
    // one run tests them together; the dump reads them back as "黑体 10.5pt fg=#ff0000 sp=-40".
    RtfFormat::SetFontFamily(red, QString::fromUtf8("黑体"));
    red.setFontPointSize(10.5);
    red.setForeground(QColor(255, 0, 0));
    RtfFormat::SetCharacterSpacing(red, -40);
    // Braces and the backslash are RTF control characters, so they must come back as text and not
    // as groups or control words.
    cursor.insertText(QString::fromUtf8("红色 {brace} back\\slash"), red);

    QTextCharFormat yellow;
    RtfFormat::SetFontFamily(yellow, QStringLiteral("WenQuanYi Micro Hei"));
    yellow.setFontPointSize(12);
    yellow.setFontWeight(QFont::Bold);
    yellow.setFontItalic(true);
    yellow.setFontUnderline(true);
    yellow.setForeground(QColor(255, 255, 0));
    yellow.setBackground(QColor(0, 0, 255));
    // A tab, a U+2028 line separator (the dump shows it as <br>), a no-break space and an emoji
    // outside the Basic Multilingual Plane must all survive the 7-bit output that the round-trip
    // test checks.
    cursor.insertText(QString::fromUtf8("黄\t字\u2028下一行\u00A0😀"), yellow);

    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    // The expected dump for this paragraph still shows sl=-300/0, so this Qt-only fixed height is
    // not what comes back from the RTF.
    right.setLineHeight(20, QTextBlockFormat::FixedHeight); // set by Qt only
    RtfFormat::SetBlockTwips(right, RtfFormat::LeftIndentTwips, 300);
    RtfFormat::SetBlockTwips(right, RtfFormat::SpaceAfterTwips, 60);
    QTextCharFormat big;
    RtfFormat::SetFontFamily(big, QStringLiteral("WenQuanYi Micro Hei"));
    big.setFontPointSize(36);
    // This is an empty block whose character format is 36 pt; the dump keeps it as a run with no
    // text, so the size of an empty line survives.
    cursor.insertBlock(right, big); // an empty line 36 pt high
    // This block has no character format argument; the picture and " end" go into it, and that is
    // the third line of the dump.
    cursor.insertBlock(right);

    // The image exists only as a resource under "made:1" with no stored file bytes, so the writer
    // must encode the pixels itself; the test expects PNG with the same 5x4 blue pixels.
    QImage picture(5, 4, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("made:1")), picture);
    QTextImageFormat image;
    RtfFormat::SetFontFamily(image, QStringLiteral("WenQuanYi Micro Hei"));
    image.setFontPointSize(9);
    image.setName(QStringLiteral("made:1"));
    // The display size of 10x8 differs from the 5x4 pixel size, so the dump's "img 10x8" and the
    // resource's size are checked separately.
    image.setWidth(10);
    image.setHeight(8);
    cursor.insertImage(image);
    cursor.insertText(QStringLiteral(" end"), red);
}
// A table made through Qt's calls: 2 columns of 100 and 50 pixels; the first cell has a red
// one-pixel solid border all round, the second a blue two-pixel double top border only; text
// before and after.
void BuildTableDocument(QTextDocument& doc)
{
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("Before"));
    QTextTableFormat format;
    // With no table border, every border in the output must come from the cell formats.
    format.setBorder(0);
    format.setBorderCollapse(true);
    // At 15 twips per pixel, as the expected row shows, 100 and 50 pixels give right edges of 1500
    // and 1500+750 = 2250.
    format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 100),
                                      QTextLength(QTextLength::FixedLength, 50)});
    QTextTable* table = cursor.insertTable(1, 2, format);
    QTextTableCell first = table->cellAt(0, 0);
    // The edit starts from the cell's current format so that the other properties already set on
    // the cell stay in place.
    QTextTableCellFormat red = first.format().toTableCellFormat();
    // setBorder sets all four sides; read back, the dump shows each side as 1/3/#ff0000, where 3
    // is the value of BorderStyle_Solid.
    red.setBorder(1);
    red.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    red.setBorderBrush(QColor(255, 0, 0));
    first.setFormat(red);
    first.firstCursorPosition().insertText(QStringLiteral("A"));
    QTextTableCell second = table->cellAt(0, 1);
    QTextTableCellFormat blue = second.format().toTableCellFormat();
    // Only the top side is set; read back, the dump shows 2/4/#0000ff, where 4 is
    // BorderStyle_Double, and "-" for the other three sides.
    blue.setTopBorder(2);
    blue.setTopBorderStyle(QTextFrameFormat::BorderStyle_Double);
    blue.setTopBorderBrush(QColor(0, 0, 255));
    second.setFormat(blue);
    QTextCursor inSecond = second.firstCursorPosition();
    inSecond.insertText(QStringLiteral("B1"));
    // This gives the second cell two paragraphs, so the writer must end B1 with \par and B2 with
    // \cell.
    inSecond.insertBlock();
    inSecond.insertText(QStringLiteral("B2"));
    // A new cursor at the document's end lies after the table's frame, so "After" lands outside
    // the table.
    QTextCursor after(&doc);
    after.movePosition(QTextCursor::End);
    after.insertText(QStringLiteral("After"));
}

// A table as a word processor writes it: two rows, borders of several widths, styles and
// colours, a cell of two paragraphs and one without borders.
const QByteArray kWordTable =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;"
    "\\red0\\green128\\blue0;}\r\n\\pard\\plain Before\\par\r\n"
    "\\trowd\\trleft2\\clbrdrt\\brdrs\\brdrw5\\brdrcf1\\clbrdrl\\brdrdot\\brdrw20\\brdrcf2"
    "\\clbrdrb\\brdrdb\\brdrw30\\clbrdrr\\brdrdash\\brdrw45\\brdrcf1\\cellx422\\cellx858\r\n"
    "\\pard\\intbl A1\\par A1b\\cell\\pard\\intbl B1\\cell\\row\\pard\r\n"
    "\\trowd\\trleft2\\clbrdrt\\brdrs\\brdrw5\\brdrcf2\\cellx422\\clbrdrb\\brdrs\\brdrw5\\cellx858"
    "\r\n\\pard\\intbl A2\\cell\\pard\\intbl B2\\cell\\row\\pard\\pard After\\par}";
// Converts `file` into `format` with LibreOffice in `folder` (a profile of its own there);
// fails with the office's error output when the converted file is not there.
::testing::AssertionResult ConvertWithOffice(const QString& soffice, const TempFolder& folder,
                                             const QString& file, const QString& format,
                                             const QString& convertedName)
{
    QProcess process;
    // The UserInstallation setting must be given as a URL, hence fromLocalFile; it points at a
    // "profile" folder inside the temporary folder.
    process.setProgram(soffice);
    process.setArguments(
        {QStringLiteral("-env:UserInstallation=")
             + QUrl::fromLocalFile(folder.File(QStringLiteral("profile"))).toString(),
         QStringLiteral("--headless"), QStringLiteral("--norestore"),
         QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), folder.Path(), file});
    process.start();
    // The wait is 180000 ms, that is three minutes; on timeout the test fails without reading the
    // output.
    if (!process.waitForFinished(180000))
        return ::testing::AssertionFailure() << "soffice did not finish";
    // Success is judged by the converted file existing, not by the exit code; soffice names it
    // after the input with the new extension, so the caller passes the matching name, for example
    // text.rtf giving text.txt.
    if (!QFileInfo::exists(folder.File(convertedName)))
        return ::testing::AssertionFailure() << process.readAllStandardError().toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(RtfWriterTest, TableRowsCarryTheirCellBordersAndWidths)
{
    QTextDocument doc;
    BuildTableDocument(doc);
    const QByteArray written = RtfWriter::Write(&doc);
    // The colour table begins with an empty entry, so red is index 1 and blue is index 2; this is
    // what \brdrcf1 and \brdrcf2 in the row below refer to.
    EXPECT_TRUE(written.contains("{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"))
        << written.toStdString();
    // For the first cell, each side is solid, 15 twips (1 px) wide and colour 1, with its right
    // edge at 1500. The second cell has only a double top border, 30 twips (2 px) wide, in colour
    // 2, with its right edge at 2250.
    const QByteArray row =
        "\\trowd\\trgaph0\\trleft0"
        "\\clbrdrt\\brdrs\\brdrw15\\brdrcf1\\clbrdrl\\brdrs\\brdrw15\\brdrcf1"
        "\\clbrdrb\\brdrs\\brdrw15\\brdrcf1\\clbrdrr\\brdrs\\brdrw15\\brdrcf1\\cellx1500"
        "\\clbrdrt\\brdrdb\\brdrw30\\brdrcf2\\cellx2250\r\n"
        "\\pard\\intbl\\ql";
    EXPECT_TRUE(written.contains(row)) << written.toStdString();
    // Cell A ends with \cell; cell B's first paragraph with \par, its second with \cell, and
    // the row with \row; the paragraph after the table is outside it.
    const qsizetype a = written.indexOf(" A\\cell\r\n");
    const qsizetype b1 = written.indexOf(" B1\\par\r\n\\pard\\intbl");
    const qsizetype b2 = written.indexOf(" B2\\cell\r\n\\row\r\n\\pard\\ql");
    const qsizetype after = written.indexOf(" After\\par");
    EXPECT_TRUE(a > 0 && b1 > a && b2 > b1 && after > b2) << written.toStdString();

    QTextDocument read;
    RtfReader::Read(written, &read);
    // The dump gives each side as width/style/colour, in the order top, left, bottom, right.
    EXPECT_EQ(DumpTables(read).toStdString(),
              "<table 1x2 widths=100,50>\n"
              "<cell 0,0 1/3/#ff0000 1/3/#ff0000 1/3/#ff0000 1/3/#ff0000>A\n"
              "<cell 0,1 2/4/#0000ff - - ->B1\nB2\n");
    EXPECT_EQ(read.begin().text(), QStringLiteral("Before"));
    EXPECT_EQ(read.lastBlock().text(), QStringLiteral("After"));
}

TEST(RtfWriterTest, RowsWithMoreCellsThanDefinedAreWrittenWithEveryColumnsWidth)
{
    // Read, the rows holding more cells than they define get columns of their neighbour's
    // width; written, every row gives every column its right edge.
    QTextDocument doc;
    // Both rows define a single \cellx1500 but hold two and three cells.
    RtfReader::Read("{\\rtf1\\trowd\\cellx1500\\intbl a\\cell b\\cell\\row"
                    "\\trowd\\cellx1500\\intbl c\\cell d\\cell e\\cell\\row\\pard After}",
                    &doc);
    const QByteArray written = RtfWriter::Write(&doc);
    // Both rows must list three edges at steps of 1500 (1500, 3000, 4500), because the widest row
    // has three cells; a count of 2 means every row carries them.
    EXPECT_EQ(written.count("\\trowd\\trgaph0\\trleft0\\cellx1500\\cellx3000\\cellx4500\r\n"), 2)
        << written.toStdString();
    QTextDocument read;
    RtfReader::Read(written, &read);
    // Comparing the dumps checks that reading the written table gives the same grid that the
    // reader made from the short rows.
    EXPECT_EQ(DumpTables(read), DumpTables(doc));
}

TEST(RtfWriterTest, SpannedCellsKeepTheGridAndTheirText)
{
    // A cell two columns wide over a cell two rows tall: every row is written with the
    // columns it covers, a covered cell as an empty one.
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextTable* table = cursor.insertTable(3, 2);
    table->mergeCells(0, 0, 1, 2);
    table->mergeCells(1, 0, 2, 1);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("wide"));
    table->cellAt(1, 0).firstCursorPosition().insertText(QStringLiteral("tall"));
    table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("b"));
    table->cellAt(2, 1).firstCursorPosition().insertText(QStringLiteral("c"));
    const QByteArray written = RtfWriter::Write(&doc);
    // One \row is written per grid row: the table has 3 rows.
    EXPECT_EQ(written.count("\\row"), 3);
    EXPECT_EQ(written.count("\\cell\r\n"), 5) << written.toStdString();

    QTextDocument read;
    RtfReader::Read(written, &read);
    ASSERT_EQ(Tables(read).size(), 1);
    const QTextTable* back = Tables(read).at(0);
    ASSERT_EQ(back->rows(), 3);
    ASSERT_EQ(back->columns(), 2);
    // Read back, each grid position holds its own text, with "" where a span covered the position
    // in the source table.
    const char* const texts[3][2] = {{"wide", ""}, {"tall", "b"}, {"", "c"}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column)
            EXPECT_EQ(CellText(back->cellAt(row, column)).toStdString(), texts[row][column])
                << row << "," << column;
    }
}

TEST(RtfWriterTest, WhatItWritesReadsBackUnchanged)
{
    struct Case
    {
        const char* name;
        QByteArray source;
    };
    QTextDocument mixed;
    BuildMixedDocument(mixed);
    QTextDocument tables;
    BuildTableDocument(tables);
    const Case cases[] = {
        {"richedit file", ReadFixture(QStringLiteral("richedit_gbk.rtf"))},
        {"word file", ReadFixture(QStringLiteral("word_unicode.rtf"))},
        {"document made in Qt", RtfWriter::Write(&mixed)},
        {"table from a word processor", kWordTable},
        {"table made in Qt", RtfWriter::Write(&tables)},
        {"empty", "{\\rtf1{\\fonttbl{\\f0 Arial;}}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument first;
        RtfReader::Read(c.source, &first);
        // Every source is read first and then written, so each case tests the writer on what the
        // reader produces.
        const QByteArray written = RtfWriter::Write(&first);
        // A single byte at or above 0x80 ends the case at once.
        for (const char byte : written)
            ASSERT_LT(uchar(byte), 0x80u) << "RTF is written in 7-bit characters";
        QTextDocument second;
        RtfReader::Read(written, &second);
        EXPECT_EQ(DumpDocument(second).toStdString(), DumpDocument(first).toStdString());
        EXPECT_EQ(RawText(second), RawText(first));
        // Writing what was read back gives the same bytes.
        EXPECT_EQ(RtfWriter::Write(&second), written);
    }
}

TEST(RtfWriterTest, DocumentMadeInQtKeepsItsFormats)
{
    QTextDocument doc;
    BuildMixedDocument(doc);
    QTextDocument read;
    RtfReader::Read(RtfWriter::Write(&doc), &read);
    EXPECT_EQ(RawText(read), RawText(doc));
    const QStringList lines = DumpDocument(read).split(QLatin1Char('\n'));
    // Three dump lines are needed, one per paragraph of the mixed document.
    ASSERT_GE(lines.size(), 3);
    const char* const expected[] = {
        "<p align=4 sl=-300/0 li=0 fi=0 sa=0>[黑体 10.5pt fg=#ff0000 sp=-40]红色 {brace} back\\slash"
        "[WenQuanYi Micro Hei 12pt b i ul fg=#ffff00 bg=#0000ff]黄\t字<br>下一行\u00A0😀</p>",
        "<p align=2 sl=-300/0 li=300 fi=0 sa=60>[WenQuanYi Micro Hei 36pt]</p>",
        "<p align=2 sl=-300/0 li=300 fi=0 sa=60>[WenQuanYi Micro Hei 9pt img 10x8 ",
    };
    EXPECT_EQ(lines[0], QString::fromUtf8(expected[0]));
    EXPECT_EQ(lines[1], QString::fromUtf8(expected[1]));
    EXPECT_TRUE(lines[2].startsWith(QString::fromUtf8(expected[2]))) << lines[2].toStdString();

    // The picture without stored bytes was written as PNG and shows the same pixels.
    QTextDocument back;
    RtfReader::Read(RtfWriter::Write(&doc), &back);
    const QTextBlock last = back.lastBlock();
    QTextImageFormat image;
    // The test scans the last block's fragments for the image format; if there were several
    // images, the last one would be kept.
    for (auto it = last.begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().isImageFormat())
            image = it.fragment().charFormat().toImageFormat();
    }
    ASSERT_TRUE(image.isValid());
    const QImage picture =
        back.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
    // The resource keeps the 5x4 pixel size, not the 10x8 display size.
    ASSERT_EQ(picture.size(), QSize(5, 4));
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(0, 0, 255));
}

TEST(RtfWriterTest, RangeCarriesOnlyTheSelection)
{
    QTextDocument doc;
    BuildMixedDocument(doc);
    const QString text = RawText(doc);
    struct Case
    {
        const char* name;
        int from;
        int to;
    };
    // This is the position of the second block, so the "across paragraphs" case ends two
    // characters into it and includes the block separator.
    const int secondBlock = doc.begin().next().position();
    const Case cases[] = {
        {"inside one run", 0, 2},
        {"across runs", 1, 12},
        {"across paragraphs", 10, secondBlock + 2},
        {"empty", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument target;
        QTextCursor cursor(&target);
        // The written range is inserted through the reader into an empty document. For example,
        // the case "inside one run" with 0..2 must give the first two characters, and "empty" with
        // 3..3 must give text.mid(3, 0), an empty string.
        RtfReader::Insert(RtfWriter::Write(&doc, c.from, c.to), cursor);
        EXPECT_EQ(RawText(target), text.mid(c.from, c.to - c.from));
    }
}

// Named ...OfficeTest for the "office" label: it starts LibreOffice.
TEST(RtfWriterOfficeTest, LibreOfficeReadsTheSameText)
{
    // findExecutable searches PATH; when soffice is not found the test is skipped rather than
    // failed.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());

    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat format;
    format.setFontPointSize(12);
    format.setForeground(QColor(255, 0, 0));
    // Two different spacings, 40 and later -20, put two paragraphs with different character
    // formats into one file.
    RtfFormat::SetCharacterSpacing(format, 40);
    cursor.insertText(QString::fromUtf8("欢迎光临 Dorvessa {1}\\2"), format);
    format.setFontWeight(QFont::Bold);
    RtfFormat::SetCharacterSpacing(format, -20);
    cursor.insertBlock();
    cursor.insertText(QString::fromUtf8("第二行\t价格：￥12.50"), format);
    QTextDocument fixture;
    // The first paragraph of the GBK fixture, decoded by the reader, is added as plain text in a
    // third paragraph.
    RtfReader::Read(ReadFixture(QStringLiteral("richedit_gbk.rtf")), &fixture);
    cursor.insertBlock();
    cursor.insertText(fixture.begin().text());

    QFile file(folder.File(QStringLiteral("text.rtf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(RtfWriter::Write(&doc));
    file.close();

    // The filter string asks for plain text encoded as UTF-8.
    ASSERT_TRUE(ConvertWithOffice(soffice, folder, file.fileName(),
                                  QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("text.txt")));
    QFile converted(folder.File(QStringLiteral("text.txt")));
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(converted.readAll());
    // A leading byte order mark and CRLF line ends are removed before comparing.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Trailing newlines are dropped because toPlainText ends with the last block's text and has no
    // newline after it.
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    EXPECT_EQ(text.toStdString(), doc.toPlainText().toStdString());
}

// Named ...OfficeTest for the "office" label: it starts LibreOffice.
TEST(RtfWriterOfficeTest, LibreOfficeReadsTheCellBorders)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    QTextDocument doc;
    BuildTableDocument(doc);
    QFile file(folder.File(QStringLiteral("table.rtf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(RtfWriter::Write(&doc));
    file.close();

    // The flat document format names each cell's style and the style's border sides.
    ASSERT_TRUE(ConvertWithOffice(soffice, folder, file.fileName(), QStringLiteral("fodt"),
                                  QStringLiteral("table.fodt")));
    QFile converted(folder.File(QStringLiteral("table.fodt")));
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly));

    // The XML is read in one pass. The name of the last style element seen is remembered, so the
    // cell properties that follow inside it are stored under that style.
    QMap<QString, QMap<QString, QString>> styles; // style name -> border side -> value
    QStringList cellStyles;                       // of the cells, in document order
    QString style;
    QXmlStreamReader xml(&converted);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("style")) {
            style = attributes.value(QLatin1String("style:name")).toString();
        } else if (xml.name() == QLatin1String("table-cell-properties")) {
            for (const QXmlStreamAttribute& attribute : attributes) {
                const QString name = attribute.qualifiedName().toString();
                // The fo:border shorthand gives all four sides the same value.
                if (name == QLatin1String("fo:border")) {
                    for (const char* side : {"top", "left", "bottom", "right"})
                        styles[style][QString::fromLatin1(side)] = attribute.value().toString();
                } else if (name.startsWith(QLatin1String("fo:border-"))) {
                    // mid(10) removes the ten characters of "fo:border-", so "fo:border-top" is
                    // stored as "top".
                    styles[style][name.mid(10)] = attribute.value().toString();
                }
            }
        } else if (xml.name() == QLatin1String("table-cell")) {
            // The style names are collected in document order, so cellStyles[0] is cell A and
            // cellStyles[1] is cell B.
            cellStyles << attributes.value(QLatin1String("table:style-name")).toString();
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    ASSERT_EQ(cellStyles.size(), 2);
    const QMap<QString, QString> first = styles.value(cellStyles[0]);
    const QMap<QString, QString> second = styles.value(cellStyles[1]);
    for (const char* side : {"top", "left", "bottom", "right"}) {
        SCOPED_TRACE(side);
        // Only the end of each value is compared, so the width written before "solid #ff0000" can
        // be in any form.
        EXPECT_TRUE(first.value(QString::fromLatin1(side)).endsWith(QLatin1String("solid #ff0000")))
            << first.value(QString::fromLatin1(side)).toStdString();
    }
    EXPECT_TRUE(second.value(QStringLiteral("top")).endsWith(QLatin1String("double #0000ff")))
        << second.value(QStringLiteral("top")).toStdString();
    // The unset sides of the second cell must be written so that LibreOffice reads them as "none".
    for (const char* side : {"left", "bottom", "right"})
        EXPECT_EQ(second.value(QString::fromLatin1(side)), QStringLiteral("none")) << side;
}
