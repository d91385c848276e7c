// The flash-border strips: names, sizes, the four side images and their quarter turns.
#include "model/resources/ResourceHelper.h"
#include "render/makers/ImageMaker.h"
#include "model/resources/WaterBorderNames.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Converts both images to ARGB32 before comparing, so two images with the same pixels but
// different storage formats still count as equal.
bool SameImage(const QImage& a, const QImage& b)
{
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Each case pairs a style and pattern index with the expected resource name. The cases sit on the
// indexes where the middle number steps up (7 gives "wb1_1_7" but 8 gives "wb1_2_8", 17 to 18, 29
// to 30 and so on). Styles 0, 2 and 255 all give the "wb2" family, and only style 1 gives "wb1".
// An index of 61 or -1 has no name.
TEST(ResourceHelperTest, BorderResourceNamesFollowTheThicknessTable)
{
    struct Case
    {
        int style;
        int index;
        const char* name;
    } cases[] = {
        {1, 0, "wb1_1_0"},   {1, 7, "wb1_1_7"},   {1, 8, "wb1_2_8"},   {0, 8, "wb2_2_8"},
        {2, 17, "wb2_2_17"}, {1, 18, "wb1_3_18"}, {2, 29, "wb2_3_29"}, {1, 30, "wb1_4_30"},
        {1, 41, "wb1_5_41"}, {1, 46, "wb1_6_46"}, {1, 51, "wb1_7_51"}, {2, 60, "wb2_8_60"},
        {1, 61, ""},         {2, -1, ""},         {255, 3, "wb2_1_3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResourceHelper::GetBorderResourceName(c.style, c.index),
                  QString::fromLatin1(c.name));
    }
}

TEST(ResourceHelperTest, EveryStripOfBothFamiliesLoadsAs64ByItsThickness)
{
    for (int style : {1, 2}) {
        for (int index = 0; index < WaterBorder::kPatternCount; ++index) {
            const QString name = ResourceHelper::GetBorderResourceName(style, index);
            SCOPED_TRACE(name.toStdString());
            // The strip's height is the thickness of its pattern index and its width is always 64.
            // For example, index 60 gives a 64 x 8 strip, matching the name "wb2_8_60".
            const auto strip = ResourceHelper::GetBorderBitmap(style, index);
            ASSERT_TRUE(strip);
            EXPECT_EQ(strip->size(), QSize(64, WaterBorder::Thickness(index)));
            EXPECT_EQ(strip->format(), QImage::Format_ARGB32);
            // Something of the strip is lit.
            bool lit = false;
            // Masking with 0xFFFFFF ignores alpha, so any non-black colour counts as lit. Both
            // loops stop at the first lit pixel.
            for (int y = 0; y < strip->height() && !lit; ++y)
                for (int x = 0; x < strip->width() && !lit; ++x)
                    lit = (strip->pixel(x, y) & 0xFFFFFF) != 0;
            EXPECT_TRUE(lit);
        }
    }
    EXPECT_FALSE(ResourceHelper::GetBorderBitmap(1, 61));
    // Index 0 belongs to thickness 1 ("wb1_1_0"), so asking for thickness 2 finds no strip. The
    // four-side list built from the same request is empty as well.
    EXPECT_FALSE(ResourceHelper::LoadWaterBorderBitmap(2, 0, true)); // wrong thickness
    EXPECT_TRUE(ResourceHelper::GetWaterBorderBitmaps(2, 0, true).IsEmpty());
}

// Checks the strip file with the external ImageMagick identify command. The format string prints
// the file format, width, height and depth. For thickness 8 at index 60 this must read "BMP3 64 8
// 8".
TEST(ResourceHelperTest, StripFilesAre24BitBitmapsForAnIndependentReader)
{
    QProcess identify;
    const QString file = QStringLiteral(DORVESSA_BUILD_DIR "/model/borders/wb2_8_60.bmp");
    identify.start(QStringLiteral("identify"),
                   {QStringLiteral("-format"), QStringLiteral("%m %w %h %z"), file});
    // The test stops here if the tool cannot start or runs for more than 30 seconds.
    ASSERT_TRUE(identify.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(identify.readAllStandardOutput()).trimmed(),
              QStringLiteral("BMP3 64 8 8"));
    // 24 bits a pixel: the header's bit count at offset 28.
    QFile bmp(file);
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    // The first 30 bytes cover the 14-byte file header and the info header up to its two-byte
    // bit-count field at offset 28.
    const QByteArray header = bmp.read(30);
    ASSERT_EQ(header.size(), 30);
    // The bit-count field is little-endian: low byte first, high byte shifted up by 8.
    EXPECT_EQ(quint8(header[28]) | (quint8(header[29]) << 8), 24);
}

TEST(ResourceHelperTest, BorderListHoldsTheStripAndItsThreeTurns)
{
    // Asks for thickness 3 at index 18, the pattern named "wb?_3_18".
    const auto strip = ResourceHelper::LoadWaterBorderBitmap(3, 18, true);
    ASSERT_TRUE(strip);
    const TAutoFreeList<TLedBitmap> sides = ResourceHelper::GetWaterBorderBitmaps(3, 18, true);
    ASSERT_EQ(sides.Count(), 4);
    // The list order is the strip as it is, then the half turn (both 64 wide), then the 270 and 90
    // degree clockwise turns (both 64 tall and 3 wide).
    EXPECT_EQ(sides[0]->size(), QSize(64, 3));
    EXPECT_EQ(sides[1]->size(), QSize(64, 3));
    EXPECT_EQ(sides[2]->size(), QSize(3, 64));
    EXPECT_EQ(sides[3]->size(), QSize(3, 64));

    // The chevrons of this strip are not symmetric, so a wrong turn shows.
    ASSERT_FALSE(SameImage(*strip, strip->mirrored(true, false)));
    const int w = strip->width();
    const int h = strip->height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const QRgb p = strip->pixel(x, y);
            ASSERT_EQ(sides[0]->pixel(x, y), p);
            ASSERT_EQ(sides[1]->pixel(w - 1 - x, h - 1 - y), p); // 180
            // A 270-degree clockwise turn sends pixel (x, y) of the w x h strip to (y, w-1-x) in
            // the h x w side. With w = 64, the strip's (0, 0) lands at (0, 63).
            ASSERT_EQ(sides[2]->pixel(y, w - 1 - x), p);         // 270 clockwise
            ASSERT_EQ(sides[3]->pixel(h - 1 - y, x), p);         // 90 clockwise
        }
    }
}

