// The clock screen as the card gets it: display flags, where the card puts the date, week and
// time glyphs, the glyph cells, and a whole clock built from a region at a pinned moment.
#include "content/matrices/ClockMatrix.h"

#include "content/matrices/TypeMatrixPickerManager.h"
#include "core/Exception.h"
#include "core/color/TColorFilter.h"
#include "core/helpers/NowSource.h"
#include "model/regions/TClockRegionInfo.h"
#include "model/regions/TRegionBaseInfo.h"
#include "render/makers/ClockMaker.h"
#include "tests/content/MatrixTestSupport.h"
#include "tests/model/FakeRegionPreview.h"
#include "tests/support/PinnedFont.h"

#include <gtest/gtest.h>

using namespace MatrixTest;

namespace {

std::unique_ptr<TClockRegionInfo> MakeClock(int width = 64, int height = 32)
{
    TRegionBaseInfo base(nullptr);
    base.SetName(QStringLiteral("Clock 1"));
    base.SetX(0);
    base.SetY(0);
    base.SetWidth(width);
    base.SetHeight(height);
    auto preview = std::make_unique<FakeRegionPreview>();
    preview->content = QImage(width, height, QImage::Format_ARGB32);
    auto clock = std::make_unique<TClockRegionInfo>(std::move(preview), 256, 256, &base);
    clock->SetFont(testsupport::PinnedFont(7), 255);
    return clock;
}

const QStringList kDigits = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                             QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                             QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                             QStringLiteral("9")};

} // namespace

