// configs.xml, the scan-set list and the scan tool's pairs in Pelvar/, on a temporary base
// folder.
#include "core/config/TSystemConfigHandler.h"

#include "core/config/InstallFolders.h"
#include "core/config/TXmlHandler.h"
#include "tests/support/EventWait.h"
#include "tests/support/TempFolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// configs.xml with an empty ScanSetInfos list; the first test shows that loading it adds the
// built-in set both to the handler's list and to the file.
const char* const kEmptySets = "<ConfigsInfo><ScanSetInfos/></ConfigsInfo>";

// Two stored sets. P10 fills every field and carries an unknown Extra child that rewrites must
// keep. Mine has only Name and a ScanType that is not a number, so it reads back as
// TScanSetInfo::Create's values. The SystemParams child shows that rewriting the set list leaves
// other parts of the root alone.
const char* const kTwoSets =
    "<ConfigsInfo>\n"
    " <ScanSetInfos>\n"
    "  <ScanSetInfo><Name>P10</Name><ScanType>2</ScanType><RowCount>32</RowCount>"
    "<WindingDigit>4</WindingDigit><BitControl>5</BitControl><DecodedMode>1</DecodedMode>"
    "<ColorCount>2</ColorCount><DefaultTemplate>TRUE</DefaultTemplate><Extra>x</Extra>"
    "</ScanSetInfo>\n"
    "  <ScanSetInfo><Name>Mine</Name><ScanType>bad</ScanType></ScanSetInfo>\n"
    " </ScanSetInfos>\n"
    " <SystemParams><Other>1</Other></SystemParams>\n"
    "</ConfigsInfo>\n";

QByteArray ReadAll(const QString& path)
{
    // EXPECT rather than ASSERT: a file that cannot be opened fails the test, but the helper still
    // returns, with empty bytes.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Reads a little-endian 16-bit word, low byte first. For example, bytes 0x01 0x00 at the offset
// give 1. The Pelvar numbering tests read the set numbers this way.
uint16_t WordAt(const QString& path, int offset)
{
    const QByteArray bytes = ReadAll(path);
    // The size is only an expectation, so a short file is reported as a failure rather than
    // stopping the test.
    EXPECT_GE(bytes.size(), offset + 2);
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes.at(offset)) |
                                 static_cast<uint8_t>(bytes.at(offset + 1)) << 8);
}

// Every test gets its own temporary base folder as the application path, so every InstallFolders
// path the handler uses, and every file it writes, lies inside that folder.
class ScanSets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mBase.IsValid());
        // The base path must be set before ConfigPath is asked for, because ConfigPath is resolved
        // from it.
        InstallFolders::SetAppPath(mBase.Path());
        ASSERT_TRUE(QDir().mkpath(InstallFolders::ConfigPath()));
    }
    // The application path is cleared so that no later test resolves folders inside this fixture's
    // temporary base, which is gone by then.
    void TearDown() override { InstallFolders::SetAppPath(QString()); }

    QString ConfigsFile() const
    {
        // The file name is appended with no separator, so ConfigPath carries its own trailing one
        // (PelvarPath is used the same way).
        return InstallFolders::ConfigPath() + QStringLiteral("configs.xml");
    }

    void WriteConfigs(const char* xml)
    {
        // WriteOnly truncates any earlier content. The QFile closes at the end of the helper, so
        // the bytes are on disk before a handler reads them.
        QFile file(ConfigsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml);
    }

    // The fixture's pairs copied into Pelvar/.
    void CopyPelvarFixture()
    {
        const QString pelvar = InstallFolders::PelvarPath();
        ASSERT_TRUE(QDir().mkpath(pelvar));
        const QDir fixture(QStringLiteral(DORVESSA_FIXTURES_DIR "/core/pelvar"));
        // The base folder is new for each test, so no target file exists and QFile::copy, which
        // does not overwrite, can succeed.
        for (const QString& name : fixture.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(fixture.filePath(name), pelvar + name));
    }
    QString Pelvar(const char* name) const
    {
        return InstallFolders::PelvarPath() + QString::fromLatin1(name);
    }

    QStringList Names(const TSystemConfigHandler& handler) const
    {
        QStringList names;
        // Names are listed in the handler's order, which puts the configs.xml sets before the
        // Pelvar sets.
        for (const TScanSetInfo& set : handler.ScanSets())
            names << set.Name;
        return names;
    }

    TempFolder mBase;
};

} // namespace

