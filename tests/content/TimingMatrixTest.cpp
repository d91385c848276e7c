// The count-down and temperature screens as the card gets them: unit flags, the label strip
// with the numbers' empty places, the correction in tenths, the unit sign and the digit sets.
#include "content/matrices/TempretureMatrix.h"
#include "content/matrices/TimingMatrix.h"

#include "content/matrices/TypeMatrixPickerManager.h"
#include "core/Exception.h"
#include "core/helpers/NowSource.h"
#include "model/regions/TClockRegionInfo.h"
#include "model/regions/TRegionBaseInfo.h"
#include "model/regions/TTempretureRegionInfo.h"
#include "model/regions/TTimingRegionInfo.h"
#include "render/makers/ClockMaker.h"
#include "tests/content/MatrixTestSupport.h"
#include "tests/model/FakeRegionPreview.h"
#include "tests/support/PinnedFont.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace MatrixTest;

namespace {

// Builds a region of type T over a 64 x 32 area at the origin and gives it a fake preview whose
// content is a 64 x 32 image. Each test then adjusts the region it gets back.
template <typename T> std::unique_ptr<T> MakeRegion(const QString& name)
{
    TRegionBaseInfo base(nullptr);
    base.SetName(name);
    base.SetX(0);
    base.SetY(0);
    base.SetWidth(64);
    base.SetHeight(32);
    auto preview = std::make_unique<FakeRegionPreview>();
    preview->content = QImage(64, 32, QImage::Format_ARGB32);
    return std::make_unique<T>(std::move(preview), 256, 256, &base);
}

// Pinned current time for NowSource::FixedScope, so count-down targets and remaining spans do not
// depend on the clock the tests run on.
const QDateTime kNow(QDate(2026, 12, 16), QTime(9, 41, 7));

} // namespace

// Each shown unit sets its own high bit. The first argument alone gives 0x8000, the second alone
// 0x4000, and the last two together 0x3000. All four together give 0xF000, and with none shown the
// flags are zero.
TEST(TimingMatrixTest, FlagsOfTheShownUnits)
{
    EXPECT_EQ(TimingMatrix::TimingFlags(true, true, true, true), 0xF000);
    EXPECT_EQ(TimingMatrix::TimingFlags(false, false, true, true), 0x3000);
    EXPECT_EQ(TimingMatrix::TimingFlags(true, false, false, false), 0x8000);
    EXPECT_EQ(TimingMatrix::TimingFlags(false, true, false, false), 0x4000);
    EXPECT_EQ(TimingMatrix::TimingFlags(false, false, false, false), 0);
}

