// The picture maker: region-high pages of a tall picture, frames of still and animated
// pictures (checked against ImageMagick's composed frames), nearest-neighbour stretching,
// the filter switches around each mapping, and unreadable files.
#include "render/makers/ImageMaker.h"

#include "core/Exception.h"
#include "core/color/TColorFilter.h"
#include "tests/support/GifWriter.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Three frames: the second paints part of the picture (one pixel of it transparent) and is put
// back to what was under it; the third paints another part.
const QString kGif = QStringLiteral(DORVESSA_FIXTURES_DIR "/render/anim3.gif");
// The same, but the second frame is disposed to the background (cleared) and the third has a
// transparent pixel of its own.
const QString kDisposeGif = QStringLiteral(DORVESSA_FIXTURES_DIR "/render/dispose.gif");

// Colours pass this filter unchanged (full colour, grey levels).
TColorFilter PassColours()
{
    return TColorFilter::ForScreen(2, 1, 28);
}

// A picture whose row y has the colour (10 + y, 200, x): every row and column can be told
// apart, and no pixel is black.
QImage Gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(10 + y, 200, x));
    return image;
}

QString Save(const TempFolder& folder, const QString& name, const QImage& image)
{
    const QString path = folder.File(name);
    EXPECT_TRUE(image.save(path));
    return path;
}

QRgb Rgb(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFFu;
}

constexpr QRgb Colour(int r, int g, int b)
{
    return qRgb(r, g, b) & 0xFFFFFFu;
}

} // namespace

TEST(ImageMakerTest, SplitPagesCutsRegionHighSlicesFromTheTop)
{
    TempFolder folder;
    const int W = 6;
    const int H = 4;
    struct Case
    {
        int pictureWidth, pictureHeight;
        int pages;
        int lastRows; // picture rows on the last page
    } cases[] = {
        {W, 2 * H, 2, H},     {W, 2 * H + 1, 3, 1},
        {W, H - 1, 1, H - 1}, {W + 5, H, 1, H}, // wider than the region: cut at the right
        {W - 2, H, 1, H},                       // narrower: black to the right
    };
    const ImageMaker maker(W, H, PassColours());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pictureWidth << " x " << c.pictureHeight);
        const QImage picture = Gradient(c.pictureWidth, c.pictureHeight);
        const auto pages =
            maker.SplitPages(Save(folder, QStringLiteral("tall.png"), picture), false);
        ASSERT_NE(pages, nullptr);
        ASSERT_EQ(pages->Count(), c.pages);
        for (int i = 0; i < pages->Count(); ++i) {
            const TLedBitmap& page = *pages->Items(i);
            ASSERT_EQ(page.size(), QSize(W, H));
            const int rows = i == c.pages - 1 ? c.lastRows : H;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const bool inside = y < rows && x < c.pictureWidth;
                    const QRgb expected = inside ? Rgb(picture, x, i * H + y) : 0u;
                    ASSERT_EQ(Rgb(page, x, y), expected) << "page " << i << " at " << x << "," << y;
                }
        }
    }
}

TEST(ImageMakerTest, StillPictureHasOneFrame)
{
    TempFolder folder;
    const QString path = Save(folder, QStringLiteral("still.png"), Gradient(3, 2));
    const ImageMaker maker(3, 2, PassColours());
    EXPECT_EQ(maker.GetFrameCount(path), 1);
    EXPECT_EQ(maker.GetFrame(path, 0), nullptr);
    EXPECT_EQ(maker.GetFrame(path, 2), nullptr);
    const auto first = maker.GetFrame(path, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Rgb(*first, 2, 1), Colour(11, 200, 2));
    const auto all = maker.GetAllFrames(path);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->Count(), 1);
}

