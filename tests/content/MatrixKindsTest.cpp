// What the matrix base does for every kind: the flash border, the content rectangle, byte
// fields and the stay byte, the finished result's size, the picker by type name, and the small
// conversions of grey levels, colour modes, play settings and dates.
#include "content/matrices/MatrixBase.h"

#include "content/matrices/BitConverter.h"
#include "content/matrices/DataConverts.h"
#include "content/matrices/HyperTextMatrixInfo.h"
#include "content/matrices/TypeMatrixPickerManager.h"
#include "core/Exception.h"
#include "core/color/TColorFilter.h"
#include "tests/content/MatrixTestSupport.h"

#include <gtest/gtest.h>

using namespace MatrixTest;

namespace {

// A kind that makes a one-page text result from a QImage source.
class PageMatrix : public MatrixBase
{
protected:
    // Gives null when the source holds no QImage. Otherwise it builds one page whose words come
    // from ConvertFrame against black in the requested colour mode, with the page's width and
    // height in the extended descriptor.
    std::unique_ptr<BinaryMatrixInfo> Build(const MatrixSource& source, quint8 colorMode,
                                            const QRect&) override
    {
        // Both an empty MatrixSource and one holding a null QImage pointer reach this null branch,
        // and Make then yields null (checked in MakeStatesTheSizeAndNeedsASource).
        const QImage* page = MatrixSourceAs<QImage>(source);
        if (!page)
            return nullptr;
        auto result = std::make_unique<HyperTextMatrixInfo>();
        result->AddPage(SHOWPARADCB::Create(1, 0, 0, StayByte(2, QStringLiteral("p"))),
                        std::make_unique<WordList>(ConvertFrame(*page, kBlack, colorMode)),
                        SHOWPARAEXDCB::Create(quint16(page->width()), quint16(page->height())));
        return result;
    }
};

} // namespace

TEST(MatrixKindsTest, EnabledBorderGivesFourWordListsAndItsDescriptor)
{
    auto screen = MakeScreen(0, 3.0f);
    // The stored colour-mode code is one less than the colour count (see SetColorModeFromCount in
    // DataConversions), so 2 means full colour and the border below gets three planes.
    screen->SetColorMode(2);
    const TColorFilter filter = screen->ApplyColorFilter();
    const int threshold = filter.Threshold();
    MatrixBase matrix;
    matrix.SetDisplayParams(screen.get());
    // The source ignores the height and flag arguments and always returns patterns 16 long at the
    // requested width, which is where the 16 in the expected descriptor comes from.
    matrix.SetBorderImageSource([](int width, int, bool) { return BorderImages(16, width); });

    HyperTextMatrixInfo result;
    FlashBorderSettings border{true, 2, 0, false, 5, 1};
    matrix.MakeBorder(border, result, 3, QStringLiteral("Text 1"));
    EXPECT_EQ(result.Border(), BORDERPARADCB::Create(16, 2, 5, 1, true));
    EXPECT_EQ(result.Border().Flags, 0xC0);
    ASSERT_NE(result.BorderWords(), nullptr);
    ASSERT_EQ(result.BorderWords()->Count(), 4);
    // 16 x 2 full colour: 3 planes of 2 words, red lit everywhere.
    EXPECT_EQ(*result.BorderWords()->Items(0), (WordList{0xFFFF, 0xFFFF, 0, 0, 0, 0}));
    // The upright orientations are 2 x 16: stride 16, 16 rows, 3 planes = 48 words.
    EXPECT_EQ(result.BorderSize(), 2 * 12 + 2 * 96);
    EXPECT_EQ(filter.Threshold(), threshold); // the high threshold is off again

    // Disabled: width, height and flags 0, no words, but the border's speed all the same.
    matrix.MakeBorder(FlashBorderSettings{false, 2, 0, false, 5, 1}, result, 3,
                      QStringLiteral("Text 1"));
    // A disabled border still carries the speed and the fourth setting into the descriptor; only
    // the size and flags are zeroed.
    EXPECT_EQ(result.Border(), BORDERPARADCB::Create(0, 0, 5, 1, false));
    EXPECT_EQ(result.Border().Speed, 5);
    EXPECT_EQ(result.Border().Flags, 0);
    EXPECT_EQ(result.BorderWords(), nullptr);
}

