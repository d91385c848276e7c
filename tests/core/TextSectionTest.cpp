// The texts of one section of the language file: the language's text trimmed, the built-in
// text where the language has none or an empty one, filled texts, lists, and controls' texts
// by their object names.
#include "core/language/TextSection.h"

#include "core/config/InstallFolders.h"
#include "core/language/TLanguageHandler.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets a fresh temporary install folder holding a one-entry language list and an English
// XML file, plus a handler loaded from them; TearDown undoes both so no test sees another test's
// handler or path.
class TextSectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mBase.IsValid());
        // The app path is set before the handler is built so that the handler constructed below
        // finds the files written under this folder's Languages subfolder.
        InstallFolders::SetAppPath(mBase.Path());
        const QString folder = mBase.Path() + QStringLiteral("/Languages/");
        QDir().mkpath(folder);
        Write(folder + QStringLiteral("Languages.ini"), "[Defines]\r\nEnglish=en.xml\r\n");
        // The XML holds one case for each thing the tests probe: a padded caption, an empty
        // element, an element holding elements, a nested control, a list with an empty item, a
        // three-item list, a top-level Messages section and a QLabel section.
        Write(folder + QStringLiteral("en.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Language>"
              "<TDlgTest><Caption>  Test dialog  </Caption><Empty></Empty>"
              "<Messages><Count>%d screens</Count><Wrong>%s of %s</Wrong></Messages>"
              "<btnOK><Caption>OK</Caption><Hint>Sends</Hint></btnOK>"
              "<cmbStyle><Items><Item>Plain</Item><Item></Item></Items></cmbStyle>"
              "<cmbLong><Items><Item>A</Item><Item>B</Item><Item>C</Item></Items></cmbLong>"
              "</TDlgTest>"
              "<Messages><Comm><Fail>Failed</Fail></Comm></Messages>"
              "<QLabel><Caption>A label</Caption></QLabel>"
              "</Language>");
        // The asserts stop the test when the file was not taken up or the handler is not the
        // current one, so built-in texts can never pass for the language's.
        mLanguage = std::make_unique<TLanguageHandler>(1033);
        ASSERT_TRUE(mLanguage->IsActive());
        ASSERT_EQ(&TLanguageHandler::Current(), mLanguage.get());
    }
    void TearDown() override
    {
        // The handler goes before the app path is emptied, so no later test is left reading this
        // temporary folder.
        mLanguage.reset();
        InstallFolders::SetAppPath(QString());
    }

    // ASSERT_TRUE inside a void helper returns only from Write, so SetUp goes on after a failed
    // open, but the failure is still recorded.
    static void Write(const QString& path, const char* utf8)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(utf8);
    }

    TempFolder mBase;
    std::unique_ptr<TLanguageHandler> mLanguage;
};

TEST_F(TextSectionTest, TextIsTheLanguagesTrimmedOrTheBuiltInOne)
{
    const TextSection texts(QStringLiteral("TDlgTest"));
    struct Case
    {
        const char* key;
        const char16_t* expected;
    };
    // For example, the padded "  Test dialog  " comes back trimmed, while Messages has children
    // and so gives the built-in text.
    const Case cases[] = {
        {"Caption", u"Test dialog"}, {"Empty", u"内置"}, // an empty text never blanks a control
        {"Missing", u"内置"},                            // the key is not in the file
        {"Messages", u"内置"},                           // an element holding elements is no text
        {"btnOK.Caption", u"OK"},                        // a dotted path
        {"btnOK.Missing", u"内置"},
    };
    for (const Case& c : cases) {
        // All cases share one EXPECT, so the trace names the key that failed.
        SCOPED_TRACE(c.key);
        EXPECT_EQ(texts.Text(c.key, u"内置"), QString::fromUtf16(c.expected));
    }
    EXPECT_EQ(TextSection(QStringLiteral("TNoSection")).Text("Caption", u"内置"),
              QStringLiteral(u"内置"));
    // Messages() reads the top-level Messages section rather than TDlgTest's child of that name,
    // so "Comm.Fail" gives "Failed".
    EXPECT_EQ(TextSection::Messages().Text("Comm.Fail", u"失败"), QStringLiteral("Failed"));
}