TEST(TimingMatrixTest, MinutesAndSecondsGiveTheirStripAndFlags)
{
    // The pinned font family must be present, because every width and height measured below is
    // taken with it.
    ASSERT_FALSE(testsupport::PinnedCjkFamily().isEmpty());
    NowSource::FixedScope pinned(kNow);
    auto screen = MakeScreen(0, 1.0f);
    screen->ApplyColorFilter();
    auto timing = MakeRegion<TTimingRegionInfo>(QStringLiteral("Timing 1"));
    const QFont font = testsupport::PinnedFont(7, true);
    timing->SetFont(font, 255);
    timing->SetMode(0);
    // The target is 125 seconds after the pinned time, so the minute and second counts are both
    // non-zero.
    timing->SetDestDateTime(kNow.addSecs(2 * 60 + 5)); // 02 minutes 05 seconds to go
    timing->SetShowDay(false);
    timing->SetShowHour(false);
    timing->SetShowMinute(true);
    timing->SetShowSecond(true);

    RegisterMatrixKinds();
    TypeMatrixPickerManager picker;
    const TTimingRegionInfo* source = timing.get();
    // Made through the picker after registering the kinds, so this also checks that mtTiming
    // reaches the timing matrix.
    auto made = picker.Make(mtTiming, MatrixSource(source), screen.get(), QRect(0, 0, 64, 32), 1);
    auto* result = dynamic_cast<TimingBinaryMatrixInfo*>(made.get());
    ASSERT_NE(result, nullptr);
    // Only minute and second are shown, which gives the same 0x3000 as in the flags test.
    EXPECT_EQ(result->Flags(), 0x3000);

    // Labels and numbers are measured with the same glyph font the matrix draws with, so the
    // expected sizes are computed rather than fixed pixel counts.
    const QFont led = ClockMatrix::GlyphFont(font);
    const auto labels = TimerRegionTexts::TimingLabels();
    const QSize minuteLabel = ClockMaker::MeasureTextWithFont(labels[2], led);
    const QSize secondLabel = ClockMaker::MeasureTextWithFont(labels[3], led);
    const int secondNumber = ClockMaker::MeasureTextWithFont(QStringLiteral("05"), led).width();
    // Day and hour are hidden, so their label widths are zero. Each width is held in one byte.
    EXPECT_EQ(result->LabelWidths(), (std::array<quint8, 4>{0, 0, quint8(minuteLabel.width()),
                                                            quint8(secondLabel.width())}));
    // Minute label, the second's empty number place, second label.
    EXPECT_EQ(result->StripWidth(), minuteLabel.width() + secondNumber + secondLabel.width());
    EXPECT_EQ(result->StripHeight(), secondLabel.height());
    ASSERT_NE(result->StripWords(), nullptr);
    // Strip rows are packed into 16-bit words, rounded up. A strip 20 pixels wide takes (20 + 15)
    // / 16 = 2 words a row.
    const int stride = (result->StripWidth() + 15) / 16;
    EXPECT_EQ(result->StripWords()->size(), stride * result->StripHeight());

    // The target written is the destination time itself, not the remaining span: the pinned
    // 9:41:07 plus 125 seconds is 9:43:12.
    EXPECT_EQ(result->Target(), DATETIMEPARADCB::CreateFull(2026, 12, 16, 3, 9, 43, 12));
    ASSERT_NE(result->Digits().Glyphs(), nullptr);
    // One glyph for each digit from 0 to 9.
    EXPECT_EQ(result->Digits().Glyphs()->Count(), 10);
    EXPECT_EQ(result->Digits().CellWidth(), result->Digits().CellWidth2());
    // The group of pieces is centred: it starts inside the face.
    EXPECT_GT(result->Digits().X(), 0);
    EXPECT_GT(result->Digits().Y(), 0);
    // Strip words count two bytes each, and the glyph set adds the size MatrixWords::Size gives
    // for it.
    EXPECT_EQ(result->Size(), 58 + 2 * 4 * 32 + 2 * result->StripWords()->size() +
                                  MatrixWords::Size(result->Digits().Glyphs()));
}

// With every unit hidden, the flags are zero and there is no strip at all: a null word list and a
// width of zero, not an empty list.
TEST(TimingMatrixTest, NoUnitShownGivesNoStrip)
{
    NowSource::FixedScope pinned(kNow);
    auto screen = MakeScreen(0, 1.0f);
    screen->ApplyColorFilter();
    auto timing = MakeRegion<TTimingRegionInfo>(QStringLiteral("Timing 2"));
    timing->SetFont(testsupport::PinnedFont(7, true), 255);
    timing->SetShowDay(false);
    timing->SetShowHour(false);
    timing->SetShowMinute(false);
    timing->SetShowSecond(false);
    // Made on TimingMatrix directly rather than through the picker, so only SetDisplayParams is
    // needed beforehand.
    TimingMatrix matrix;
    matrix.SetDisplayParams(screen.get());
    const TTimingRegionInfo* source = timing.get();
    auto made = matrix.Make(MatrixSource(source), 1, QRect(0, 0, 64, 32));
    auto* result = dynamic_cast<TimingBinaryMatrixInfo*>(made.get());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Flags(), 0);
    EXPECT_EQ(result->StripWords(), nullptr);
    EXPECT_EQ(result->StripWidth(), 0);
}

// The correction is stored as a signed 16-bit count of tenths, truncated toward zero. -1.25 gives
// -12, 0.99 gives 9, -0.05 gives 0 and -3276.7 gives -32767. 4000.0 would be 40000 tenths, beyond
// the 16-bit range, and throws.
TEST(TempretureMatrixTest, CorrectionInTenthsTruncatedTowardZero)
{
    struct Case
    {
        double delt;
        qint16 stored;
    };
    const Case cases[] = {{-1.25, -12}, {1.25, 12}, {0.99, 9},
                          {-0.05, 0},   {0, 0},     {-3276.7, -32767}};
    for (const Case& c : cases)
        EXPECT_EQ(TempretureMatrix::DeltField(c.delt, QStringLiteral("T")), c.stored) << c.delt;
    EXPECT_THROW(TempretureMatrix::DeltField(4000.0, QStringLiteral("T")), Exception);
}

