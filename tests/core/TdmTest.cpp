// The project database service on real SQLCipher files: the schema read back by the sqlcipher
// shell, keys, next ids, upgrades of older files, transactions and value conversion.
#include "core/database/DbQuery.h"
#include "core/database/EDatabaseError.h"
#include "core/database/Tdm.h"

#include "tests/core/ProjectDatabaseFixture.h"

#include <QFile>
#include <QMap>

namespace {

// The schema every new project file must hold: table, then "name type" of each column in order.
const char* const kSchema[][2] = {
    {"ScreenInfo", "ID INTEGER,Name VARCHAR(80)"},
    {"ScreenParams",
     "ID INTEGER,ScreenId INTEGER,Left INTEGER,Top INTEGER,Width INTEGER,Height INTEGER,"
     "ColorMode INTEGER,ColorGrayed INTEGER,Threshold INTEGER,DotFrequency INTEGER,"
     "LineBlanking INTEGER,InterlaceControl INTEGER,GammaReviseValue REAL,"
     "UseAdvancedConfig TINYINT,TimingStatus INTEGER,BrightnessStatus INTEGER,OcStatus INTEGER,"
     "DisplayId INTEGER,ScanSetIndex INTEGER,ConnunicationParamId INTEGER,ControlCardId INTEGER,"
     "BackgroundMode tinyint,BackgroundImage BLOB,BackgroundImageFileName VARCHAR(255),"
     "BackgroundImageStyle tinyint,BackgroundColor bigint,EnableMove TINYINT,"
     "BackgroundMusicVolume INTEGER,CfgFile VARCHAR(1024)"},
    {"DisplayInfo",
     "ID INTEGER,OpenScreen TINYINT,Timing DATETIME,AutoBright TINYINT,BrightValue INTEGER,"
     "EnableAutoOpenScreen TINYINT,EnableAutoCloseScreen TINYINT,AutoOpenScreenTime DATETIME,"
     "AutoCloseScreenTime DATETIME,AutoOpenScreenBitControl INTEGER,"
     "AutoCloseScreenBitControl INTEGER"},
    {"ConnunicationParams", "ID INTEGER,Delay INTEGER,FrameLength INTEGER,ProtocolType TINYINT,"
                            "SerialPortParamId INTEGER,NetWorkParamId INTEGER,GprsParamId INTEGER"},
    {"SerialPortParams", "ID INTEGER,PortName VARCHAR(8),BaudRate INTEGER"},
    {"NetWorkParams",
     "ID INTEGER,Ip VARCHAR(60),Port INTEGER,Gateway VARCHAR(60),SubnetMask VARCHAR(60)"},
    {"GprsParams", "ID INTEGER,ModemId VARCHAR(25),Ip VARCHAR(60),Port INTEGER,Account VARCHAR(60),"
                   "Password VARCHAR(60),EnableAuth TINYINT"},
    {"ControlCardInfo", "ID INTEGER,Model VARCHAR(80),ColorCount INTEGER,GreyScale INTEGER"},
    {"ProgramInfo",
     "ID INTEGER,ScreenId INTEGER,Name VARCHAR(80),Mode TINYINT,FlashBorderId INTEGER,"
     "ProgramParamId INTEGER"},
    {"ProgramParams",
     "ID INTEGER,PlayMode INTEGER,HeartInterval INTEGER,StartDateTime DATETIME,"
     "EndDateTime DATETIME,PlayWeekDays INTEGER,EnabledDynamicBackground TINYINT,"
     "DynamicBackgroundStyle INTEGER,DynamicBackgroundSpeed INTEGER,BackgroundMode tinyint,"
     "BackgroundImage BLOB,BackgroundImageFileName VARCHAR(255),BackgroundImageStyle tinyint,"
     "BackgroundColor bigint,BackgroundMusicVolume INTEGER"},
    {"FlashBorderInfo", "ID INTEGER,Enabled TINYINT,Style INTEGER,StyleIndex INTEGER,Speed INTEGER,"
                        "Direction INTEGER"},
    {"RegionInfo", "ID INTEGER,ProgramId INTEGER,Type INTEGER,RegionParamId INTEGER"},
    {"RegionParams",
     "ID INTEGER,Type INTEGER,RegionParamId INTEGER,RectLeft INTEGER,RectTop INTEGER,"
     "RectRight INTEGER,RectBottom INTEGER,BaseInfoId INTEGER,DisplayInfoId INTEGER,"
     "FlashBorderId INTEGER,Transparent TINYINT"},
    {"RegionBaseInfo",
     "ID INTEGER,Name VARCHAR(80),X INTEGER,Y INTEGER,Width INTEGER,Height INTEGER,"
     "BorderStyle tinyint,BorderColor bigint,RotateMode tinyint,BackgroundMode tinyint,"
     "BackgroundImage BLOB,BackgroundImageFileName VARCHAR(255),BackgroundImageStyle tinyint,"
     "BackgroundColor bigint"},
    {"RegionDisplayInfo",
     "ID INTEGER,ModeIndex INTEGER,Style INTEGER,ClearMode INTEGER,Speed INTEGER,Delay INTEGER"},
    {"TextRegionParams",
     "ID INTEGER,HorzAlignment INTEGER,Style INTEGER,VertAlignment INTEGER,RtfLength INTEGER,"
     "Rtf TEXT,FontName VARCHAR(80),FontSize INTEGER,FontColor BIGINT,FontBold TINYINT,"
     "FontItalic TINYINT,FontUnderline TINYINT,FromMode tinyint,FromFile varchar(255),"
     "AutoUpdate tinyint,ContinuousLeft tinyint"},
    {"PictureRegionList", "ID INTEGER,ProgramId INTEGER,FileType tinyint"},
    {"PictureRegionParams",
     "ID INTEGER,PictureRegionListId INTEGER,RtfType INTEGER,DisplayModeIndex INTEGER,"
     "DisplayDelay INTEGER,DisplaySpeed INTEGER,FileName VARCHAR(255),FileData BLOB,"
     "DisplayPosition tinyint,VideoSelectPlayTime tinyint,VideoPlayStartTime bigint,"
     "VideoPlayTime bigint,VideoSelectCut tinyint,VideoCutX INTEGER,VideoCutY INTEGER,"
     "VideoCutRight INTEGER,VideoCutBottom INTEGER,VideoAudioVolume tinyint,VideoLength INTEGER,"
     "VideoWidth INTEGER,VideoHeight INTEGER,FirstFrameImage VARCHAR(255),FontName VARCHAR(80),"
     "FontSize INTEGER,FontColor BIGINT,FontBold TINYINT,FontItalic TINYINT,"
     "FontUnderline TINYINT,ColorInversion TINYINT,SetPageIndex Integer,Transparent TINYINT,"
     "ContinuousTop tinyint,RtfVertAlignment tinyint"},
    {"ClockRegionParams",
     "ID INTEGER,FontName VARCHAR(80),FontSize INTEGER,FontColor BIGINT,FontBold TINYINT,"
     "FontItalic TINYINT,FontUnderline TINYINT,Text TEXT,EnabledText TINYINT,TextLeft INTEGER,"
     "TextTop INTEGER,TextRight INTEGER,TextBottom INTEGER,TimeDelt BIGINT,MultiLine TINYINT,"
     "FieldSpace INTEGER,DateWeekExchange TINYINT,ShowDate TINYINT,DateFormat VARCHAR(80),"
     "DateFormatIndex INTEGER,DateColor BIGINT,ShowWeek TINYINT,WeekFormat INTEGER,"
     "WeekColor BIGINT,ShowTime TINYINT,TimeFormat VARCHAR(80),TimeFormatIndex INTEGER,"
     "TimeColor BIGINT"},
    {"WatchRegionParams",
     "ID INTEGER,FontName VARCHAR(80),FontSize INTEGER,FontColor BIGINT,FontBold TINYINT,"
     "FontItalic TINYINT,FontUnderline TINYINT,Text TEXT,EnabledText TINYINT,TextLeft INTEGER,"
     "TextTop INTEGER,TextRight INTEGER,TextBottom INTEGER,TimeDelt BIGINT,Style INTEGER,"
     "DrawHourTickWidth INTEGER,DrawHourTickColor BIGINT,Draw369TickWidth INTEGER,"
     "Draw369TickColor BIGINT,DrawMinuteTickWidth INTEGER,DrawMinuteTickColor BIGINT,"
     "DrawHourHandWidth INTEGER,DrawHourHandColor BIGINT,DrawMinuteHandWidth INTEGER,"
     "DrawMinuteHandColor BIGINT,DrawSecondHandWidth INTEGER,DrawSecondHandColor BIGINT"},
    {"TimingRegionParams",
     "ID INTEGER,FontName VARCHAR(80),FontSize INTEGER,FontColor BIGINT,FontBold TINYINT,"
     "FontItalic TINYINT,FontUnderline TINYINT,Text TEXT,EnabledText TINYINT,TextLeft INTEGER,"
     "TextTop INTEGER,TextRight INTEGER,TextBottom INTEGER,TimeDelt BIGINT,Mode INTEGER,"
     "DestDateTime DATETIME,ShowDay TINYINT,ShowHour TINYINT,ShowMinute TINYINT,"
     "ShowSecond TINYINT,NumberColor BIGINT,UnitColor BIGINT,TwoLine TINYINT"},
    {"FlashTextRegionParams",
     "ID INTEGER,FontName VARCHAR(80),FontSize INTEGER,FontColor BIGINT,FontBold TINYINT,"
     "FontItalic TINYINT,FontUnderline TINYINT,Text TEXT"},
    {"TempretureRegionParams",
     "ID INTEGER,FontName VARCHAR(80),FontSize INTEGER,FontColor BIGINT,FontBold TINYINT,"
     "FontItalic TINYINT,FontUnderline TINYINT,Text TEXT,EnabledText TINYINT,Mode INTEGER,"
     "Delt REAL,NumberColor BIGINT,UnitColor BIGINT,TwoLine TINYINT,ModeText TEXT"},
    {"ScreenBackgroundMusic",
     "ID INTEGER,ScreenId INTEGER,MusicFileName VARCHAR(255),MusicData BLOB"},
    {"ProgramBackgroundMusic",
     "ID INTEGER,ProgramId INTEGER,MusicFileName VARCHAR(255),MusicData BLOB"},
    {"HardwareSetting",
     "ID integer,CommunicationMode tinyint,NetCard text,ComPort text,Baudrate integer,"
     "ScreenSizeMode tinyint,ScreenSize text,X1 integer,Y1 integer,Width1 integer,"
     "Height1 integer,X2 integer,Y2 integer,Width2 integer,Height2 integer,RedValue Integer,"
     "GreenValue Integer,BlueValue Integer"},
};

// "name type" of every column as the shell reports it, table by table.
QMap<QString, QString> ShellSchema(const QString& shellOutput)
{
    QMap<QString, QString> tables;
    QString current;
    for (const QString& line : shellOutput.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('#'))) {
            current = line.mid(1);
            // Indexing the map adds an empty entry for the heading, even if no column rows follow
            // it.
            tables[current];
            continue;
        }
        const QStringList fields = line.split(QLatin1Char('|'));
        // Lines before the first heading, or with fewer than three fields, carry no column and are
        // skipped.
        if (current.isEmpty() || fields.size() < 3)
            continue;
        QString& columns = tables[current];
        if (!columns.isEmpty())
            columns += QLatin1Char(',');
        // Columns are joined with commas in the order the shell lists them, which matches the
        // layout of kSchema's second strings.
        columns += fields[1] + QLatin1Char(' ') + fields[2];
    }
    return tables;
}