TEST(MatrixKindsTest, BorderTooLargeForItsByteIsRefusedNamingTheRegion)
{
    auto screen = MakeScreen(0, 3.0f);
    screen->ApplyColorFilter();
    MatrixBase matrix;
    matrix.SetDisplayParams(screen.get());
    HyperTextMatrixInfo result;
    try {
        // This overload takes the patterns directly. A 300-pixel length cannot fit the byte field
        // (ToByteField stops at 255), so it throws before any words are stored.
        matrix.MakeBorder(FlashBorderSettings{true, 2, 0, false, 5, 0}, BorderImages(300, 2),
                          result, 1, QStringLiteral("Welcome"));
        FAIL() << "a 300-pixel border was accepted";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Welcome"))) << e.what();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("300"))) << e.what();
    }
    EXPECT_EQ(result.BorderWords(), nullptr); // nothing half made
    // This overload needs a pattern source set by SetBorderImageSource, and this matrix never got
    // one.
    EXPECT_THROW(matrix.MakeBorder(FlashBorderSettings{true, 2, 0, false, 5, 0}, result, 1,
                                   QStringLiteral("Welcome")),
                 Exception); // no pattern source
}

// An enabled border of width 3 is taken off each side: x 10 + 3 = 13, y 20 + 3 = 23, width 64 - 6
// = 58, height 32 - 6 = 26.
TEST(MatrixKindsTest, InnerRectangleLeavesTheBorder)
{
    const QRect region(10, 20, 64, 32);
    EXPECT_EQ(MatrixBase::GetInnerRect(region, FlashBorderSettings{true, 3, 0, false, 0, 0}),
              QRect(13, 23, 58, 26));
    EXPECT_EQ(MatrixBase::GetInnerRect(region, FlashBorderSettings{false, 3, 0, false, 0, 0}),
              region);
}

// ToByteField accepts 0 through 255 and throws outside that range. StayByte gives five units a
// second (10 s -> 50), so 51 s is the last exact value and anything longer saturates at 255.
TEST(MatrixKindsTest, ByteFieldsAndStay)
{
    EXPECT_EQ(MatrixBase::ToByteField(255, QStringLiteral("w"), QStringLiteral("r")), 255);
    EXPECT_THROW(MatrixBase::ToByteField(256, QStringLiteral("w"), QStringLiteral("r")),
                 Exception);
    EXPECT_THROW(MatrixBase::ToByteField(-1, QStringLiteral("w"), QStringLiteral("r")),
                 Exception);
    struct Case
    {
        int seconds;
        int stay;
    };
    // 51 s fits (255); 60 s would wrap to 44 in a byte and is clamped to 51 s.
    const Case cases[] = {{0, 0}, {10, 50}, {51, 255}, {52, 255}, {60, 255}, {65535, 255}};
    for (const Case& c : cases)
        EXPECT_EQ(MatrixBase::StayByte(c.seconds, QStringLiteral("r")), c.stay) << c.seconds;
}

// The base class's Make gives null even for a valid image, so only a kind that overrides Build
// produces a result. The 8 in the size is the 4 words of the 20 x 2 frame at stride 32.
TEST(MatrixKindsTest, MakeStatesTheSizeAndNeedsASource)
{
    auto screen = MakeScreen(0, 3.0f);
    PageMatrix matrix;
    matrix.SetDisplayParams(screen.get());
    EXPECT_EQ(matrix.Make(MatrixSource(), 1, QRect()), nullptr);
    EXPECT_EQ(matrix.Make(MatrixSource(static_cast<const QImage*>(nullptr)), 1, QRect()),
              nullptr);
    const QImage page = Frame(20, 2);
    auto result = matrix.Make(MatrixSource(&page), 1, screen->GetBounds());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Size(), 8 + 12 + 8 + 34); // 4 words, one page, no border
    MatrixBase plain;
    EXPECT_EQ(plain.Make(MatrixSource(&page), 1, QRect()), nullptr);
}

