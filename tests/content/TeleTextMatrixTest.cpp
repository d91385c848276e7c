// Picture regions as the card gets them: each entry's pages by its type in entry order, GIF
// frames with the card's animation settings, missing files skipped but reported by name,
// undecodable files refused by name, and the kind-1 file of a real picture against files worked
// out by hand and against netpbm's reading of the picture.
#include "content/matrices/TeleTextMatrix.h"

#include "content/cardfiles/ACFBinaryFile.h"
#include "content/matrices/TextMatrix.h"
#include "core/Exception.h"
#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/log/TLogHandler.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TRegionBaseInfo.h"
#include "model/resources/ResourceHelper.h"
#include "render/makers/ImageMaker.h"
#include "render/office/TOfficeHandler.h"
#include "tests/content/CardFileStructure.h"
#include "tests/content/CardFileTestSupport.h"
#include "tests/content/FakeRichTextMaker.h"
#include "tests/content/MatrixTestSupport.h"
#include "tests/content/NetpbmTools.h"
#include "tests/support/GifWriter.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace MatrixTest;
using NetpbmTools::PlainValues;
using NetpbmTools::RunTool;

namespace {

// Joins the compile-time fixtures folder, its "content" subfolder and the given name, for example
// "picture_16x2.bmp" becomes ".../content/picture_16x2.bmp".
QString Fixture(const char* name)
{
    return QStringLiteral(DORVESSA_FIXTURES_DIR "/content/") + QString::fromUtf8(name);
}

// Each test gets a fresh temporary folder, a screen and a matrix whose rich text makers are fakes
// driven by mScript; tests build a region with Region and Entry, run Make and read the pages or
// the card file from FileBytes.
class TeleTextMatrixTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // If the folder could not be made the set-up stops here, and every later file write would
        // fail.
        ASSERT_TRUE(mFolder.IsValid());
        Screen(0);
        // The factory shares mScript, so a test can set the pages the fake maker returns and then
        // read back what the matrix asked it for.
        mMatrix.SetRichTextMakerFactory(FakeRichTextMaker::Factory(mScript));
        // Border patterns are 16 wide and as high as the asked width; the border test replaces
        // this source with a fixed 2-high pattern.
        mMatrix.SetBorderImageSource([](int width, int, bool) { return BorderImages(16, width); });
    }

    // A screen of the colour mode (0 single, 2 full colour) without grey; its filter applied.
    void Screen(int colorMode)
    {
        // Replacing mScreen frees the previous screen, so the matrix must be handed the new one
        // below before anything else is made.
        mScreen = MakeScreen(0, 3.0f);
        mScreen->SetColorMode(uint8_t(colorMode));
        // The filter is applied after the mode is set so that it follows the chosen mode.
        mScreen->ApplyColorFilter();
        // Runs again on every Screen call, so the matrix never keeps a pointer to the screen just
        // freed.
        mMatrix.SetDisplayParams(mScreen.get());
    }

    std::unique_ptr<TPictureRegionInfo> Region(int width, int height)
    {
        TRegionBaseInfo base(nullptr);
        // The refusal tests look for this name in the exception message.
        base.SetName(QStringLiteral("Picture 1"));
        base.SetX(8);
        base.SetY(4);
        base.SetWidth(width);
        base.SetHeight(height);
        return std::make_unique<TPictureRegionInfo>(nullptr, 64, 128, &base);
    }

    // Uses EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a function that
    // returns a value; callers that go on to use the entry check it themselves.
    TRtfRegion* Entry(TPictureRegionInfo& region, int type, const QString& file, int mode = 4,
                      int speed = 3, int delay = 2)
    {
        TRtfRegion* entry = region.AddRtfRegion(type, file, false, false);
        EXPECT_NE(entry, nullptr);
        if (entry) {
            entry->SetModeIndex(mode);
            entry->SetSpeed(speed);
            entry->SetDelay(delay);
        }
        return entry;
    }

    // QFile::copy does not overwrite an existing file, so each name is copied once per test; the
    // target path is returned even when the copy failed, with the failure already recorded.
    QString Copy(const char* fixture, const QString& name)
    {
        const QString target = mFolder.File(name);
        EXPECT_TRUE(QFile::copy(Fixture(fixture), target));
        return target;
    }

    // A failed ASSERT here returns only from Write, so the test itself goes on after a failed
    // write.
    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // The matrix gets the screen's colour mode plus one (screen mode 0 passes 1, mode 2 passes 3);
    // exceptions from the matrix are not caught, and the refusal tests rely on that.
    std::unique_ptr<HyperTextMatrixInfo> Make(const TPictureRegionInfo& region)
    {
        const TPictureRegionInfo* source = &region;
        auto result = mMatrix.Make(MatrixSource(source), quint8(mScreen->ColorMode() + 1),
                                   mScreen->GetBounds());
        // A result of any other kind gives nullptr and is destroyed with result; after a
        // successful cast, release hands the same object to the returned pointer without deleting
        // it.
        auto* pages = dynamic_cast<HyperTextMatrixInfo*>(result.get());
        if (!pages)
            return nullptr;
        result.release();
        return std::unique_ptr<HyperTextMatrixInfo>(pages);
    }

    // Serialises the pages exactly as the card file writer does, so tests can compare bytes and
    // offsets.
    static QByteArray FileBytes(const HyperTextMatrixInfo& result)
    {
        TeleTextACFBinaryFile file(&result);
        return CardFileTestSupport::Bytes(file);
    }

    TempFolder mFolder;
    std::unique_ptr<TMonitorInfo> mScreen;
    // Created before mMatrix so it already exists when SetUp hands it to the factory.
    std::shared_ptr<FakeMakerScript> mScript = std::make_shared<FakeMakerScript>();
    TeleTextMatrix mMatrix;
};