TEST_F(ScanSets, EmptySetListGetsTheBuiltInSetInListAndFile)
{
    WriteConfigs(kEmptySets);
    TSystemConfigHandler handler;
    handler.LoadScanSets();
    // Only the built-in set is present, with the values given to CreateFull below.
    ASSERT_EQ(handler.ScanSets().size(), 1);
    const TScanSetInfo set = handler.ScanSets().first();
    EXPECT_EQ(set, TScanSetInfo::CreateFull(QStringLiteral("ScanSetName1"), 4, true, 1, 0, 0x8000,
                                            8, 16));
    // An Index of -1 marks a set that comes from configs.xml; the Pelvar sets are numbered from 0
    // instead.
    EXPECT_EQ(set.Index, -1);
    // PelvarFirstIndex is the number of configs.xml sets in front of the Pelvar ones: here, 1.
    EXPECT_EQ(handler.PelvarFirstIndex(), 1);

    // The file holds it now, so a second load reads it instead of adding it again.
    TSystemConfigHandler again;
    again.LoadScanSets();
    ASSERT_EQ(again.ScanSets().size(), 1);
    EXPECT_EQ(again.ScanSets().first(), set);
}

TEST_F(ScanSets, MissingOrIncompleteFileStandsForTheBuiltInSet)
{
    struct Case
    {
        const char* what;
        const char* xml; // nullptr: no file
    };
    const Case cases[] = {
        {"no configs.xml", nullptr},
        {"no ScanSetInfos", "<ConfigsInfo><SystemParams><LastProjectFileName>a.pvz"
                            "</LastProjectFileName></SystemParams></ConfigsInfo>"},
        {"only a root", "<ConfigsInfo/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one configs.xml, and a previous case's append wrote a file, so it is
        // removed before each case starts.
        QFile::remove(ConfigsFile());
        if (c.xml)
            WriteConfigs(c.xml);
        TSystemConfigHandler handler;
        handler.LoadScanSets();
        ASSERT_EQ(Names(handler), QStringList{QStringLiteral("ScanSetName1")});

        // Later changes work on the whole structure.
        TScanSetInfo mine =
            TScanSetInfo::CreateFull(QStringLiteral("Mine"), 1, false, 2, 3, 4, 5, 6);
        // Index -1 with ssaAppend adds a new set. The save writes out the built-in set too, even
        // though it had existed only in memory.
        ASSERT_TRUE(handler.SaveScanSetInfo(mine, -1, TSystemConfigHandler::ssaAppend));
        TSystemConfigHandler reloaded;
        reloaded.LoadScanSets();
        // The reload finds both sets in the file, with the built-in set still first.
        EXPECT_EQ(Names(reloaded),
                  (QStringList{QStringLiteral("ScanSetName1"), QStringLiteral("Mine")}));
        // RowCount is the last CreateFull argument, so 6 shows that the values were stored and not
        // only the name.
        EXPECT_EQ(reloaded.ScanSets().at(1).RowCount, 6);
        // Only the case with a SystemParams entry can show that the set-list rewrite kept the rest
        // of the document.
        if (c.xml && QByteArray(c.xml).contains("a.pvz")) {
            QDomDocument document;
            ASSERT_TRUE(TXmlHandler::LoadFile(ConfigsFile(), document));
            EXPECT_EQ(TXmlHandler::ReadText(TXmlHandler::Child(document.documentElement(),
                                                               QStringLiteral("SystemParams")),
                                            QStringLiteral("LastProjectFileName")),
                      QStringLiteral("a.pvz"));
        }
    }
}

TEST_F(ScanSets, MalformedFileKeepsItsBytes)
{
    WriteConfigs("<ConfigsInfo><ScanSetInfos><ScanSetInfo><Name>cut");
    // The bytes are captured before anything loads the cut file, so the check at the end compares
    // against exactly what was written.
    const QByteArray before = ReadAll(ConfigsFile());
    TSystemConfigHandler handler;
    handler.LoadScanSets();
    // A file that cannot be parsed still leaves the built-in set in memory.
    EXPECT_EQ(Names(handler), QStringList{QStringLiteral("ScanSetName1")});
    // Saves refuse to replace a file they could not read: the append fails, and
    // SaveLastProjectFileName leaves the bytes as they were.
    EXPECT_FALSE(handler.SaveScanSetInfo(TScanSetInfo::Create(QStringLiteral("X")), -1,
                                         TSystemConfigHandler::ssaAppend));
    handler.SaveLastProjectFileName(QStringLiteral("/elsewhere/a.pvz"));
    EXPECT_EQ(ReadAll(ConfigsFile()), before);
}

TEST_F(ScanSets, AnEmptyFileIsWrittenAnew)
{
    WriteConfigs("");
    TSystemConfigHandler handler;
    handler.LoadScanSets();
    EXPECT_EQ(Names(handler), QStringList{QStringLiteral("ScanSetName1")});
    // An empty file has nothing in it to lose, so this save writes a whole new document.
    handler.SaveLastProjectFileName(QStringLiteral("/elsewhere/a.pvz"));

    TSystemConfigHandler reloaded;
    reloaded.LoadScanSets();
    ASSERT_EQ(reloaded.ScanSets().size(), 1);
    // The new file holds the built-in set along with the name.
    EXPECT_EQ(reloaded.ScanSets().first(), TSystemConfigHandler::DefaultScanSet());
    EXPECT_EQ(reloaded.LoadLastProjectFileName(), QStringLiteral("/elsewhere/a.pvz"));
}

TEST_F(ScanSets, ADeepFileIsRefusedAndKeptUntouched)
{
    // No scan sets, and elements nested far deeper than any configuration file.
    QByteArray xml = "<ConfigsInfo>";
    // There are 5000 opening tags and 5000 closing tags, well past TXmlHandler::kMaxDepth, which
    // TXmlHandlerTest shows to be the deepest nesting it accepts.
    for (int i = 0; i < 5000; ++i)
        xml += "<X>";
    for (int i = 0; i < 5000; ++i)
        xml += "</X>";
    xml += "</ConfigsInfo>";
    WriteConfigs(xml.constData());
    TSystemConfigHandler handler;
    // The Pelvar reload delay is set to zero before LoadConfigs, in the same order the
    // Pelvar-watching test uses.
    handler.SetPelvarReloadDelay(0);
    // LoadConfigs still succeeds. Only configs.xml is refused, and the scan sets fall back to the
    // built-in one.
    ASSERT_TRUE(handler.LoadConfigs());
    EXPECT_EQ(Names(handler), QStringList{QStringLiteral("ScanSetName1")});
    EXPECT_FALSE(handler.SaveScanSetInfo(TScanSetInfo::Create(QStringLiteral("X")), -1,
                                         TSystemConfigHandler::ssaAppend));
    handler.SaveLastProjectFileName(QStringLiteral("/elsewhere/a.pvz"));
    // SaveColonyClientInfo is also kept from writing over the refused file.
    handler.SaveColonyClientInfo();
    // The name was never stored, so reading it back gives nothing.
    EXPECT_TRUE(handler.LoadLastProjectFileName().isEmpty());
    EXPECT_EQ(ReadAll(ConfigsFile()), xml);
}

TEST_F(ScanSets, SetsOfTheFileInOrderWithTheReadingRules)
{
    WriteConfigs(kTwoSets);
    TSystemConfigHandler handler;
    handler.LoadScanSets();
    ASSERT_EQ(handler.ScanSets().size(), 2);
    // ScanType 2 and RowCount 32 land first and last among CreateFull's numbers. DefaultTemplate's
    // "TRUE" reads as true, and the unknown Extra child is ignored.
    EXPECT_EQ(handler.ScanSets().at(0),
              TScanSetInfo::CreateFull(QStringLiteral("P10"), 2, true, 2, 1, 5, 4, 32));
    // The unparsable ScanType and the missing fields leave Mine equal to a set made by Create with
    // the same name.
    EXPECT_EQ(handler.ScanSets().at(1), TScanSetInfo::Create(QStringLiteral("Mine")));

    // Without a language file a set shows its own name.
    QStringList names = {QStringLiteral("kept")};
    // GetScanSetNames appends to the given list rather than clearing it, so "kept" stays first.
    handler.GetScanSetNames(names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("kept"), QStringLiteral("P10"),
                                  QStringLiteral("Mine")}));
}