TEST(ImageMakerTest, AnimatedGifFramesEqualImageMagicksComposedFrames)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    for (const QString& gif : {kGif, kDisposeGif}) {
        SCOPED_TRACE(gif.toStdString());
        TempFolder folder;
        QProcess process;
        process.start(convert,
                      {gif, QStringLiteral("-coalesce"), folder.File(QStringLiteral("f-%d.png"))});
        ASSERT_TRUE(process.waitForFinished(30000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();

        // The region's own size, and twice it (the frames are stretched the same way).
        for (const QSize size : {QSize(8, 6), QSize(16, 12)}) {
            SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
            const ImageMaker maker(size.width(), size.height(), PassColours());
            ASSERT_EQ(maker.GetFrameCount(gif), 3);
            const auto frames = maker.GetAllFrames(gif);
            ASSERT_NE(frames, nullptr);
            ASSERT_EQ(frames->Count(), 3);
            for (int i = 0; i < 3; ++i) {
                const QImage reference(folder.File(QStringLiteral("f-%1.png").arg(i)));
                ASSERT_FALSE(reference.isNull());
                const auto expected = maker.ScaleToLed(reference, false);
                EXPECT_EQ(*frames->Items(i), *expected) << "frame " << i + 1;
                const auto single = maker.GetFrame(gif, i + 1);
                ASSERT_NE(single, nullptr);
                EXPECT_EQ(*single, *expected) << "frame " << i + 1 << " alone";
            }
            EXPECT_EQ(maker.GetFrame(gif, 4), nullptr);
        }
    }
    const ImageMaker maker(8, 6, PassColours());
    const auto second = maker.GetFrame(kGif, 2);
    EXPECT_EQ(Rgb(*second, 1, 1), Colour(0, 255, 0));
    EXPECT_EQ(Rgb(*second, 4, 3), Colour(255, 0, 0)); // its transparent corner
    EXPECT_EQ(Rgb(*maker.GetFrame(kGif, 3), 1, 1), Colour(255, 0, 0));
    // Cleared to the background: nothing lies beneath, so those LEDs stay unlit.
    const auto cleared = maker.GetFrame(kDisposeGif, 3);
    EXPECT_EQ(Rgb(*cleared, 1, 1), 0u);
    EXPECT_EQ(Rgb(*cleared, 0, 0), Colour(255, 0, 0));
    EXPECT_EQ(Rgb(*cleared, 5, 4), Colour(0, 0, 255));
}

TEST(ImageMakerTest, GifCutShortKeepsItsWholeFrames)
{
    QFile file(kGif);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    const ImageMaker maker(8, 6, PassColours());
    // Every cut of the file: never a crash, never more frames than the whole file has.
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        const QByteArray part = whole.left(cut);
        const int count = ImageMaker::GetImageFrameCount(part);
        ASSERT_LE(count, 3) << cut;
        const auto frames = maker.GetAllImageFrames(part);
        if (frames) {
            ASSERT_LE(frames->Count(), count) << cut;
        }
    }
}

TEST(ImageMakerTest, TiffPagesAndWebpPicturesAreRead)
{
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    ASSERT_TRUE(formats.contains("tiff")) << "the TIFF image plugin is missing";
    ASSERT_TRUE(formats.contains("webp")) << "the WebP image plugin is missing";
    TempFolder folder;
    const ImageMaker maker(4, 2, PassColours());
    const QString webp = folder.File(QStringLiteral("still.webp"));
    QImageWriter writer(webp, "webp");
    writer.setQuality(100); // lossless
    QImage green(4, 2, QImage::Format_RGB32);
    green.fill(qRgb(0, 255, 0));
    ASSERT_TRUE(writer.write(green)) << writer.errorString().toStdString();
    EXPECT_EQ(maker.GetFrameCount(webp), 1);
    EXPECT_EQ(Rgb(*maker.GetPicture(webp), 3, 1), Colour(0, 255, 0));

    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const QString tiff = folder.File(QStringLiteral("pages.tif"));
    QProcess process;
    process.start(convert, {QStringLiteral("-size"), QStringLiteral("4x2"),
                            QStringLiteral("xc:red"), QStringLiteral("xc:blue"), tiff});
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0);
    EXPECT_EQ(maker.GetFrameCount(tiff), 2);
    const auto pages = maker.GetAllFrames(tiff);
    ASSERT_EQ(pages->Count(), 2);
    EXPECT_EQ(Rgb(*pages->Items(0), 0, 0), Colour(255, 0, 0));
    EXPECT_EQ(Rgb(*pages->Items(1), 0, 0), Colour(0, 0, 255));
}