TEST_F(TeleTextMatrixTest, PictureEntryMatchesTheHandWorkedFiles)
{
    struct Case
    {
        int colorMode;
        const char* golden;
    };
    // The same bitmap on a single-colour and a full-colour screen, each against its own
    // hand-worked hex file.
    const Case cases[] = {{0, "acf_picture_16x2_single.hex"}, {2, "acf_picture_16x2_full.hex"}};
    const QString picture = Copy("picture_16x2.bmp", QStringLiteral("picture.bmp"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        Screen(c.colorMode);
        auto region = Region(16, 2);
        Entry(*region, rtfPicture, picture);
        const auto result = Make(*region);
        ASSERT_NE(result, nullptr);
        const QByteArray bytes = FileBytes(*result);
        // Comparing the hex text rather than the raw bytes makes a mismatch print readable,
        // space-separated bytes.
        EXPECT_EQ(bytes.toHex(' '),
                  CardFileStructure::ReadHexFixture(QString::fromUtf8(c.golden)).toHex(' '));
        CardFileStructure::ExpectSound(bytes, "ACF");
        // Size counts the whole file except its first 10 bytes.
        EXPECT_EQ(result->Size(), bytes.size() - 10);
        EXPECT_TRUE(result->MissingFiles().isEmpty());
    }
}

TEST_F(TeleTextMatrixTest, SingleColourPageIsThePicturesMaskAsNetpbmReadsIt)
{
    const QString plain = QStandardPaths::findExecutable(QStringLiteral("pnmtoplainpnm"));
    const QString bmp = QStandardPaths::findExecutable(QStringLiteral("bmptopnm"));
    // Without either netpbm tool there is no independent reading of the bitmap, so the test is
    // skipped rather than failed.
    if (plain.isEmpty() || bmp.isEmpty())
        GTEST_SKIP() << "netpbm is not installed";
    const QString picture = Copy("picture_16x2.bmp", QStringLiteral("picture.bmp"));
    auto region = Region(16, 2);
    Entry(*region, rtfPicture, picture);
    const auto result = Make(*region);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->PageCount(), 1);
    // The page's words as they reach the file: one plane of stride 16 is a P4 raster.
    const QByteArray page = FileBytes(*result).mid(56, 4);
    const QString raster = mFolder.File(QStringLiteral("page.pbm"));
    // Four bytes are 32 bits, one for each pixel of a 16 x 2 page, which is exactly a raw P4 body
    // for those dimensions.
    Write(raster, QByteArray("P4\n16 2\n") + page);
    const std::vector<int> bits = PlainValues(RunTool(plain, {raster}), true);
    // The BMP is converted to PNM and then to plain text, giving three values per pixel: 32 pixels
    // make the 96 values checked below.
    const std::vector<int> rgb = PlainValues(RunTool(plain, {}, RunTool(bmp, {picture})), false);
    ASSERT_EQ(bits.size(), 32u);
    ASSERT_EQ(rgb.size(), 96u);
    int lit = 0;
    for (std::size_t i = 0; i < bits.size(); ++i) {
        // A pixel counts as coloured when any channel is non-zero, and must then be the lit bit at
        // the same index.
        const bool coloured = rgb[3 * i] + rgb[3 * i + 1] + rgb[3 * i + 2] > 0;
        EXPECT_EQ(bits[i] == 1, coloured) << "pixel " << i;
        lit += bits[i];
    }
    // Twelve of the picture's 32 pixels are coloured.
    EXPECT_EQ(lit, 12);
}

