// Every language text the program's sources ask for is in both shipped language files, so the
// English file never shows a Chinese default; and the reader of the sources that finds them
// sees the lookups it must and passes over those whose key is made at run time.
#include "tests/support/LanguageKeyScanner.h"

#include "core/language/SafeFormat.h"
#include "core/language/TLanguageHandler.h"
#include "model/regions/TRegionInfo.h"
#include "tests/ui/mainwindow/MainFormTestSupport.h"
#include "ui/mainwindow/TStatusTable.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

struct ScanCase
{
    const char* Name;
    const char* FileName;
    const char* Source;
    // "Section/Key=Default" of each lookup found, in order.
    std::vector<const char*> Expected;
    int Computed;
};

QStringList Describe(const LanguageKeyScan& scan)
{
    QStringList found;
    for (const LanguageLookup& lookup : scan.Lookups)
        found << lookup.Section + QLatin1Char('/') + lookup.Key + QLatin1Char('=') +
                     lookup.DefaultValue;
    return found;
}

TEST(LanguageKeyScannerTest, FindsTheLookupsTheSourceFixesAndCountsTheOthers)
{
    const ScanCase cases[] = {
        {"message literals, wrapped or bare",
         "a/One.cpp",
         R"src(void F() {
    throw Exception(TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.SaveFail"),
                                                          QStringLiteral(u"保存失败！")));
    language.GetMessageFmt(QString::fromUtf8("PictureLoadFail"), "cannot %s", {name});
})src",
         {"Messages/Comm.SaveFail=保存失败！", "Messages/PictureLoadFail=cannot %s"},
         0},
        {"a section in a constant of the file",
         "a/Two.cpp",
         R"src(namespace {
const QString kSection = QStringLiteral("TDlgUsbForm");
constexpr char kKey[] = "Messages.AutoAlertLight";
}
QString F() { return TLanguageHandler::Current().GetText(kSection, kKey, QStringLiteral("x")); })src",
         {"TDlgUsbForm/Messages.AutoAlertLight=x"},
         0},
        {"this in a member names its class; in a header it is unknown",
         "ui/TDlgSend.cpp",
         R"src(void TDlgSend::Retranslate()
{
    setWindowTitle(language.GetFormCaption(this, QStringLiteral(u"发送")));
    mLabel->setText(language.GetText(this, QStringLiteral("Messages.Ready"), QStringLiteral(u"就绪")));
    auto later = [this] { return language.GetTextFmt(this, QStringLiteral("Count"), QString(), {1}); };
})src",
         {"TDlgSend/Caption=发送", "TDlgSend/Messages.Ready=就绪", "TDlgSend/Count="},
         0},
        {"this in a header",
         "ui/TDlgSend.h",
         R"src(class TDlgSend {
    QString Title() const { return TLanguageHandler::Current().GetText(this, QStringLiteral("T"), {}); }
};)src",
         {},
         1},
        {"keys made at run time are counted, not listed",
         "core/Sets.cpp",
         R"src(QString Name(const Set& set)
{
    return TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.") + set.Name, set.Name);
}
QString State(ResultCodeType state)
{
    return TLanguageHandler::Current().GetMessage(ResultCodeTypeLanguageKey(state), QString());
})src",
         {},
         2},
        {"helpers of the file that pass a key or a section through",
         "comm/Link.cpp",
         R"src(namespace {
QString CommText(const QString& key, const QString& defaultText)
{
    return TLanguageHandler::Current().GetText(QStringLiteral("Comm"), key, defaultText);
}
QString Text(const QString& section, const QString& key, const QString& fallback)
{
    const QString text = TLanguageHandler::Current().GetText(section, key, fallback);
    return text.isEmpty() ? fallback : text;
}
}
void Link::Open()
{
    SetText(CommText(QStringLiteral("ConnectError"), QStringLiteral(u"无法连接")));
    Show(Text(QStringLiteral("TDlgUsbForm"), QStringLiteral("Messages.Off"), QStringLiteral(u"关")));
    Show(Text(QStringLiteral("TDlgUsbForm"), name, QStringLiteral(u"关")));
})src",
         {"Comm/ConnectError=无法连接", "TDlgUsbForm/Messages.Off=关"},
         1},
        {"lookups through a text section, its helpers and a window's own section",
         "ui/TDlgScanSet.cpp",
         R"src(namespace {
const TextSection kTexts(QStringLiteral("TFrameOptionText"));
QString Text(const char* key, const char16_t* defaultText) { return kTexts.Text(key, defaultText); }
}
void TDlgScanSet::Retranslate()
{
    setWindowTitle(Texts().Text(QStringLiteral("Caption"), QStringLiteral(u"扫描方式设置")));
    mOk->setText(Texts().Caption(u"btnOK", u"确定"));
    mName->setText(Texts().Caption(mName, u"名称"));
    const TextSection texts = Texts();
    mCancel->setText(texts.Text("btnCancel.Caption", u"取消"));
    Warn(TextSection::Messages().Format("Comm.Fail", u"失败：%s", {reason}));
    Show(TextSection(QStringLiteral("TMainForm")).List("cmbSpeed.Items", {}));
    Show(Text("lblFont.Caption", u"字体"));
    const QString other = mRegion.Text(QStringLiteral("NotALookup"), u"x");
})src",
         {"TDlgScanSet/Caption=扫描方式设置", "TDlgScanSet/btnOK.Caption=确定",
          "Messages/Comm.Fail=失败：%s",
          "TMainForm/cmbSpeed.Items=", "TFrameOptionText/lblFont.Caption=字体"},
         2},
        {"comments, strings and declarations are no lookups",
         "core/Quiet.cpp",
         R"src(// GetMessage(QStringLiteral("Comm.Commented"), {});
/* GetText(QStringLiteral("S"), QStringLiteral("Block"), {}); */
const char* kHelp = "call GetMessage(\"Comm.InAString\") to look it up";
QString TLanguageHandler::GetMessage(const QString& keyPath, const QString& defaultValue) const;
QString R() { return GetMessage(QStringLiteral("Comm.Real"), QStringLiteral("y")); })src",
         {"Messages/Comm.Real=y"},
         0},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const LanguageKeyScan scan =
            ScanLanguageLookups(QString::fromUtf8(c.FileName), QString::fromUtf8(c.Source));
        QStringList expected;
        for (const char* e : c.Expected)
            expected << QString::fromUtf8(e);
        EXPECT_EQ(Describe(scan), expected);
        EXPECT_EQ(scan.Computed, c.Computed);
    }
}

