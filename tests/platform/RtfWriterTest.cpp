// The RTF writer: what it writes reads back unchanged, and LibreOffice reads the same text.
#include "platform/rtf/RtfWriter.h"

#include "platform/rtf/RtfFormat.h"
#include "platform/rtf/RtfReader.h"
#include "tests/platform/RtfDocumentDump.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// A document with every format the writer knows, made through Qt's own calls.
void BuildMixedDocument(QTextDocument& doc)
{
    QTextCursor cursor(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    RtfFormat::SetLineSpacing(centred, {-300, 0});
    cursor.setBlockFormat(centred);

    QTextCharFormat red;
    RtfFormat::SetFontFamily(red, QString::fromUtf8("黑体"));
    red.setFontPointSize(10.5);
    red.setForeground(QColor(255, 0, 0));
    RtfFormat::SetCharacterSpacing(red, -40);
    cursor.insertText(QString::fromUtf8("红色 {brace} back\\slash"), red);

    QTextCharFormat yellow;
    RtfFormat::SetFontFamily(yellow, QStringLiteral("WenQuanYi Micro Hei"));
    yellow.setFontPointSize(12);
    yellow.setFontWeight(QFont::Bold);
    yellow.setFontItalic(true);
    yellow.setFontUnderline(true);
    yellow.setForeground(QColor(255, 255, 0));
    yellow.setBackground(QColor(0, 0, 255));
    cursor.insertText(QString::fromUtf8("黄\t字\u2028下一行\u00A0😀"), yellow);

    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    right.setLineHeight(20, QTextBlockFormat::FixedHeight); // set by Qt only
    RtfFormat::SetBlockTwips(right, RtfFormat::LeftIndentTwips, 300);
    RtfFormat::SetBlockTwips(right, RtfFormat::SpaceAfterTwips, 60);
    QTextCharFormat big;
    RtfFormat::SetFontFamily(big, QStringLiteral("WenQuanYi Micro Hei"));
    big.setFontPointSize(36);
    cursor.insertBlock(right, big); // an empty line 36 pt high
    cursor.insertBlock(right);

    QImage picture(5, 4, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("made:1")), picture);
    QTextImageFormat image;
    RtfFormat::SetFontFamily(image, QStringLiteral("WenQuanYi Micro Hei"));
    image.setFontPointSize(9);
    image.setName(QStringLiteral("made:1"));
    image.setWidth(10);
    image.setHeight(8);
    cursor.insertImage(image);
    cursor.insertText(QStringLiteral(" end"), red);
}
} // namespace

TEST(RtfWriterTest, WhatItWritesReadsBackUnchanged)
{
    struct Case
    {
        const char* name;
        QByteArray source;
    };
    QTextDocument mixed;
    BuildMixedDocument(mixed);
    const Case cases[] = {
        {"richedit file", ReadFixture(QStringLiteral("richedit_gbk.rtf"))},
        {"word file", ReadFixture(QStringLiteral("word_unicode.rtf"))},
        {"document made in Qt", RtfWriter::Write(&mixed)},
        {"empty", "{\\rtf1{\\fonttbl{\\f0 Arial;}}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument first;
        RtfReader::Read(c.source, &first);
        const QByteArray written = RtfWriter::Write(&first);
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
    for (auto it = last.begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().isImageFormat())
            image = it.fragment().charFormat().toImageFormat();
    }
    ASSERT_TRUE(image.isValid());
    const QImage picture =
        back.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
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
        RtfReader::Insert(RtfWriter::Write(&doc, c.from, c.to), cursor);
        EXPECT_EQ(RawText(target), text.mid(c.from, c.to - c.from));
    }
}

// Named ...OfficeTest for the "office" label: it starts LibreOffice.
TEST(RtfWriterOfficeTest, LibreOfficeReadsTheSameText)
{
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
    RtfFormat::SetCharacterSpacing(format, 40);
    cursor.insertText(QString::fromUtf8("欢迎光临 Dorvessa {1}\\2"), format);
    format.setFontWeight(QFont::Bold);
    RtfFormat::SetCharacterSpacing(format, -20);
    cursor.insertBlock();
    cursor.insertText(QString::fromUtf8("第二行\t价格：￥12.50"), format);
    QTextDocument fixture;
    RtfReader::Read(ReadFixture(QStringLiteral("richedit_gbk.rtf")), &fixture);
    cursor.insertBlock();
    cursor.insertText(fixture.begin().text());

    QFile file(folder.File(QStringLiteral("text.rtf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(RtfWriter::Write(&doc));
    file.close();

    QProcess process;
    process.setProgram(soffice);
    process.setArguments(
        {QStringLiteral("-env:UserInstallation=")
             + QUrl::fromLocalFile(folder.File(QStringLiteral("profile"))).toString(),
         QStringLiteral("--headless"), QStringLiteral("--norestore"),
         QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"),
         QStringLiteral("--outdir"), folder.Path(), file.fileName()});
    process.start();
    ASSERT_TRUE(process.waitForFinished(180000)) << "soffice did not finish";
    QFile converted(folder.File(QStringLiteral("text.txt")));
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly))
        << process.readAllStandardError().toStdString();
    QString text = QString::fromUtf8(converted.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    EXPECT_EQ(text.toStdString(), doc.toPlainText().toStdString());
}