TEST(ResourceHelperTest, QuarterTurnsOfAHandMadeImageMatchQtsRotation)
{
    // A 3 x 2 image with every pixel different.
    QImage image(3, 2, QImage::Format_ARGB32);
    // Each pixel's red value depends on x and its green value on y, so a pixel that ends up in the
    // wrong place always changes the comparison.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, qRgb(10 * x, 100 + 10 * y, 7));
    for (int degrees : {90, 180, 270}) {
        SCOPED_TRACE(degrees);
        // Qt's rotate uses y-down coordinates, so a positive angle turns the image clockwise.
        // Turned must match it for all three angles.
        const QImage expected = image.transformed(QTransform().rotate(degrees));
        EXPECT_TRUE(SameImage(ResourceHelper::Turned(image, degrees), expected));
    }
    // 90 clockwise puts the bottom-left pixel at the top left.
    EXPECT_EQ(ResourceHelper::Turned(image, 90).pixel(0, 0), image.pixel(0, 1));
}

TEST(ResourceHelperLibraryTest, CategoriesNamesAndCounts)
{
    // These are the expected picture counts per category. Categories 8 and up are the GIF ones.
    const int counts[ResourceHelper::kCategoryCount] = {35, 23, 33, 77, 20, 74, 167, 160, 77, 105};
    for (int c = 0; c < ResourceHelper::kCategoryCount; ++c) {
        EXPECT_EQ(ResourceHelper::GetLibraryCount(c), counts[c]) << c;
        EXPECT_EQ(ResourceHelper::LoadLibraryImages(c).Count(), counts[c]) << c;
        EXPECT_EQ(ResourceHelper::IsGifCategory(c), c >= 8) << c;
    }
    // Category 3 is named "library_0_3", while category 9, a GIF category, is named "library_1_1".
    EXPECT_EQ(ResourceHelper::GetLibraryName(3), QStringLiteral("library_0_3"));
    EXPECT_EQ(ResourceHelper::GetLibraryName(9), QStringLiteral("library_1_1"));
    // Category 10 is out of range, so it gives no name and no images.
    EXPECT_TRUE(ResourceHelper::GetLibraryName(10).isEmpty());
    EXPECT_EQ(ResourceHelper::LoadLibraryImages(10).Count(), 0);
    for (const auto& image : ResourceHelper::LoadLibraryImages(6))
        EXPECT_EQ(image->size(), QSize(128, 128));
}