TEST(MatrixKindsTest, PickerMakesEachKindOnceByItsTypeName)
{
    EXPECT_EQ(MatrixClassName(mtClock), QStringLiteral("ClockMatrix"));
    EXPECT_EQ(MatrixClassName(mtTempreture), QStringLiteral("TempretureMatrix"));
    EXPECT_EQ(MatrixClassName(mtDynamicBackground), QStringLiteral("DynamicBackgroundMatrix"));
    EXPECT_EQ(MatrixTypeName(MatrixType(10)), QString());

    // The guard's destructor re-registers the real kinds at scope exit, also when an ASSERT below
    // returns early from the test body.
    RegisterMatrixKinds();
    // A stand-in registered under the text kind's name; the real kinds come back when the test
    // ends, so later tests in the same run pick the real text matrix.
    struct RealKindsBack
    {
        ~RealKindsBack() { RegisterMatrixKinds(); }
    } realKindsBack;
    // Registering under the text kind's class name makes the picker build a PageMatrix for mtText.
    MatrixRegistry::Instance().Register<PageMatrix>(QStringLiteral("TextMatrix"));
    TypeMatrixPickerManager picker;
    IMatrix& first = picker.GetMatrix(mtText);
    // The picker keeps the instance it made, so a second request for the same type returns the
    // same object.
    EXPECT_EQ(&picker.GetMatrix(mtText), &first);
    // mtLunar's class name is not found in the registry, so the picker throws instead of returning
    // a matrix.
    EXPECT_THROW(picker.GetMatrix(mtLunar), EClassNotFound);

    auto screen = MakeScreen(0, 3.0f);
    const QImage page = Frame(16, 1);
    auto result = picker.Make(mtText, MatrixSource(&page), screen.get(), screen->GetBounds(), 1);
    ASSERT_NE(result, nullptr);
    // Make hands the screen to the cached instance, so the object first returned by GetMatrix now
    // reports it as its monitor.
    EXPECT_EQ(static_cast<const MatrixBase&>(first).Monitor(), screen.get());
}