TEST(ImageMakerTest, LoadedPictureBytesGiveTheSameFrames)
{
    QFile file(kGif);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const ImageMaker maker(8, 6, PassColours());
    EXPECT_EQ(ImageMaker::GetImageFrameCount(bytes), 3);
    const auto frames = maker.GetAllImageFrames(bytes);
    ASSERT_NE(frames, nullptr);
    ASSERT_EQ(frames->Count(), 3);
    const auto second = maker.GetImageFrame(bytes, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(*second, *maker.GetFrame(kGif, 2));
    EXPECT_EQ(maker.GetImageFrame(bytes, 4), nullptr);

    const QByteArray junk("not a picture at all");
    EXPECT_EQ(ImageMaker::GetImageFrameCount(junk), 0);
    EXPECT_EQ(maker.GetAllImageFrames(junk), nullptr);
    EXPECT_EQ(maker.GetImageFrame(junk, 1), nullptr);
}

TEST(ImageMakerTest, StretchingRepeatsOrPicksWholePixels)
{
    const QImage source = Gradient(2, 3);
    struct Case
    {
        int width, height;
    } cases[] = {{2, 3}, {4, 6}, {6, 9}, {8, 3}, {2, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const auto frame = ImageMaker(c.width, c.height, PassColours()).ScaleToLed(source, false);
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->size(), QSize(c.width, c.height));
        const int sx = c.width / 2;
        const int sy = c.height / 3;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(Rgb(*frame, x, y), Rgb(source, x / sx, y / sy)) << x << "," << y;
    }
    // Halving keeps one pixel of each 2 x 2 block, never a blend.
    const QImage big = Gradient(8, 8);
    const auto half = ImageMaker(4, 4, PassColours()).ScaleToLed(big, false);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const QRgb pixel = Rgb(*half, x, y);
            const bool fromBlock =
                pixel == Rgb(big, 2 * x, 2 * y) || pixel == Rgb(big, 2 * x + 1, 2 * y) ||
                pixel == Rgb(big, 2 * x, 2 * y + 1) || pixel == Rgb(big, 2 * x + 1, 2 * y + 1);
            EXPECT_TRUE(fromBlock) << x << "," << y;
        }
}

TEST(ImageMakerTest, TransparentPixelsStayUnlit)
{
    QImage source(2, 1, QImage::Format_ARGB32);
    source.setPixel(0, 0, qRgba(255, 255, 255, 0));
    source.setPixel(1, 0, qRgba(0, 255, 0, 255));
    const auto frame = ImageMaker(2, 1, PassColours()).ScaleToLed(source, false);
    EXPECT_EQ(Rgb(*frame, 0, 0), 0u);
    EXPECT_EQ(Rgb(*frame, 1, 0), Colour(0, 255, 0));
}

TEST(ImageMakerTest, MappingRaisesTheThresholdOnlyForItsOwnCall)
{
    // Single colour (the dual palette), quantising.
    const TColorFilter filter = TColorFilter::ForScreen(0, 0, 28);
    // A dull orange-red scores between the normal threshold and 150 against red.
    QImage source(1, 1, QImage::Format_RGB32);
    source.fill(qRgb(200, 60, 0));
    ASSERT_EQ(filter.FilterBitmap(source, false, false).pixel(0, 0) & 0xFFFFFFu, 0u);

    const ImageMaker maker(1, 1, filter);
    const auto raised = maker.ScaleToLed(source, false);
    EXPECT_EQ(Rgb(*raised, 0, 0), Colour(255, 0, 0));
    EXPECT_EQ(filter.Threshold(), 28);

    // With the yellow proxy: blue comes out yellow, and the palette is put back afterwards.
    source.fill(qRgb(0, 0, 255));
    const auto proxied = maker.ScaleToLed(source, true);
    EXPECT_EQ(Rgb(*proxied, 0, 0), Colour(255, 255, 0));
    EXPECT_EQ(filter.FilterBitmap(source, false, false).pixel(0, 0) & 0xFFFFFFu, 0u);
    EXPECT_EQ(filter.Threshold(), 28);
}

TEST(ImageMakerTest, UnreadablePictureIsReportedByName)
{
    TempFolder folder;
    const QString path = folder.File(QStringLiteral("broken.png"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG\r\n\x1a\n but nothing after it");
    }
    const QString junk = folder.File(QStringLiteral("junk.gif"));
    {
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("nothing any reader knows");
    }
    const QString missing = folder.File(QStringLiteral("missing.bmp"));
    const ImageMaker maker(4, 4, PassColours());
    EXPECT_EQ(maker.GetFrameCount(junk), 0);
    EXPECT_EQ(maker.GetFrameCount(missing), 0);
    const auto expectNamed = [&](const QString& name, auto call) {
        SCOPED_TRACE(name.toStdString());
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(name)) << e.Message().toStdString();
        }
    };
    for (const QString& name : {path, junk, missing}) {
        expectNamed(name, [&] { maker.GetPicture(name); });
        expectNamed(name, [&] { maker.GetFrame(name, 1); });
        expectNamed(name, [&] { maker.GetAllFrames(name); });
        expectNamed(name, [&] { maker.SplitPages(name, false); });
    }
    EXPECT_EQ(maker.ScaleToLed(QImage(), false), nullptr);
}