TEST(TempretureMatrixTest, FahrenheitRegionWithItsSignAndTwelveGlyphs)
{
    ASSERT_FALSE(testsupport::PinnedCjkFamily().isEmpty());
    auto screen = MakeScreen(0, 1.0f);
    screen->ApplyColorFilter();
    auto temperature = MakeRegion<TTempretureRegionInfo>(QStringLiteral("Temp 1"));
    const QFont font = testsupport::PinnedFont(7, true);
    temperature->SetFont(font, 255);
    // Mode 1 is the one that sets flag 0x8000 and draws the sign measured below.
    temperature->SetMode(1);
    temperature->SetDelt(-1.25);

    RegisterMatrixKinds();
    TypeMatrixPickerManager picker;
    const TTempretureRegionInfo* source = temperature.get();
    auto made =
        picker.Make(mtTempreture, MatrixSource(source), screen.get(), QRect(0, 0, 64, 32), 1);
    auto* result = dynamic_cast<TempretureBinaryMatrixInfo*>(made.get());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Delt(), -12);
    EXPECT_EQ(result->Flags(), 0x8000);
    const QSize sign =
        ClockMaker::MeasureTextWithFont(QStringLiteral(u"℉"), ClockMatrix::GlyphFont(font));
    EXPECT_EQ(result->UnitWidth(), sign.width());
    EXPECT_EQ(result->UnitHeight(), sign.height());
    ASSERT_NE(result->UnitWords(), nullptr);
    ASSERT_NE(result->Digits().Glyphs(), nullptr);
    // Twelve glyphs: the ten digits, the point and the minus sign.
    EXPECT_EQ(result->Digits().Glyphs()->Count(), 12);
    // "0" .. "9", "." and "-": the cell is the widest, a digit, not the point.
    const QSize digit =
        ClockMaker::MeasureTextWithFont(QStringLiteral("0"), ClockMatrix::GlyphFont(font));
    // Only a lower bound is checked: the cell is at least as wide as a digit.
    EXPECT_GE(result->Digits().CellWidth(), digit.width());

    // Mode 0 clears the flag. The same source pointer sees the changed mode on the next Make.
    temperature->SetMode(0);
    made = picker.Make(mtTempreture, MatrixSource(source), screen.get(), QRect(0, 0, 64, 32), 1);
    EXPECT_EQ(dynamic_cast<TempretureBinaryMatrixInfo*>(made.get())->Flags(), 0);
}

TEST(TimingMatrixTest, AFontLargerThanTheCardTakesIsRefusedBeforeAnythingIsDrawn)
{
    // A stored font size of 10,013 points drew every piece as a 1 GiB image before its width
    // was checked; 300 points is within the frames' sizes but its cells exceed the card's byte.
    NowSource::FixedScope pinned(kNow);
    auto screen = MakeScreen(0, 1.0f);
    screen->ApplyColorFilter();
    RegisterMatrixKinds();
    TypeMatrixPickerManager picker;
    auto timing = MakeRegion<TTimingRegionInfo>(QStringLiteral("Timing huge"));
    timing->SetDestDateTime(kNow.addDays(3));
    auto temperature = MakeRegion<TTempretureRegionInfo>(QStringLiteral("Temperature huge"));
    auto clock = MakeRegion<TClockRegionInfo>(QStringLiteral("Clock huge"));
    struct Case
    {
        QString name;
        MatrixType type;
        MatrixSource source;
        std::function<void(const QFont&)> setFont;
        int points;
    };
    // Each case sets its font through a lambda that captures its region by reference, so one table
    // drives three region types.
    const auto timingFont = [&](const QFont& f) { timing->SetFont(f, 255); };
    const auto temperatureFont = [&](const QFont& f) { temperature->SetFont(f, 255); };
    const auto clockFont = [&](const QFont& f) { clock->SetFont(f, 255); };
    const TTimingRegionInfo* timingSource = timing.get();
    const TTempretureRegionInfo* temperatureSource = temperature.get();
    const TClockRegionInfo* clockSource = clock.get();
    const Case cases[] = {
        {timing->Name(), mtTiming, MatrixSource(timingSource), timingFont, 10013},
        {timing->Name(), mtTiming, MatrixSource(timingSource), timingFont, 300},
        {temperature->Name(), mtTempreture, MatrixSource(temperatureSource), temperatureFont,
         10013},
        {clock->Name(), mtClock, MatrixSource(clockSource), clockFont, 10013},
        {clock->Name(), mtClock, MatrixSource(clockSource), clockFont, 300},
    };
    // Every case must throw, and the exception message must carry the name of the region whose
    // font was refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " " + std::to_string(c.points));
        c.setFont(testsupport::PinnedFont(c.points));
        try {
            picker.Make(c.type, c.source, screen.get(), QRect(0, 0, 64, 32), 1);
            // ADD_FAILURE rather than FAIL keeps the loop going, so one accepted case does not
            // hide the others.
            ADD_FAILURE() << "a font the card cannot take was accepted";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(c.name)) << e.what();
        }
    }
}