TEST_F(TeleTextMatrixTest, GifFramesArePagesWithEffectOneSpeedZeroAndTheRegionsSpeed)
{
    const QString gif = Copy("twelve_frames_8x4.gif", QStringLiteral("frames.gif"));
    auto region = Region(8, 4);
    // Mode 4, speed 6 and delay 9; every frame page below keeps only the speed, with effect 1 and
    // the other fields 0.
    Entry(*region, rtfGif, gif, 4, 6, 9);
    ASSERT_EQ(region->DisplayInfo()->GetSpeed(), 6);
    const auto result = Make(*region);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->PageCount(), 12);
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(result->ShowParas()[k], SHOWPARADCB::Create(1, 0, 0, 6));
        EXPECT_EQ(result->ShowParaExs()[k], SHOWPARAEXDCB::Create(8, 4));
        // Frame k lights pixel (k % 8, k / 8): stride 16, one word a row.
        WordList expected(4, 0);
        // For example frame 9 lights pixel (1, 1): row 1, so word 1 is 0x80 >> 1 = 0x40.
        expected[std::size_t(k / 8)] = quint16(0x80 >> (k % 8));
        EXPECT_EQ(*result->PageWords()->Items(k), expected);
    }
    // Each page's four words are 8 bytes, on top of 20 more bytes per page and 34 for the whole
    // file.
    EXPECT_EQ(result->Size(), 12 * (8 + 20) + 34);
}

TEST_F(TeleTextMatrixTest, AnimationPastThePagesTheCardCountsIsRefusedByNameBeforeItsFrames)
{
    // Three pages of a first animation, then one whose frames would be pages 4 to 65,536.
    const QString first = mFolder.File(QStringLiteral("first.gif"));
    const QString second = mFolder.File(QStringLiteral("second.gif"));
    Write(first, GifWriter::OnePixelFrames(QSize(4, 2), 3));
    // 3 + (kMaxPages - 2) pages is one more than kMaxPages, so the second animation cannot fit.
    Write(second, GifWriter::OnePixelFrames(QSize(4, 2), HyperTextPages::kMaxPages - 2));
    auto region = Region(4, 2);
    Entry(*region, rtfGif, first);
    Entry(*region, rtfGif, second);
    try {
        // Reaching the next line means the oversized region was accepted, which is a failure; any
        // exception other than Exception also fails the test through gtest.
        Make(*region);
        ADD_FAILURE() << "the region went to the card";
    } catch (const Exception& e) {
        const QString message = e.Message();
        EXPECT_TRUE(message.contains(QStringLiteral("Picture 1"))) << message.toStdString();
        EXPECT_TRUE(message.contains(second)) << message.toStdString();
        // The message gives the second file's frame count, 65533, alongside the limit, 65535.
        EXPECT_TRUE(message.contains(QStringLiteral("65533"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("65535"))) << message.toStdString();
    }
    // Within the bound, every frame of both is a page, made as it is taken.
    auto alone = Region(4, 2);
    Entry(*alone, rtfGif, first);
    const QString most = mFolder.File(QStringLiteral("most.gif"));
    // 3 + 2000 = 2003 pages, well under the limit.
    Write(most, GifWriter::OnePixelFrames(QSize(4, 2), 2000));
    Entry(*alone, rtfGif, most);
    const auto result = Make(*alone);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->PageCount(), 2003);
    // Frame k of an animation lights pixel (0, 0) in colour 1 + k % 3, lit on a single-colour
    // screen whatever the colour: the first pixel of a row is bit 7 of its first word (stride
    // 16, one word a row).
    for (const int page : {0, 3, 2002})
        EXPECT_EQ(*result->PageWords()->Items(page), (WordList{0x80, 0})) << page;
}