QString SchemaQuery()
{
    QString sql;
    for (const auto& table : kSchema)
        sql += QStringLiteral("SELECT '#%1';\nPRAGMA table_info([%1]);\n")
                   .arg(QLatin1String(table[0]));
    return sql;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int ScalarInt(const QString& sql)
{
    // The value is read from a column named n, so the query must alias its result as n.
    DbQuery query(dm.Connection(), sql);
    EXPECT_TRUE(query.Next());
    return query.Int(query.IsNull(QStringLiteral("n")) ? QStringLiteral("n") : QStringLiteral("n"));
}

// The schema text of a file, to see that opening it again changed nothing.
QString SchemaText()
{
    // Ordering by name makes the text comparable between two opens of the same file.
    DbQuery query(dm.Connection(), QStringLiteral("select sql from sqlite_master order by name"));
    QString text;
    while (query.Next())
        text += query.Text(QStringLiteral("sql")) + QLatin1Char('\n');
    return text;
}

} // namespace

class TdmTest : public ProjectDatabaseTest
{};

TEST_F(TdmTest, NewFileHoldsTheWholeSchemaAsTheSqlcipherShellReadsIt)
{
    OpenNewProject();
    // The project is closed before the file is read directly and the shell is run on it.
    dm.SetDatabaseFile(QString());

    const QByteArray bytes = ReadFile(FilePath());
    ASSERT_GE(bytes.size(), 1024);
    // An unencrypted SQLite file begins with the text "SQLite format 3"; an encrypted one does
    // not.
    EXPECT_FALSE(bytes.startsWith("SQLite format 3")) << "the file is not encrypted";

    const QMap<QString, QString> tables = ShellSchema(RunShell(FilePath(), SchemaQuery()));
    for (const auto& table : kSchema) {
        SCOPED_TRACE(table[0]);
        EXPECT_EQ(tables.value(QLatin1String(table[0])), QLatin1String(table[1]));
    }
    // 26 is the number of tables in kSchema, so the new file holds no other table.
    EXPECT_EQ(RunShell(FilePath(), QStringLiteral("SELECT count(*) FROM sqlite_master WHERE "
                                                  "type = 'table';"))
                  .trimmed(),
              QStringLiteral("26"));
    // One HardwareSetting row is created, with ID 1 and a CommunicationMode of 1. Its text columns
    // are empty and its integer columns are 0.
    EXPECT_EQ(RunShell(FilePath(), QStringLiteral("SELECT * FROM HardwareSetting;")).trimmed(),
              QStringLiteral("1|1|||0|0||0|0|0|0|0|0|0|0|0|0|0"));
    // The primary keys: ID of every table but HardwareSetting.
    EXPECT_EQ(RunShell(FilePath(), QStringLiteral("PRAGMA table_info([ScreenInfo]);"))
                  .section(QLatin1Char('\n'), 0, 0),
              QStringLiteral("0|ID|INTEGER|0||1"));
    // HardwareSetting's ID is not the primary key: its last field, pk, is 0 where ScreenInfo's is
    // 1.
    EXPECT_EQ(RunShell(FilePath(), QStringLiteral("PRAGMA table_info([HardwareSetting]);"))
                  .section(QLatin1Char('\n'), 0, 0),
              QStringLiteral("0|ID|integer|0||0"));
}

