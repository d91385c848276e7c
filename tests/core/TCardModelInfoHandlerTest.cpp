// The card-model data file: its layout and scrambling, the installation's shipped file, and the
// lookups the screens and the main window make.
#include "core/cardmodels/CardModelFile.h"
#include "core/cardmodels/TCardModelInfoHandler.h"
#include "core/Exception.h"
#include "tests/support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Fixes the size at 256 x 64 and capacity at 1024 KB, so tests vary only the name, colour mode,
// grey code and pixel limit; every other field keeps its default.
TCardModelInfo Model(const QString& name, int colorMode, int greyCode, int maxPixels = 4096)
{
    TCardModelInfo info;
    info.Name = name;
    info.ColorMode = colorMode;
    info.GreyLevels = greyCode;
    info.MaxWidth = 256;
    info.MaxHeight = 64;
    info.MaxPixels = maxPixels;
    info.CapacityKB = 1024;
    return info;
}

// A failed open is recorded as a test failure naming the path, and an empty array comes back
// instead of stopping the test.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return file.readAll();
}

// ASSERT in a void helper returns only from the helper, so the caller keeps running after a failed
// write.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Writes encoded records to CardModels.dll in a temporary folder, so each handler test reads a
// file it built itself.
class CardModelTable : public ::testing::Test
{
protected:
    void Write(const std::vector<TCardModelInfo>& records, uint8_t key = 0xA7)
    {
        WriteAll(FileName(), CardModelFile::Encode(records, key));
    }
    QString FileName() const { return mFolder.File(QStringLiteral("CardModels.dll")); }

    TempFolder mFolder;
};

} // namespace

TEST(CardModelFile, RecordLayoutWorkedOutByHand)
{
    TCardModelInfo info;
    info.Name = QStringLiteral("Ab");
    info.MaxWidth = 0x01020304;
    info.MaxHeight = 128;
    info.MaxPixels = 0x10000;
    info.ColorMode = 3;
    info.GreyLevels = 2;
    info.CapacityKB = 0x0000000500000001LL;
    info.MaxPrograms = 7;
    info.MaxRegions = 9;
    info.DynamicBackground = true;
    info.FlashTextEnabled = true;
    info.MaxFlashText = 11;
    info.MaxPicture = 12;
    info.TextEnabled = true;
    info.MaxText = 13;
    info.MaxWatch = 14;
    info.ClockEnabled = true;
    info.MaxClock = 15;
    info.MaxTiming = 16;
    info.MaxTempreture = 17;
    info.AllowOverlap = true;
    info.BigEndianWords = true;

    const QByteArray plain = CardModelFile::Encode({info}, 0);
    // A 6-byte header (key byte, check byte, 4-byte little-endian record count) is followed by one
    // 309-byte record; at(offset) reads a byte counted from the record's start.
    ASSERT_EQ(plain.size(), 6 + 309);
    auto at = [&](int offset) { return static_cast<uint8_t>(plain.at(6 + offset)); };
    EXPECT_EQ(plain.mid(2, 4), QByteArray("\x01\x00\x00\x00", 4));
    // The name is stored as UTF-16 little-endian and zero-filled; the next field starts at record
    // offset 200.
    EXPECT_EQ(plain.mid(6, 6), QByteArray("A\0b\0\0\0", 6));
    // Integers are little-endian: 0x01020304 is stored as 04 03 02 01.
    EXPECT_EQ(plain.mid(6 + 200, 4), QByteArray("\x04\x03\x02\x01", 4));
    EXPECT_EQ(at(204), 128);
    EXPECT_EQ(plain.mid(6 + 208, 4), QByteArray("\x00\x00\x01\x00", 4));
    EXPECT_EQ(at(212), 3);
    // The file holds the grey-level count, not the code.
    EXPECT_EQ(plain.mid(6 + 220, 4), QByteArray("\x00\x01\x00\x00", 4));
    // CapacityKB takes 8 bytes: 0x0000000500000001 is stored with the low word 1 first, then 5.
    EXPECT_EQ(plain.mid(6 + 228, 8), QByteArray("\x01\x00\x00\x00\x05\x00\x00\x00", 8));
    EXPECT_EQ(at(236), 7);
    EXPECT_EQ(at(240), 9);
    // Flags are single bytes holding 1. Each enabled flag sits directly before its count (255/256,
    // 260/261, 265/266, 270/271, 275/276). The zeros at 260 and 270 are the two flags this record
    // leaves false.
    EXPECT_EQ(at(252), 1);
    EXPECT_EQ(at(255), 1);
    EXPECT_EQ(at(256), 11);
    EXPECT_EQ(at(260), 0);
    EXPECT_EQ(at(261), 12);
    EXPECT_EQ(at(265), 1);
    EXPECT_EQ(at(266), 13);
    EXPECT_EQ(at(270), 0);
    EXPECT_EQ(at(271), 14);
    EXPECT_EQ(at(275), 1);
    EXPECT_EQ(at(276), 15);
    EXPECT_EQ(at(281), 16);
    EXPECT_EQ(at(287), 17);
    EXPECT_EQ(at(296), 1);
    EXPECT_EQ(at(301), 1);

    // Every byte after the key is scrambled with it; the check byte makes the XOR of the rest 0.
    const QByteArray scrambled = CardModelFile::Encode({info}, 0x5A);
    ASSERT_EQ(scrambled.size(), plain.size());
    // The key stays in clear in byte 0, so it can be read before anything is unscrambled.
    EXPECT_EQ(static_cast<uint8_t>(scrambled.at(0)), 0x5A);
    uint8_t check = 0;
    for (qsizetype i = 1; i < scrambled.size(); ++i)
        check ^= static_cast<uint8_t>(scrambled.at(i));
    // The XOR of bytes 1 onward is zero exactly when the check byte equals the XOR of bytes 2
    // onward, which is how the tests below rebuild the check after editing a file.
    EXPECT_EQ(check, 0);
    // From the count onward, each scrambled byte is the plain byte XOR 0x5A.
    for (qsizetype i = 2; i < plain.size(); ++i)
        ASSERT_EQ(static_cast<uint8_t>(scrambled.at(i)), static_cast<uint8_t>(plain.at(i)) ^ 0x5A)
            << "offset " << i;

    const auto decoded = CardModelFile::Decode(scrambled);
    ASSERT_EQ(decoded.size(), 1u);
    // A round trip: Decode must give back every field, compared through TCardModelInfo's equality.
    EXPECT_EQ(decoded.front(), info);
}