TEST_F(ScanSets, PelvarPairsAreNumberedByName)
{
    WriteConfigs(kTwoSets);
    CopyPelvarFixture();
    // The fixture files are read before loading, because loading writes set numbers into the
    // complete pairs.
    const QByteArray shortSef = ReadAll(Pelvar("Short.SEF"));
    const QByteArray shortScf = ReadAll(Pelvar("Short.SCF"));
    const QByteArray tinySef = ReadAll(Pelvar("Tiny.SEF"));
    const QByteArray tinyScf = ReadAll(Pelvar("Tiny.SCF"));
    const QByteArray loneSef = ReadAll(Pelvar("B.SEF"));
    const QByteArray aSef = ReadAll(Pelvar("A.SEF"));

    TSystemConfigHandler handler;
    handler.LoadScanSets();
    // Only A and c are complete pairs. They follow the two configs.xml sets, in the order A, c.
    EXPECT_EQ(Names(handler), (QStringList{QStringLiteral("P10"), QStringLiteral("Mine"),
                                           QStringLiteral("A"), QStringLiteral("c")}));
    // The Pelvar sets start at list position 2, after the two configs.xml sets, and are numbered 0
    // and 1 in their own Index.
    EXPECT_EQ(handler.PelvarFirstIndex(), 2);
    EXPECT_EQ(handler.ScanSets().at(2).Index, 0);
    EXPECT_EQ(handler.ScanSets().at(3).Index, 1);
    // Sets from Pelvar/ are not default templates.
    EXPECT_FALSE(handler.ScanSets().at(3).DefaultTemplate);

    struct Case
    {
        const char* file;
        int offset;
        uint16_t number;
    };
    // The set number is written as a little-endian word at offset 540 in the .SEF file and at
    // offset 76 in the .SCF file. It is 0 for A and 1 for c, whatever the letter case of the
    // extension.
    const Case cases[] = {{"A.SEF", 540, 0}, {"A.SCF", 76, 0}, {"c.sef", 540, 1}, {"c.Scf", 76, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(WordAt(Pelvar(c.file), c.offset), c.number);
    }
    // Only the two bytes of the number change.
    QByteArray aAfter = ReadAll(Pelvar("A.SEF"));
    // Putting back the two old bytes at 540 and 541 makes any other change to A.SEF show up as a
    // mismatch.
    aAfter[540] = aSef.at(540);
    aAfter[541] = aSef.at(541);
    EXPECT_EQ(aAfter, aSef);
    // Pairs too short for their number, and a .SEF without its .SCF, are left alone.
    EXPECT_EQ(ReadAll(Pelvar("Short.SEF")), shortSef);
    EXPECT_EQ(ReadAll(Pelvar("Short.SCF")), shortScf);
    EXPECT_EQ(ReadAll(Pelvar("Tiny.SEF")), tinySef);
    EXPECT_EQ(ReadAll(Pelvar("Tiny.SCF")), tinyScf);
    EXPECT_EQ(ReadAll(Pelvar("B.SEF")), loneSef);

    // The file names are those found, whatever their letter case.
    EXPECT_EQ(handler.GetScanSetSefFileName(3), Pelvar("c.sef"));
    EXPECT_EQ(handler.GetScanSetScfFileName(3), Pelvar("c.Scf"));
    // Position 0 is the configs.xml set P10. Its name still maps to a path in Pelvar/ with
    // upper-case extensions, although no such file exists.
    EXPECT_EQ(handler.GetScanSetSefFileName(0), Pelvar("P10.SEF"));
    // Position 4 is past the end of the four sets, and -1 is before the start; both give an empty
    // name.
    EXPECT_TRUE(handler.GetScanSetSefFileName(4).isEmpty());
    EXPECT_TRUE(handler.GetScanSetScfFileName(-1).isEmpty());
}

TEST_F(ScanSets, RemovedPairRenumbersTheRest)
{
    WriteConfigs(kTwoSets);
    CopyPelvarFixture();
    TSystemConfigHandler handler;
    handler.LoadScanSets();
    // This is the numbering before the change: c is second among the pairs.
    ASSERT_EQ(WordAt(Pelvar("c.sef"), 540), 1);

    ASSERT_TRUE(QFile::remove(Pelvar("A.SEF")));
    // LoadPelvarSets rescans only Pelvar/. A without its .SEF is no longer a pair, so c moves to
    // number 0, and both of its files are rewritten with it.
    handler.LoadPelvarSets();
    EXPECT_EQ(Names(handler),
              (QStringList{QStringLiteral("P10"), QStringLiteral("Mine"), QStringLiteral("c")}));
    EXPECT_EQ(handler.ScanSets().at(2).Index, 0);
    EXPECT_EQ(WordAt(Pelvar("c.sef"), 540), 0);
    EXPECT_EQ(WordAt(Pelvar("c.Scf"), 76), 0);
}

TEST_F(ScanSets, ChangesFollowTheFileAndTellTheScreens)
{
    WriteConfigs(kTwoSets);
    CopyPelvarFixture();
    TSystemConfigHandler handler;
    handler.LoadScanSets();
    // The spies are created after the first load, so only the changes below are counted.
    QSignalSpy added(&handler, &TSystemConfigHandler::ScanSetAdded);
    QSignalSpy deleted(&handler, &TSystemConfigHandler::ScanSetDeleted);

    // A new set stands before the scan tool's sets, as after a reload.
    const TScanSetInfo extra =
        TScanSetInfo::CreateFull(QStringLiteral("Extra"), 7, false, 3, 2, 9, 1, 8);
    // The appended set is inserted at position 2, after the configs.xml sets and before A and c.
    // This moves PelvarFirstIndex to 3, and ScanSetAdded carries the new position.
    ASSERT_TRUE(handler.SaveScanSetInfo(extra, -1, TSystemConfigHandler::ssaAppend));
    EXPECT_EQ(Names(handler),
              (QStringList{QStringLiteral("P10"), QStringLiteral("Mine"), QStringLiteral("Extra"),
                           QStringLiteral("A"), QStringLiteral("c")}));
    EXPECT_EQ(handler.PelvarFirstIndex(), 3);
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added.at(0).at(0).toInt(), 2);

    // Replacing finds the element by the old name and writes every value.
    TScanSetInfo renamed =
        TScanSetInfo::CreateFull(QStringLiteral("Mine2"), 5, false, 1, 1, 1, 1, 12);
    // Replacing at position 1 finds the stored element by its old name, Mine, and gives it the new
    // name.
    ASSERT_TRUE(handler.SaveScanSetInfo(renamed, 1, TSystemConfigHandler::ssaReplace));
    EXPECT_EQ(handler.ScanSets().at(1), renamed);

    // The built-in set is never deleted.
    EXPECT_FALSE(
        handler.SaveScanSetInfo(handler.ScanSets().at(0), 0, TSystemConfigHandler::ssaDelete));
    // The refused delete emitted no ScanSetDeleted.
    EXPECT_EQ(deleted.size(), 0);
    // A scan tool's set is not in configs.xml.
    EXPECT_FALSE(
        handler.SaveScanSetInfo(handler.ScanSets().at(3), 3, TSystemConfigHandler::ssaReplace));

    // The screens hear of a deletion while the set is still in the list.
    int countAtSignal = -1;
    // The handler is given as the context object, so the lambda is disconnected when the handler
    // is destroyed at the end of the test.
    QObject::connect(&handler, &TSystemConfigHandler::ScanSetDeleted, &handler,
                     [&](int) { countAtSignal = static_cast<int>(handler.ScanSets().size()); });
    // This deletes Extra at position 2, which comes from configs.xml.
    ASSERT_TRUE(
        handler.SaveScanSetInfo(handler.ScanSets().at(2), 2, TSystemConfigHandler::ssaDelete));
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted.at(0).at(0).toInt(), 2);
    // Five sets means P10, Mine2, Extra, A and c, so the signal fired before Extra was removed.
    EXPECT_EQ(countAtSignal, 5);
    // After the removal, PelvarFirstIndex drops back to 2 and A takes Extra's position.
    EXPECT_EQ(handler.PelvarFirstIndex(), 2);
    EXPECT_EQ(handler.ScanSets().at(2).Name, QStringLiteral("A"));

    // What the list holds is what a reload reads.
    TSystemConfigHandler reloaded;
    // A fresh handler reads the file and the Pelvar pairs again, so the two lists match only if
    // each change reached disk.
    reloaded.LoadScanSets();
    ASSERT_EQ(reloaded.ScanSets().size(), handler.ScanSets().size());
    for (int i = 0; i < handler.ScanSets().size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reloaded.ScanSets().at(i), handler.ScanSets().at(i));
    }
    QDomDocument document;
    ASSERT_TRUE(TXmlHandler::LoadFile(ConfigsFile(), document));
    // P10 is still the first ScanSetInfo element, and it still has its Extra child after three
    // rewrites.
    const QDomElement p10 = TXmlHandler::Child(
        TXmlHandler::Child(document.documentElement(), QStringLiteral("ScanSetInfos")),
        QStringLiteral("ScanSetInfo"));
    EXPECT_EQ(TXmlHandler::ReadText(p10, QStringLiteral("Extra")), QStringLiteral("x"));
    // Mine2 is still P10's next sibling, so the replacement was made in place rather than
    // appended.
    const QDomElement mine = p10.nextSiblingElement();
    EXPECT_EQ(TXmlHandler::ReadText(mine, QStringLiteral("Name")), QStringLiteral("Mine2"));
    // The stored element had only Name and ScanType; it gets the rest.
    EXPECT_EQ(TXmlHandler::ReadInt(mine, QStringLiteral("RowCount")), 12);
    EXPECT_EQ(TXmlHandler::ReadInt(mine, QStringLiteral("ScanType")), 5);
}

