// Text regions as the card gets them: each slice of the line one page with the region's display
// settings, the extents the horizontal alignment gives the first and last slice, the text
// height in the middle of the page, no stay for the continuous moves, and the maker freed on
// every way out. The program's own border: a result of border + 10 bytes.
#include "content/matrices/TextMatrix.h"

#include "content/matrices/ProgramMatrix.h"
#include "content/matrices/TeleTextMatrix.h"
#include "content/matrices/TypeMatrixPickerManager.h"
#include "core/Exception.h"
#include "core/color/TColorFilter.h"
#include "model/project/TProgramInfo.h"
#include "model/regions/TRegionBaseInfo.h"
#include "model/regions/TTextRegionInfo.h"
#include "render/richtext/RtfMaker.h"
#include "tests/content/FakeRichTextMaker.h"
#include "tests/content/MatrixTestSupport.h"

#include <gtest/gtest.h>

using namespace MatrixTest;

namespace {

class TextMatrixTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mScreen = MakeScreen(0, 3.0f);
        mScreen->ApplyColorFilter();
        mMatrix.SetDisplayParams(mScreen.get());
        mMatrix.SetRichTextMakerFactory(FakeRichTextMaker::Factory(mScript));
        mMatrix.SetBorderImageSource([](int width, int, bool) { return BorderImages(16, width); });
    }

    // `count` slices of width x height, slice i with pixel (i, 0) lit.
    void Slices(int count, int width, int height)
    {
        mScript->Pages.clear();
        for (int i = 0; i < count; ++i) {
            QImage page = Frame(width, height);
            Put(page, i, 0, kRed);
            mScript->Pages.append(page);
        }
    }

    std::unique_ptr<HyperTextMatrixInfo> Make(const TextMatrixSource& source)
    {
        auto result = mMatrix.Make(MatrixSource(&source), 1, mScreen->GetBounds());
        auto* text = dynamic_cast<HyperTextMatrixInfo*>(result.get());
        if (!text)
            return nullptr;
        result.release();
        return std::unique_ptr<HyperTextMatrixInfo>(text);
    }

    std::unique_ptr<TMonitorInfo> mScreen;
    std::shared_ptr<FakeMakerScript> mScript = std::make_shared<FakeMakerScript>();
    TextMatrix mMatrix;
};

TextMatrixSource Region(int horz = 0)
{
    TextMatrixSource source;
    source.RegionName = QStringLiteral("Text 1");
    source.Rect = QRect(8, 4, 32, 16);
    source.Rtf = QStringLiteral("{\\rtf1 Hello}");
    source.HorzAlignment = horz;
    source.VertAlignment = 2;
    source.EffectCode = 4;
    source.Speed = 3;
    source.Delay = 2;
    return source;
}

TEST_F(TextMatrixTest, ExtentsByAlignmentOnOneAndThreePages)
{
    // Slices of 32 x 16, 10 pixels empty at the end of the line, text 8 high: y = 4 + 8.
    struct Case
    {
        int pages;
        int horz;
        std::vector<int> x;
    };
    const Case
        cases[] =
            {
                {1, 0, {22}},         {1, 1, {22}},         {1, 2, {27}},
                {3, 0, {32, 32, 22}}, {3, 1, {22, 32, 32}}, {3, 2, {27, 32, 27}},
                {3, 7, {32, 32, 32}}, // no alignment of the card's: every page whole
            };
    mScript->TailWidth = 10;
    mScript->TextHeight = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pages << " pages, alignment " << c.horz);
        Slices(c.pages, 32, 16);
        const auto result = Make(Region(c.horz));
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(result->PageCount(), c.pages);
        for (int i = 0; i < c.pages; ++i) {
            EXPECT_EQ(result->ShowParaExs()[i], SHOWPARAEXDCB::Create(quint16(c.x[i]), 12)) << i;
            EXPECT_EQ(result->ShowParas()[i], SHOWPARADCB::Create(4, 0, 3, 10)) << i;
            // Page i's own words, in order: its lit pixel i in the first row.
            WordList expected(32, 0);
            expected[0] = quint16(0x80 >> i);
            EXPECT_EQ(*result->PageWords()->Items(i), expected) << i;
        }
        // W(pages) + 12 + 8 a page + 34.
        EXPECT_EQ(result->Size(), c.pages * (64 + 20) + 34);
    }
}

TEST_F(TextMatrixTest, HalfTailAndTextHeightAreTruncated)
{
    struct Case
    {
        int tail, textHeight, x, y;
    };
    const Case cases[] = {
        {7, 7, 32 - 3, 4 + 7}, // 7 / 2 = 3; (16 - 7) / 2 = 4
        {10, 0, 27, 16},       // no measured height: the content height
        {10, -3, 27, 16},      //
        {0, 16, 32, 16},       //
        {40, 20, 12, -2 + 20}, // a tail wider than the page: (16 - 20) / 2 = -2
    };
    Slices(1, 32, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tail " << c.tail << ", text height " << c.textHeight);
        mScript->TailWidth = c.tail;
        mScript->TextHeight = c.textHeight;
        const auto result = Make(Region(2));
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->ShowParaExs()[0], SHOWPARAEXDCB::Create(quint16(c.x), quint16(c.y)));
    }
    // Left aligned, a tail wider than the page leaves nothing, never a wrapped extent.
    EXPECT_EQ(TextMatrix::PageExtentX(0, 1, 32, 40, 0), 0);
}