TEST_F(TextSectionTest, WithoutALanguageFileEveryTextIsTheBuiltInOne)
{
    // With the handler gone, Text, Format and Items all return the built-in texts, and Format
    // still fills its text: 3 goes into "%d".
    mLanguage.reset();
    const TextSection texts(QStringLiteral("TDlgTest"));
    EXPECT_EQ(texts.Text("Caption", u"测试"), QStringLiteral(u"测试"));
    EXPECT_EQ(texts.Format("Messages.Count", u"%d 个屏幕", {3}), QStringLiteral(u"3 个屏幕"));
    EXPECT_EQ(texts.Items("cmbStyle.Items", {QStringLiteral("甲"), QStringLiteral("乙")}),
              (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
}

TEST_F(TextSectionTest, FormatFillsTheTextOrTheBuiltInOneWhereTheTextDoesNotFit)
{
    const TextSection texts(QStringLiteral("TDlgTest"));
    // The language's "%d screens" filled with 3 gives "3 screens".
    EXPECT_EQ(texts.Format("Messages.Count", u"%d 个屏幕", {3}), QStringLiteral("3 screens"));
    // Two names asked for where the program gives one: the built-in text, filled.
    EXPECT_EQ(texts.Format("Messages.Wrong", u"%s 失败", {QStringLiteral("x")}),
              QStringLiteral(u"x 失败"));
    // A missing key falls back to the built-in text, filled with 2.
    EXPECT_EQ(texts.Format("Messages.Missing", u"第 %d 个", {2}), QStringLiteral(u"第 2 个"));
}

TEST_F(TextSectionTest, ListsAsTheLanguageGivesThemAndItemsOnePerBuiltInText)
{
    const TextSection texts(QStringLiteral("TDlgTest"));
    const QStringList two{QStringLiteral("普通"), QStringLiteral("花样")};
    // List keeps the language's items as they are, so the empty second item stays an empty string.
    EXPECT_EQ(texts.List("cmbStyle.Items", two), (QStringList{QStringLiteral("Plain"), QString()}));
    EXPECT_EQ(texts.List("cmbMissing.Items", two), two);
    // By position: an empty item takes the built-in text, a list is cut or filled to as many
    // as the built-in ones.
    EXPECT_EQ(texts.Items("cmbStyle.Items", two),
              (QStringList{QStringLiteral("Plain"), QStringLiteral("花样")}));
    // cmbLong has three items, and two built-in texts cut the result to A and B.
    EXPECT_EQ(texts.Items("cmbLong.Items", two),
              (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    const QStringList four{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                           QStringLiteral("4")};
    // With four built-in texts, the fourth position has no language item and takes "4".
    EXPECT_EQ(texts.Items("cmbLong.Items", four),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                           QStringLiteral("4")}));
}

TEST_F(TextSectionTest, ControlsTextsComeByTheirObjectNames)
{
    const TextSection texts(QStringLiteral("TDlgTest"));
    QLabel button;
    button.setObjectName(QStringLiteral("btnOK"));
    // Only the object name matters here: btnOK maps Caption to btnOK.Caption and Hint to
    // btnOK.Hint.
    EXPECT_EQ(texts.Caption(&button, u"确定"), QStringLiteral("OK"));
    EXPECT_EQ(texts.Hint(&button, u"发送"), QStringLiteral("Sends"));
    EXPECT_EQ(texts.Caption(u"btnOK", u"确定"), QStringLiteral("OK"));
    // The overload taking a name string looks up the same path, and the unknown btnCancel gets the
    // built-in text.
    EXPECT_EQ(texts.Caption(u"btnCancel", u"取消"), QStringLiteral(u"取消"));
    // A window's section is its class's name.
    const QLabel label;
    // Of names the section after the object's class, QLabel, whose section in the file holds
    // Caption.
    EXPECT_EQ(TextSection::Of(&label).Name(), QStringLiteral("QLabel"));
    EXPECT_EQ(TextSection::Of(&label).Text("Caption", u"标签"), QStringLiteral("A label"));
}

} // namespace