TEST(ClockMatrixTest, FlagsByShownFieldsAndTimeFormat)
{
    struct Case
    {
        bool date, week, time;
        int timeFormat;
        quint16 flags;
    };
    const Case cases[] = {
        {false, false, false, 0, 0x0040}, {true, false, false, 0, 0xF040},
        {false, true, false, 0, 0x0840},  {false, false, true, 0, 0x0740},
        {false, false, true, 1, 0x0640},  {false, false, true, 2, 0x0740},
        {false, false, true, 3, 0x0640},  {false, false, true, 4, 0x0740},
        {false, false, true, 5, 0x0640},  {true, true, true, 0, 0xFF40},
        {true, true, true, 1, 0xFE40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClockMatrix::ClockFlags(c.date, c.week, c.time, c.timeFormat), c.flags)
            << c.date << c.week << c.time << " format " << c.timeFormat;
}

TEST(ClockMatrixTest, DatePositionsFollowTheDateFormat)
{
    // Eight glyph places 3 pixels apart, the date piece placed at (10, 5).
    const QList<int> places = {0, 3, 6, 9, 12, 15, 18, 21};
    const QPoint placed(10, 5);
    struct Case
    {
        int format;
        std::array<int, 4> xs; // year high, year low, month, day; 0 for none
    };
    const Case cases[] = {{0, {10, 16, 22, 28}}, {3, {10, 16, 22, 28}}, {1, {22, 28, 10, 16}},
                          {2, {22, 28, 16, 10}}, {4, {0, 0, 0, 0}},     {5, {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        const auto positions = ClockMatrix::DatePositions(c.format, placed, places);
        for (int k = 0; k < 4; ++k) {
            const MatrixPoint expected = c.xs[k] ? MatrixPoint{quint16(c.xs[k]), 5} : MatrixPoint{};
            EXPECT_EQ(positions[k], expected) << "format " << c.format << " pair " << k;
        }
    }
    // An absent piece reports (0, 0): nothing is placed.
    for (const MatrixPoint& p : ClockMatrix::DatePositions(0, QPoint(0, 0), places))
        EXPECT_EQ(p, MatrixPoint{});
}

TEST(ClockMatrixTest, TimeWithoutSecondsLeavesTheThirdPairZero)
{
    const auto hm = ClockMatrix::TimePositions(QPoint(4, 2), {0, 5, 13, 18});
    EXPECT_EQ(hm[0], (MatrixPoint{4, 2}));
    EXPECT_EQ(hm[1], (MatrixPoint{17, 2}));
    EXPECT_EQ(hm[2], MatrixPoint{});
    const auto hms = ClockMatrix::TimePositions(QPoint(4, 2), {0, 5, 13, 18, 26, 31});
    EXPECT_EQ(hms[2], (MatrixPoint{30, 2}));
}

TEST(ClockMatrixTest, GlyphCellIsTheWidestTextAndRefusesMoreThanAByte)
{
    ASSERT_FALSE(testsupport::PinnedLatinFamily().isEmpty());
    const QFont font = testsupport::PinnedFont(9);
    const QFont led = ClockMatrix::GlyphFont(font);
    const QStringList texts = {QStringLiteral("1"), QStringLiteral("1111"), QStringLiteral("0")};
    const GlyphFrames glyphs =
        ClockMatrix::MakeGlyphFrames(texts, font, kRed, kBlack, QStringLiteral("Clock 1"));
    const QSize widest = ClockMaker::MeasureTextWithFont(QStringLiteral("1111"), led);
    EXPECT_GT(widest.width(), ClockMaker::MeasureTextWithFont(QStringLiteral("0"), led).width());
    EXPECT_EQ(glyphs.CellWidth, widest.width());
    EXPECT_EQ(glyphs.CellHeight, widest.height());
    ASSERT_EQ(glyphs.Frames.size(), 3);
    for (const TLedBitmap& frame : glyphs.Frames)
        EXPECT_EQ(frame.size(), widest);

    // A font so large the cell would wrap in its byte: refused, naming the region and a size
    // that fits.
    const QFont huge = testsupport::PinnedFont(300);
    try {
        ClockMatrix::MakeGlyphFrames(kDigits, huge, kRed, kBlack, QStringLiteral("Big clock"));
        FAIL() << "a glyph cell above 255 pixels was accepted";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Big clock"))) << e.what();
        const QSize cell =
            ClockMaker::MeasureTextWithFont(QStringLiteral("0"), ClockMatrix::GlyphFont(huge));
        const int fits = 300 * 255 / std::max(cell.width(), cell.height());
        EXPECT_TRUE(e.Message().contains(QString::number(fits))) << e.what();
        // The size offered really fits.
        EXPECT_NO_THROW(ClockMatrix::MakeGlyphFrames(kDigits, testsupport::PinnedFont(fits), kRed,
                                                     kBlack, QStringLiteral("Big clock")));
    }
}

TEST(ClockMatrixTest, ClockShowingOnlyHoursAndMinutes)
{
    ASSERT_FALSE(testsupport::PinnedLatinFamily().isEmpty());
    NowSource::FixedScope pinned(QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7)));
    auto screen = MakeScreen(0, 1.0f);
    screen->ApplyColorFilter();
    auto clock = MakeClock();
    clock->SetShowDate(false);
    clock->SetShowWeek(false);
    clock->SetTimeFormat(QStringLiteral("HH:MM"));
    clock->SetTimeFormatIndex(1);
    clock->SetTimeColor(0x0000FF); // red
    clock->SetTimeDeltSign(true);
    clock->SetTimeDeltHour(2);
    clock->SetTimeDeltMinute(30);

    RegisterMatrixKinds();
    TypeMatrixPickerManager picker;
    const TClockRegionInfo* source = clock.get();
    auto made = picker.Make(mtClock, MatrixSource(source), screen.get(), QRect(0, 0, 64, 32), 1);
    ASSERT_NE(made, nullptr);
    auto* result = dynamic_cast<ClockBinaryMatrixInfo*>(made.get());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Flags(), 0x640);
    EXPECT_EQ(result->TimeOffset(), (TimeOffsetBytes{1, 2, 30, 0}));
    EXPECT_EQ(result->Rect(), RECTANGULARPARADCB::Create(0, 0, 64, 32));

    // "HH:MM" has four glyph places: two pairs, the third zero; both on one row, the minutes
    // to the right of the hours.
    const auto& time = result->TimePositions();
    EXPECT_NE(time[0], MatrixPoint{});
    EXPECT_EQ(time[1].Y, time[0].Y);
    EXPECT_GT(time[1].X, time[0].X);
    EXPECT_EQ(time[2], MatrixPoint{});
    for (const MatrixPoint& p : result->DatePositions())
        EXPECT_EQ(p, MatrixPoint{});
    EXPECT_EQ(result->WeekPosition(), MatrixPoint{});

    // The glyph sets are built whatever is shown: ten digits, seven week days, ten digits, each
    // cell written twice.
    EXPECT_EQ(result->DateGlyphs().Glyphs()->Count(), 10);
    EXPECT_EQ(result->WeekGlyphs().Glyphs()->Count(), 7);
    EXPECT_EQ(result->TimeGlyphs().Glyphs()->Count(), 10);
    EXPECT_EQ(result->TimeGlyphs().CellWidth(), result->TimeGlyphs().CellWidth2());
    EXPECT_EQ(result->TimeGlyphs().CellHeight(), result->TimeGlyphs().CellHeight2());
    EXPECT_GT(result->TimeGlyphs().CellWidth(), 0);

    // One colour, 64 x 32 face: 4 words a row.
    ASSERT_NE(result->FaceWords(), nullptr);
    EXPECT_EQ(result->FaceWords()->size(), 4 * 32);
    EXPECT_EQ(result->Size(), 90 + 2 * (4 * 32) + result->DateGlyphs().GlyphsSize() +
                                  result->WeekGlyphs().GlyphsSize() +
                                  result->TimeGlyphs().GlyphsSize());
    // The face holds the ":" lit and the digits' places dark.
    bool lit = false;
    for (quint16 w : *result->FaceWords())
        lit = lit || w != 0;
    EXPECT_TRUE(lit);
    EXPECT_EQ(static_cast<MatrixBase&>(picker.GetMatrix(mtClock)).BackColor(),
              TColorFilter::DefaultBackgroundColor());
}

