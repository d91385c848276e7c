// The region content files against a hand-worked file, the structural reader over every kind
// with and without border, the placement rules of each table, and the missing-result errors.
#include "content/cardfiles/ACFBinaryFile.h"

#include "content/cardfiles/RCFBinaryFile.h"
#include "core/Exception.h"
#include "tests/content/CardFileStructure.h"
#include "tests/content/CardFileTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace CardFileStructure;
using namespace CardFileTestSupport;

namespace {

// Runs the action and returns the message of the first Exception it throws, or an empty QString if
// it returns normally; exceptions not derived from Exception are not caught here and fail the test
// on their own.
QString MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

TEST(ACFBinaryFile, OnePageTextMatchesTheHandWorkedFile)
{
    const auto matrix = OnePageText();
    // The file keeps only the raw pointer from matrix.get(), so the matrix must outlive it; words
    // are written low byte first until SetBigEndianWords is called.
    TeleTextACFBinaryFile file(matrix.get());
    QByteArray little;
    little = Bytes(file);
    // Both sides are rendered as spaced hex, so a mismatch is reported byte by byte rather than as
    // one opaque array.
    EXPECT_EQ(little.toHex(' '), ReadHexFixture(QStringLiteral("acf_text_one_page.hex")).toHex(' '));
    ExpectSound(little, "ACF");

    QByteArray big;
    // The same file object is written a second time, so the two outputs differ only through the
    // word-order setting.
    file.SetBigEndianWords(true);
    big = Bytes(file);
    ExpectSound(big, "ACF");
    EXPECT_EQ(big.mid(56, 8).toHex(' '), QByteArray("12 34 ab cd 00 01 80 00"));
    // Passes offset 56, where the checked words begin; an empty list is the pass condition, and on
    // failure the joined list is printed.
    const QStringList differences = WordOrderDifferences(little, big, 56);
    EXPECT_TRUE(differences.isEmpty()) << differences.join(u';').toStdString();
    // Guards against the word-order check passing trivially because nothing was swapped.
    EXPECT_NE(little, big);
}

// The type index given to MakeContentFile is not the kind code written at file offset 10: text and
// picture share kind 1, flash text is type 4 but kind 7, timing type 5 kind 4, temperature type 6
// kind 8.
struct KindCase
{
    const char* name;
    quint16 kind;
    std::function<std::unique_ptr<BinaryMatrixInfo>(bool border)> make;
    std::function<std::unique_ptr<ACFBinaryFile>(const BinaryMatrixInfo*)> file;
};

std::vector<KindCase> Kinds()
{
    // Binds the type index so every case builds its file through RCFBinaryFile::MakeContentFile,
    // the same factory whose errors are tested below.
    const auto byType = [](int type) {
        return [type](const BinaryMatrixInfo* m) { return RCFBinaryFile::MakeContentFile(type, m); };
    };
    return {
        {"text", 1, [](bool b) { return std::unique_ptr<BinaryMatrixInfo>(Pages(3, b)); }, byType(0)},
        {"picture", 1, [](bool b) { return std::unique_ptr<BinaryMatrixInfo>(Pages(1, b)); }, byType(1)},
        {"clock", 2, [](bool b) { return std::unique_ptr<BinaryMatrixInfo>(Clock(b)); }, byType(2)},
        {"watch", 3, [](bool b) { return std::unique_ptr<BinaryMatrixInfo>(Dial(b)); }, byType(3)},
        {"flash text", 7,
         [](bool b) {
             // The first argument false asks for a non-background result, which type 4 requires;
             // one more element is added.
             auto info = Dynamic(false, b);
             AddElement(*info);
             return std::unique_ptr<BinaryMatrixInfo>(std::move(info));
         },
         byType(4)},
        {"timing", 4, [](bool b) { return std::unique_ptr<BinaryMatrixInfo>(Timing(b)); }, byType(5)},
        {"temperature", 8, [](bool b) { return std::unique_ptr<BinaryMatrixInfo>(Tempreture(b)); },
         byType(6)},
    };
}

TEST(ACFBinaryFile, EveryKindIsSoundInBothWordOrdersWithAndWithoutBorder)
{
    for (const KindCase& c : Kinds()) {
        for (bool border : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (border ? " with border" : " without border"));
            // Each border setting gets a fresh matrix, because the file reads the matrix through a
            // raw pointer.
            const auto matrix = c.make(border);
            const auto file = c.file(matrix.get());
            QByteArray little, big;
            little = Bytes(*file);
            file->SetBigEndianWords(true);
            big = Bytes(*file);
            for (const QByteArray& bytes : {little, big}) {
                ExpectSound(bytes, "ACF");
                // The header is 10 bytes, so the length field at offset 4 is the header plus the
                // body size the matrix states.
                EXPECT_EQ(U32(bytes, 4), 10 + matrix->Size());
                EXPECT_EQ(U16(bytes, 10), c.kind);
                // The border record lies at body 10 for flash text, at body 14 for the others;
                // its words are the last 8 bytes (four one-word lists), or none.
                const int borderAt = c.kind == 7 ? 20 : 24;
                // For flash text borderAt is 10 + 10 = 20, for the others 10 + 14 = 24; without
                // border the offset equals the file length, so nothing follows it.
                EXPECT_EQ(U32(bytes, borderAt), bytes.size() - (border ? 8 : 0));
                EXPECT_EQ(quint8(bytes[borderAt + 7]), border ? 0xC0 : 0);
            }
            // The words of these kinds start earlier than in the one-page file, so the comparison
            // starts at 44.
            const QStringList differences = WordOrderDifferences(little, big, 44);
            EXPECT_TRUE(differences.isEmpty()) << differences.join(u';').toStdString();
            EXPECT_NE(little, big);
        }
    }
}