TEST_F(TdmTest, TheShellWithAnotherKeyCannotReadAProjectFile)
{
    OpenNewProject();
    dm.SetDatabaseFile(QString());
    // The shell is given a different key from the one the project files are keyed with.
    const QString output =
        RunShell(FilePath(), QStringLiteral("SELECT count(*) FROM sqlite_master;"),
                 QByteArrayLiteral("Another-key!"));
    // The shell reports "not a database", because the file cannot be decrypted with that key.
    EXPECT_TRUE(output.contains(QStringLiteral("not a database"))) << output.toStdString();
}

TEST_F(TdmTest, WrongKeyOrForeignFileFailsTheConnectAndLeavesTheFile)
{
    const QString keyed = FilePath(QStringLiteral("other-key.pvz"));
    // This is a real keyed database with a ScreenInfo table, but under a different key.
    MakeKeyedFile(keyed, QStringLiteral("CREATE TABLE ScreenInfo (ID INTEGER PRIMARY KEY)"),
                  QByteArrayLiteral("Another-key!"));
    const QString text = FilePath(QStringLiteral("notes.pvz"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 4096 bytes of text make a file that is neither SQLite nor encrypted with the project
        // key.
        file.write(QByteArray(4096, 'x'));
    }
    for (const QString& path : {keyed, text}) {
        SCOPED_TRACE(path.toStdString());
        // The bytes are kept so that the test can prove the failed open wrote nothing into the
        // file.
        const QByteArray before = ReadFile(path);
        // The connect fails for both files, and Connected stays false.
        dm.SetDatabaseFile(path);
        EXPECT_FALSE(dm.Connected());
        // A second call with the same name changes nothing: still closed.
        dm.SetDatabaseFile(path);
        EXPECT_FALSE(dm.Connected());
        // A call that needs a connection throws once the open has failed.
        EXPECT_THROW(dm.GetNextId(QStringLiteral("ScreenInfo")), EDatabaseError);
        dm.SetDatabaseFile(QString());
        // No schema or upgrade was written into a file that could not be opened.
        EXPECT_EQ(ReadFile(path), before);
    }
}

TEST_F(TdmTest, SameNameTwiceKeepsTheOneConnection)
{
    OpenNewProject();
    // A row is written inside an open transaction before the same file name is set again.
    dm.StartTransaction();
    dm.ExecSQL(QStringLiteral("insert into ScreenInfo (ID, Name) values (?, ?)"),
               {1, QStringLiteral("A")});
    dm.SetDatabaseFile(FilePath());
    // Still the same connection, inside the same transaction.
    EXPECT_NO_THROW(dm.Commit());
    // The committed row has ID 1, so the next ID is 2.
    EXPECT_EQ(dm.GetNextId(QStringLiteral("ScreenInfo")), 2);
}

TEST_F(TdmTest, NextIdCases)
{
    OpenNewProject();
    // An empty table gives 1.
    EXPECT_EQ(dm.GetNextId(QStringLiteral("ScreenInfo")), 1);
    dm.ExecSQL(QStringLiteral("insert into ProgramInfo (ID, Name) values (?, ?)"),
               {7, QStringLiteral("P")});
    dm.ExecSQL(QStringLiteral("insert into ProgramInfo (ID, Name) values (?, ?)"),
               {3, QStringLiteral("Q")});
    // The next ID is the largest ID plus one (7 + 1), not the row count plus one.
    EXPECT_EQ(dm.GetNextId(QStringLiteral("ProgramInfo")), 8);
    dm.ExecSQL(QStringLiteral("drop table ScreenBackgroundMusic"));
    // A table that no longer exists gives 1 rather than an error.
    EXPECT_EQ(dm.GetNextId(QStringLiteral("ScreenBackgroundMusic")), 1);
    // Only the schema's table names reach a statement text.
    EXPECT_THROW(dm.GetNextId(QStringLiteral("ScreenInfo; drop table ProgramInfo")),
                 EDatabaseError);
    // Only schema table names are accepted; sqlite_master is refused like the injected text.
    EXPECT_THROW(dm.GetNextId(QStringLiteral("sqlite_master")), EDatabaseError);
    // The injected drop never ran, since ProgramInfo still gives 8.
    EXPECT_EQ(dm.GetNextId(QStringLiteral("ProgramInfo")), 8);
}

TEST_F(TdmTest, NextIdPastTheRangeOfIdsRaises)
{
    OpenNewProject();
    struct Case
    {
        qint64 largestId;
        int next; // 0: refused
    };
    // The next ID must fit in an int. MAX-1 gives MAX, but MAX has no successor, and neither has
    // the 64-bit maximum. A largest ID of -5 is refused too.
    const Case cases[] = {{std::numeric_limits<int>::max() - 1LL, std::numeric_limits<int>::max()},
                          {std::numeric_limits<int>::max(), 0},
                          {std::numeric_limits<qint64>::max(), 0},
                          {-5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.largestId);
        // Each case clears the table, so the inserted ID is the only one, and so the largest.
        dm.ExecSQL(QStringLiteral("delete from ScreenInfo"));
        dm.ExecSQL(QStringLiteral("insert into ScreenInfo (ID, Name) values (?, ?)"),
                   {c.largestId, QStringLiteral("last")});
        if (c.next)
            EXPECT_EQ(dm.GetNextId(QStringLiteral("ScreenInfo")), c.next);
        else
            EXPECT_THROW(dm.GetNextId(QStringLiteral("ScreenInfo")), EDatabaseError);
    }
}

TEST_F(TdmTest, NextIdOfATableThatCannotBeReadRaises)
{
    // A table without its ID column: the error must reach the save, not become id 1.
    MakeKeyedFile(FilePath(), QStringLiteral("CREATE TABLE [ScreenInfo] ([Name] VARCHAR(80))"));
    // The file has no ID column, and the connect still succeeds.
    dm.SetDatabaseFile(FilePath());
    ASSERT_TRUE(dm.Connected());
    EXPECT_THROW(dm.GetNextId(QStringLiteral("ScreenInfo")), EDatabaseError);
    // This keyed file has only its own ScreenInfo, so ProgramInfo is missing and gives 1, like the
    // dropped table above.
    EXPECT_EQ(dm.GetNextId(QStringLiteral("ProgramInfo")), 1);
}

TEST_F(TdmTest, NotConnectedTransactionsRaiseAndRollbackIsQuiet)
{
    EXPECT_FALSE(dm.Connected());
    // Without a connection, starting, committing and executing throw, while rolling back does
    // nothing.
    EXPECT_THROW(dm.StartTransaction(), EDatabaseError);
    EXPECT_THROW(dm.Commit(), EDatabaseError);
    EXPECT_NO_THROW(dm.RollBack());
    EXPECT_THROW(dm.ExecSQL(QStringLiteral("select 1")), EDatabaseError);
}

TEST_F(TdmTest, RollbackDropsTheRowsAndCommitKeepsThem)
{
    OpenNewProject();
    dm.StartTransaction();
    dm.ExecSQL(QStringLiteral("insert into ScreenInfo (ID, Name) values (?, ?)"),
               {1, QStringLiteral("dropped")});
    // The rollback discards the insert, so the table is empty again and gives 1.
    dm.RollBack();
    EXPECT_EQ(dm.GetNextId(QStringLiteral("ScreenInfo")), 1);

    dm.StartTransaction();
    dm.ExecSQL(QStringLiteral("insert into ScreenInfo (ID, Name) values (?, ?)"),
               {1, QStringLiteral("屏幕 1")});
    dm.Commit();
    // The committed non-ASCII name is read back by the shell after the project is closed.
    dm.SetDatabaseFile(QString());
    EXPECT_EQ(RunShell(FilePath(), QStringLiteral("SELECT Name FROM ScreenInfo;")).trimmed(),
              QStringLiteral("屏幕 1"));
}

TEST_F(TdmTest, OlderFileGetsTheMissingColumnsAndTableOnce)
{
    // This older file has three tables and lacks many columns, including CfgFile and
    // RtfVertAlignment, as well as the HardwareSetting table.
    MakeKeyedFile(
        FilePath(),
        QStringLiteral("CREATE TABLE [ScreenInfo] ([ID] INTEGER PRIMARY KEY, [Name] VARCHAR(80));"
                       "CREATE TABLE [ScreenParams] ([ID] INTEGER PRIMARY KEY, [ScreenId] INTEGER);"
                       "CREATE TABLE [PictureRegionParams] ([ID] INTEGER PRIMARY KEY, [FileName] "
                       "VARCHAR(255));"
                       "INSERT INTO PictureRegionParams (ID, FileName) VALUES (1, 'a.rtf');"));

    // Opening the file adds the missing columns and the HardwareSetting table.
    dm.SetDatabaseFile(FilePath());
    ASSERT_TRUE(dm.Connected());
    DbConnection& connection = dm.Connection();
    EXPECT_TRUE(connection.ColumnExists(QStringLiteral("ScreenParams"), QStringLiteral("CfgFile")));
    EXPECT_TRUE(connection.TableExists(QStringLiteral("HardwareSetting")));
    {
        DbQuery row(connection,
                    QStringLiteral("select RtfVertAlignment from PictureRegionParams where ID = ?"),
                    {1});
        ASSERT_TRUE(row.Next());
        // The row that existed before the upgrade reads 1 in the added RtfVertAlignment column.
        EXPECT_EQ(row.Int(QStringLiteral("RtfVertAlignment")), 1);
        DbQuery hardware(connection, QStringLiteral("select count(*) as n, max(RedValue) as r, "
                                                    "max(BlueValue) as b from HardwareSetting"));
        ASSERT_TRUE(hardware.Next());
        // The added HardwareSetting gets exactly one row, and its BlueValue is 0.
        EXPECT_EQ(hardware.Int(QStringLiteral("n")), 1);
        EXPECT_EQ(hardware.Int(QStringLiteral("b")), 0);
    }
    // The schema of an old file is not created anew: it keeps its own tables.
    EXPECT_FALSE(connection.TableExists(QStringLiteral("ProgramInfo")));
    // The upgraded schema is captured to compare against a second open.
    const QString upgraded = SchemaText();

    dm.SetDatabaseFile(QString());
    dm.SetDatabaseFile(FilePath());
    ASSERT_TRUE(dm.Connected());
    // The second open finds nothing to add: the schema text is identical, and HardwareSetting
    // still has one row rather than two.
    EXPECT_EQ(SchemaText(), upgraded);
    EXPECT_EQ(ScalarInt(QStringLiteral("select count(*) as n from HardwareSetting")), 1);
}

TEST_F(TdmTest, ChildRowsAreLookedUpThroughAnIndexInNewAndOlderFiles)
{
    // Without an index every look-up of a program's regions (a screen's programs ...) read the
    // whole table: opening a project grew with the square of its size.
    struct Case
    {
        const char* table;
        const char* column;
    };
    const Case cases[] = {{"RegionInfo", "ProgramId"},
                          {"ProgramInfo", "ScreenId"},
                          {"ScreenParams", "ScreenId"},
                          {"PictureRegionParams", "PictureRegionListId"}};
    // EXPLAIN QUERY PLAN rows carry a detail text that names an index when SQLite searches through
    // one instead of scanning the table.
    const auto plan = [&](const Case& c) {
        DbQuery query(dm.Connection(),
                      QStringLiteral("EXPLAIN QUERY PLAN select * from %1 where %2 = ? order by ID")
                          .arg(QLatin1String(c.table), QLatin1String(c.column)),
                      {1});
        QString detail;
        while (query.Next())
            detail += query.Text(QStringLiteral("detail")) + QLatin1Char(';');
        return detail;
    };
    OpenNewProject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_TRUE(plan(c).contains(QStringLiteral("INDEX"))) << plan(c).toStdString();
    }
    dm.SetDatabaseFile(QString());

    const QString older = FilePath(QStringLiteral("older.pvz"));
    // This older file has RegionInfo without any index.
    MakeKeyedFile(older, QStringLiteral("CREATE TABLE [ScreenInfo] ([ID] INTEGER PRIMARY KEY);"
                                        "CREATE TABLE [RegionInfo] ([ID] INTEGER PRIMARY KEY, "
                                        "[ProgramId] INTEGER, [Type] INTEGER);"));
    dm.SetDatabaseFile(older);
    ASSERT_TRUE(dm.Connected());
    // Opening the older file added the index on RegionInfo's ProgramId, the only table of the
    // cases that this file holds.
    EXPECT_TRUE(plan(cases[0]).contains(QStringLiteral("INDEX"))) << plan(cases[0]).toStdString();
}