TEST(CardModelFile, GreyLevelsOtherThan32Or256MeanNoGrey)
{
    QByteArray bytes = CardModelFile::Encode({Model(QStringLiteral("G"), 3, 0)}, 0);
    bytes[6 + 220] = 64; // 64 levels: not a count the cards know
    // After the edit, the check is recomputed over bytes 2 onward; with key 0 nothing is
    // scrambled, so the plain sum is the right one and Decode does not refuse the file as damaged.
    uint8_t check = 0;
    for (qsizetype i = 2; i < bytes.size(); ++i)
        check ^= static_cast<uint8_t>(bytes.at(i));
    bytes[1] = static_cast<char>(check);
    const auto decoded = CardModelFile::Decode(bytes);
    ASSERT_EQ(decoded.size(), 1u);
    // An unknown count decodes to code 0 instead of the record being refused.
    EXPECT_EQ(decoded.front().GreyLevels, 0);
}

TEST(CardModelFile, ShortAndDamagedFiles)
{
    const QByteArray good = CardModelFile::Encode(
        {Model(QStringLiteral("A"), 1, 0), Model(QStringLiteral("B"), 2, 1)}, 0x33);
    ASSERT_EQ(CardModelFile::Decode(good).size(), 2u);

    struct Case
    {
        const char* what;
        QByteArray bytes;
        size_t records;
    };
    QByteArray flipped = good;
    // Byte 100 lies inside the first record; with the check byte left as it was, the whole file is
    // refused, not just that record.
    flipped[100] = static_cast<char>(flipped.at(100) ^ 0x10);
    QByteArray flippedCheck = good;
    flippedCheck[1] = static_cast<char>(flippedCheck.at(1) ^ 0x01);
    // A count of 5 over a file that holds two records whole and part of a third.
    std::vector<TCardModelInfo> three = {Model(QStringLiteral("A"), 1, 0),
                                         Model(QStringLiteral("B"), 2, 1),
                                         Model(QStringLiteral("C"), 3, 2)};
    QByteArray tooMany = CardModelFile::Encode(three, 0x33);
    // Three records make 6 + 3 × 309 = 933 bytes; chopping 100 leaves 833, which is two whole
    // records plus 209 bytes of the third. The count is written scrambled (5 XOR the key) and the
    // check is recomputed, so only the length is wrong, and Decode keeps the two whole records.
    tooMany.chop(100);
    tooMany[2] = static_cast<char>(0x05 ^ 0x33);
    uint8_t check = 0;
    for (qsizetype i = 2; i < tooMany.size(); ++i)
        check ^= static_cast<uint8_t>(tooMany.at(i));
    tooMany[1] = static_cast<char>(check);
    const Case cases[] = {
        {"empty file", QByteArray(), 0},
        {"one byte", QByteArray(1, '\x01'), 0},
        {"check byte and zero", QByteArray("\x07\x00", 2), 0},
        {"header cut short", QByteArray("\x07\x00\x00\x00", 4), 0},
        {"one bit flipped in a record", flipped, 0},
        {"one bit flipped in the check byte", flippedCheck, 0},
        {"count larger than the file", tooMany, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CardModelFile::Decode(c.bytes).size(), c.records);
    }
}