TEST(ACFBinaryFile, TwoTextPagesWithoutBorderArePlacedAfterThePageTable)
{
    const auto matrix = Pages(2, false);
    TeleTextACFBinaryFile file(matrix.get());
    const QByteArray bytes = Bytes(file);
    // Stored offsets are file positions: the body position plus the 10-byte header, so body 34 is
    // written as 44.
    EXPECT_EQ(U32(bytes, 20), 10 + 34);           // page table at body 34
    EXPECT_EQ(U32(bytes, 44), 10 + 58);           // first page's words at body 58
    // Each page's words are 3 words (6 bytes) followed by an 8-byte extent, so the second page
    // starts at body 58 + 14 = 72, written as 82.
    EXPECT_EQ(U32(bytes, 56), 10 + 58 + 6 + 8);   // second page after 3 words and the extent
    EXPECT_EQ(U32(bytes, 24), bytes.size());      // no border: offset is the file length
    // The page records start at 44 and 56, so each is 12 bytes with its effect byte 4 bytes in.
    EXPECT_EQ(quint8(bytes[48]), 1);              // page effects in page order
    EXPECT_EQ(quint8(bytes[60]), 2);
    EXPECT_EQ(U16(bytes, 10 + 58 + 6), 32);       // extent follows the page's words
}

TEST(ACFBinaryFile, WatchBodyHoldsThreeTablesOfSixtyFrames)
{
    const auto matrix = Dial(false);
    DialACFBinaryFile file(matrix.get());
    const QByteArray bytes = Bytes(file);
    // The face has 3 words and each of the 60 frames 1 + 2 + 1 words across the three hands: 2 ×
    // 243 = 486 bytes.
    const qint64 words = 2 * (3 + 60 * (1 + 2 + 1));
    // 2160 is 3 tables × 60 frames × 12-byte rectangle records; the total is 10 + 32 + 2160 + 486
    // = 2688.
    EXPECT_EQ(bytes.size(), 10 + 32 + 2160 + words);
    EXPECT_EQ(U32(bytes, 32), 40);                // hand tables at body 30
    EXPECT_EQ(U32(bytes, 20), 10 + 32 + 2160);    // face after the tables and a zero word
    // The tables run from file 40 to 2200, and the zero word at 2200 separates them from the face
    // at 2202.
    EXPECT_EQ(U16(bytes, 40 + 2160), 0);
    // Minute frame 0's rectangle is the first of the second table; its words follow the
    // face's 3 words and the 60 hour frames' words.
    EXPECT_EQ(U16(bytes, 40 + 12 * 60 + 2), 0);
    // The minute table starts at 40 + 720 = 760, with the words offset 8 bytes into the record:
    // 2202 + 6 + 120 = 2328.
    EXPECT_EQ(U32(bytes, 40 + 12 * 60 + 8), 10 + 32 + 2160 + 6 + 120);
    EXPECT_EQ(bytes.mid(36, 4).toHex(' '), QByteArray("00 01 1e 00")); // time offset
}

TEST(ACFBinaryFile, ClockWithoutSecondsWritesAZeroThirdPosition)
{
    const auto matrix = Clock(false);
    ClockACFBinaryFile file(matrix.get());
    const QByteArray bytes = Bytes(file);
    EXPECT_TRUE(AllZero(bytes, 10 + 82, 4));
    EXPECT_EQ(U16(bytes, 10 + 74), 20);
    EXPECT_EQ(U16(bytes, 10 + 32), 0x0123);
    EXPECT_EQ(bytes.mid(10 + 26, 4).toHex(' '), QByteArray("01 08 00 00"));
    // Face, date glyphs, week glyphs, time glyphs back to back.
    EXPECT_EQ(U32(bytes, 20), 100);
    // 100 is the 10-byte header plus the clock's 90-byte fixed body; the face takes 4 bytes, date
    // glyphs 40 and week glyphs 28.
    EXPECT_EQ(U32(bytes, 64), 100 + 4);
    EXPECT_EQ(U32(bytes, 76), 100 + 4 + 40);
    EXPECT_EQ(U32(bytes, 96), 100 + 4 + 40 + 28);
}

