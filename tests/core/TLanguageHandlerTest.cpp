// The language lists and the choice at start, lookups with their defaults, lists and list
// literals, and the translation of windows, frames and their controls by object name.
#include "core/language/TLanguageHandler.h"

#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/config/TXmlHandler.h"
#include "core/language/TIniFile.h"
#include "core/language/WindowsLanguageId.h"
#include "platform/text/TextDecoder.h"
#include "tests/support/FakeMessageBoxService.h"
#include "tests/support/TempFolder.h"
#include "ui/controls/FormTranslator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

// A window and a frame of the program's own kinds: their class names are their sections.
class TTestForm : public QWidget
{
    Q_OBJECT
};

// A frame placed inside TTestForm: its child controls are read from the TFrameTest section, not
// from the window's.
class TFrameTest : public QWidget
{
    Q_OBJECT
};

namespace {

const int kSimplified = 2052;
const int kTraditional = 1028;

class TLanguageHandlerTest : public ::testing::Test
{
protected:
    // Every handler built in a test looks for Languages/ under this temporary folder, so no test
    // sees another test's files.
    void SetUp() override
    {
        ASSERT_TRUE(mBase.IsValid());
        InstallFolders::SetAppPath(mBase.Path());
    }
    // Clears the path so the removed folder is not used after the test.
    void TearDown() override { InstallFolders::SetAppPath(QString()); }

    QString Languages() const { return mBase.Path() + QStringLiteral("/Languages/"); }