TEST(CardModelFile, TableErrorsNameTheLine)
{
    // The table text is a Key line giving the scrambling key in hex, then the column names, then
    // one line per record.
    const char* header = "Key,0x10\nName,ColorMode,GreyLevels,MaxWidth,MaxHeight,MaxPixels,"
                         "CapacityKB,MaxPrograms,MaxRegions,DynamicBackground,FlashText,"
                         "MaxFlashText,Picture,MaxPicture,Text,MaxText,Watch,MaxWatch,Clock,"
                         "MaxClock,MaxTiming,MaxTempreture,AllowOverlap,BigEndianWords\n";
    const QString good =
        QString::fromLatin1(header) +
        QStringLiteral("X1,1,32,64,32,2048,512,8,4,0,1,2,1,3,1,4,1,5,1,6,7,8,1,0\n");
    const CardModelFile::Table table = CardModelFile::ParseTable(good);
    EXPECT_EQ(table.Key, 0x10);
    ASSERT_EQ(table.Records.size(), 1u);
    EXPECT_EQ(table.Records[0].GreyLevels, 1);
    EXPECT_EQ(table.Records[0].MaxTempreture, 8);
    EXPECT_TRUE(table.Records[0].AllowOverlap);

    // Refused tables: a line with too few fields, a grey count of 64, a colour mode that is not a
    // number, and text with no Key line.
    const QString bad[] = {
        QString::fromLatin1(header) + QStringLiteral("X1,1,32,64\n"),
        QString::fromLatin1(header) +
            QStringLiteral("X1,1,64,64,32,2048,512,8,4,0,1,2,1,3,1,4,1,5,1,6,7,8,1,0\n"),
        QString::fromLatin1(header) +
            QStringLiteral("X1,one,0,64,32,2048,512,8,4,0,1,2,1,3,1,4,1,5,1,6,7,8,1,0\n"),
        QStringLiteral("Name,ColorMode\n"),
    };
    for (const QString& text : bad) {
        SCOPED_TRACE(qPrintable(text.right(60)));
        EXPECT_THROW(CardModelFile::ParseTable(text), Exception);
    }

    // A control character inside a name: with a NUL the file would name the model "X1".
    for (const char16_t control : {u'\0', u'\x01', u'\t', u'\x1f', u'\x7f', u'\x85'}) {
        SCOPED_TRACE(int(control));
        const QString name = QStringLiteral("X1") + QChar(control) + QStringLiteral("Y");
        EXPECT_THROW(CardModelFile::ParseTable(QString::fromLatin1(header) + name +
                                               QStringLiteral(",1,32,64,32,2048,512,8,4,0,1,2,1,"
                                                              "3,1,4,1,5,1,6,7,8,1,0\n")),
                     Exception);
        // Encode refuses the same name, so neither the table path nor direct encoding accepts it.
        TCardModelInfo info = table.Records[0];
        info.Name = name;
        EXPECT_THROW(CardModelFile::Encode({info}, 0x10), Exception);
    }
}