TEST(ClockMatrixTest, DateWithFixedCharactersPlacesItsFourGroups)
{
    ASSERT_FALSE(testsupport::PinnedCjkFamily().isEmpty());
    NowSource::FixedScope pinned(QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7)));
    auto screen = MakeScreen(0, 1.0f);
    screen->ApplyColorFilter();
    auto clock = MakeClock(128, 32);
    clock->SetFont(testsupport::PinnedFont(7, true), 255);
    clock->SetShowWeek(false);
    clock->SetShowTime(false);
    clock->SetDateFormat(QStringLiteral(u"YYYY年MM月DD日"));
    clock->SetDateFormatIndex(0);
    ClockMatrix matrix;
    matrix.SetDisplayParams(screen.get());
    const TClockRegionInfo* source = clock.get();
    auto made = matrix.Make(MatrixSource(source), 1, QRect(0, 0, 128, 32));
    auto* result = dynamic_cast<ClockBinaryMatrixInfo*>(made.get());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Flags(), 0xF040);
    const auto& date = result->DatePositions();
    // Year high, year low, month and day from left to right on one row.
    for (int k = 1; k < 4; ++k) {
        EXPECT_GT(date[k].X, date[k - 1].X) << k;
        EXPECT_EQ(date[k].Y, date[0].Y) << k;
    }
    EXPECT_NE(date[0], MatrixPoint{});

    // The same clock with a format the card cannot place keeps all four pairs 0 while the
    // date glyphs are still built.
    clock->SetDateFormatIndex(5);
    made = matrix.Make(MatrixSource(source), 1, QRect(0, 0, 128, 32));
    result = dynamic_cast<ClockBinaryMatrixInfo*>(made.get());
    ASSERT_NE(result, nullptr);
    for (const MatrixPoint& p : result->DatePositions())
        EXPECT_EQ(p, MatrixPoint{});
    EXPECT_EQ(result->DateGlyphs().Glyphs()->Count(), 10);
}