TEST_F(TeleTextMatrixTest, DeletedEntryFileAddsNothingAndIsReported)
{
    const QString picture = Copy("picture_16x2.bmp", QStringLiteral("picture.bmp"));
    const QString deleted = Copy("picture_16x2.bmp", QStringLiteral("deleted.bmp"));
    const QString gif = Copy("twelve_frames_8x4.gif", QStringLiteral("frames.gif"));
    auto region = Region(16, 2);
    Entry(*region, rtfPicture, picture, 4);
    // Mode 7 is set only on the entry whose file is then deleted, so effect 7 must appear on no
    // page.
    Entry(*region, rtfPicture, deleted, 7);
    Entry(*region, rtfGif, gif);
    ASSERT_TRUE(QFile::remove(deleted));

    const auto result = Make(*region);
    ASSERT_NE(result, nullptr);
    // One picture page plus 12 GIF frames; the deleted entry adds no page.
    ASSERT_EQ(result->PageCount(), 13);
    EXPECT_EQ(result->ShowParas()[0].Effect, 4);
    for (int i = 1; i < 13; ++i)
        EXPECT_EQ(result->ShowParas()[i].Effect, 1) << i;
    EXPECT_EQ(result->MissingFiles(), QStringList{deleted});

    const QByteArray bytes = FileBytes(*result);
    CardFileStructure::ExpectSound(bytes, "ACF");
    EXPECT_EQ(CardFileStructure::U16(bytes, 10 + 22), 13); // the file's page count
    EXPECT_EQ(result->Size(), bytes.size() - 10);
}

TEST_F(TeleTextMatrixTest, AllFilesMissingGiveNoPagesAndEveryNameIsLogged)
{
    TempFolder base;
    ASSERT_TRUE(base.IsValid());
    // The temporary base becomes the application path, so the log files land in its "logs" folder,
    // which is read below.
    InstallFolders::SetAppPath(base.Path());
    TLogHandler::Start();

    auto region = Region(32, 16);
    // The flash border is enabled so that the region still has content, its border, when no entry
    // gives a page.
    region->GetFlashBorder()->SetEnabled(true);
    // A pattern 2 high whatever the region's strip says.
    mMatrix.SetBorderImageSource([](int, int, bool) { return BorderImages(16, 2); });
    const QString missing = mFolder.File(QStringLiteral("gone"));
    Entry(*region, rtfRtf, missing + QStringLiteral(".rtf"));
    Entry(*region, rtfPicture, missing + QStringLiteral(".png"));
    Entry(*region, rtfGif, missing + QStringLiteral(".gif"));
    Entry(*region, rtfWord, missing + QStringLiteral(".docx"));
    Entry(*region, rtfExcel, missing + QStringLiteral(".xlsx"));
    Entry(*region, rtfGrid, missing + QStringLiteral(".cgr"));
    Entry(*region, rtfSystem, QStringLiteral("Nothing_6_999"));
    const auto result = Make(*region);
    // Logging is stopped and the path reset straight after Make, before any ASSERT can return
    // early and leave them pointing at a folder that base deletes.
    TLogHandler::Stop();
    InstallFolders::SetAppPath(QString());

    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->PageCount(), 0);
    EXPECT_EQ(mScript->Made, 0); // no maker for a file that is not there
    EXPECT_GT(result->BorderSize(), 0);
    // With no pages, the size is the border plus the same 34 bytes as in the GIF test.
    EXPECT_EQ(result->Size(), result->BorderSize() + 34);
    const QStringList names = {
        missing + QStringLiteral(".rtf"),  missing + QStringLiteral(".png"),
        missing + QStringLiteral(".gif"),  missing + QStringLiteral(".docx"),
        missing + QStringLiteral(".xlsx"), missing + QStringLiteral(".cgr.bmp"),
        QStringLiteral("Nothing_6_999"),
    };
    EXPECT_EQ(result->MissingFiles(), names);

    QString log;
    for (const QFileInfo& info :
         QDir(base.File(QStringLiteral("logs"))).entryInfoList(QDir::Files)) {
        QFile file(info.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        log += QString::fromUtf8(file.readAll());
    }
    for (const QString& name : names)
        EXPECT_TRUE(log.contains(name)) << name.toStdString();
    CardFileStructure::ExpectSound(FileBytes(*result), "ACF");
}