TEST(LanguageKeyScannerTest, NamesTheFileLineAndElementToAdd)
{
    const LanguageKeyScan scan = ScanLanguageLookups(
        QStringLiteral("model/P.cpp"),
        QString::fromUtf8("void P::S()\n{\n    GetMessage(QStringLiteral(\"Comm.SaveProjectFail\"), "
                          "QStringLiteral(u\"保存工程失败！\"));\n}\n"));
    ASSERT_EQ(scan.Lookups.size(), 1);
    const QString text = DescribeMissingKeys(QStringLiteral("en.xml"), scan.Lookups);
    EXPECT_TRUE(text.contains(QStringLiteral("<Messages><Comm><SaveProjectFail>")));
    EXPECT_TRUE(text.contains(QStringLiteral("</SaveProjectFail></Comm></Messages>")));
    EXPECT_TRUE(text.contains(QStringLiteral("model/P.cpp:3")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("保存工程失败！")));
}

// The folders of the program's own sources (tests and benchmarks ask for texts of their own).
const QStringList& ProgramFolders()
{
    static const QStringList folders = {
        QStringLiteral("app"),     QStringLiteral("core"),    QStringLiteral("render"),
        QStringLiteral("model"),   QStringLiteral("content"), QStringLiteral("comm"),
        QStringLiteral("platform"), QStringLiteral("ui")};
    return folders;
}

TEST(LanguageFileKeysTest, TheShippedLanguageFilesAreTheListedOnes)
{
    const QStringList files = ShippedLanguageFiles();
    EXPECT_TRUE(files.contains(QStringLiteral("data/Languages/zh-CN.xml")));
    EXPECT_TRUE(files.contains(QStringLiteral("data/Languages/en.xml")));
    for (const QString& name : files)
        EXPECT_TRUE(QFileInfo::exists(QDir(QStringLiteral(DORVESSA_SOURCE_DIR)).filePath(name)))
            << name.toStdString();
}