TEST_F(TextMatrixTest, MakerIsSingleLineMeasuringAndSizedToTheContent)
{
    Slices(2, 28, 12);
    TextMatrixSource source = Region();
    source.Border = FlashBorderSettings{true, 2, 0, false, 5, 1};
    const auto result = Make(source);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(mScript->Made, 1);
    EXPECT_TRUE(mScript->SingleLine);
    EXPECT_TRUE(mScript->Measure);
    EXPECT_TRUE(mScript->ScrollPages);
    EXPECT_EQ(mScript->Loaded, source.Rtf);
    // The content rectangle inside a border 2 wide.
    EXPECT_EQ(mScript->Width, 28);
    EXPECT_EQ(mScript->Height, 12);
    EXPECT_FALSE(mScript->Continuous);
    EXPECT_EQ(mScript->VertAlignment, 2);
    EXPECT_EQ(mScript->Freed, 1);
    EXPECT_EQ(result->Rect(), RECTANGULARPARADCB::Create(8, 4, 32, 16));
    EXPECT_EQ(result->Border(), BORDERPARADCB::Create(16, 2, 5, 1, true));
    // Two pages of 28 x 12: stride 32, 24 words each.
    EXPECT_EQ(result->Size(), 2 * (48 + 20) + result->BorderSize() + 34);
    EXPECT_GT(result->BorderSize(), 0);
}

TEST_F(TextMatrixTest, ContinuousMovesStayZeroAndLongStaysAreClamped)
{
    struct Case
    {
        int code, delay;
        quint8 stay;
    };
    const Case cases[] = {
        {51, 9, 0}, {52, 9, 0}, {3, 9, 45}, {3, 51, 255}, {3, 60, 255}, {3, 0, 0},
    };
    Slices(3, 32, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << ", delay " << c.delay);
        TextMatrixSource source = Region();
        source.EffectCode = c.code;
        source.Delay = c.delay;
        const auto result = Make(source);
        ASSERT_NE(result, nullptr);
        for (const SHOWPARADCB& show : result->ShowParas())
            EXPECT_EQ(show, SHOWPARADCB::Create(quint8(c.code), 0, 3, c.stay));
    }
}

TEST_F(TextMatrixTest, RegionMovingLeftContinuouslySendsCode51AndNoStay)
{
    TRegionBaseInfo base(nullptr);
    base.SetName(QStringLiteral("Text 2"));
    base.SetX(0);
    base.SetY(0);
    base.SetWidth(32);
    base.SetHeight(16);
    TTextRegionInfo region(nullptr, 64, 128, &base);
    region.DisplayInfo()->SetModeIndex(3);
    region.DisplayInfo()->SetSpeed(6);
    region.DisplayInfo()->SetDelay(7);
    region.SetContinuousLeft(true);
    region.RtfInfo()->SetHorzAlignment(1);

    const TextMatrixSource source = TextMatrix::SourceOf(region);
    EXPECT_EQ(source.RegionName, QStringLiteral("Text 2"));
    EXPECT_EQ(source.Rect, QRect(0, 0, 32, 16));
    EXPECT_EQ(source.EffectCode, 51);
    EXPECT_EQ(source.HorzAlignment, 1);
    EXPECT_EQ(source.Rtf, region.Rtf());

    Slices(3, 32, 16);
    const TTextRegionInfo* info = &region;
    auto made = mMatrix.Make(MatrixSource(info), 1, mScreen->GetBounds());
    const auto* result = dynamic_cast<const HyperTextMatrixInfo*>(made.get());
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->PageCount(), 3);
    for (const SHOWPARADCB& show : result->ShowParas())
        EXPECT_EQ(show, SHOWPARADCB::Create(51, 0, 6, 0));

    // The same region played slice by slice stays its 7 seconds.
    region.SetContinuousLeft(false);
    made = mMatrix.Make(MatrixSource(info), 1, mScreen->GetBounds());
    result = dynamic_cast<const HyperTextMatrixInfo*>(made.get());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->ShowParas()[0].Stay, 35);
    EXPECT_NE(result->ShowParas()[0].Effect, 51);
}

TEST_F(TextMatrixTest, MakerIsFreedWhenItFails)
{
    Slices(2, 32, 16);
    mScript->FailOnPages = true;
    const TextMatrixSource source = Region();
    EXPECT_THROW(mMatrix.Make(MatrixSource(&source), 1, mScreen->GetBounds()), Exception);
    EXPECT_EQ(mScript->Made, 1);
    EXPECT_EQ(mScript->Freed, 1);
}

TEST_F(TextMatrixTest, ByteFieldsOutOfRangeAreRefusedNamingTheRegion)
{
    Slices(1, 32, 16);
    TextMatrixSource source = Region();
    source.Speed = 300;
    try {
        mMatrix.Make(MatrixSource(&source), 1, mScreen->GetBounds());
        FAIL() << "a speed of 300 was sent";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Text 1"))) << e.Message().toStdString();
    }
}