TEST_F(TeleTextMatrixTest, UndecodableFileIsRefusedByName)
{
    struct Case
    {
        int type;
        const char* name;
        QByteArray bytes;
    };
    // Garbage with a BMP signature, an empty file, a GIF header cut short and a grid whose
    // companion bitmap is garbage; the empty literal writes zero bytes.
    const Case cases[] = {
        {rtfPicture, "broken.bmp", "BM not a picture"},
        {rtfPicture, "empty.png", ""},
        {rtfGif, "broken.gif", "GIF89a\x01"},
        {rtfGrid, "broken.cgr", "grid"}, // its ".bmp" is unreadable
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = mFolder.File(QString::fromUtf8(c.name));
        // For a grid the entry names the ".cgr" file but the bytes go to its ".bmp", and that
        // written path is what the message must name.
        const QString written = c.type == rtfGrid ? file + QStringLiteral(".bmp") : file;
        Write(written, c.bytes);
        auto region = Region(16, 2);
        Entry(*region, c.type, file);
        try {
            Make(*region);
            ADD_FAILURE() << "an unreadable file went to the card";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(written)) << e.Message().toStdString();
        }
    }
}

TEST_F(TeleTextMatrixTest, RichTextEntriesArePagedWithTheTextHeightOnTheLastPage)
{
    struct Case
    {
        int type;
        bool continuousUp;
    };
    const Case cases[] = {{rtfRtf, false}, {rtfRtf, true}, {rtfWord, false}, {rtfExcel, false}};
    const QString file = mFolder.File(QStringLiteral("text.rtf"));
    Write(file, "{\\rtf1 Hello}");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " up " << c.continuousUp);
        // Three 16 x 2 pages from the fake maker; the third lights only pixel (15, 1).
        mScript->Pages = {Frame(16, 2), Frame(16, 2), Frame(16, 2)};
        Put(mScript->Pages[2], 15, 1, kRed);
        // A text height of 1 makes the last page's extent 16 x 1 while the others stay 16 x 2.
        mScript->TextHeight = 1;
        auto region = Region(16, 2);
        TRtfRegion* entry = Entry(*region, c.type, file, 4, 3, 2);
        ASSERT_NE(entry, nullptr);
        if (c.continuousUp) {
            entry->SetModeIndex(5);
            entry->SetContinuousTop(true);
        }
        if (entry->RtfInfo())
            entry->RtfInfo()->SetVertAlignment(2);
        const auto result = Make(*region);
        ASSERT_NE(result, nullptr);
        EXPECT_FALSE(mScript->SingleLine);
        EXPECT_TRUE(mScript->Measure);
        EXPECT_FALSE(mScript->ScrollPages);
        EXPECT_EQ(mScript->FileName, file);
        EXPECT_EQ(mScript->Width, 16);
        EXPECT_EQ(mScript->Height, 2);
        EXPECT_EQ(mScript->PageIndex, -1);
        EXPECT_EQ(mScript->Continuous, c.continuousUp);
        const IOfficePages* office = entry->OfficeHandler();
        // Only Word and Excel entries pass their office handler to the maker; RTF passes none.
        EXPECT_EQ(mScript->Office, c.type == rtfRtf ? nullptr : office);
        EXPECT_EQ(mScript->VertAlignment, 2);
        // Every maker the matrix made was also freed.
        EXPECT_EQ(mScript->Freed, mScript->Made);
        ASSERT_EQ(result->PageCount(), 3);
        const SHOWPARADCB show =
            c.continuousUp ? SHOWPARADCB::Create(52, 0, 3, 0) : SHOWPARADCB::Create(4, 0, 3, 10);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(result->ShowParas()[i], show) << i;
            EXPECT_EQ(result->ShowParaExs()[i], SHOWPARAEXDCB::Create(16, i == 2 ? 1 : 2)) << i;
        }
        // Pixel 15 is bit 0 of a row's second byte, which sits in the word's high byte: 0x01 << 8
        // = 0x0100, in the second word because it is on row 1.
        EXPECT_EQ(*result->PageWords()->Items(2), (WordList{0, 0x0100}));
    }
}

