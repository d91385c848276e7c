// Reading and writing rules of the configuration files' child elements.
#include "core/config/TXmlHandler.h"

#include "tests/support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QDomElement Parse(QDomDocument& document, const char* xml)
{
    // EXPECT rather than ASSERT: a bad literal fails the test, and the helper returns a null
    // element.
    EXPECT_TRUE(document.setContent(QString::fromUtf8(xml)));
    return document.documentElement();
}

// A document whose elements nest `depth` levels (the root counts as one).
QByteArray Nested(int depth)
{
    // Nested(2), for example, gives "<E><E></E></E>", which is a depth of 2.
    QByteArray xml;
    for (int i = 0; i < depth; ++i)
        xml += "<E>";
    for (int i = 0; i < depth; ++i)
        xml += "</E>";
    return xml;
}

} // namespace

TEST(TXmlHandler, ReadingRules)
{
    QDomDocument document;
    // N appears twice; ReadText, ReadInt and the others take the first one, 42.
    const QDomElement root =
        Parse(document, "<R><N>42</N><Neg>-7</Neg><Bad>4x</Bad><Empty/><T>TRUE</T>"
                        "<F>yes</F><S>text</S><N>99</N></R>");
    struct Case
    {
        const char* name;
        QString text;
        int number;
        int numberWithDefault;
        bool flag;
    };
    // ReadInt gives 0 and ReadIntDef gives its default for missing, empty or non-numeric text.
    // ReadBool is true only for "true" in any letter case, so "yes" and numbers read as false.
    const Case cases[] = {
        {"N", QStringLiteral("42"), 42, 42, false}, // first match counts
        {"Neg", QStringLiteral("-7"), -7, -7, false},
        {"Bad", QStringLiteral("4x"), 0, -1, false}, // not a number: 0 or the default
        {"Empty", QString(), 0, -1, false},
        {"Missing", QString(), 0, -1, false},
        {"T", QStringLiteral("TRUE"), 0, -1, true}, // any letter case of "true"
        {"F", QStringLiteral("yes"), 0, -1, false},
        {"S", QStringLiteral("text"), 0, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(TXmlHandler::ReadText(root, name), c.text);
        EXPECT_EQ(TXmlHandler::ReadInt(root, name), c.number);
        EXPECT_EQ(TXmlHandler::ReadIntDef(root, name, -1), c.numberWithDefault);
        EXPECT_EQ(TXmlHandler::ReadBool(root, name), c.flag);
    }
    // A null parent element gives empty text instead of failing.
    EXPECT_EQ(TXmlHandler::ReadText(QDomElement(), QStringLiteral("N")), QString());
}

TEST(TXmlHandler, SetChildUpdatesInPlaceOrAppends)
{
    QDomDocument document;
    QDomElement root = Parse(document, "<R><A>old</A><B><X/></B></R>");
    // SetChild* returns false when it updates an existing child, and true when it has to append a
    // new one.
    EXPECT_FALSE(
        TXmlHandler::SetChildString(document, root, QStringLiteral("A"), QStringLiteral("new")));
    // B's own child X is replaced: the element ends up holding only the text -12.
    EXPECT_FALSE(TXmlHandler::SetChildInt(document, root, QStringLiteral("B"), -12));
    // Booleans are written in lower case, while reading accepts any case.
    EXPECT_TRUE(TXmlHandler::SetChildBool(document, root, QStringLiteral("C"), true));
    EXPECT_TRUE(TXmlHandler::SetChildBool(document, root, QStringLiteral("D"), false));
    // toString(-1) leaves out indentation and line breaks, so the whole document can be compared
    // as one line.
    EXPECT_EQ(document.toString(-1),
              QStringLiteral("<R><A>new</A><B>-12</B><C>true</C><D>false</D></R>"));
    // Updates stayed in place, so the root has four children and no duplicates.
    EXPECT_EQ(root.childNodes().count(), 4);
}

TEST(TXmlHandler, FilesRoundTripAndBadFilesAreReported)
{
    TempFolder folder;
    const QString fileName = folder.File(QStringLiteral("a.xml"));
    QDomDocument document = TXmlHandler::NewDocument(QStringLiteral("Root"));
    QDomElement root = document.documentElement();
    // The non-Latin text checks that saving and loading keep the characters.
    TXmlHandler::SetChildString(document, root, QStringLiteral("Name"), QStringLiteral("屏幕一"));
    ASSERT_TRUE(TXmlHandler::SaveFile(fileName, document));

    QDomDocument back;
    ASSERT_TRUE(TXmlHandler::LoadFile(fileName, back));
    EXPECT_EQ(TXmlHandler::ReadText(back.documentElement(), QStringLiteral("Name")),
              QStringLiteral("屏幕一"));

    // A file written in the legacy code page reads as well.
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The XML declaration names the legacy encoding, and LoadFile decodes the bytes by that
        // encoding.
        file.write("<?xml version=\"1.0\" encoding=\"GB2312\"?><Root><Name>\xC6\xC1</Name></Root>");
    }
    ASSERT_TRUE(TXmlHandler::LoadFile(fileName, back));
    EXPECT_EQ(TXmlHandler::ReadText(back.documentElement(), QStringLiteral("Name")),
              QStringLiteral("屏"));

    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<Root><Name>cut");
    }
    QString error;
    // The truncated file fails to load, and the error text names the file.
    EXPECT_FALSE(TXmlHandler::LoadFile(fileName, back, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("a.xml"))) << error.toStdString();
    // A failed load leaves the document empty, even though it held the earlier file's content.
    EXPECT_TRUE(back.documentElement().isNull());
    // A missing file is also reported as a failure.
    EXPECT_FALSE(TXmlHandler::LoadFile(folder.File(QStringLiteral("none.xml")), back, &error));
}

