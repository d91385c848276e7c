// The catalogue, program and background files against hand-worked files and the structural
// reader: play modes, names, border placement and the background's tables.
#include "content/cardfiles/CCFBinaryFile.h"

#include "content/cardfiles/BCFBinaryFile.h"
#include "content/cardfiles/PCFBinaryFile.h"
#include "core/Exception.h"
#include "tests/content/CardFileStructure.h"
#include "tests/content/CardFileTestSupport.h"

#include <gtest/gtest.h>

using namespace CardFileStructure;
using namespace CardFileTestSupport;

namespace {

// Play mode 2 with start and end times; the mask 0x7F sets all seven day bits.
ProgramPlayValues Timed()
{
    ProgramPlayValues play;
    play.PlayMode = 2;
    play.StartDateTime = QDateTime(QDate(2026, 12, 15), QTime(8, 0, 0));
    play.EndDateTime = QDateTime(QDate(2026, 12, 31), QTime(18, 30, 0));
    play.PlayWeekDays = 0x7F;
    return play;
}

// Play mode 1, where HeartInterval is the fixed duration in seconds.
ProgramPlayValues Fixed(quint32 seconds)
{
    ProgramPlayValues play;
    play.PlayMode = 1;
    play.HeartInterval = seconds;
    return play;
}

TEST(CCFBinaryFile, TwoProgramsMatchTheHandWorkedFile)
{
    CCFBinaryFile file({Timed(), Fixed(30)});
    const QByteArray bytes = Bytes(file);
    EXPECT_EQ(bytes.toHex(' '), ReadHexFixture(QStringLiteral("ccf_two_programs.hex")).toHex(' '));
    // The 10-byte header is excluded, so the body is 106 bytes.
    EXPECT_EQ(bytes.size() - 10, 106);
    ExpectSound(bytes, "CCF");
    // The program and background file names follow each program's index in the list.
    EXPECT_EQ(file.PcfFileNames(), QStringList({QStringLiteral("s_p0.pcf"), QStringLiteral("s_p1.pcf")}));
    EXPECT_EQ(file.BcfFileNames(),
              QStringList({QStringLiteral("s_p0_b.bcf"), QStringLiteral("s_p1_b.bcf")}));
    EXPECT_EQ(CCFBinaryFile::FileName(), QStringLiteral("ALL.ccf"));
}

TEST(CCFBinaryFile, PlayRecordByPlayMode)
{
    ProgramPlayValues inTurn;
    // With the default play mode the 20-byte record is all zero, even with an interval set.
    inTurn.HeartInterval = 99; // ignored in turn
    ProgramPlayValues otherTimed = Timed();
    // Mode 7 writes the same record as mode 2, and the day mask 0x85 is written as 0x05 with bit 7
    // dropped.
    otherTimed.PlayMode = 7;
    otherTimed.PlayWeekDays = 0x85; // bit 7 is no day
    const struct
    {
        ProgramPlayValues play;
        const char* bytes;
    } cases[] = {
        {inTurn, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {Fixed(30), "1e 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {Timed(), "ea 07 0c 0f 7f 08 00 00 ea 07 0c 1f 7f 12 1e 00 01 00 00 00"},
        {otherTimed, "ea 07 0c 0f 05 08 00 00 ea 07 0c 1f 05 12 1e 00 01 00 00 00"},
    };
    for (const auto& c : cases) {
        CCFBinaryFile file({c.play});
        const QByteArray bytes = Bytes(file);
        ExpectSound(bytes, "CCF");
        // The play record is the 20 bytes from file offset 12.
        EXPECT_EQ(bytes.mid(12, 20).toHex(' '), QByteArray(c.bytes));
    }
    CCFBinaryFile one({inTurn});
    EXPECT_EQ(Bytes(one).toHex(' '),
              ReadHexFixture(QStringLiteral("ccf_one_program_in_turn.hex")).toHex(' '));
    // Reading a catalogue back in is not implemented and throws ENotImplemented.
    EXPECT_THROW(one.LoadFromBytes(Bytes(one)), ENotImplemented);
}

TEST(PCFBinaryFile, WithoutBorderTheOffsetIsTheFileLength)
{
    // Three regions (one of them to be left out as empty) are all named.
    PCFBinaryFile file(0, 3, nullptr);
    const QByteArray bytes = Bytes(file);
    EXPECT_EQ(bytes.toHex(' '),
              ReadHexFixture(QStringLiteral("pcf_three_regions_no_border.hex")).toHex(' '));
    // The border offset at 12 equals the file length, so a reader finds no border words.
    EXPECT_EQ(U32(bytes, 12), bytes.size());
    ExpectSound(bytes, "PCF");
    EXPECT_EQ(file.RegionFileNames(),
              QStringList({QStringLiteral("p0_r0.acf"), QStringLiteral("p0_r1.acf"),
                           QStringLiteral("p0_r2.acf")}));

    // A program result without border words gives the same file.
    auto plain = std::make_unique<BinaryMatrixInfo>();
    plain->UpdateSize();
    // An empty program result with its size stated writes the same bytes as passing no result at
    // all.
    PCFBinaryFile withResult(0, 3, std::move(plain));
    EXPECT_EQ(Bytes(withResult), bytes);
}

TEST(PCFBinaryFile, BorderWordsFollowTheNames)
{
    auto matrix = std::make_unique<BinaryMatrixInfo>();
    matrix->SetBorder(BORDERPARADCB::Create(4, 1, 5, 1, true));
    matrix->SetBorderWords(Lists({{0x0102}, {0x0304}}));
    matrix->UpdateSize();
    PCFBinaryFile file(1, 1, std::move(matrix));
    const QByteArray bytes = Bytes(file);
    EXPECT_EQ(bytes.toHex(' '), ReadHexFixture(QStringLiteral("pcf_with_border.hex")).toHex(' '));
    ExpectSound(bytes, "PCF");
    // A region count of 70000 is refused when the file is constructed.
    EXPECT_THROW(PCFBinaryFile(0, 70000, nullptr), Exception);
}

TEST(BCFBinaryFile, OneElementMatchesTheHandWorkedFile)
{
    const auto matrix = Dynamic(true, false);
    BCFBinaryFile file(matrix.get());
    const QByteArray bytes = Bytes(file);
    EXPECT_EQ(bytes.toHex(' '), ReadHexFixture(QStringLiteral("bcf_one_element.hex")).toHex(' '));
    ExpectSound(bytes, "BCF");
    // A background file cannot be made without a result.
    EXPECT_THROW(BCFBinaryFile(nullptr), Exception);
}

TEST(BCFBinaryFile, TablesOfSeveralElementsAndIcons)
{
    auto matrix = Dynamic(true, false);
    AddElement(*matrix);
    AddElement(*matrix);
    BCFBinaryFile file(matrix.get());
    const QByteArray bytes = Bytes(file);
    ExpectSound(bytes, "BCF");
    EXPECT_EQ(U16(bytes, 14), 3);
    // The loci table starts after the 28-byte start of the file and 3 element records of 12 bytes,
    // at 28 + 36 = 64.
    EXPECT_EQ(U32(bytes, 24), 28 + 36);
    // Loci of element 2 after element 0's two and element 1's one.
    EXPECT_EQ(U32(bytes, 28 + 24), 28 + 36 + 24 + 3 * 8);
    // A locus list that does not match the elements is refused.
    matrix->Loci().removeLast();
    EXPECT_THROW(Bytes(file), Exception);
}

} // namespace