TEST_F(ScanSets, LastProjectFileName)
{
    WriteConfigs(kTwoSets);
    TSystemConfigHandler handler;
    // A SystemParams with other children receives the name; the rest of the file stays.
    handler.SaveLastProjectFileName(InstallFolders::ProjectPath().toUpper().replace(
                                        QStringLiteral("PROJECT/"), QStringLiteral("Project/")) +
                                    QStringLiteral("a.pvz"));
    // The document is read back through TXmlHandler to see exactly what the save stored.
    QDomDocument document;
    ASSERT_TRUE(TXmlHandler::LoadFile(ConfigsFile(), document));
    const QDomElement params =
        TXmlHandler::Child(document.documentElement(), QStringLiteral("SystemParams"));
    // The saved path was the project folder, upper-cased except for Project/, plus a.pvz. Only
    // a.pvz is stored, so the project-folder prefix is matched regardless of letter case and
    // dropped.
    EXPECT_EQ(TXmlHandler::ReadText(params, QStringLiteral("LastProjectFileName")),
              QStringLiteral("a.pvz"));
    EXPECT_EQ(TXmlHandler::ReadText(params, QStringLiteral("Other")), QStringLiteral("1"));
    // The set list is read after the name save, and the save left both sets in place.
    handler.LoadScanSets();
    EXPECT_EQ(handler.ScanSets().size(), 2);

    struct Case
    {
        const char* stored;
        const char* fileToMake; // inside Project/, or nullptr
        QString expected;
    };
    const QString project = InstallFolders::ProjectPath();
    // A stored relative name, with backslashes, becomes a path under Project/ only if that file
    // exists. Otherwise it gives an empty name. Absolute names, with a drive or a leading slash,
    // come back as stored. An empty entry gives an empty name.
    const Case cases[] = {
        {"Show\\a.pvz", "Show/a.pvz", project + QStringLiteral("Show/a.pvz")},
        {"Show\\b.pvz", nullptr, QString()},
        {"D:\\p\\a.pvz", nullptr, QStringLiteral("D:\\p\\a.pvz")},
        {"/nowhere/a.pvz", nullptr, QStringLiteral("/nowhere/a.pvz")},
        {"", nullptr, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The file is made so that the existence check passes; it stays in place for the later
        // cases.
        if (c.fileToMake) {
            const QString path = project + QString::fromLatin1(c.fileToMake);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // The stored text is set directly through TXmlHandler, so the raw value reaches
        // LoadLastProjectFileName without going through SaveLastProjectFileName.
        QDomDocument d;
        ASSERT_TRUE(TXmlHandler::LoadFile(ConfigsFile(), d));
        QDomElement root = d.documentElement();
        QDomElement p = TXmlHandler::EnsureChild(d, root, QStringLiteral("SystemParams"));
        TXmlHandler::SetChildString(d, p, QStringLiteral("LastProjectFileName"),
                                    QString::fromLatin1(c.stored));
        ASSERT_TRUE(TXmlHandler::SaveFile(ConfigsFile(), d));
        EXPECT_EQ(handler.LoadLastProjectFileName(), c.expected);
    }

    // Without a file, saving the name makes one that still holds the built-in set.
    ASSERT_TRUE(QFile::remove(ConfigsFile()));
    // The load runs with no file, so the handler holds only the built-in set in memory.
    handler.LoadScanSets();
    // The file is removed again, in case the load wrote one, so that the name save below starts
    // from no file at all.
    QFile::remove(ConfigsFile());
    handler.SaveLastProjectFileName(QStringLiteral("/elsewhere/x.pvz"));
    EXPECT_EQ(handler.LoadLastProjectFileName(), QStringLiteral("/elsewhere/x.pvz"));
    TSystemConfigHandler reloaded;
    reloaded.LoadScanSets();
    // The file made by the name save also carries the built-in set.
    EXPECT_EQ(Names(reloaded), QStringList{QStringLiteral("ScanSetName1")});
}

TEST_F(ScanSets, ScanToolChangesReloadThePelvarSets)
{
    WriteConfigs(kTwoSets);
    TSystemConfigHandler handler;
    handler.SetPelvarReloadDelay(0);
    ASSERT_TRUE(handler.LoadConfigs());
    EXPECT_EQ(handler.ScanSets().size(), 2);
    // LoadConfigs creates the installation folders that are missing.
    EXPECT_TRUE(QFileInfo(InstallFolders::ProjectPath()).isDir());
    EXPECT_TRUE(QFileInfo(InstallFolders::BinPath()).isDir());

    // Pelvar/ is there for the tool's first save.
    EXPECT_TRUE(QFileInfo(InstallFolders::PelvarPath()).isDir());

    // Folders beside it come and go without renumbering the sets.
    QSignalSpy reloaded(&handler, &TSystemConfigHandler::ScanSetsReloaded);
    ASSERT_TRUE(QDir().mkpath(mBase.Path() + QStringLiteral("/temp")));
    ASSERT_TRUE(QDir().mkpath(mBase.Path() + QStringLiteral("/logs")));
    // A 400 ms wait that gets no reload shows that new folders beside Pelvar/ are not taken as
    // changes to the scan tool's sets.
    EXPECT_FALSE(reloaded.wait(400));

    // The tool leaves a pair in Pelvar/.
    for (const char* name : {"New.SCF", "New.SEF"}) {
        QFile file(Pelvar(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // At 600 bytes, each file is long enough to take a number at offset 540 (and at 76 for the
        // .SCF).
        file.write(QByteArray(600, '\x11'));
    }
    // The loop polls the list size rather than counting signals, since the two file writes may
    // cause more than one reload. Each wait returns on a signal or after 250 ms, until
    // kEventWaitMs runs out.
    for (const QDeadlineTimer deadline(kEventWaitMs);
         handler.ScanSets().size() < 3 && !deadline.hasExpired();)
        reloaded.wait(250);
    ASSERT_EQ(handler.ScanSets().size(), 3);
    EXPECT_EQ(handler.ScanSets().at(2).Name, QStringLiteral("New"));
    // The new pair is the only one in Pelvar/, so it is numbered 0.
    EXPECT_EQ(WordAt(Pelvar("New.SEF"), 540), 0);

    // The tool removes the folder and saves again: it is still followed.
    ASSERT_TRUE(QDir(InstallFolders::PelvarPath()).removeRecursively());
    // Removing the whole folder drops the Pelvar set, which leaves the two configs.xml sets.
    for (const QDeadlineTimer deadline(kEventWaitMs);
         handler.ScanSets().size() > 2 && !deadline.hasExpired();)
        reloaded.wait(250);
    ASSERT_EQ(handler.ScanSets().size(), 2);
    // The folder is created again after its removal, and files saved in it are still picked up.
    ASSERT_TRUE(QDir().mkpath(InstallFolders::PelvarPath()));
    for (const char* name : {"Again.SCF", "Again.SEF"}) {
        QFile file(Pelvar(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(600, '\x11'));
    }
    for (const QDeadlineTimer deadline(kEventWaitMs);
         handler.ScanSets().size() < 3 && !deadline.hasExpired();)
        reloaded.wait(250);
    ASSERT_EQ(handler.ScanSets().size(), 3);
    EXPECT_EQ(handler.ScanSets().at(2).Name, QStringLiteral("Again"));
}

TEST_F(ScanSets, ShippedFileHoldsTheBuiltInSet)
{
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(DORVESSA_DATA_DIR "/config/configs.xml"), ConfigsFile()));
    // The copy is made writable by its owner, so the unchanged bytes below show that loading
    // writes nothing even where it could.
    QFile::setPermissions(ConfigsFile(), QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray before = ReadAll(ConfigsFile());
    TSystemConfigHandler handler;
    handler.LoadScanSets();
    ASSERT_EQ(handler.ScanSets().size(), 1);
    // The shipped file holds exactly the built-in set.
    EXPECT_EQ(handler.ScanSets().first(), TSystemConfigHandler::DefaultScanSet());
    // Loading reads only.
    EXPECT_EQ(ReadAll(ConfigsFile()), before);
    handler.LoadColonyClientInfo();
    // With the shipped file, the colony client has an empty password and a timeout of 6.
    EXPECT_TRUE(handler.ColonyClient().Password.isEmpty());
    EXPECT_EQ(handler.ColonyClient().Timeout, 6);
}
