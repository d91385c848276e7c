// The body sizes every matrix result states, by kind.
#include "content/matrices/BinaryMatrixInfo.h"

#include "content/matrices/ClockBinaryMatrixInfo.h"
#include "content/matrices/DialBinaryMatrixInfo.h"
#include "content/matrices/DynamicBinaryMatrixInfo.h"
#include "content/matrices/HyperTextMatrixInfo.h"
#include "content/matrices/TempretureBinaryMatrixInfo.h"
#include "content/matrices/TimingBinaryMatrixInfo.h"
#include "core/Exception.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// All words are zero, because only their count matters to the sizes checked here.
std::unique_ptr<WordList> Words(int count)
{
    return std::make_unique<WordList>(count, quint16(0));
}

// One WordList per count, in the order given.
std::unique_ptr<WordLists> Lists(std::initializer_list<int> counts)
{
    auto lists = std::make_unique<WordLists>();
    for (int count : counts)
        lists->Add(Words(count));
    return lists;
}

// Four border orientations of 3, 3, 5, 5 words: 32 bytes.
void AddBorder(BinaryMatrixInfo& result)
{
    // Only the border words are set; the Border record keeps its default.
    result.SetBorderWords(Lists({3, 3, 5, 5}));
}

} // namespace

TEST(BinaryMatrixInfoTest, SizeOfEveryKind)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<BinaryMatrixInfo>()> make;
        qint64 expected;
    };
    const Case cases[] = {
        {"program without border", [] { return std::make_unique<BinaryMatrixInfo>(); }, 10},
        {"program with border",
         [] {
             auto r = std::make_unique<BinaryMatrixInfo>();
             AddBorder(*r);
             return r;
         },
         42},
        // 3 pages of 4, 5 and 6 words: W = 30, + 36 + 24 + 34.
        {"text of three pages",
         [] {
             // Words 2 × (4 + 5 + 6) = 30, 3 page records of 12 bytes = 36, 3 extents of 8 = 24,
             // plus a 34-byte fixed part.
             auto r = std::make_unique<HyperTextMatrixInfo>();
             for (int n : {4, 5, 6})
                 r->AddPage(SHOWPARADCB::Create(1, 0, 0, 10), Words(n),
                            SHOWPARAEXDCB::Create(16, 16));
             return r;
         },
         30 + 36 + 24 + 34},
        {"text of no pages with border",
         [] {
             auto r = std::make_unique<HyperTextMatrixInfo>();
             AddBorder(*r);
             return r;
         },
         32 + 34},
        // 2 elements with 3 and 1 locus records, 2 icons of 4 and 2 words.
        {"flash text",
         [] {
             // Words (4 + 2) × 2 = 12, 2 elements of 12 bytes = 24, 2 icons of 8 = 16, 4 loci of 8
             // = 32, border 32, fixed part 34.
             auto r = std::make_unique<DynamicBinaryMatrixInfo>(false);
             r->Elements() = {ELEMENTPARADCB::Create(), ELEMENTPARADCB::Create()};
             r->Icons() = {ICOPARADCB::Create(8, 8), ICOPARADCB::Create(4, 4)};
             r->Loci() = {{LOCUSPARADCB::Create(0), LOCUSPARADCB::Create(1),
                           LOCUSPARADCB::Create(0)},
                          {LOCUSPARADCB::Create(1)}};
             r->IconWords()->Add(Words(4));
             r->IconWords()->Add(Words(2));
             AddBorder(*r);
             return r;
         },
         12 + 24 + 16 + 32 + 32 + 34},
        {"dynamic background (no rectangle, no border)",
         [] {
             // The background's fixed part is 18 bytes against flash text's 34; the rest is 4
             // words = 8, one 12-byte element, one 8-byte icon and one 8-byte locus.
             auto r = std::make_unique<DynamicBinaryMatrixInfo>(true);
             r->Elements() = {ELEMENTPARADCB::Create()};
             r->Icons() = {ICOPARADCB::Create(8, 8)};
             r->Loci() = {{LOCUSPARADCB::Create(0)}};
             r->IconWords()->Add(Words(4));
             return r;
         },
         8 + 12 + 8 + 8 + 18},
        {"clock",
         [] {
             // Fixed part 90, face 20, then date 4, week 6 and two time glyphs 16, plus border 32.
             auto r = std::make_unique<ClockBinaryMatrixInfo>();
             r->SetFaceWords(Words(10));
             r->DateGlyphs().Glyphs()->Add(Words(2));
             r->WeekGlyphs().Glyphs()->Add(Words(3));
             r->TimeGlyphs().Glyphs()->Add(Words(4));
             r->TimeGlyphs().Glyphs()->Add(Words(4));
             AddBorder(*r);
             return r;
         },
         90 + 20 + 4 + 6 + 16 + 32},
        {"dial: 2 hour, 1 minute, 3 second frames",
         [] {
             // Fixed part 32, face 16, 6 rectangles of 12 bytes = 72, then 2 + 2 + 6 bytes of hand
             // words.
             auto r = std::make_unique<DialBinaryMatrixInfo>();
             r->SetFaceWords(Words(8));
             r->HourRects() = {RECTANGULARPARADCB(), RECTANGULARPARADCB()};
             r->MinuteRects() = {RECTANGULARPARADCB()};
             r->SecondRects() = {RECTANGULARPARADCB(), RECTANGULARPARADCB(),
                                 RECTANGULARPARADCB()};
             r->HourWords()->Add(Words(1));
             r->HourWords()->Add(Words(1));
             r->MinuteWords()->Add(Words(2));
             r->SecondWords()->Add(Words(3));
             return r;
         },
         32 + 16 + 72 + 4 + 4 + 6},
        {"timing without unit strip",
         [] {
             // Fixed part 58, face 12, one digit glyph of 10 bytes; with no strip set, no strip
             // bytes are counted.
             auto r = std::make_unique<TimingBinaryMatrixInfo>();
             r->SetFaceWords(Words(6));
             r->Digits().EnsureGlyphs().Add(Words(5));
             return r;
         },
         58 + 12 + 10},
        {"timing with strip and border",
         [] {
             auto r = std::make_unique<TimingBinaryMatrixInfo>();
             r->SetFaceWords(Words(6));
             r->SetStripWords(Words(7));
             AddBorder(*r);
             return r;
         },
         58 + 12 + 14 + 32},
        {"temperature",
         [] {
             // Fixed part 46, face 4, unit 6, two digit glyphs of 8 bytes each.
             auto r = std::make_unique<TempretureBinaryMatrixInfo>();
             r->SetFaceWords(Words(2));
             r->SetUnitWords(Words(3));
             r->Digits().EnsureGlyphs().Add(Words(4));
             r->Digits().EnsureGlyphs().Add(Words(4));
             return r;
         },
         46 + 4 + 6 + 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = c.make();
        // ComputeSize derives the size from the parts, and UpdateSize stores it so Size reports
        // the same value; both must match the expected size.
        EXPECT_EQ(result->ComputeSize(), c.expected);
        result->UpdateSize();
        EXPECT_EQ(result->Size(), c.expected);
    }
}

TEST(BinaryMatrixInfoTest, ResultWithoutBorderCountsNothingForIt)
{
    HyperTextMatrixInfo result;
    EXPECT_EQ(result.Border(), BORDERPARADCB());
    EXPECT_EQ(result.BorderWords(), nullptr);
    EXPECT_EQ(result.BorderSize(), 0);
    EXPECT_EQ(result.PageCount(), 0);
    // Size stays 0 until UpdateSize is called, even though the computed size of an empty text
    // result is not 0.
    EXPECT_EQ(result.Size(), 0); // until the matrix states it
}

TEST(BinaryMatrixInfoTest, SizeBeyondTheFieldIsRefused)
{
    // A text result whose pages would need more than 2^31 bytes.
    class Huge : public BinaryMatrixInfo
    {
    public:
        // 2^31 is one more than the largest signed 32-bit value, so UpdateSize must throw rather
        // than store it.
        qint64 ComputeSize() const override { return qint64(1) << 31; }
    };
    Huge result;
    EXPECT_THROW(result.UpdateSize(), Exception);
}