namespace {

// GIFs made here: frames of one pixel of colour index 1..3, each with its disposal; a frame's
// `size` is only announced (its data is that one pixel), unless the frame lists its `pixels`.
using GifPiece = GifWriter::Frame;

QByteArray MakeGif(QSize screen, const QList<GifPiece>& pieces)
{
    return GifWriter::Make(screen, pieces);
}

} // namespace

TEST(ImageMakerTest, GifFramesPagedOneByOneEqualTheWholeSequence)
{
    TempFolder folder;
    // Kept, then cleared after it is shown, then put back to what lay under it, then kept.
    const QByteArray bytes =
        MakeGif(QSize(40, 30), {{{2, 3}, 1, 1}, {{10, 5}, 2, 2}, {{20, 7}, 3, 3}, {{0, 0}, 1, 1}});
    const QString file = folder.File(QStringLiteral("pieces.gif"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    const ImageMaker maker(40, 30, PassColours());
    const auto all = maker.GetAllFrames(file);
    ASSERT_NE(all, nullptr);
    ASSERT_EQ(all->Count(), 4);
    struct Lit
    {
        int frame;
        QPoint at;
        QRgb colour;
    };
    const Lit lit[] = {
        {1, {2, 3}, Colour(255, 0, 0)},
        {1, {10, 5}, 0u},
        {2, {2, 3}, Colour(255, 0, 0)},
        {2, {10, 5}, Colour(0, 255, 0)},
        {3, {10, 5}, 0u},
        {3, {20, 7}, Colour(0, 0, 255)},
        {4, {20, 7}, 0u},
        {4, {0, 0}, Colour(255, 0, 0)},
        {4, {2, 3}, Colour(255, 0, 0)},
    };
    for (const Lit& l : lit) {
        SCOPED_TRACE(l.frame);
        EXPECT_EQ(Rgb(*all->Items(l.frame - 1), l.at.x(), l.at.y()), l.colour);
    }
    // Forwards, the same one again, backwards and in memory: each the frame of the sequence.
    for (const int n : {1, 2, 3, 4, 4, 2, 3, 1, 4}) {
        SCOPED_TRACE(n);
        const auto frame = maker.GetFrame(file, n);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(*frame, *all->Items(n - 1));
        const auto held = maker.GetImageFrame(bytes, n);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(*held, *all->Items(n - 1));
    }
    // A file written again under the same name is read again.
    const QByteArray other = MakeGif(QSize(40, 30), {{{5, 5}, 3, 1}});
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(other + QByteArray(16, 0));
    }
    EXPECT_EQ(maker.GetFrameCount(file), 1);
    EXPECT_EQ(Rgb(*maker.GetFrame(file, 1), 5, 5), Colour(0, 0, 255));
    EXPECT_EQ(maker.GetFrame(file, 2), nullptr);
}

TEST(ImageMakerTest, GifAnnouncingMoreFramePixelsThanItCanUseIsRefused)
{
    // Eleven frames each announcing the largest picture (a few bytes of data each): their
    // pixels together are refused before any frame is decoded, naming the file.
    TempFolder folder;
    QList<GifPiece> pieces;
    for (int i = 0; i < 11; ++i)
        pieces.append({{0, 0}, 1, 1, QSize(8000, 6000)});
    const QString file = folder.File(QStringLiteral("announces.gif"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(MakeGif(QSize(8000, 6000), pieces));
    }
    const ImageMaker maker(16, 8, PassColours());
    EXPECT_EQ(maker.GetFrameCount(file), 0);
    try {
        maker.GetAllFrames(file);
        ADD_FAILURE() << "the GIF was decoded";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("announces.gif"))) << e.what();
    }
    EXPECT_THROW(maker.GetFrame(file, 1), Exception);
}