    // Writes the bytes as given, with no text encoding applied, so tests can place legacy-encoded
    // or broken files; the Languages folder is created on first use.
    void Write(const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(Languages());
        QFile file(Languages() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void Write(const QString& name, const char* utf8) { Write(name, QByteArray(utf8)); }

    // A language file whose TMainForm caption names the file.
    void WriteLanguage(const QString& name)
    {
        // Tests tell which file was loaded by reading TMainForm/Caption back.
        Write(name, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><L><TMainForm>"
                                   "<Caption>%1</Caption></TMainForm></L>")
                        .arg(name)
                        .toUtf8());
    }

    // A language file named en.xml holding the given body under its document element.
    std::unique_ptr<TLanguageHandler> WithDocument(const char* body)
    {
        // en.xml is the only defined file and no LanguageCodes.ini exists; the handler built with
        // id 1033 must still load it, which IsActive confirms.
        Write(QStringLiteral("en.xml"),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Language>") + body +
                  "</Language>");
        Write(QStringLiteral("Languages.ini"), "[Defines]\r\nEnglish=en.xml\r\n");
        auto handler = std::make_unique<TLanguageHandler>(1033);
        EXPECT_TRUE(handler->IsActive());
        return handler;
    }

    TempFolder mBase;
};

} // namespace

TEST_F(TLanguageHandlerTest, WithoutLanguagesFolderEveryTextIsTheBuiltInDefault)
{
    // With no Languages folder nothing loads: the list holds only the automatic entry, shown as
    // "0", and every lookup returns the default it was given.
    TLanguageHandler handler(kSimplified);
    EXPECT_FALSE(handler.IsActive());
    EXPECT_EQ(handler.CurrentIndex(), 0);
    EXPECT_EQ(handler.LanguageNames(), QStringList{QStringLiteral("0")});
    EXPECT_EQ(handler.GetMessage(QStringLiteral("Comm.InitFail"), QString::fromUtf8("初始化失败")),
              QString::fromUtf8("初始化失败"));
    QStringList colors;
    // The color list comes from the built-in list literal, three items; GetColorModeName indexes
    // that list and gives an empty text for 3 and for -1.
    EXPECT_EQ(handler.GetColorList(colors), 3);
    EXPECT_EQ(colors, (QStringList{QString::fromUtf8("单基色"), QString::fromUtf8("双基色"),
                                   QString::fromUtf8("全彩色")}));
    EXPECT_EQ(handler.GetColorModeName(2), QString::fromUtf8("全彩色"));
    EXPECT_EQ(handler.GetColorModeName(3), QString());
    EXPECT_EQ(handler.GetColorModeName(-1), QString());

    TTestForm form;
    form.setWindowTitle(QStringLiteral("built in"));
    // TranslateForm reports false when no file is loaded and leaves the window as it was.
    EXPECT_FALSE(FormTranslator(handler).TranslateForm(&form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("built in"));
    // The folder is never created, not even to keep the choice.
    EXPECT_FALSE(QFileInfo::exists(Languages()));
}

TEST_F(TLanguageHandlerTest, AutomaticEntryFollowsTheSystemLanguage)
{
    struct Case
    {
        const char* name;
        int systemId;
        const char* codes; // LanguageCodes.ini
        QStringList files; // defined in Languages.ini, in order
        const char* expected;
    };
    // Both 1028 and 4 map to zh-TW, yet the first two cases expect different files, so the choice
    // between zh-CN.xml and zh-Hant.xml goes by the system id as well as by the code.
    const char* codes = "[Codes]\r\n2052=zh-CN\r\n1028=zh-TW\r\n4=zh-TW\r\n1031=de-DE\r\n"
                        "1036=fr-FR\r\n1033=en-US\r\n";
    const QStringList zh{QStringLiteral("zh-CN.xml"), QStringLiteral("zh-Hant.xml")};
    // The cases set the order of choice: a file named by the exact code comes before one named by
    // the code's language part (en-US.xml over en.xml, de.xml for de-DE), then en.xml (fr-FR),
    // then the first entry; an id missing from the code list, or no list at all, gives the code
    // zh-CN, and with no entries nothing loads.
    const Case cases[] = {
        {"zh-TW on a Traditional system", kTraditional, codes, zh, "zh-Hant.xml"},
        {"zh-TW on a Simplified system", 4, codes, zh, "zh-CN.xml"},
        {"de-DE falls to de", 1031, codes,
         {QStringLiteral("en.xml"), QStringLiteral("de.xml")}, "de.xml"},
        {"fr-FR falls to en", 1036, codes,
         {QStringLiteral("zh-CN.xml"), QStringLiteral("en.xml")}, "en.xml"},
        {"exact code first", 1033, codes,
         {QStringLiteral("en.xml"), QStringLiteral("en-US.xml")}, "en-US.xml"},
        {"unlisted id gives zh-CN", 1049, codes,
         {QStringLiteral("en.xml"), QStringLiteral("zh-CN.xml")}, "zh-CN.xml"},
        {"no code list gives zh-CN", 1033, nullptr,
         {QStringLiteral("en.xml"), QStringLiteral("zh-CN.xml")}, "zh-CN.xml"},
        {"nothing fits: the first entry", 1031, codes,
         {QStringLiteral("ja.xml"), QStringLiteral("ko.xml")}, "ja.xml"},
        {"no languages at all", 1031, codes, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder; the folder is either removed or not there yet.
        ASSERT_TRUE(QDir(Languages()).removeRecursively() || !QFileInfo::exists(Languages()));
        if (c.codes)
            Write(QStringLiteral("LanguageCodes.ini"), c.codes);
        QByteArray defines = "[Defines]\r\n";
        int n = 0;
        for (const QString& file : c.files) {
            WriteLanguage(file);
            // Keys are Language0, Language1 and so on in the case's order; "the first entry" means
            // the first of these.
            defines += "Language" + QByteArray::number(n++) + "=" + file.toUtf8() + "\r\n";
        }
        Write(QStringLiteral("Languages.ini"), defines);

        TLanguageHandler handler(c.systemId);
        // Index 0 is the automatic entry; LanguageFiles()[0] and CurrentFile() both hold the file
        // it resolved to, with an empty name when nothing fits.
        EXPECT_EQ(handler.CurrentIndex(), 0);
        EXPECT_EQ(QFileInfo(handler.LanguageFiles().value(0)).fileName(),
                  QLatin1String(c.expected));
        EXPECT_EQ(QFileInfo(handler.CurrentFile()).fileName(), QLatin1String(c.expected));
        EXPECT_EQ(handler.IsActive(), *c.expected != '\0');
        if (*c.expected) {
            EXPECT_EQ(handler.ReadValue(QStringLiteral("TMainForm"), QStringLiteral("Caption")),
                      QLatin1String(c.expected));
            // The language code is the file name without its extension: zh-Hant.xml gives zh-Hant.
            EXPECT_EQ(handler.GetLanguageCode(),
                      QFileInfo(QLatin1String(c.expected)).completeBaseName());
        }
    }
}

TEST_F(TLanguageHandlerTest, ListDropsLinesWhoseFileIsMissing)
{
    WriteLanguage(QStringLiteral("en.xml"));
    // The list skips a line whose file is missing (Gone), a comment line and a line without '=',
    // and trims blanks around '=', so "English = en.xml" gives the name English.
    Write(QStringLiteral("Languages.ini"),
          "[Defines]\r\nGone=gone.xml\r\n; a comment\r\nEnglish = en.xml\r\nno equals sign\r\n");
    TLanguageHandler handler(1033);
    EXPECT_EQ(handler.LanguageNames(),
              (QStringList{QStringLiteral("0"), QStringLiteral("English")}));
    ASSERT_EQ(handler.LanguageFiles().size(), 2);
    // Files are held as full paths under the Languages folder.
    EXPECT_EQ(handler.LanguageFiles()[1], Languages() + QStringLiteral("en.xml"));
}

TEST_F(TLanguageHandlerTest, SelectedIndexOutsideTheListLoadsTheAutomaticEntry)
{
    WriteLanguage(QStringLiteral("zh-CN.xml"));
    WriteLanguage(QStringLiteral("en.xml"));
    // The list has positions 0 to 2, so Index=5 falls back to 0, whose automatic entry resolves to
    // zh-CN.xml for kSimplified.
    Write(QStringLiteral("Languages.ini"),
          "[Defines]\r\nChinese=zh-CN.xml\r\nEnglish=en.xml\r\n[Selected]\r\nIndex=5\r\n");
    TLanguageHandler handler(kSimplified);
    EXPECT_EQ(handler.CurrentIndex(), 0);
    EXPECT_EQ(QFileInfo(handler.CurrentFile()).fileName(), QStringLiteral("zh-CN.xml"));
    // The start writes the choice it made.
    EXPECT_EQ(TIniFile(Languages() + QStringLiteral("Languages.ini"))
                  .ReadInteger(QStringLiteral("Selected"), QStringLiteral("Index"), -1),
              0);
}

TEST_F(TLanguageHandlerTest, SwitchingLoadsTheEntryAndKeepsTheChoice)
{
    WriteLanguage(QStringLiteral("zh-CN.xml"));
    WriteLanguage(QStringLiteral("en.xml"));
    Write(QStringLiteral("Languages.ini"),
          "[Defines]\r\nChinese=zh-CN.xml\r\nEnglish=en.xml\r\n[Selected]\r\nIndex=2\r\n");
    TLanguageHandler handler(kSimplified);
    // Index=2 is the second defined file, position 0 being the automatic entry.
    EXPECT_EQ(handler.CurrentIndex(), 2);
    EXPECT_EQ(handler.GetLanguageCode(), QStringLiteral("en"));

    const auto caption = [&] {
        return handler.GetText(QStringLiteral("TMainForm"), QStringLiteral("Caption"), {});
    };
    EXPECT_EQ(caption(), QStringLiteral("en.xml"));
    EXPECT_EQ(caption(), QStringLiteral("en.xml"));
    // Moving from English to Chinese loads a different file, so Changed() is true.
    handler.SetLanguageIndex(1);
    EXPECT_TRUE(handler.Changed());
    EXPECT_EQ(handler.GetLanguageCode(), QStringLiteral("zh-CN"));
    // Each lookup answers from the file now loaded, however often it was asked before.
    EXPECT_EQ(caption(), QStringLiteral("zh-CN.xml"));
    EXPECT_EQ(caption(), QStringLiteral("zh-CN.xml"));
    // The choice is written back to Languages.ini under Selected/Index.
    const QString ini = Languages() + QStringLiteral("Languages.ini");
    EXPECT_EQ(TIniFile(ini).ReadInteger(QStringLiteral("Selected"), QStringLiteral("Index"), -1), 1);
    // The other lines of the file stay.
    EXPECT_EQ(TIniFile(ini).ReadString(QStringLiteral("Defines"), QStringLiteral("English"), {}),
              QStringLiteral("en.xml"));

    // The automatic entry resolved to the same file: a switch that loads nothing new.
    handler.SetLanguageIndex(0);
    // Changed() is false although CurrentIndex moves from 1 to 0, and a second call with the same
    // index is no change either.
    EXPECT_FALSE(handler.Changed());
    EXPECT_EQ(handler.CurrentIndex(), 0);
    handler.SetLanguageIndex(0);
    EXPECT_FALSE(handler.Changed());
    // An index past the end of the list is ignored, and the current index stays.
    handler.SetLanguageIndex(7); // not in the list
    EXPECT_EQ(handler.CurrentIndex(), 0);
}

TEST_F(TLanguageHandlerTest, BrokenFileWarnsOnceAndLeavesEveryDefault)
{
    // The Caption element is never closed, so the XML does not parse.
    Write(QStringLiteral("en.xml"), "<Language><TMainForm><Caption>x</Language>");
    Write(QStringLiteral("Languages.ini"), "[Defines]\r\nEnglish=en.xml\r\n");
    FakeMessageBoxService boxes;
    QWidget owner;
    TLanguageHandler handler(1033, &owner);
    // The failed load shows exactly one warning box, with the file name as its caption and the
    // constructor's owner widget, and leaves the handler inactive.
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Last().icon, MessageBoxService::Icon::Warning);
    EXPECT_EQ(boxes.Last().caption, QStringLiteral("en.xml"));
    EXPECT_EQ(boxes.Last().owner, &owner);
    EXPECT_FALSE(boxes.Last().text.isEmpty());
    EXPECT_FALSE(handler.IsActive());
    EXPECT_EQ(handler.ReadValue(QStringLiteral("TMainForm"), QStringLiteral("Caption"),
                                QStringLiteral("default")),
              QStringLiteral("default"));
}

TEST_F(TLanguageHandlerTest, DeepFileIsRefusedWithOneWarning)
{
    // 5000 nested D elements, well formed but refused for their depth; the warning text names
    // TXmlHandler::kMaxDepth.
    QByteArray xml = "<Language><TMainForm><Caption>x</Caption>";
    for (int i = 0; i < 5000; ++i)
        xml += "<D>";
    for (int i = 0; i < 5000; ++i)
        xml += "</D>";
    xml += "</TMainForm></Language>";
    Write(QStringLiteral("en.xml"), xml);
    Write(QStringLiteral("Languages.ini"), "[Defines]\r\nEnglish=en.xml\r\n");
    FakeMessageBoxService boxes;
    QWidget owner;
    TLanguageHandler handler(1033, &owner);
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_TRUE(boxes.Last().text.contains(QString::number(TXmlHandler::kMaxDepth)))
        << boxes.Last().text.toStdString();
    EXPECT_FALSE(handler.IsActive());
    EXPECT_EQ(handler.ReadValue(QStringLiteral("TMainForm"), QStringLiteral("Caption"),
                                QStringLiteral("default")),
              QStringLiteral("default"));
}

TEST_F(TLanguageHandlerTest, LegacyEncodedFilesAreRead)
{
    const QString chinese = QString::fromUtf8("简体中文");
    // An INI list saved in the legacy code page, a GB2312-declared file and an undeclared one.
    Write(QStringLiteral("Languages.ini"), "[Defines]\r\n" + TextDecoder::EncodeLegacy(chinese) +
                                               "=zh-CN.xml\r\nOld=old.xml\r\n");
    Write(QStringLiteral("zh-CN.xml"),
          "<?xml version=\"1.0\" encoding=\"GB2312\"?><L><TMainForm><Caption>" +
              TextDecoder::EncodeLegacy(chinese) + "</Caption></TMainForm></L>");
    Write(QStringLiteral("old.xml"),
          "<L><TMainForm><Caption>" + TextDecoder::EncodeLegacy(chinese) +
              "</Caption></TMainForm></L>");
    // kSimplified resolves the automatic entry to zh-CN.xml, so the first read comes from the
    // GB2312-declared file, and its list name comes from the legacy-encoded INI line; index 2 is
    // old.xml, which has no declaration and must decode to the same text.
    TLanguageHandler handler(kSimplified);
    EXPECT_EQ(handler.LanguageNames().value(1), chinese);
    EXPECT_EQ(handler.ReadValue(QStringLiteral("TMainForm"), QStringLiteral("Caption")), chinese);
    handler.SetLanguageIndex(2);
    EXPECT_EQ(handler.ReadValue(QStringLiteral("TMainForm"), QStringLiteral("Caption")), chinese);
}

TEST_F(TLanguageHandlerTest, LookupRulesForMissingEmptyAndStructuredElements)
{
    // Keys are element paths below the section element, with dots between the names.
    auto handler = WithDocument("<Messages><Comm><Empty/><Blank> </Blank><Text>  padded  </Text>"
                                "<Nested><Inner>x</Inner></Nested><Fmt>%s und %d</Fmt>"
                                "<Wrong>%d %d %d</Wrong></Comm></Messages>"
                                "<TTestForm><Note>  kept  </Note><Fmt>[%s]</Fmt></TTestForm>");
    const QString fallback = QStringLiteral("fallback");
    struct Case
    {
        const char* section;
        const char* key;
        const char* expected; // nullptr: the default
    };
    // ReadValue returns a found element's text unchanged, padding included; an empty, blank or
    // child-holding element reads as an empty text, which counts as found; a missing element, an
    // empty path part, an empty key and a missing or empty section give the default.
    const Case cases[] = {
        {"Messages", "Comm.Empty", ""},
        {"Messages", "Comm.Blank", ""},
        {"Messages", "Comm.Nested", ""},
        {"Messages", "Comm.Nested.Inner", "x"},
        {"Messages", "Comm.Text", "  padded  "},
        {"Messages", "Comm.Missing", nullptr},
        {"Messages", "Comm..Text", nullptr},
        {"Messages", "", nullptr},
        {"Missing", "Comm.Text", nullptr},
        {"", "Comm.Text", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(handler->ReadValue(QLatin1String(c.section), QLatin1String(c.key), fallback),
                  c.expected ? QLatin1String(c.expected) : fallback);
    }
    // GetMessage trims the text it finds.
    EXPECT_EQ(handler->GetMessage(QStringLiteral("Comm.Text"), fallback), QStringLiteral("padded"));
    // An empty text: the default comes back unformatted.
    EXPECT_EQ(handler->GetMessageFmt(QStringLiteral("Comm.Empty"), QStringLiteral("%s!"),
                                     {QStringLiteral("a")}),
              QStringLiteral("%s!"));
    // The found text is the format, and the arguments fill %s and %d in order.
    EXPECT_EQ(handler->GetMessageFmt(QStringLiteral("Comm.Fmt"), QStringLiteral("%s and %d"),
                                     {QStringLiteral("a"), 2}),
              QStringLiteral("a und 2"));
    // A text that asks for more than it gets uses the default instead of reading past them.
    EXPECT_EQ(handler->GetMessageFmt(QStringLiteral("Comm.Wrong"), QStringLiteral("%d items"),
                                     {3}),
              QStringLiteral("3 items"));
    // A missing key formats the default with the arguments.
    EXPECT_EQ(handler->GetMessageFmt(QStringLiteral("Comm.Missing"), QStringLiteral("%d items"),
                                     {4}),
              QStringLiteral("4 items"));

    TTestForm form;
    // GetText with a widget uses the widget's class name, TTestForm, as the section, and trims the
    // text.
    EXPECT_EQ(handler->GetText(&form, QStringLiteral("Note"), fallback), QStringLiteral("kept"));
    // GetTextFmt keeps the padding, even with no arguments.
    EXPECT_EQ(handler->GetTextFmt(&form, QStringLiteral("Note"), fallback, {}),
              QStringLiteral("  kept  "));
    EXPECT_EQ(handler->GetTextFmt(&form, QStringLiteral("Fmt"), QStringLiteral("<%s>"),
                                  {QStringLiteral("v")}),
              QStringLiteral("[v]"));
}

TEST_F(TLanguageHandlerTest, ListsComeFromChildrenOrFromTheDefaultLiteral)
{
    // ColorList's items are the texts of its child elements a, b and c, in document order.
    auto handler = WithDocument("<Messages><Comm><ColorList><a>Red</a><b>Red and green</b>"
                                "<c>Full</c></ColorList><NoItems/></Comm></Messages>");
    QStringList list{QStringLiteral("old")};
    // The list passed in is replaced, so "old" is gone, and the return value is the item count.
    EXPECT_EQ(handler->GetColorList(list), 3);
    EXPECT_EQ(list, (QStringList{QStringLiteral("Red"), QStringLiteral("Red and green"),
                                 QStringLiteral("Full")}));
    // An element without children is an empty list, not the default.
    EXPECT_EQ(handler->GetList(QStringLiteral("Messages"), QStringLiteral("Comm.NoItems"), list,
                               QStringLiteral("{'x'}")),
              0);
    EXPECT_TRUE(list.isEmpty());
    // A missing element falls back to the default literal, two items here.
    EXPECT_EQ(handler->GetList(QStringLiteral("Messages"), QStringLiteral("Comm.Missing"), list,
                               QStringLiteral("{'x','y'}")),
              2);
}

TEST(TLanguageHandlerListLiteralTest, QuotesAndBlanksFollowTheLiteralRule)
{
    struct Case
    {
        const char* literal;
        QStringList items;
    };
    // The cases fix the literal rule: braces around the whole, items split at commas, a quote
    // removed only where it sits at an item's very start or end (so " 'two" keeps its blank and
    // leading quote), empty items dropped, doubled quotes kept as they are, and text without
    // braces giving no items.
    const Case cases[] = {
        {"{'one','two'}", {QStringLiteral("one"), QStringLiteral("two")}},
        {"{'one', 'two'}", {QStringLiteral("one"), QStringLiteral(" 'two")}},
        {"{'单基色','双基色','全彩色'}",
         {QString::fromUtf8("单基色"), QString::fromUtf8("双基色"), QString::fromUtf8("全彩色")}},
        {"{'a','','b'}", {QStringLiteral("a"), QStringLiteral("b")}},
        {"{}", {}},
        {"", {}},
        {"'a','b'", {}},
        {"{'it''s'}", {QStringLiteral("it''s")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.literal);
        EXPECT_EQ(TLanguageHandler::ParseListLiteral(QString::fromUtf8(c.literal)), c.items);
    }
}

TEST_F(TLanguageHandlerTest, ProtocolNamesAndFontDefaults)
{
    // Current() works with no language file loaded; its protocol names are the built-in texts.
    const TLanguageHandler& defaults = TLanguageHandler::Current();
    struct Case
    {
        int type;
        const char* name;
    };
    // Types 0 to 3 have their own names; 4 and -1 both give the same unknown text.
    const Case cases[] = {{0, "串口"}, {1, "网口"}, {2, "网口直连"}, {3, "GPRS"}, {4, "未知"},
                          {-1, "未知"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(defaults.GetProtocolTypeName(c.type), QString::fromUtf8(c.name));
    }
    // No language files exist yet, so the Traditional handler uses the built-in font name and size
    // 11.
    TLanguageHandler chinese(kTraditional);
    EXPECT_TRUE(chinese.IsTraditionalChinese());
    EXPECT_FALSE(chinese.IsSimplifiedChinese());
    EXPECT_EQ(chinese.GetDefaultFontName(), QString::fromUtf8("宋体"));
    EXPECT_EQ(chinese.GetDefaultFontSize(), 11);

    auto english = WithDocument("<Messages><Comm><DefaultFontName>DejaVu Sans</DefaultFontName>"
                                "<DefaultFontSize>big</DefaultFontSize></Comm></Messages>");
    // The font name comes from the document; "big" is not a number, so the size stays 11.
    EXPECT_EQ(english->GetDefaultFontName(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(english->GetDefaultFontSize(), 11);
}

TEST_F(TLanguageHandlerTest, ProgramHandlerGivesTheProjectFilter)
{
    // With only built-in texts the filter is the built-in text followed by "(*.pvz)".
    EXPECT_EQ(TSystemConfigHandler::GetProjectFileFilter(),
              QString::fromUtf8("Dorvessa工程文件(*.pvz)"));
    {
        auto handler = WithDocument("<TMainForm><Caption>x</Caption></TMainForm>");
        // Program() is the handler just built, and a document without dlgSave/Project/Filter keeps
        // the built-in filter.
        EXPECT_EQ(TLanguageHandler::Program(), handler.get());
        EXPECT_EQ(TSystemConfigHandler::GetProjectFileFilter(),
                  QString::fromUtf8("Dorvessa工程文件(*.pvz)"));
    }
    auto handler = WithDocument(
        "<TMainForm><dlgSave><Project><Filter>Project files</Filter></Project></dlgSave>"
        "</TMainForm>");
    // The filter is the found text with "(*.pvz)" appended.
    EXPECT_EQ(TSystemConfigHandler::GetProjectFileFilter(), QStringLiteral("Project files(*.pvz)"));
}

TEST_F(TLanguageHandlerTest, ComboItemsByPositionAndTheStarDashStarRule)
{
    // Combo texts are listed by position under Items.
    auto handler = WithDocument("<TTestForm><cbShort><Items><i>A</i><i>B</i></Items></cbShort>"
                                "<cbEnds><Items><i>First</i><i>*-*</i><i>Last</i></Items></cbEnds>"
                                "<cbLong><Items><i>1</i><i>2</i><i>3</i><i>4</i></Items></cbLong>"
                                "</TTestForm>");
    TTestForm form;
    // Each combo gets count items named item0, item1 and so on and selects its last one, so the
    // test can see that translation keeps the selection.
    auto makeCombo = [&](const char* name, int count) {
        auto* combo = new QComboBox(&form);
        combo->setObjectName(QLatin1String(name));
        for (int i = 0; i < count; ++i)
            combo->addItem(QStringLiteral("item%1").arg(i));
        combo->setCurrentIndex(count - 1);
        return combo;
    };
    // cbShort has 3 items but 2 texts, cbEnds 10 items for texts around a "*-*" entry, and cbLong
    // 2 items but 4 texts.
    QComboBox* shortList = makeCombo("cbShort", 3);
    QComboBox* ends = makeCombo("cbEnds", 10);
    QComboBox* longList = makeCombo("cbLong", 2);
    ASSERT_TRUE(FormTranslator(*handler).TranslateForm(&form));

    // Texts are assigned from the top; an item with no text keeps its own.
    EXPECT_EQ(shortList->itemText(0), QStringLiteral("A"));
    EXPECT_EQ(shortList->itemText(1), QStringLiteral("B"));
    EXPECT_EQ(shortList->itemText(2), QStringLiteral("item2"));
    // "*-*" splits the texts: those before it fill the top items, those after it the bottom items
    // counted back from the end, and the items between keep their text, so First lands on item 0
    // and Last on item 9.
    EXPECT_EQ(ends->itemText(0), QStringLiteral("First"));
    EXPECT_EQ(ends->itemText(9), QStringLiteral("Last"));
    for (int i = 1; i < 9; ++i)
        EXPECT_EQ(ends->itemText(i), QStringLiteral("item%1").arg(i));
    // Extra texts add no items.
    EXPECT_EQ(longList->count(), 2);
    EXPECT_EQ(longList->itemText(1), QStringLiteral("2"));
    EXPECT_EQ(shortList->currentIndex(), 2);
    EXPECT_EQ(ends->currentIndex(), 9);
}

TEST_F(TLanguageHandlerTest, WindowControlsAreTranslatedByName)
{
    auto handler = WithDocument(
        "<TTestForm><Caption>Window</Caption>"
        "<lblName><Caption>Name:</Caption><Hint>The screen's name</Hint></lblName>"
        "<chkBold><Caption>Bold</Caption></chkBold>"
        "<btnOK><Caption>OK</Caption><Hint></Hint></btnOK>"
        "<gbLink><Caption>Link</Caption></gbLink>"
        "<lblInside><Caption>Inside</Caption></lblInside>"
        "<tbHidden V=\"0\"><Caption>Hidden</Caption></tbHidden>"
        "<pcPages><Items><p>General</p><p>Advanced</p></Items></pcPages>"
        "<tvTree><Items><n><Text>Screen</Text><Items><c>Program</c></Items></n></Items>"
        "<Columns><c>Name</c><c>Size</c></Columns></tvTree>"
        "<toolBar><actSend><Caption>Send</Caption></actSend></toolBar>"
        "<actSend V=\"0\"><Caption>Send now</Caption><Hint>Send to the card</Hint></actSend>"
        "<pmTree><Items><i>Add</i><i><Caption>More</Caption><Items><j>Sub</j></Items></i></Items>"
        "</pmTree>"
        "<lblDialog><Caption>wrong section</Caption></lblDialog>"
        "</TTestForm>"
        "<TFrameTest><lblFrame><Caption>In frame</Caption></lblFrame></TFrameTest>");
    TTestForm form;
    form.setWindowTitle(QStringLiteral("untranslated"));
    auto* layout = new QVBoxLayout(&form);
    // Sets the object name the translator matches elements by and returns the object.
    auto named = [](auto* object, const char* name) {
        object->setObjectName(QLatin1String(name));
        return object;
    };
    auto* label = named(new QLabel(QStringLiteral("n"), &form), "lblName");
    auto* check = named(new QCheckBox(QStringLiteral("b"), &form), "chkBold");
    auto* button = named(new QPushButton(QStringLiteral("o"), &form), "btnOK");
    button->setToolTip(QStringLiteral("old hint"));
    // A widget with no object name is not translated.
    auto* unnamed = new QLabel(QStringLiteral("unnamed"), &form);
    auto* group = named(new QGroupBox(QStringLiteral("g"), &form), "gbLink");
    // The unnamed panel is still walked into, so lblInside inside it is translated.
    auto* inner = new QWidget(group); // an unnamed panel inside the group
    auto* inside = named(new QLabel(QStringLiteral("i"), inner), "lblInside");
    // V="0" on a control's element hides the control.
    auto* toolButton = named(new QToolButton(&form), "tbHidden");
    auto* pages = named(new QTabWidget(&form), "pcPages");
    pages->addTab(new QWidget, QStringLiteral("p0"));
    pages->addTab(new QWidget, QStringLiteral("p1"));
    pages->addTab(new QWidget, QStringLiteral("p2"));
    // Tab texts go by position: two texts for three tabs leave the third as p2, and the current
    // tab stays 1.
    pages->setCurrentIndex(1);
    auto* onPage = named(new QLabel(QStringLiteral("x"), pages->widget(2)), "chkBold");
    Q_UNUSED(onPage);
    auto* tree = named(new QTreeWidget(&form), "tvTree");
    tree->setColumnCount(2);
    // The tree's Items hold one element per top item, with Text for the item's own text and Items
    // for its children; Columns sets the header texts.
    auto* top = new QTreeWidgetItem(tree, {QStringLiteral("t")});
    new QTreeWidgetItem(top, {QStringLiteral("c")});
    auto* bar = named(new QToolBar(&form), "toolBar");
    // The tool bar's action is matched by its own name in the window's section; the test expects
    // that element's texts and its V="0", not the Caption nested under toolBar.
    QAction* send = named(bar->addAction(QStringLiteral("s")), "actSend");
    // Popup items go by position; an element with Caption and Items names a submenu and gives its
    // entries.
    auto* popup = named(new QMenu(&form), "pmTree");
    QAction* add = popup->addAction(QStringLiteral("a"));
    QMenu* more = popup->addMenu(QStringLiteral("m"));
    QAction* sub = more->addAction(QStringLiteral("s"));
    // The frame belongs to the window but reads its controls from its own section: lblFrame is
    // found there, and the frame's lblName keeps "keep" although the window's section has lblName.
    auto* frame = new TFrameTest;
    frame->setParent(&form);
    auto* inFrame = named(new QLabel(QStringLiteral("f"), frame), "lblFrame");
    auto* frameWrong = named(new QLabel(QStringLiteral("keep"), frame), "lblName");
    // A QDialog child is a separate window, so its controls are not looked up in TTestForm and
    // lblDialog stays "d".
    auto* dialog = new QDialog(&form); // another window: its own section
    auto* onDialog = named(new QLabel(QStringLiteral("d"), dialog), "lblDialog");
    layout->addWidget(label);

    // TranslateForm returns true when a file is loaded.
    ASSERT_TRUE(FormTranslator(*handler).TranslateForm(&form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Window"));
    EXPECT_EQ(label->text(), QStringLiteral("Name:"));
    EXPECT_EQ(label->toolTip(), QStringLiteral("The screen's name"));
    EXPECT_EQ(check->text(), QStringLiteral("Bold"));
    EXPECT_EQ(button->text(), QStringLiteral("OK"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("old hint")); // empty texts assign nothing
    EXPECT_EQ(unnamed->text(), QStringLiteral("unnamed"));
    EXPECT_EQ(group->title(), QStringLiteral("Link"));
    EXPECT_EQ(inside->text(), QStringLiteral("Inside"));
    EXPECT_EQ(toolButton->text(), QStringLiteral("Hidden"));
    EXPECT_TRUE(toolButton->isHidden());
    EXPECT_EQ(pages->tabText(0), QStringLiteral("General"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Advanced"));
    EXPECT_EQ(pages->tabText(2), QStringLiteral("p2"));
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(top->text(0), QStringLiteral("Screen"));
    EXPECT_EQ(top->child(0)->text(0), QStringLiteral("Program"));
    EXPECT_EQ(tree->headerItem()->text(0), QStringLiteral("Name"));
    EXPECT_EQ(tree->headerItem()->text(1), QStringLiteral("Size"));
    EXPECT_EQ(send->text(), QStringLiteral("Send now"));
    EXPECT_EQ(send->toolTip(), QStringLiteral("Send to the card"));
    EXPECT_FALSE(send->isVisible());
    EXPECT_EQ(add->text(), QStringLiteral("Add"));
    EXPECT_EQ(more->menuAction()->text(), QStringLiteral("More"));
    EXPECT_EQ(sub->text(), QStringLiteral("Sub"));
    EXPECT_EQ(inFrame->text(), QStringLiteral("In frame"));
    EXPECT_EQ(frameWrong->text(), QStringLiteral("keep"));
    EXPECT_EQ(onDialog->text(), QStringLiteral("d"));
}

TEST_F(TLanguageHandlerTest, MenuBarFollowsTheActionBarLayout)
{
    // The menu bar's texts follow an ActionBars/ActionBar/Items tree: each Item matches the entry
    // at its position, an Item with Caption and Items names a menu and its entries, and a plain
    // Item gives an action's text.
    auto handler = WithDocument(
        "<TTestForm><mainMenu><ActionBars><ActionBar><Items>"
        "<Item><Caption>File</Caption><Items>"
        "<Item>Open</Item>"
        "<Item V=\"0\">Hidden</Item>"
        "<Item><Caption>Recent</Caption><Items><Item>One</Item><Item V=\"0\">Two</Item></Items>"
        "</Item></Items></Item>"
        "<Item><Caption V=\"0\">Tools</Caption></Item>"
        "</Items></ActionBar></ActionBars></mainMenu></TTestForm>");
    TTestForm form;
    auto* bar = new QMenuBar(&form);
    bar->setObjectName(QStringLiteral("mainMenu"));
    QMenu* file = bar->addMenu(QStringLiteral("f"));
    QAction* open = file->addAction(QStringLiteral("o"));
    QAction* hidden = file->addAction(QStringLiteral("h"));
    QMenu* recent = file->addMenu(QStringLiteral("r"));
    QAction* one = recent->addAction(QStringLiteral("1"));
    QAction* two = recent->addAction(QStringLiteral("2"));
    QMenu* tools = bar->addMenu(QStringLiteral("t"));

    // V="0" on an Item hides that entry; on a Caption it hides the menu's own action, as Tools
    // shows.
    ASSERT_TRUE(FormTranslator(*handler).TranslateForm(&form));
    EXPECT_EQ(file->menuAction()->text(), QStringLiteral("File"));
    EXPECT_EQ(open->text(), QStringLiteral("Open"));
    EXPECT_TRUE(open->isVisible());
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(recent->menuAction()->text(), QStringLiteral("Recent"));
    EXPECT_EQ(one->text(), QStringLiteral("One"));
    EXPECT_FALSE(two->isVisible());
    EXPECT_EQ(tools->menuAction()->text(), QStringLiteral("Tools"));
    EXPECT_FALSE(tools->menuAction()->isVisible());
}

TEST_F(TLanguageHandlerTest, ShippedFilesResolveAndHoldTheMainCaption)
{
    QDir().mkpath(Languages());
    // Copies the shipped language folder from the data directory into the test folder, so the
    // handler reads the real files.
    const QDir shipped(QStringLiteral(DORVESSA_DATA_DIR "/Languages"));
    for (const QString& name : shipped.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(shipped.filePath(name), Languages() + name));
    struct Case
    {
        int systemId;
        const char* code;
        const char* caption;
    };
    // Each case gives a system id with the code and TMainForm caption the shipped files are
    // expected to yield; every one must also give a color list of three.
    const Case cases[] = {{kSimplified, "zh-CN", "Zelnor图文编辑软件"},
                          // No Traditional Chinese file ships: zh-TW falls through to English.
                          {kTraditional, "en", "Zelnor Text and Graphics Editor"},
                          {1033, "en", "Zelnor Text and Graphics Editor"},
                          {3079, "en", "Zelnor Text and Graphics Editor"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.systemId);
        TLanguageHandler handler(c.systemId);
        ASSERT_TRUE(handler.IsActive());
        EXPECT_EQ(handler.GetLanguageCode(), QLatin1String(c.code));
        TTestForm form;
        EXPECT_EQ(handler.ReadValue(QStringLiteral("TMainForm"), QStringLiteral("Caption")),
                  QString::fromUtf8(c.caption));
        QStringList colors;
        EXPECT_EQ(handler.GetColorList(colors), 3);
    }
    // The Chinese file holds exactly the built-in texts.
    TLanguageHandler chinese(kSimplified);
    const TLanguageHandler& defaults = TLanguageHandler::Current();
    // Current() is the handler built last, the Chinese one here.
    ASSERT_EQ(&defaults, &chinese);
    // For types 0 to 4 the shipped Chinese file must give the same names as the built-in texts.
    for (int type = 0; type < 5; ++type)
        EXPECT_EQ(chinese.GetProtocolTypeName(type), QString::fromUtf8(
                                                         type == 0   ? "串口"
                                                         : type == 1 ? "网口"
                                                         : type == 2 ? "网口直连"
                                                         : type == 3 ? "GPRS"
                                                                     : "未知"));
}

TEST(WindowsLanguageIdTest, LocalesMapToTheLanguageIds)
{
    struct Case
    {
        const char* locale;
        int id;
    };
    // Each locale maps to a system language id; de_LU is expected to give de_DE's 1031 and zh_Hant
    // zh_TW's 1028, while C and sw_KE give 0.
    const Case cases[] = {{"zh_CN", 2052}, {"zh_TW", 1028}, {"zh_HK", 3076}, {"zh_SG", 4100},
                          {"zh_Hant", 1028}, {"en_US", 1033}, {"en_GB", 2057}, {"de_DE", 1031},
                          {"de_AT", 3079}, {"de_LU", 1031}, {"fr_FR", 1036}, {"ja_JP", 1041},
                          {"C", 0}, {"sw_KE", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(WindowsLanguageId::FromLocale(QLocale(QLatin1String(c.locale))), c.id);
    }
}

#include "TLanguageHandlerTest.moc"

// Content builds look texts up on their worker while the user may switch the language on the
// UI thread: every lookup gives the text of one language or the other, never freed memory.
TEST_F(TLanguageHandlerTest, LookupsOnAWorkerSurviveLanguageSwitches)
{
    // Writes a language file whose only message is Comm.Speed with the given text.
    const auto write = [this](const char* name, const char* text) {
        Write(QString::fromLatin1(name),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><L><Messages><Comm><Speed>") +
                  text + "</Speed></Comm></Messages></L>");
    };
    write("zh-CN.xml", "速度");
    write("en.xml", "speed");
    Write(QStringLiteral("Languages.ini"),
          "[Defines]\r\nChinese=zh-CN.xml\r\nEnglish=en.xml\r\n[Selected]\r\nIndex=1\r\n");
    // Index=1 starts on the Chinese file.
    TLanguageHandler handler(kSimplified);
    ASSERT_TRUE(handler.IsActive());

    std::atomic<bool> stop{false};
    // strange counts every other text, the default "?" included, so a lookup that found neither
    // file during a switch also fails the test.
    std::atomic<int> strange{0};
    std::atomic<int> lookups{0};
    std::thread worker([&] {
        while (!stop.load()) {
            const QString text = handler.GetMessage(QStringLiteral("Comm.Speed"), QStringLiteral("?"));
            if (text != QStringLiteral("速度") && text != QStringLiteral("speed"))
                ++strange;
            ++lookups;
        }
    });
    // 1 + round % 2 switches between Chinese and English, 200 times, ending on English.
    for (int round = 0; round < 200; ++round)
        handler.SetLanguageIndex(1 + round % 2);
    // Some lookups overlap the last switches too.
    while (lookups.load() < 1000)
        std::this_thread::yield();
    // The worker stops only after 1000 lookups, so it has run even if all switches finished first.
    stop = true;
    worker.join();
    EXPECT_EQ(strange.load(), 0);
}