TEST(CardModelFile, ShippedFileIsMadeFromItsTable)
{
    // Both paths are built on DORVESSA_DATA_DIR; the table sits one folder above the data
    // directory.
    const QString tablePath = QStringLiteral(DORVESSA_DATA_DIR "/../tools/cardmodels.csv");
    const QString shippedPath = QStringLiteral(DORVESSA_DATA_DIR "/config/CardModels.dll");
    const CardModelFile::Table table =
        CardModelFile::ParseTable(QString::fromUtf8(ReadAll(tablePath)));
    const QByteArray rebuilt = CardModelFile::Encode(table.Records, table.Key);
    // The shipped file must be, byte for byte, the encoding of the table, so a change to one needs
    // the other rebuilt.
    ASSERT_EQ(rebuilt, ReadAll(shippedPath))
        << "data/config/CardModels.dll is stale: run makecardmodels on tools/cardmodels.csv";

    TCardModelInfoHandler handler(shippedPath);
    // Loading the shipped file through the handler gives back the table's records in the same
    // order.
    ASSERT_EQ(handler.CardModels(), table.Records);

    // A new project's default screen is 1024 x 128, single colour, no grey, model MA2.
    TCardModelInfo first;
    ASSERT_TRUE(handler.GetCardModel(0, first));
    EXPECT_EQ(first.Name, QStringLiteral("MA2"));
    EXPECT_GE(first.MaxWidth, 1024);
    EXPECT_GE(first.MaxHeight, 128);
    EXPECT_GE(first.MaxPixels, 1024 * 128);
    // Mode 1 with grey 0 finds the first record, so the file's first record is the single-colour,
    // no-grey MA2 one.
    EXPECT_EQ(handler.FindCardModel(QStringLiteral("MA2"), 1, 0), first);

    // Every colour mode and grey level the default model offers has its own record.
    QStringList colors;
    const int maxMode = handler.GetMaxColorMode(QStringLiteral("MA2"), colors);
    EXPECT_EQ(maxMode, 3);
    for (const TCardModelInfo& info : handler.CardModels()) {
        if (info.Name != QStringLiteral("MA2"))
            continue;
        // Mode and grey are joined into one trace number; for example, mode 3 with grey 2 traces
        // as 32.
        SCOPED_TRACE(info.ColorMode * 10 + info.GreyLevels);
        const TCardModelInfo found =
            handler.FindCardModel(QStringLiteral("ma2"), info.ColorMode, info.GreyLevels);
        EXPECT_EQ(found, info);
        EXPECT_GT(found.CapacityKB, 0);
    }
    EXPECT_TRUE(handler.ModelNames().contains(QStringLiteral("MA2")));
}