TEST(MatrixKindsTest, DataConversions)
{
    TMonitorInfo monitor;
    // Stored grey codes 0, 1 and 2 stand for 0, 32 and 256 levels; any other code reads as 0.
    const int codes[][2] = {{0, 0}, {1, 32}, {2, 256}, {3, 0}};
    for (const auto& c : codes) {
        monitor.SetColorGrayed(uint8_t(c[0]));
        EXPECT_EQ(ScreenInfo::GetGreyLevels(monitor), c[1]) << c[0];
    }
    ScreenInfo::SetGreyLevels(monitor, 32);
    EXPECT_EQ(monitor.ColorGrayed(), 1);
    ScreenInfo::SetGreyLevels(monitor, 64); // not a grey level: nothing changes
    EXPECT_EQ(monitor.ColorGrayed(), 1);
    ScreenInfo::SetGreyLevels(monitor, 0);
    EXPECT_EQ(monitor.ColorGrayed(), 0);
    // The code is the power of two of the level count (2^5 = 32, 2^8 = 256); counts and codes
    // outside these pairs map to 0.
    EXPECT_EQ(ScreenInfo::GreyLevelsToCode(32), 5);
    EXPECT_EQ(ScreenInfo::GreyLevelsToCode(256), 8);
    EXPECT_EQ(ScreenInfo::GreyLevelsToCode(16), 0);
    EXPECT_EQ(ScreenInfo::CodeToGreyLevels(5), 32);
    EXPECT_EQ(ScreenInfo::CodeToGreyLevels(8), 256);
    EXPECT_EQ(ScreenInfo::CodeToGreyLevels(7), 0);
    ScreenInfo::SetColorModeFromCount(monitor, 3);
    EXPECT_EQ(monitor.ColorMode(), 2);
    EXPECT_EQ(ScreenInfo::GetColorMode(monitor), 3);

    // Of modes 0 to 2, only 2 is timed. A timed mode has play length 0, and mode 1 passes its
    // seconds through.
    EXPECT_FALSE(IsTimedPlay(0));
    EXPECT_FALSE(IsTimedPlay(1));
    EXPECT_TRUE(IsTimedPlay(2));
    EXPECT_EQ(GetPlayLength(1, 30), 30);
    EXPECT_EQ(GetPlayLength(2, 30), 0);
    // Only the low seven bits, one per weekday, survive: 0xFF becomes 0x7F.
    EXPECT_EQ(GetWeekDayMask(0xFF), 0x7F);

    // 2026-12-13 is a Sunday.
    const DateTimeParts sunday =
        DecodeDateTimeParts(QDateTime(QDate(2026, 12, 13), QTime(8, 30, 5)));
    // Weekdays count from 0 for the day above, so six days later gives 6. An invalid QDateTime
    // decodes to default-constructed parts.
    EXPECT_EQ(sunday, (DateTimeParts{2026, 12, 13, 0, 8, 30, 5}));
    EXPECT_EQ(DecodeDateTimeParts(QDateTime(QDate(2026, 12, 19), QTime(0, 0))).DayOfWeek, 6);
    EXPECT_EQ(DecodeDateTimeParts(QDateTime()), DateTimeParts());

    const QByteArray bytes = QByteArray::fromHex("01020304");
    // Reads little-endian: bytes 02 03 at offsets 1 and 2 give 0x0302. At offset 3 only one byte
    // remains, so the result is 0.
    EXPECT_EQ(BitConverter::ToUInt16(bytes, 1), 0x0302);
    EXPECT_EQ(BitConverter::ToUInt16(bytes, 3), 0); // no second byte
    EXPECT_EQ(BitConverter::CopyBytes(bytes, 1, 3), QByteArray::fromHex("020304"));
    // A copy that would run past the end, or start before 0, returns an empty array rather than a
    // partial one.
    EXPECT_TRUE(BitConverter::CopyBytes(bytes, 2, 3).isEmpty());
    EXPECT_TRUE(BitConverter::CopyBytes(bytes, -1, 2).isEmpty());
}

TEST(MatrixKindsTest, RegionFrameAndOwnedFrameLists)
{
    auto screen = MakeScreen(0, 3.0f);
    MatrixBase matrix;
    matrix.SetDisplayParams(screen.get());
    HyperTextMatrixInfo result;
    // Default border settings are disabled, so the border descriptor stays default-constructed and
    // only the rectangle is stored.
    matrix.SetRegionFrame(result, QRect(10, 20, 300, 40), FlashBorderSettings(), 1,
                          QStringLiteral("r"));
    EXPECT_EQ(result.Rect(), RECTANGULARPARADCB::Create(10, 20, 300, 40));
    EXPECT_EQ(result.Border(), BORDERPARADCB());
    EXPECT_THROW(matrix.SetRegionFrame(result, QRect(0, 0, 40000, 8), FlashBorderSettings(), 1,
                                       QStringLiteral("r")),
                 Exception);

    TAutoFreeList<TLedBitmap> frames;
    frames.Add(std::make_unique<TLedBitmap>(TLedBitmap(Frame(16, 1, kRed))));
    frames.Add(std::make_unique<TLedBitmap>(TLedBitmap(Frame(16, 1))));
    // The TLedBitmap overload converts like the QImage one: a 16 x 1 all-red frame in mode 1 is
    // one full word, a black frame one zero word.
    auto lists = matrix.ConvertFrames(frames, kBlack, 1);
    ASSERT_EQ(lists->Count(), 2);
    EXPECT_EQ(*lists->Items(0), WordList{0xFFFF});
    EXPECT_EQ(*lists->Items(1), WordList{0x0000});
}