TEST(TXmlHandler, DeepDocumentsAreRefusedBeforeTheyAreBuilt)
{
    TempFolder folder;
    const QString fileName = folder.File(QStringLiteral("deep.xml"));
    struct Case
    {
        int depth;
        bool accepted;
    };
    // The boundary cases: kMaxDepth is still accepted, and one level more is refused.
    const Case cases[] = {{1, true}, {TXmlHandler::kMaxDepth, true},
                          {TXmlHandler::kMaxDepth + 1, false}, {5000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        const QByteArray xml = Nested(c.depth);
        // CheckDepth judges the raw bytes and the decoded text alike.
        EXPECT_EQ(TXmlHandler::CheckDepth(xml), c.accepted);
        EXPECT_EQ(TXmlHandler::CheckDepth(QString::fromLatin1(xml)), c.accepted);
        {
            QFile file(fileName);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(xml);
        }
        QDomDocument document;
        QString error;
        // LoadFile applies the same limit, so a refused document is never built.
        EXPECT_EQ(TXmlHandler::LoadFile(fileName, document, &error), c.accepted);
        if (!c.accepted) {
            EXPECT_TRUE(error.contains(QStringLiteral("deep.xml"))) << error.toStdString();
            EXPECT_TRUE(document.documentElement().isNull());
            // A change refuses it as well, so the file is never written over.
            EXPECT_FALSE(TXmlHandler::LoadForChange(fileName, QStringLiteral("E"), document));
        }
    }
    // Siblings do not add up: only nesting counts.
    QByteArray wide = "<R>";
    // Every A holds one B, so the depth is 3 (R, A, B) however many siblings there are.
    for (int i = 0; i < 1000; ++i)
        wide += "<A><B/></A>";
    wide += "</R>";
    EXPECT_TRUE(TXmlHandler::CheckDepth(wide));
}

TEST(TXmlHandler, AnEmptyFileStartsANewDocumentForAChange)
{
    TempFolder folder;
    const QString fileName = folder.File(QStringLiteral("empty.xml"));
    // A file with no bytes and a file with only whitespace are treated alike.
    for (const QByteArray& bytes : {QByteArray(), QByteArray(" \r\n\t\n")}) {
        {
            QFile file(fileName);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        QDomDocument document;
        // There is no root element, so a plain load fails.
        EXPECT_FALSE(TXmlHandler::LoadFile(fileName, document)); // nothing to read
        // Unlike a malformed or deep file, an empty one gives LoadForChange a new document with
        // the named root and no children, so a save can write the file anew.
        ASSERT_TRUE(TXmlHandler::LoadForChange(fileName, QStringLiteral("Root"), document));
        EXPECT_EQ(document.documentElement().tagName(), QStringLiteral("Root"));
        EXPECT_FALSE(document.documentElement().hasChildNodes());
    }
}