TEST_F(CardModelTable, ExactMatchElseFirstOfTheNameElseZeros)
{
    TCardModelInfo onlyDual = Model(QStringLiteral("Dual9"), 2, 0);
    onlyDual.MaxPrograms = 21;
    TCardModelInfo full32 = Model(QStringLiteral("Wide"), 3, 1);
    full32.MaxPrograms = 31;
    TCardModelInfo full256 = Model(QStringLiteral("Wide"), 3, 2);
    full256.MaxPrograms = 32;
    TCardModelInfo single = Model(QStringLiteral("WIDE"), 1, 0);
    single.MaxPrograms = 10;
    // The records go in as Dual9, Wide at grey code 1, Wide at grey code 2, then WIDE single
    // colour; MaxPrograms shows which record came back.
    Write({onlyDual, full32, full256, single});
    const TCardModelInfoHandler handler(FileName());

    struct Case
    {
        const char* what;
        const char* name;
        int colorMode;
        int greyCode;
        int programs;
    };
    // Wide with mode 2 and grey 1 has no exact record, so the first Wide record (31) is returned;
    // "wide" with mode 1 finds the record spelled WIDE (10).
    const Case cases[] = {
        {"exact", "Wide", 3, 2, 32},
        {"exact, other letter case", "wIDE", 3, 1, 31},
        {"name matches across letter case", "wide", 1, 0, 10},
        {"colour mode not offered: first record of the name", "Dual9", 3, 0, 21},
        {"grey level not offered: first record of the name", "Wide", 2, 1, 31},
        {"negative colour mode and grey count as 0", "Wide", -1, -5, 31},
        {"unknown model: all zeros", "Nope", 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TCardModelInfo found =
            handler.FindCardModel(QString::fromLatin1(c.name), c.colorMode, c.greyCode);
        EXPECT_EQ(found.MaxPrograms, c.programs);
        if (c.programs == 0) {
            // An unknown model gives a default-constructed record with no field filled in.
            EXPECT_EQ(found, TCardModelInfo());
        }
    }
    // By name alone, the first record whose name matches, ignoring case, is returned.
    EXPECT_EQ(handler.FindCardModelByName(QStringLiteral("wide")).MaxPrograms, 31);
    EXPECT_EQ(handler.FindCardModelByName(QStringLiteral("none")), TCardModelInfo());
}

TEST_F(CardModelTable, ModelNamesOfferUsableModelsOnce)
{
    TCardModelInfo noPixels = Model(QStringLiteral("Zero"), 1, 0, 0);
    TCardModelInfo noWidth = Model(QStringLiteral("Narrow"), 1, 0);
    noWidth.MaxWidth = 0;
    // The order is A1, Zero (no pixels), a1, Narrow (no width), B7, then A1 again; the expected
    // names drop Zero and Narrow and list A1 once, in its first spelling and in file order.
    Write({Model(QStringLiteral("A1"), 1, 0), noPixels, Model(QStringLiteral("a1"), 2, 0), noWidth,
           Model(QStringLiteral("B7"), 3, 2), Model(QStringLiteral("A1"), 3, 0)});
    const TCardModelInfoHandler handler(FileName());

    EXPECT_EQ(handler.CardModels().size(), 6u);
    EXPECT_EQ(handler.ModelNames(), (QStringList{QStringLiteral("A1"), QStringLiteral("B7")}));
    // A record left out of the names is still found.
    EXPECT_EQ(handler.FindCardModel(QStringLiteral("Zero"), 1, 0).Name, QStringLiteral("Zero"));
    EXPECT_EQ(handler.FindCardModel(QStringLiteral("zero"), 1, 0).MaxPixels, 0);
}

TEST_F(CardModelTable, MaxColorModeTrimsTheColourNames)
{
    Write({Model(QStringLiteral("Two"), 1, 0), Model(QStringLiteral("Two"), 2, 1),
           Model(QStringLiteral("Full"), 3, 2)});
    const TCardModelInfoHandler handler(FileName());

    struct Case
    {
        const char* name;
        int maxMode;
        int names;
    };
    // In each case the list is emptied first, then holds names up to the model's highest mode, or
    // all three for an unknown model, which returns 0.
    const Case cases[] = {{"two", 2, 2}, {"Full", 3, 3}, {"Unknown", 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList names = {QStringLiteral("left over")};
        EXPECT_EQ(handler.GetMaxColorMode(QString::fromLatin1(c.name), names), c.maxMode);
        EXPECT_EQ(names.size(), c.names);
        EXPECT_FALSE(names.contains(QStringLiteral("left over")));
    }
    // Without a language file, the built-in names.
    QStringList names;
    handler.GetMaxColorMode(QStringLiteral("Two"), names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("单基色"), QStringLiteral("双基色")}));
    // Names are indexed from 0, so index 2 is the last built-in name, while 3 and -1 give an empty
    // string.
    EXPECT_EQ(handler.GetColorModeName(2), QStringLiteral("全彩色"));
    EXPECT_TRUE(handler.GetColorModeName(3).isEmpty());
    EXPECT_TRUE(handler.GetColorModeName(-1).isEmpty());
}

TEST_F(CardModelTable, GetCardModelLeavesTheDestinationOutsideTheTable)
{
    Write({Model(QStringLiteral("One"), 1, 0)});
    const TCardModelInfoHandler handler(FileName());
    TCardModelInfo destination = Model(QStringLiteral("Mine"), 2, 2);
    // An index equal to the record count, or a negative one, returns false and leaves the
    // destination as it was.
    EXPECT_FALSE(handler.GetCardModel(1, destination));
    EXPECT_FALSE(handler.GetCardModel(-1, destination));
    EXPECT_EQ(destination.Name, QStringLiteral("Mine"));
    EXPECT_TRUE(handler.GetCardModel(0, destination));
    EXPECT_EQ(destination.Name, QStringLiteral("One"));
}

TEST_F(CardModelTable, MissingOrDamagedFileGivesAnEmptyTable)
{
    {
        const TCardModelInfoHandler handler(FileName());
        EXPECT_TRUE(handler.CardModels().empty());
        EXPECT_TRUE(handler.ModelNames().isEmpty());
    }
    QByteArray bytes = CardModelFile::Encode({Model(QStringLiteral("One"), 1, 0)}, 0x42);
    // Flipping the top bit of the check byte makes the whole file count as damaged, so no record
    // is loaded.
    bytes[1] = static_cast<char>(bytes.at(1) ^ 0x80);
    WriteAll(FileName(), bytes);
    const TCardModelInfoHandler handler(FileName());
    EXPECT_TRUE(handler.CardModels().empty());
    EXPECT_TRUE(handler.ModelNames().isEmpty());
    // Instance is expected to point at the handler alive now, not the one destroyed at the end of
    // the block above.
    EXPECT_EQ(TCardModelInfoHandler::Instance(), &handler);
}