TEST_F(TdmTest, HardwareSettingColoursAreAddedOnlyWithRed)
{
    struct Case
    {
        const char* name;
        const char* table;
        bool greenAfter;
        bool blueAfter;
    };
    // A table without RedValue gets all three colour columns. A table that already has RedValue
    // but no GreenValue gets neither GreenValue nor BlueValue.
    const Case cases[] = {
        {"without red", "CREATE TABLE [HardwareSetting] ([ID] integer, [ScreenSize] text)", true,
         true},
        {"red without green", "CREATE TABLE [HardwareSetting] ([ID] integer, [RedValue] Integer)",
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = FilePath(QString::fromLatin1(c.name) + QStringLiteral(".pvz"));
        MakeKeyedFile(path,
                      QStringLiteral("CREATE TABLE [ScreenInfo] ([ID] INTEGER PRIMARY KEY);") +
                          QString::fromLatin1(c.table));
        dm.SetDatabaseFile(path);
        ASSERT_TRUE(dm.Connected());
        DbConnection& connection = dm.Connection();
        const QString table = QStringLiteral("HardwareSetting");
        // RedValue exists after the open in both cases.
        EXPECT_TRUE(connection.ColumnExists(table, QStringLiteral("RedValue")));
        EXPECT_EQ(connection.ColumnExists(table, QStringLiteral("GreenValue")), c.greenAfter);
        EXPECT_EQ(connection.ColumnExists(table, QStringLiteral("BlueValue")), c.blueAfter);
        // Each case closes its file before the next one opens another.
        dm.SetDatabaseFile(QString());
    }
}

TEST_F(TdmTest, StoredValuesReadTheWayEveryTableReaderExpects)
{
    OpenNewProject();
    DbConnection& connection = dm.Connection();
    connection.ExecuteScript(QStringLiteral(
        "CREATE TABLE t (ID INTEGER PRIMARY KEY, b TINYINT, d DATETIME, s TEXT, x BLOB, r REAL)"));
    struct Case
    {
        int id;
        QVariant flag;
        bool expected;
    };
    // Bool reads 2, 1 and the text "3" as true, and reads 0, -1 and NULL as false.
    const Case cases[] = {{1, 2, true},   {2, 1, true},           {3, 0, false},
                          {4, -1, false}, {5, QVariant(), false}, {6, QStringLiteral("3"), true}};
    for (const Case& c : cases)
        connection.Execute(QStringLiteral("insert into t (ID, b) values (?, ?)"), {c.id, c.flag});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        DbQuery query(connection, QStringLiteral("select * from t where ID = ?"), {c.id});
        ASSERT_TRUE(query.Next());
        EXPECT_EQ(query.Bool(QStringLiteral("b")), c.expected);
    }

    // The DATETIME column stores "yyyy-MM-dd hh:mm:ss" text, and it reads back as the same
    // QDateTime.
    const QDateTime moment(QDate(2024, 2, 29), QTime(23, 59, 58));
    // The quote and the semicolons are bound as a parameter value and stored exactly as given,
    // never executed.
    const QString text = QStringLiteral("Grüße, 你好 ' ; drop table t; --");
    connection.Execute(QStringLiteral("insert into t (ID, d, s, x, r) values (?, ?, ?, ?, ?)"),
                       {10, moment, text, QByteArray("\0\1\2", 3), 2.5});
    DbQuery query(connection, QStringLiteral("select * from t where ID = ?"), {10});
    ASSERT_TRUE(query.Next());
    EXPECT_EQ(query.DateTime(QStringLiteral("d")), moment);
    EXPECT_EQ(query.Text(QStringLiteral("d")), QStringLiteral("2024-02-29 23:59:58"));
    EXPECT_EQ(query.Text(QStringLiteral("s")), text);
    // The embedded NUL bytes survive the blob round trip.
    EXPECT_EQ(query.Blob(QStringLiteral("x")), QByteArray("\0\1\2", 3));
    EXPECT_DOUBLE_EQ(query.Double(QStringLiteral("r")), 2.5);
    // Int refuses text that is not a number, and also refuses a column name that does not exist.
    EXPECT_THROW(query.Int(QStringLiteral("s")), EDatabaseError);
    EXPECT_THROW(query.Int(QStringLiteral("NoSuchColumn")), EDatabaseError);
    // The query returns only the row with ID 10.
    EXPECT_FALSE(query.Next());
}