TEST(ImageMakerTest, GifFramesAreDecodedAndCountedOnlyWhereTheyLieOnTheScreen)
{
    // An 8 x 8 screen whose frames declare far more than it: only their part on the screen is
    // shown, decoded and counted against the budget, whatever they declare.
    const QRgb palette[] = {0u, Colour(255, 0, 0), Colour(0, 255, 0), Colour(0, 0, 255)};
    const auto pattern = [](int x, int y) { return 1 + (x + 2 * y) % 3; };
    QList<int> sixteen;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            sixteen << pattern(x, y);
    QList<GifPiece> declared4000;
    for (int i = 0; i < 29; ++i)
        declared4000.append({{0, 0}, 1 + i % 3, 1, QSize(4000, 4000)});
    QList<GifPiece> declaredMost;
    for (int i = 0; i < 3; ++i)
        declaredMost.append({{0, 0}, 1 + i % 3, 1, QSize(65535, 65535)});
    struct Case
    {
        const char* what;
        QList<GifPiece> pieces;
        // The colour index of pixel (x, y) in 0-based frame n.
        std::function<int(int n, int x, int y)> index;
    };
    const Case cases[] = {
        {"29 frames of 4000 x 4000 holding one pixel each", declared4000,
         [](int n, int x, int y) { return x == 0 && y == 0 ? 1 + n % 3 : 0; }},
        {"frames of 65535 x 65535", declaredMost,
         [](int n, int x, int y) { return x == 0 && y == 0 ? 1 + n % 3 : 0; }},
        {"16 x 16 frames at the top left and at (3, 2)",
         {{{0, 0}, 1, 1, QSize(16, 16), sixteen}, {{3, 2}, 1, 1, QSize(16, 16), sixteen}},
         [&](int n, int x, int y) {
             return n == 1 && x >= 3 && y >= 2 ? pattern(x - 3, y - 2) : pattern(x, y);
         }},
        {"a frame beside the screen, then one on it",
         {{{10, 0}, 2, 1, QSize(4000, 4000)}, {{5, 6}, 3, 1, QSize(4000, 4000)}},
         [](int n, int x, int y) { return n == 1 && x == 5 && y == 6 ? 3 : 0; }},
    };
    TempFolder folder;
    const ImageMaker maker(8, 8, PassColours());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = folder.File(QStringLiteral("declared.gif"));
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(MakeGif(QSize(8, 8), c.pieces));
        }
        ASSERT_EQ(maker.GetFrameCount(file), c.pieces.size());
        const auto frames = maker.GetAllFrames(file);
        ASSERT_NE(frames, nullptr);
        ASSERT_EQ(frames->Count(), c.pieces.size());
        for (int n = 0; n < frames->Count(); ++n) {
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    ASSERT_EQ(Rgb(*frames->Items(n), x, y), palette[c.index(n, x, y)])
                        << "frame " << n + 1 << " at " << x << ", " << y;
                }
            }
        }
    }
}

TEST(ImageMakerTest, GifFramesLargerThanTheScreenEqualImageMagicksComposedFrames)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    // Rows of 12 pixels on a screen of 8 x 6: each row goes on where the frame's width says,
    // not where the screen's ends.
    QList<int> rows;
    for (int i = 0; i < 12 * 10; ++i)
        rows << 1 + (i * 7 / 5) % 3;
    TempFolder folder;
    const QString file = folder.File(QStringLiteral("wide.gif"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(MakeGif(QSize(8, 6), {{{0, 0}, 1, 1, QSize(12, 10), rows},
                                        {{2, 1}, 1, 1, QSize(12, 10), rows}}));
    }
    QProcess process;
    process.start(convert,
                  {file, QStringLiteral("-coalesce"), folder.File(QStringLiteral("f-%d.png"))});
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    const ImageMaker maker(8, 6, PassColours());
    const auto frames = maker.GetAllFrames(file);
    ASSERT_NE(frames, nullptr);
    ASSERT_EQ(frames->Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const QImage reference(folder.File(QStringLiteral("f-%1.png").arg(i)));
        ASSERT_EQ(reference.size(), QSize(8, 6));
        EXPECT_EQ(*frames->Items(i), *maker.ScaleToLed(reference, false)) << "frame " << i + 1;
    }
}