TEST_F(TextMatrixTest, PagesPastTheCardsCountAreRefusedNamingTheRegion)
{
    // Pages the maker could not draw cost no words, so the count itself is what is tested.
    HyperTextMatrixInfo result;
    const SHOWPARADCB show = SHOWPARADCB::Create(1, 0, 0, 10);
    for (int i = 0; i < HyperTextPages::kMaxPages; ++i)
        HyperTextPages::AddPage(mMatrix, result, nullptr, QSize(), show, 0, 0, 1,
                                QStringLiteral("Pages"));
    ASSERT_EQ(result.PageCount(), 65535);
    try {
        HyperTextPages::AddPage(mMatrix, result, nullptr, QSize(), show, 0, 0, 1,
                                QStringLiteral("Pages"));
        FAIL() << "page 65,536 was added";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Pages"))) << e.Message().toStdString();
    }
    EXPECT_EQ(result.PageCount(), 65535);
}

namespace {

// A region of one line of the text, made by the matrix through the UI thread's maker and
// by a maker made here, gives the same slices and extents.
void CheckTextThroughTheUiThreadMaker(const QString& text)
{
    auto screen = MakeScreen(0, 3.0f);
    screen->ApplyColorFilter();
    TextMatrix matrix;
    matrix.SetDisplayParams(screen.get());
    TextMatrixSource source = Region(0);
    source.Rtf =
        QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 %1}").arg(text);
    auto made = matrix.Make(MatrixSource(&source), 1, screen->GetBounds());
    const auto* result = dynamic_cast<const HyperTextMatrixInfo*>(made.get());
    ASSERT_NE(result, nullptr);

    // The same layout made here directly.
    RtfMaker maker(true, true, screen->ApplyColorFilter());
    maker.LoadRtf(source.Rtf, 32, 16, false);
    const auto pages = maker.GetScrollPages(source.VertAlignment);
    ASSERT_GT(pages->Count(), 1);
    ASSERT_EQ(result->PageCount(), pages->Count());
    const int last = pages->Count() - 1;
    EXPECT_EQ(result->ShowParaExs()[last].ExtentX, 32 - maker.TailWidth());
    EXPECT_EQ(result->ShowParaExs()[0].ExtentX, 32);
    for (int i = 0; i <= last; ++i)
        EXPECT_EQ(
            *result->PageWords()->Items(i),
            matrix.ConvertFrame(*pages->Items(i), TColorFilter::DefaultBackgroundColor(), 1))
            << i;
}

} // namespace

TEST(TextMatrixProxyTest, RealTextThroughTheUiThreadMaker)
{
    // The default makers: the proxy serves the request at once on the UI thread, a few slices
    // at a time; a longer text takes many requests.
    for (const char* text : {"Hello, wide world", "Hello, wide world, over and over and over "
                                                  "again until it takes many requests"}) {
        SCOPED_TRACE(text);
        CheckTextThroughTheUiThreadMaker(QString::fromLatin1(text));
    }
}

TEST(ProgramMatrixTest, BorderOnlyResult)
{
    auto screen = MakeScreen(0, 3.0f);
    screen->ApplyColorFilter();
    ProgramMatrix matrix;
    matrix.SetDisplayParams(screen.get());
    matrix.SetBorderImageSource([](int width, int, bool) { return BorderImages(16, width); });

    TProgramInfo program(nullptr, 32, 64);
    const TProgramInfo* source = &program;
    auto result = matrix.Make(MatrixSource(source), 1, screen->GetBounds());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Size(), 10);
    EXPECT_EQ(result->Rect(), RECTANGULARPARADCB());
    // A disabled border still writes its speed (the default 5).
    EXPECT_EQ(result->Border(), BORDERPARADCB::Create(0, 0, 5, 0, false));
    EXPECT_EQ(result->BorderWords(), nullptr);

    program.FlashBorder()->SetEnabled(true);
    result = matrix.Make(MatrixSource(source), 1, screen->GetBounds());
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result->BorderWords(), nullptr);
    EXPECT_EQ(result->BorderWords()->Count(), 4);
    EXPECT_EQ(result->Size(), result->BorderSize() + 10);
    EXPECT_EQ(result->Rect(), RECTANGULARPARADCB());
}

TEST(TextMatricesPickerTest, KindsAreRegisteredUnderTheirClassNames)
{
    RegisterMatrixKinds();
    TypeMatrixPickerManager picker;
    EXPECT_NE(dynamic_cast<ProgramMatrix*>(&picker.GetMatrix(mtProgram)), nullptr);
    EXPECT_NE(dynamic_cast<TextMatrix*>(&picker.GetMatrix(mtText)), nullptr);
    EXPECT_NE(dynamic_cast<TeleTextMatrix*>(&picker.GetMatrix(mtTeleText)), nullptr);
    // No source: no result.
    auto screen = MakeScreen(0, 3.0f);
    EXPECT_EQ(picker.Make(mtText, MatrixSource(), screen.get(), screen->GetBounds(), 1), nullptr);
}

} // namespace