TEST_F(TdmTest, StatementsTakeExactlyTheirValues)
{
    OpenNewProject();
    // One value for two placeholders is refused.
    EXPECT_THROW(dm.ExecSQL(QStringLiteral("insert into ScreenInfo (ID, Name) values (?, ?)"), {1}),
                 EDatabaseError);
    // A text with two statements is refused as a whole.
    EXPECT_THROW(dm.ExecSQL(QStringLiteral("insert into ScreenInfo (ID) values (1); "
                                           "drop table ScreenInfo")),
                 EDatabaseError);
    EXPECT_TRUE(dm.TableExists(QStringLiteral("ScreenInfo")));
    // The table still exists and is empty, so neither the first insert nor the drop ran.
    EXPECT_EQ(dm.GetNextId(QStringLiteral("ScreenInfo")), 1);
}

// New files are keyed with a salt chosen here and the key derived from it once; whatever way
// the file came about, the sqlcipher shell reads it with the passphrase, and it reopens under
// a new name (as a save's file does after its rename).
TEST_F(TdmTest, FilesKeyedHereReadWithThePassphraseAndReopenUnderANewName)
{
    struct Case
    {
        const char* name;
        bool emptyFileFirst; // the save's temporary file is made empty before it is keyed
    };
    const Case cases[] = {{"missing file", false}, {"empty file", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString first = FilePath(QStringLiteral("%1.tmp").arg(QLatin1String(c.name)));
        const QString final = FilePath(QStringLiteral("%1.pvz").arg(QLatin1String(c.name)));
        // An empty file is created, in the same way as the save's temporary file.
        if (c.emptyFileFirst) {
            QFile empty(first);
            ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        }
        // A missing or empty file is created, given the schema and keyed, and the connection
        // opens.
        dm.SetDatabaseFile(first);
        ASSERT_TRUE(dm.Connected());
        dm.ExecSQL(QStringLiteral("insert into ScreenInfo (ID, Name) values (1, ?)"),
                   {QString::fromLatin1(c.name)});
        dm.SetDatabaseFile(QString());
        // The file is renamed while it is closed, as a save does with its temporary file.
        ASSERT_TRUE(QFile::rename(first, final));

        dm.SetDatabaseFile(final);
        ASSERT_TRUE(dm.Connected());
        EXPECT_EQ(ScalarInt(QStringLiteral("select count(*) as n from ScreenInfo")), 1);
        dm.SetDatabaseFile(QString());
        // The renamed file is still encrypted on disk.
        EXPECT_FALSE(ReadFile(final).startsWith("SQLite format 3"));
        EXPECT_EQ(RunShell(final, QStringLiteral("SELECT Name FROM ScreenInfo;")).trimmed(),
                  QString::fromLatin1(c.name));
        // A second open derives the key from the passphrase as for any other file.
        dm.SetDatabaseFile(final);
        EXPECT_TRUE(dm.Connected());
        dm.SetDatabaseFile(QString());
    }
}