namespace {

// The frames ImageMagick composes from the file, stacked top to bottom in one picture.
QImage ImageMagicksFrames(const QString& convert, const QString& gif, const QString& out)
{
    QProcess process;
    process.start(convert, {gif, QStringLiteral("-coalesce"), QStringLiteral("-append"), out});
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        ADD_FAILURE() << process.readAllStandardError().constData();
        return QImage();
    }
    return QImage(out);
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

// Each frame the maker takes from the file against ImageMagick's frame of the same file.
void ExpectFramesOfImageMagick(const QString& convert, const TempFolder& folder,
                               const QString& file, QSize screen, int frameCount)
{
    const QImage reference =
        ImageMagicksFrames(convert, file, folder.File(QStringLiteral("frames.png")));
    ASSERT_EQ(reference.size(), QSize(screen.width(), screen.height() * frameCount));
    const ImageMaker maker(screen.width(), screen.height(), PassColours());
    ASSERT_EQ(maker.GetFrameCount(file), frameCount);
    int n = 0;
    maker.TakeAllFrames(file, [&](std::unique_ptr<TLedBitmap> frame) {
        ASSERT_NE(frame, nullptr);
        ASSERT_LT(n, frameCount);
        const QImage expected =
            reference.copy(0, n * screen.height(), screen.width(), screen.height());
        EXPECT_EQ(*frame, *maker.ScaleToLed(expected, false)) << "frame " << n + 1;
        ++n;
    });
    EXPECT_EQ(n, frameCount);
}

} // namespace