TEST(LanguageFileKeysTest, EveryShippedLanguageFileHoldsEveryKeyTheProgramAsksFor)
{
    const QString root = QStringLiteral(DORVESSA_SOURCE_DIR);
    const LanguageKeyScan scan = ScanLanguageLookupsInTree(root, ProgramFolders());
    // A scan that finds next to nothing read the wrong folder or lost its way in the sources.
    ASSERT_GE(scan.Lookups.size(), 20) << "sources read from " << root.toStdString();

    for (const QString& name : ShippedLanguageFiles()) {
        SCOPED_TRACE(name.toStdString());
        const QString file = QDir(root).filePath(name);
        QString error;
        const QList<LanguageLookup> missing = MissingFromLanguageFile(scan.Lookups, file, error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_TRUE(missing.isEmpty()) << DescribeMissingKeys(name, missing).toStdString();
    }
}

// The built-in texts are the Chinese ones: the Chinese file says the same, so the program reads
// the same whether it finds the file or falls back on its own texts.
TEST(LanguageFileKeysTest, TheChineseFileSaysWhatTheBuiltInTextsSay)
{
    const QString root = QStringLiteral(DORVESSA_SOURCE_DIR);
    const LanguageKeyScan scan = ScanLanguageLookupsInTree(root, ProgramFolders());
    ASSERT_GE(scan.Lookups.size(), 20) << "sources read from " << root.toStdString();
    QString error;
    const QList<LanguageLookup> differing = DifferingInLanguageFile(
        scan.Lookups, QDir(root).filePath(QStringLiteral("data/Languages/zh-CN.xml")), error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    QStringList described;
    for (const LanguageLookup& lookup : differing)
        described << QStringLiteral("%1/%2 (%3:%4): \"%5\"")
                         .arg(lookup.Section, lookup.Key, lookup.File)
                         .arg(lookup.Line)
                         .arg(lookup.DefaultValue);
    EXPECT_TRUE(differing.isEmpty()) << "zh-CN.xml differs from the built-in text of:\n  "
                                     << described.join(QStringLiteral("\n  ")).toStdString();
}

// Keys the sources do not spell out (rows of tables: the status codes, the panel's labels, the
// tree's menu, the commands; names made at run time: the built-in board type) are caught as
// the program asks for them: the main window is started, every region kind's panel, the
// program's and the screen's are shown, the tree's menu is opened and every status code
// looked up. Every lookup with a built-in text must find its key in both files.
TEST(LanguageFileKeysTest, BothShippedLanguageFilesHoldTheKeysThatComeFromTables)
{
    QMutex lock;
    QList<LanguageLookup> asked;
    QSet<QString> seen;
    TLanguageHandler::SetLookupObserver(
        [&](const QString& section, const QString& key, const QString& defaultValue) {
            if (defaultValue.isEmpty())
                return;
            const QMutexLocker locker(&lock);
            if (seen.contains(section + QLatin1Char('/') + key))
                return;
            seen.insert(section + QLatin1Char('/') + key);
            asked.append({section, key, defaultValue, QStringLiteral("(asked at run time)"), 0});
        });
    {
        mainformtest::Installation installation;
        FakeMessageBoxService boxes;
        const auto services = mainformtest::QuietServices();
        TMainForm form(*services, mainformtest::QuietOptions());
        form.show();
        ASSERT_FALSE(form.Screens().IsEmpty());
        for (int code = 0; code < 256; ++code)
            TStatusTable::Lookup(code);
        // The board types as the screen parameters and the colony lists name them.
        QStringList boardTypes;
        ASSERT_NE(TSystemConfigHandler::Instance(), nullptr);
        TSystemConfigHandler::Instance()->GetScanSetNames(boardTypes);
        ASSERT_NE(form.AddProgram(true), nullptr);
        for (int type = rtText; type <= rtTempreture; ++type)
            form.AddRegion(type, true);
        for (QTreeWidgetItem* node = form.Tree()->topLevelItem(0); node;
             node = form.Tree()->itemBelow(node)) {
            form.Tree()->setCurrentItem(node);
            form.PopupMenuTreeProgramListPopup();
        }
        form.SetModified(false);
    }
    TLanguageHandler::SetLookupObserver({});
    // The table rows themselves were asked for.
    ASSERT_TRUE(seen.contains(QStringLiteral("Messages/Comm.ProtocolOffScreenSuccess")));
    ASSERT_TRUE(seen.contains(QStringLiteral("TMainForm/lblRegionName.Caption")));
    ASSERT_TRUE(seen.contains(QStringLiteral("Messages/Comm.ScanSetName1")));

    for (const QString& name : ShippedLanguageFiles()) {
        SCOPED_TRACE(name.toStdString());
        const QString file = QDir(QStringLiteral(DORVESSA_SOURCE_DIR)).filePath(name);
        QString error;
        const QList<LanguageLookup> missing = MissingFromLanguageFile(asked, file, error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_TRUE(missing.isEmpty()) << DescribeMissingKeys(name, missing).toStdString();
    }
}

// Windows built side by side add their texts to the same files, which merge line by line: a key
// added twice is read only where it first stands, so the second text silently never shows.
// Lists (Item, and the positional children of Items, Columns and Headers) repeat by design.
void CollectRepeatedKeys(const QDomElement& element, const QString& path, QStringList& repeated)
{
    static const QSet<QString> lists = {QStringLiteral("Items"), QStringLiteral("Columns"),
                                        QStringLiteral("Headers")};
    QSet<QString> names;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString name = child.tagName();
        const QString childPath = path + QLatin1Char('/') + name;
        if (names.contains(name) && name != QLatin1String("Item") &&
            !lists.contains(element.tagName()))
            repeated << QStringLiteral("%1 (again at line %2)").arg(childPath).arg(child.lineNumber());
        names.insert(name);
        CollectRepeatedKeys(child, childPath, repeated);
    }
}

TEST(LanguageFileKeysTest, NoKeyStandsTwiceInAShippedLanguageFile)
{
    for (const QString& name : ShippedLanguageFiles()) {
        SCOPED_TRACE(name.toStdString());
        QFile file(QDir(QStringLiteral(DORVESSA_SOURCE_DIR)).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QDomDocument document;
        QString error;
        int line = 0;
        ASSERT_TRUE(document.setContent(file.readAll(), &error, &line))
            << error.toStdString() << " at line " << line;
        QStringList repeated;
        CollectRepeatedKeys(document.documentElement(), QString(), repeated);
        EXPECT_TRUE(repeated.isEmpty())
            << name.toStdString() << " holds these keys twice; keep one of each:\n  "
            << repeated.join(QStringLiteral("\n  ")).toStdString();
    }
}

// The arguments a text with format specifiers is filled with, made up from its specifiers
// ("%s" a text, "%d" a number, "%1:d" the second argument a number ...).
QVariantList ArgumentsFor(const QString& text)
{
    static const QRegularExpression specifier(
        QStringLiteral("%(?:(\\d+):)?-?\\d*(?:\\.\\d+)?([a-zA-Z%])"));
    QList<QVariant> arguments;
    int next = 0;
    for (auto it = specifier.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QChar kind = m.captured(2).at(0).toLower();
        if (kind == QLatin1Char('%'))
            continue;
        if (!m.captured(1).isEmpty())
            next = m.captured(1).toInt();
        while (arguments.size() <= next)
            arguments << QVariant();
        if (kind == QLatin1Char('s'))
            arguments[next] = QStringLiteral("x");
        else if (QStringLiteral("fegnm").contains(kind))
            arguments[next] = 1.5;
        else
            arguments[next] = 1;
        ++next;
    }
    return arguments;
}

void CollectTexts(const QDomElement& element, const QString& path, QHash<QString, QString>& texts)
{
    bool leaf = true;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        leaf = false;
        CollectTexts(child, path + QLatin1Char('/') + child.tagName(), texts);
    }
    if (leaf && !texts.contains(path))
        texts.insert(path, element.text());
}

QHash<QString, QString> ShippedTexts(const char* name)
{
    QFile file(QDir(QStringLiteral(DORVESSA_SOURCE_DIR)).filePath(QString::fromUtf8(name)));
    QHash<QString, QString> texts;
    QDomDocument document;
    if (file.open(QIODevice::ReadOnly) && document.setContent(file.readAll()))
        CollectTexts(document.documentElement(), QString(), texts);
    return texts;
}

// A translated text is filled with the arguments the program gives its built-in text; one
// whose specifiers do not fit them (a "%d" for a name, a missing "%s", an index past the
// end) is unusable, and the user would read the Chinese text instead.
TEST(LanguageFileKeysTest, EveryEnglishTextTakesTheArgumentsOfItsChineseText)
{
    const QHash<QString, QString> chinese = ShippedTexts("data/Languages/zh-CN.xml");
    const QHash<QString, QString> english = ShippedTexts("data/Languages/en.xml");
    ASSERT_GE(chinese.size(), 100);
    QStringList unusable;
    for (auto it = chinese.cbegin(); it != chinese.cend(); ++it) {
        if (!it.value().contains(QLatin1Char('%')) || !english.contains(it.key()))
            continue;
        const QVariantList arguments = ArgumentsFor(it.value());
        QString filled;
        if (!SafeFormat::TryFormat(it.value(), arguments, filled))
            continue; // not a format (a percent sign of its own)
        if (!SafeFormat::TryFormat(english.value(it.key()), arguments, filled))
            unusable << it.key() + QStringLiteral(": ") + english.value(it.key());
    }
    EXPECT_TRUE(unusable.isEmpty()) << unusable.join(QStringLiteral("\n")).toStdString();
}

} // namespace
