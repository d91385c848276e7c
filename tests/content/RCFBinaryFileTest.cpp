// The content container: build order, empty regions left out, both word orders, the directory
// against a hand-worked file, and the structural reader over every member.
#include "content/cardfiles/RCFBinaryFile.h"

#include "core/Exception.h"
#include "core/cardfiles/BinaryFilesManager.h"
#include "tests/content/CardFileStructure.h"
#include "tests/content/CardFileTestSupport.h"

#include <gtest/gtest.h>

using namespace CardFileStructure;
using namespace CardFileTestSupport;

namespace {

// Turns any factory into the form a ContentRegion holds: whatever make() returns is placed in a
// unique_ptr of the base type, and the lambda keeps its own copy of make.
template <typename Make> std::function<std::unique_ptr<BinaryMatrixInfo>()> Result(Make make)
{
    return [make] { return std::unique_ptr<BinaryMatrixInfo>(make()); };
}

// Builds one region of the given type. Empty set to true marks it for the container to leave out,
// which the first test checks by expecting no content file and no call to its factory.
ContentRegion Region(int type, std::function<std::unique_ptr<BinaryMatrixInfo>()> make,
                     bool empty = false)
{
    ContentRegion region;
    region.Type = type;
    region.Empty = empty;
    region.MakeResult = std::move(make);
    return region;
}

// Factory for regions the container must skip: if it is ever called the test fails, so making a
// result for an empty region cannot pass unnoticed.
std::function<std::unique_ptr<BinaryMatrixInfo>()> MustNotBeMade()
{
    return []() -> std::unique_ptr<BinaryMatrixInfo> {
        ADD_FAILURE() << "a result was made for a region that is left out";
        return nullptr;
    };
}

// One program played in turn with two regions, region 0 marked empty.
QList<ContentProgram> TwoRegionsOneEmpty()
{
    // Both regions have type 0 and only the second is made. The names list only p0_r1.acf, while
    // the region file names still count the skipped region as p0_r0.acf.
    ContentProgram program;
    program.Regions = {Region(0, MustNotBeMade(), true), Region(0, Result([] { return OnePageText(); }))};
    return {program};
}

// Concatenates the members in order; the container's bytes after its 72-byte directory must be
// exactly this.
QByteArray Joined(const QList<QByteArray>& members)
{
    QByteArray bytes;
    for (const QByteArray& member : members)
        bytes += member;
    return bytes;
}

// Runs action and gives the message of an Exception it throws, or an empty string when it returns
// normally; exceptions of other types are not caught here.
QString MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

TEST(RCFBinaryFile, TwoRegionsOneEmptyInBothWordOrders)
{
    // {true, false} asks for both word orders. Members and SecondMembers each hold a list file,
    // one program file and one content file, three in all.
    RCFBinaryFile container(TwoRegionsOneEmpty(), {true, false});
    EXPECT_EQ(container.Names(), QStringList({QStringLiteral("ALL.ccf"), QStringLiteral("s_p0.pcf"),
                                              QStringLiteral("p0_r1.acf")}));
    ASSERT_EQ(container.Members().size(), 3);
    ASSERT_EQ(container.SecondMembers().size(), 3);
    // The program file still names both regions.
    EXPECT_EQ(container.Members()[0].toHex(' '),
              ReadHexFixture(QStringLiteral("ccf_one_program_in_turn.hex")).toHex(' '));
    EXPECT_EQ(container.Members()[1].toHex(' '),
              ReadHexFixture(QStringLiteral("pcf_two_regions_no_border.hex")).toHex(' '));
    // Members carry words most significant byte first, the second set least first.
    const QByteArray text = ReadHexFixture(QStringLiteral("acf_text_one_page.hex"));
    EXPECT_EQ(container.SecondMembers()[2].toHex(' '), text.toHex(' '));
    // These are the words at offset 56 of the content member, most significant byte first.
    // WordOrderDifferences below compares each member with its twin in the second set from offset
    // 10 on.
    EXPECT_EQ(container.Members()[2].mid(56, 8).toHex(' '), QByteArray("12 34 ab cd 00 01 80 00"));
    for (int i = 0; i < 3; ++i) {
        const QStringList differences =
            WordOrderDifferences(container.Members()[i], container.SecondMembers()[i], 10);
        EXPECT_TRUE(differences.isEmpty()) << i << differences.join(u';').toStdString();
    }
    // The content size is the sum of the three member sizes, as the last test confirms over ten
    // members.
    EXPECT_EQ(container.GetContentSize(), 64 + 52 + 72);
    // Region file names are given by position for every region of the program, the empty one
    // included, so they do not line up one to one with the members.
    EXPECT_EQ(container.FileNames().RegionFileNames,
              QList<QStringList>({{QStringLiteral("p0_r0.acf"), QStringLiteral("p0_r1.acf")}}));

    const QByteArray directory =
        ReadHexFixture(QStringLiteral("rcf_two_regions_one_empty_directory.hex"));
    const QByteArray rcf = container.MakeContainer(true);
    const QByteArray rcx = container.MakeContainer(false);
    for (const QByteArray* file : {&rcf, &rcx}) {
        ExpectSound(*file, "RCF");
        // 260 bytes is a 72-byte directory (10 + 2 + 20 per member for three members, by the
        // formula checked in the last test) followed by 188 bytes of members.
        EXPECT_EQ(file->size(), 260);
        // The directory is the same in both files; only the members after it change with the word
        // order.
        EXPECT_EQ(file->left(72).toHex(' '), directory.toHex(' '));
    }
    EXPECT_EQ(rcf.mid(72), Joined(container.Members()));
    EXPECT_EQ(rcx.mid(72), Joined(container.SecondMembers()));
    EXPECT_FALSE(container.UseSecondMembers());
    EXPECT_TRUE(WordOrderDifferences(rcf, rcx, 72).isEmpty());
    EXPECT_EQ(RCFBinaryFile::BigEndianFileName(), QStringLiteral("ALL.rcf"));
    EXPECT_EQ(RCFBinaryFile::LittleEndianFileName(), QStringLiteral("ALL.rcx"));
}

TEST(RCFBinaryFile, OneWordOrderIsTheOneAskedFor)
{
    // With the first flag false only one set is made, and the second flag picks its order: true
    // gives most significant byte first, so 12 34 leads at offset 56.
    RCFBinaryFile big(TwoRegionsOneEmpty(), {false, true});
    EXPECT_TRUE(big.SecondMembers().isEmpty());
    EXPECT_EQ(big.Members()[2].mid(56, 2).toHex(' '), QByteArray("12 34"));

    // false, false gives the single set least significant byte first, byte for byte the
    // hand-worked content file.
    RCFBinaryFile little(TwoRegionsOneEmpty(), {false, false});
    EXPECT_EQ(little.Members()[2].toHex(' '),
              ReadHexFixture(QStringLiteral("acf_text_one_page.hex")).toHex(' '));
    ExpectSound(Bytes(little), "RCF");
    // With one set there is no second container to write.
    EXPECT_THROW(little.MakeContainer(false), Exception);
}

TEST(RCFBinaryFile, BackgroundFollowsItsProgramFileWhenItHasAResult)
{
    ContentProgram withBackground;
    withBackground.EnabledDynamicBackground = true;
    withBackground.MakeBackground = [] { return Dynamic(true, false); };
    withBackground.Regions = {Region(2, Result([] { return Clock(true); }))};
    ContentProgram noResult;
    noResult.EnabledDynamicBackground = true;
    noResult.MakeBackground = [] { return std::unique_ptr<DynamicBinaryMatrixInfo>(); };
    ContentProgram disabled;
    // This program leaves EnabledDynamicBackground unset, so this factory must never run.
    disabled.MakeBackground = []() -> std::unique_ptr<DynamicBinaryMatrixInfo> {
        ADD_FAILURE() << "background made while disabled";
        return nullptr;
    };
    disabled.Regions = {Region(1, Result([] { return Pages(2, true); })),
                        Region(6, [] { return std::unique_ptr<BinaryMatrixInfo>(); })};

    // Program 0's background file comes right after its program file. Program 1's background
    // factory returns null, so it gets no .bcf. Program 2's region at position 0 becomes
    // p2_r0.acf, and its null region at position 1 gets no file.
    RCFBinaryFile container({withBackground, noResult, disabled}, {true, false});
    EXPECT_EQ(container.Names(),
              QStringList({QStringLiteral("ALL.ccf"), QStringLiteral("s_p0.pcf"),
                           QStringLiteral("s_p0_b.bcf"), QStringLiteral("p0_r0.acf"),
                           QStringLiteral("s_p1.pcf"), QStringLiteral("s_p2.pcf"),
                           QStringLiteral("p2_r0.acf")}));
    // The .bcf is the third member; its little-endian copy matches the hand-worked one-element
    // background.
    EXPECT_EQ(container.SecondMembers()[2].toHex(' '),
              ReadHexFixture(QStringLiteral("bcf_one_element.hex")).toHex(' '));
    ExpectSound(container.MakeContainer(true), "RCF");
    ExpectSound(container.MakeContainer(false), "RCF");
}

TEST(RCFBinaryFile, EveryKindOnTwoProgramsIsSoundMemberByMember)
{
    ContentProgram first;
    first.Play.PlayMode = 1;
    first.Play.HeartInterval = 30;
    first.MakeProgramResult = [] {
        auto border = std::make_unique<BinaryMatrixInfo>();
        SetBorder(*border);
        border->UpdateSize();
        return border;
    };
    first.Regions = {Region(0, Result([] { return Pages(3, false); })),
                     Region(1, Result([] { return Pages(1, true); })),
                     Region(2, Result([] { return Clock(false); })),
                     Region(3, Result([] { return Dial(true); }))};
    ContentProgram second;
    second.Regions = {Region(4, Result([] { return Dynamic(false, true); })),
                      Region(5, Result([] { return Timing(true); })),
                      Region(6, Result([] { return Tempreture(false); }))};
    RCFBinaryFile container({first, second}, {true, false});
    // One list file, two program files and seven region files. The border made by
    // MakeProgramResult adds no member of its own.
    ASSERT_EQ(container.Members().size(), 1 + 2 + 7);
    qint64 total = 0;
    for (int i = 0; i < container.Members().size(); ++i) {
        const QByteArray& member = container.Members()[i];
        SCOPED_TRACE(container.Names()[i].toStdString());
        // Each member is checked under the tag of its own first three bytes, so one loop covers
        // every kind of card file.
        ExpectSound(member, member.left(3).constData());
        ExpectSound(container.SecondMembers()[i], member.left(3).constData());
        EXPECT_TRUE(WordOrderDifferences(member, container.SecondMembers()[i], 10).isEmpty());
        total += member.size();
    }
    EXPECT_EQ(container.GetContentSize(), total);
    const QByteArray file = container.MakeContainer(true);
    ExpectSound(file, "RCF");
    // The length at offset 4 is the whole file: 10 + 2 + 20 per directory entry for ten members,
    // plus all member bytes. Offset 12 holds the directory's end, 212.
    EXPECT_EQ(U32(file, 4), 10 + 2 + 20 * 10 + total);
    EXPECT_EQ(U32(file, 12), 12 + 20 * 10);
}

TEST(RCFBinaryFile, ARegionTypeTheCardLacksEndsTheBuild)
{
    bool made = false;
    ContentProgram program;
    program.Regions = {Region(0, Result([] { return OnePageText(); })),
                       Region(7, [&made] {
                           made = true;
                           return std::unique_ptr<BinaryMatrixInfo>(OnePageText());
                       })};
    // Type 7 is refused before its factory is called, and the message is compared exactly.
    EXPECT_EQ(MessageOf([&] { RCFBinaryFile({program}, {true, false}); }),
              QStringLiteral("不支持的区域类型。"));
    EXPECT_FALSE(made);
    // An error of a result ends the build with that error.
    program.Regions = {Region(3, [] () -> std::unique_ptr<BinaryMatrixInfo> {
        throw Exception(QStringLiteral("表盘图片无法读取。"));
    })};
    EXPECT_EQ(MessageOf([&] { RCFBinaryFile({program}, {false, false}); }),
              QStringLiteral("表盘图片无法读取。"));
}

} // namespace