TEST(ImageMakerTest, InterlacedGifFramesTallerThanTheScreenEqualImageMagicksComposedFrames)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    // Every row of a frame has its own pattern, so a row shown in another's place is seen.
    const auto colour = [](int x, int row) { return 1 + (x + row + row / 3) % 3; };
    const auto interlaced = [&](QSize size) {
        QList<int> pixels;
        for (const int row : GifWriter::InterlacedRows(size.height()))
            for (int x = 0; x < size.width(); ++x)
                pixels << colour(x, row);
        return pixels;
    };
    struct Case
    {
        const char* what;
        QList<GifPiece> frames;
    };
    const Case cases[] = {
        {"16 rows on a screen of 6", {{{0, 0}, 1, 1, QSize(5, 16), interlaced({5, 16}), true}}},
        {"9 rows from row 2, then 6 rows from row 3",
         {{{1, 2}, 1, 1, QSize(4, 9), interlaced({4, 9}), true},
          {{0, 3}, 1, 1, QSize(5, 6), interlaced({5, 6}), true}}},
        {"all of the frame on the screen", {{{0, 0}, 1, 1, QSize(5, 6), interlaced({5, 6}), true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const QString file = folder.File(QStringLiteral("interlaced.gif"));
        WriteFile(file, MakeGif(QSize(5, 6), c.frames));
        ExpectFramesOfImageMagick(convert, folder, file, QSize(5, 6), int(c.frames.size()));
    }
    // Worked out by hand: row 1 of the first case starts with colour 1 + (0 + 1 + 0) % 3 = 2,
    // row 5 with 1 + (5 + 1) % 3 = 1, row 4 column 1 with 1 + (1 + 4 + 1) % 3 = 1.
    TempFolder folder;
    const QString file = folder.File(QStringLiteral("interlaced.gif"));
    WriteFile(file, MakeGif(QSize(5, 6), cases[0].frames));
    const auto frame = ImageMaker(5, 6, PassColours()).GetFrame(file, 1);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Rgb(*frame, 0, 1), Colour(0, 255, 0));
    EXPECT_EQ(Rgb(*frame, 0, 5), Colour(255, 0, 0));
    EXPECT_EQ(Rgb(*frame, 1, 4), Colour(255, 0, 0));
}

TEST(ImageMakerTest, GifFrameWithLzwDataFarBeyondItsPixelsEqualsImageMagicksReading)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    QList<int> pixels;
    for (int i = 0; i < 8 * 16; ++i)
        pixels << 1 + (i * 5 / 3) % 3;
    // After the frame's last pixel: tens of thousands of codes, pixels past the frame or clear
    // codes alone.
    QList<int> morePixels;
    QList<int> clears;
    for (int i = 0; i < 40000; ++i) {
        morePixels << GifWriter::kClearCode << 3;
        clears << GifWriter::kClearCode;
    }
    struct Case
    {
        const char* what;
        QList<GifPiece> frames;
    };
    const Case cases[] = {
        {"millions of pixels past the last one, in codes of thousands each",
         {{{0, 0}, 1, 1, QSize(8, 8), pixels.mid(0, 64), false, {}, 30'000'000}}},
        {"one colour in growing codes on to a frame's last pixel",
         {{{0, 0}, 2, 1, QSize(8, 8), {2}, false, {}, 63}}},
        {"pixels past the last one",
         {{{0, 0}, 1, 1, QSize(8, 8), pixels.mid(0, 64), false, morePixels}}},
        {"clear codes past the last pixel",
         {{{0, 0}, 1, 1, QSize(8, 8), pixels.mid(0, 64), false, clears}}},
        {"a frame twice the screen's height, then a small one",
         {{{0, 0}, 1, 1, QSize(8, 16), pixels, false, morePixels},
          {{2, 2}, 2, 1, QSize(2, 2), {3, 2, 1, 3}, false, clears}}},
        {"an interlaced frame past the screen's bottom",
         {{{0, 4}, 1, 1, QSize(8, 16), pixels, true, morePixels}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const QString file = folder.File(QStringLiteral("long.gif"));
        WriteFile(file, MakeGif(QSize(8, 8), c.frames));
        ExpectFramesOfImageMagick(convert, folder, file, QSize(8, 8), int(c.frames.size()));
    }
    // A code whose pixels go on past the frame's last one (ImageMagick refuses the file): the
    // frame is the pixel of colour 3, then colour 1 to its end.
    TempFolder folder;
    const QString file = folder.File(QStringLiteral("crossing.gif"));
    WriteFile(file, MakeGif(QSize(8, 8), {{{0, 0}, 3, 1, QSize(8, 8), {3}, false, {}, 5'000'000}}));
    const auto frame = ImageMaker(8, 8, PassColours()).GetFrame(file, 1);
    ASSERT_NE(frame, nullptr);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(Rgb(*frame, x, y), x + y == 0 ? Colour(0, 0, 255) : Colour(255, 0, 0))
                << x << ", " << y;
}

TEST(ImageMakerTest, GifFrameWithClearCodesAnywhereEqualsImageMagicksReading)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    // An encoder may put clear codes anywhere, many in a row: their count says nothing of the
    // pixels the frame's codes give, and the frame's last pixels must still be read.
    const auto pattern = [](int count) {
        QList<int> pixels;
        for (int i = 0; i < count; ++i)
            pixels << 1 + (i * 7 / 3) % 3;
        return pixels;
    };
    QList<int> clears;
    for (int i = 0; i < 500; ++i)
        clears << GifWriter::kClearCode;
    struct Case
    {
        const char* what;
        QSize screen;
        QList<GifPiece> frames;
    };
    const Case cases[] = {
        {"20 clear codes, then one red pixel",
         {1, 1},
         {{{0, 0}, 1, 1, QSize(1, 1), {1}, false, {}, 0, 20}}},
        {"three clear codes before each pixel of 8 x 8",
         {8, 8},
         {{{0, 0}, 1, 1, QSize(8, 8), pattern(64), false, {}, 0, 3}}},
        {"forty clear codes before each pixel, then clear codes past the last one",
         {4, 4},
         {{{0, 0}, 1, 1, QSize(4, 4), pattern(16), false, clears, 0, 40}}},
        {"a frame twice the screen's height with clear codes before each pixel, then another",
         {8, 8},
         {{{0, 0}, 1, 1, QSize(8, 16), pattern(128), false, {}, 0, 6},
          {{1, 1}, 3, 1, QSize(3, 3), pattern(9), false, {}, 0, 9}}},
        {"an interlaced frame past the screen's bottom with clear codes before each pixel",
         {8, 8},
         {{{0, 2}, 1, 1, QSize(8, 16), pattern(128), true, {}, 0, 4}}},
        {"clear codes before each pixel, then a long run to the frame's last pixel",
         {16, 16},
         {{{0, 0}, 1, 1, QSize(16, 16), pattern(40), false, {}, 216, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const QString file = folder.File(QStringLiteral("clears.gif"));
        WriteFile(file, MakeGif(c.screen, c.frames));
        ExpectFramesOfImageMagick(convert, folder, file, c.screen, int(c.frames.size()));
    }
    // Worked out by hand: the one pixel is red, and every pixel of the 8 x 8 frame has the
    // colour its index in the data gives.
    const QRgb palette[] = {0u, Colour(255, 0, 0), Colour(0, 255, 0), Colour(0, 0, 255)};
    TempFolder folder;
    const QString red = folder.File(QStringLiteral("red.gif"));
    WriteFile(red, MakeGif(cases[0].screen, cases[0].frames));
    const auto pixel = ImageMaker(1, 1, PassColours()).GetFrame(red, 1);
    ASSERT_NE(pixel, nullptr);
    EXPECT_EQ(Rgb(*pixel, 0, 0), Colour(255, 0, 0));
    const QString eight = folder.File(QStringLiteral("eight.gif"));
    WriteFile(eight, MakeGif(cases[1].screen, cases[1].frames));
    const auto frame = ImageMaker(8, 8, PassColours()).GetFrame(eight, 1);
    ASSERT_NE(frame, nullptr);
    const QList<int> indices = pattern(64);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(Rgb(*frame, i % 8, i / 8), palette[indices[i]]) << "pixel " << i;
}

TEST(ImageMakerTest, GifFramesFarWiderThanTheScreenAreCountedAtTheirDeclaredWidth)
{
    // The reader decodes every row of a frame at the width the frame declares, shown or not:
    // a 65535 x 16384 frame of long-run codes on a screen 1 pixel wide takes a billion pixels
    // to decode for 16384 shown, and is refused by name before any of it is decoded.
    TempFolder folder;
    const QString file = folder.File(QStringLiteral("wide.gif"));
    const qint64 declared = qint64(65535) * 16384;
    WriteFile(file, MakeGif(QSize(1, 16384),
                            {{{0, 0}, 2, 1, QSize(65535, 16384), {2}, false, {}, declared - 1}}));
    const ImageMaker maker(1, 16384, PassColours());
    EXPECT_EQ(maker.GetFrameCount(file), 0);
    int taken = 0;
    const std::function<void()> refused[] = {
        [&] { maker.TakeAllFrames(file, [&](std::unique_ptr<TLedBitmap>) { ++taken; }); },
        [&] { maker.GetFrame(file, 1); },
    };
    for (const auto& call : refused) {
        try {
            call();
            ADD_FAILURE() << "the GIF was decoded";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(file)) << e.Message().toStdString();
        }
    }
    EXPECT_EQ(taken, 0);
}

TEST(ImageMakerTest, GifOfThousandsOfOnePixelFramesEqualsImageMagicksComposedFrames)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    // Kept, cleared or put back, one pixel each somewhere on a screen of 3 x 2.
    QList<GifPiece> frames;
    for (int i = 0; i < 2000; ++i)
        frames.append({{i % 3, (i / 3) % 2}, 1 + (i / 6) % 3, 1 + (i / 5) % 3});
    TempFolder folder;
    const QString file = folder.File(QStringLiteral("pixels.gif"));
    WriteFile(file, MakeGif(QSize(3, 2), frames));
    ExpectFramesOfImageMagick(convert, folder, file, QSize(3, 2), 2000);
}

TEST(ImageMakerTest, GifOfMoreFramesThanARegionCanPageIsRefusedByNameBeforeDecoding)
{
    TempFolder folder;
    const QString most = folder.File(QStringLiteral("most.gif"));
    const QString past = folder.File(QStringLiteral("past.gif"));
    WriteFile(most, GifWriter::OnePixelFrames(QSize(4, 4), ImageMaker::kMaxGifFrames));
    WriteFile(past, GifWriter::OnePixelFrames(QSize(4, 4), ImageMaker::kMaxGifFrames + 1));
    const ImageMaker maker(4, 4, PassColours());
    EXPECT_EQ(maker.GetFrameCount(most), 65535);
    EXPECT_EQ(maker.GetFrameCount(past), 0);
    int taken = 0;
    const std::function<void()> refused[] = {
        [&] { maker.TakeAllFrames(past, [&](std::unique_ptr<TLedBitmap>) { ++taken; }); },
        [&] { maker.GetAllFrames(past); },
        [&] { maker.GetFrame(past, 1); },
    };
    for (const auto& call : refused) {
        try {
            call();
            ADD_FAILURE() << "the GIF was read";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(past)) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("65535"))) << e.Message().toStdString();
        }
    }
    EXPECT_EQ(taken, 0);
    QFile file(past);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(ImageMaker::GetImageFrameCount(file.readAll()), 0);
}