TEST_F(TeleTextMatrixTest, GridBitmapIsCutIntoContentHighPages)
{
    // A rendered grid 16 x 5: pages of rows 0-1, 2-3 and 4 (the rest of the last one empty).
    QImage grid = Frame(16, 5);
    for (int y = 0; y < 5; ++y)
        Put(grid, y, y, kRed);
    const QString file = mFolder.File(QStringLiteral("table.cgr"));
    // A grid entry reads the bitmap saved next to it as file + ".bmp".
    ASSERT_TRUE(grid.save(file + QStringLiteral(".bmp"), "BMP"));
    auto region = Region(16, 2);
    Entry(*region, rtfGrid, file, 6, 2, 3);
    const auto result = Make(*region);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->PageCount(), 3);
    // The diagonal gives x = 0 → 0x80 and x = 1 → 0x40 on the first page; the last page holds only
    // row 4 (0x08), and its second row is empty.
    const WordList expected[3] = {{0x80, 0x40}, {0x20, 0x10}, {0x08, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(result->ShowParas()[i], SHOWPARADCB::Create(6, 0, 2, 15)) << i;
        // Unlike rich text, every grid page, the short last one included, keeps the full 16 x 2
        // extent.
        EXPECT_EQ(result->ShowParaExs()[i], SHOWPARAEXDCB::Create(16, 2)) << i;
        EXPECT_EQ(*result->PageWords()->Items(i), expected[i]) << i;
    }
}

TEST_F(TeleTextMatrixTest, StockPicturesStillOrAnimated)
{
    QByteArray still, animated;
    // The stock pictures come from the program's built-in resources; without them the test has
    // nothing to compare and skips.
    if (!ResourceHelper::LoadImageByName(QStringLiteral("Stock_0_0"), still) ||
        !ResourceHelper::LoadImageByName(QStringLiteral("Stock_8_0"), animated))
        GTEST_SKIP() << "the stock library is not built into this program";
    auto region = Region(16, 8);
    Entry(*region, rtfSystem, QStringLiteral("Stock_0_0"), 4, 3, 2);
    TRtfRegion* gif = Entry(*region, rtfSystem, QStringLiteral("Stock_8_0"), 4, 5, 2);
    ASSERT_TRUE(gif->IsAnimated());
    const int frames = ImageMaker::GetImageFrameCount(animated);
    ASSERT_GT(frames, 0);
    const auto result = Make(*region);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->PageCount(), 1 + frames);
    EXPECT_EQ(result->ShowParas()[0], SHOWPARADCB::Create(4, 0, 3, 10));
    for (int i = 1; i <= frames; ++i)
        EXPECT_EQ(result->ShowParas()[i], SHOWPARADCB::Create(1, 0, 0, 5)) << i;
    for (const SHOWPARAEXDCB& extent : result->ShowParaExs())
        EXPECT_EQ(extent, SHOWPARAEXDCB::Create(16, 8));
    EXPECT_TRUE(result->MissingFiles().isEmpty());
}

} // namespace