TEST(ResourceHelperLibraryTest, StoredNames)
{
    // The fields after the first underscore give the category and the index, so "Animals_3_12"
    // gives 3 and 12. An extra field, a missing field, a non-number or an empty name gives
    // category 255, and loading by that name fails.
    EXPECT_EQ(ResourceHelper::GetCategoryFromName(QStringLiteral("Animals_3_12")), 3);
    EXPECT_EQ(ResourceHelper::GetIndexFromName(QStringLiteral("Animals_3_12")), 12);
    QByteArray stream;
    for (const QString& name : {QStringLiteral("a_3_12_1"), QStringLiteral("a_3"),
                                QStringLiteral("a_x_1"), QStringLiteral("")}) {
        EXPECT_EQ(ResourceHelper::GetCategoryFromName(name), 255) << name.toStdString();
        EXPECT_FALSE(ResourceHelper::LoadImageByName(name, stream)) << name.toStdString();
    }
    EXPECT_EQ(ResourceHelper::GetIndexFromName(QStringLiteral("a_3_12_1")), -1);
    // Category 6 holds 167 pictures, so index 167 is one past the last and loads nothing (0).
    // Category 11 is out of range and also gives 0.
    EXPECT_EQ(ResourceHelper::LoadLibraryImage(6, 167, stream), 0);
    EXPECT_EQ(ResourceHelper::LoadLibraryImage(11, 0, stream), 0);
}

TEST(ResourceHelperLibraryTest, EveryStockPictureDecodes)
{
    for (int c = 0; c < ResourceHelper::kCategoryCount; ++c) {
        for (int n = 0; n < ResourceHelper::GetLibraryCount(c); ++n) {
            QByteArray stream;
            ASSERT_EQ(ResourceHelper::LoadLibraryImage(c, n, stream), 1) << c << " " << n;
            const QImage image = QImage::fromData(stream);
            ASSERT_EQ(image.size(), QSize(128, 128)) << c << " " << n;
            // Pictures in GIF categories must be animated, meaning more than one frame.
            if (ResourceHelper::IsGifCategory(c)) {
                ASSERT_GT(ImageMaker::GetImageFrameCount(stream), 1) << c << " " << n;
            }
        }
    }
    // A stored name reaches the same picture.
    QByteArray byName;
    QByteArray direct;
    // The name's fields 3 and 12 select the picture, so loading category 3, index 12 directly must
    // give the same bytes.
    ASSERT_TRUE(ResourceHelper::LoadImageByName(QStringLiteral("Animals_3_12"), byName));
    ResourceHelper::LoadLibraryImage(3, 12, direct);
    EXPECT_EQ(byName, direct);
}