TEST(ACFBinaryFile, TimingAndTemperatureFixedFieldsSitWhereTheTablesPutThem)
{
    const auto timing = Timing(false);
    TimingACFBinaryFile timingFile(timing.get());
    const QByteArray t = Bytes(timingFile);
    EXPECT_EQ(t.mid(10 + 22, 4).toHex(' '), QByteArray("0c 0c 0c 0c"));
    EXPECT_EQ(U16(t, 10 + 28), 0x000F);
    EXPECT_EQ(t.mid(10 + 30, 8).toHex(' '), QByteArray("eb 07 01 01 05 00 00 00"));
    EXPECT_EQ(U16(t, 10 + 42), 2);
    EXPECT_EQ(U16(t, 10 + 50), 48);
    // 68 is the header plus timing's 58-byte fixed body; the face is one 2-byte word.
    EXPECT_EQ(U32(t, 10 + 54), 68 + 2);      // strip after the one-word face
    EXPECT_EQ(U32(t, 10 + 46), 68 + 2 + 4);  // digits after the strip

    const auto tempreture = Tempreture(false);
    TempretureACFBinaryFile tempretureFile(tempreture.get());
    const QByteArray c = Bytes(tempretureFile);
    // The field is a 16-bit two's-complement value.
    EXPECT_EQ(U16(c, 10 + 22), 0xFFF1);      // -15
    EXPECT_EQ(U16(c, 10 + 24), 0x8000);
    EXPECT_EQ(U32(c, 10 + 42), 56 + 2);      // unit after the face
    EXPECT_EQ(U32(c, 10 + 34), 56 + 2 + 4);  // digits after the unit
    // After the 56-byte fixed part, the face (2) and unit (4) come the digits, 48 bytes up to the
    // end of the file.
    EXPECT_EQ(c.size(), 56 + 2 + 4 + 12 * 4);
}

TEST(ACFBinaryFile, AMissingOrWrongResultIsAClearError)
{
    // A text result, used to check that every non-text type refuses a result of the wrong kind.
    const auto text = OnePageText();
    const struct
    {
        int type;
        const char* message;
    } cases[] = {
        {0, "图文二进制模型参数没有设置"}, {1, "图文二进制模型参数没有设置"},
        {2, "时钟二进制模型参数没有设置"}, {3, "表盘二进制模型参数没有设置"},
        {4, "动态文字二进制模型参数没有设置"}, {5, "计时二进制模型参数没有设置"},
        {6, "温度二进制模型参数没有设置"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(MessageOf([&] { RCFBinaryFile::MakeContentFile(c.type, nullptr); }),
                  QString::fromUtf8(c.message));
        // Types 0 and 1 both accept a text result, so the wrong-kind check applies only from type
        // 2 on.
        if (c.type > 1) {
            EXPECT_EQ(MessageOf([&] { RCFBinaryFile::MakeContentFile(c.type, text.get()); }),
                      QString::fromUtf8(c.message));
        }
    }
    // A background's result is no flash text.
    const auto background = Dynamic(true, false);
    // A background result is a dynamic result too, yet type 4 still refuses it.
    EXPECT_EQ(MessageOf([&] { RCFBinaryFile::MakeContentFile(4, background.get()); }),
              QStringLiteral("动态文字二进制模型参数没有设置"));
    // 7, 8 and -1 lie outside the type indexes 0 to 6 used above, and each gets the
    // unsupported-type message instead of a missing-result message.
    for (int type : {7, 8, -1})
        EXPECT_EQ(MessageOf([&] { RCFBinaryFile::MakeContentFile(type, text.get()); }),
                  QStringLiteral("不支持的区域类型。"));
}

TEST(ACFBinaryFile, AResultWhoseSizeDisagreesIsRefused)
{
    auto matrix = Pages(2, false);
    // The stated size is now 2 below what the pages need, and MakeBinary refuses the mismatch
    // instead of writing it.
    matrix->SetSize(matrix->Size() - 2);
    TeleTextACFBinaryFile file(matrix.get());
    EXPECT_THROW(file.MakeBinary(), Exception);
    const auto sound = OnePageText();
    TeleTextACFBinaryFile readBack(sound.get());
    // Bytes serialises first; reading the result back in then throws ENotImplemented.
    EXPECT_THROW(readBack.LoadFromBytes(Bytes(readBack)), ENotImplemented);
}

TEST(ACFBinaryFile, TheStructuralReaderFindsAMisplacedOffset)
{
    const auto matrix = Dynamic(false, true);
    DynamicTextACFBinaryFile file(matrix.get());
    QByteArray bytes = Bytes(file);
    ExpectSound(bytes, "ACF");
    // Moves one offset 2 bytes off target; the structural checker must report at least one
    // problem.
    bytes[44] = char(bytes[44] + 2); // the element's locus offset
    EXPECT_FALSE(Check(bytes, "ACF").isEmpty());
}

} // namespace
