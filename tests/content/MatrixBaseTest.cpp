// Frames to words: stride and padding, the palettes of the three colour modes, grey planes and
// gamma, the two card orders, the four byte orders on disk, refused formats, and a comparison
// with the conversion written out bit by bit on random frames of every screen setting.
#include "content/matrices/MatrixBase.h"

#include "content/matrices/FrameConverter.h"
#include "core/buffers/BufferFactory.h"
#include "core/cardfiles/BinaryFileBase.h"
#include "core/Exception.h"
#include "tests/content/MatrixTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace MatrixTest;

namespace {

std::vector<quint16> Words(const WordList& list)
{
    return std::vector<quint16>(list.begin(), list.end());
}

struct FrameCase
{
    const char* name;
    int colorMode;
    int greyCode;
    QImage frame;
    std::vector<quint16> expected;
};

QImage Row16(std::initializer_list<TLedColor> colors)
{
    QImage image = Frame(16, 1);
    int x = 0;
    for (TLedColor c : colors)
        Put(image, x++, 0, c);
    return image;
}

QImage TwentyByTwo()
{
    QImage image = Frame(20, 2);
    for (int x = 0; x < 20; ++x)
        Put(image, x, 0, kRed);
    Put(image, 5, 1, kRed);
    return image;
}

} // namespace

// Cases worked out by hand: bit k = x + y x S of plane p at k + pP; the first bit of each byte
// is its most significant; a word is b0 + b1 x 256.
TEST(MatrixBaseTest, ConvertFrameHandWorkedCases)
{
    const TLedColor orange = TLedColor::FromRGB(255, 128, 0);
    const FrameCase cases[] = {
        // 20 x 2: stride 32, 64 bits = 4 words. Row 0 all lit: FF FF, then bits 16..19 of the
        // row: F0 00; row 1 pixel 5: bit 37 -> byte 4 = 04; the pad columns stay 0.
        {"single colour 20x2", 1, 0, TwentyByTwo(), {0xFFFF, 0x00F0, 0x0004, 0x0000}},
        // red at 0 (plane 0), yellow at 1 (both planes), green at 2 (plane 1), blue at 3
        // (nothing on a dual-colour screen), orange (off the palette) at 4.
        {"dual colour", 2, 0, Row16({kRed, kYellow, kGreen, kBlue, orange}), {0x00C0, 0x0060}},
        // red, green, blue, yellow, magenta, cyan, white, orange at 0..7:
        // red plane bits 0,3,4,6 = 9A; green 1,3,5,6 = 56; blue 2,4,5,6 = 2E.
        {"full colour palette", 3, 0,
         Row16({kRed, kGreen, kBlue, kYellow, kMagenta, kCyan, kWhite, orange}),
         {0x009A, 0x0056, 0x002E}},
        // pixel 9 lit: second byte, bit 6 -> 40 in the high byte of the word.
        {"second byte of a word", 1, 0, Row16({kBlack, kBlack, kBlack, kBlack, kBlack, kBlack,
                                               kBlack, kBlack, kBlack, kRed}),
         {0x4000}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = MakeScreen(c.greyCode, 3.0f);
        MatrixBase matrix;
        matrix.SetDisplayParams(screen.get());
        EXPECT_EQ(Words(matrix.ConvertFrame(c.frame, kBlack, c.colorMode)), c.expected);
    }
}

TEST(MatrixBaseTest, BackgroundSetsNothingAlsoWithGrey)
{
    const TLedColor background = TLedColor::FromRGB(10, 20, 30);
    for (int greyCode : {0, 1, 2})
        for (int mode : {1, 2, 3}) {
            SCOPED_TRACE(QStringLiteral("grey %1 mode %2").arg(greyCode).arg(mode).toStdString());
            auto screen = MakeScreen(greyCode, 1.0f);
            MatrixBase matrix;
            matrix.SetDisplayParams(screen.get());
            QImage frame = Frame(24, 3, background);
            const WordList words = matrix.ConvertFrame(frame, background, mode);
            EXPECT_TRUE(std::all_of(words.begin(), words.end(), [](quint16 w) { return w == 0; }));
            // One component off the background: lit on a single-colour screen and in grey.
            Put(frame, 3, 1, TLedColor::FromRGB(10, 20, 31));
            const WordList lit = matrix.ConvertFrame(frame, background, mode);
            const bool anyBit =
                std::any_of(lit.begin(), lit.end(), [](quint16 w) { return w != 0; });
            EXPECT_EQ(anyBit, mode == 1 || greyCode != 0);
        }
}

// A pixel is unlit when, laid over the background, it equals the background: a transparent
// pixel never lights an LED; a half-transparent red over black is a dark red.
TEST(MatrixBaseTest, TransparentPixelsAreLaidOverTheBackground)
{
    auto screen = MakeScreen(2, 1.0f);
    MatrixBase matrix;
    matrix.SetDisplayParams(screen.get());
    QImage frame = Frame(16, 1);
    frame.setPixel(0, 0, qRgba(255, 255, 255, 0));
    frame.setPixel(1, 0, qRgba(255, 0, 0, 128));
    const WordList grey = matrix.ConvertFrame(frame, kBlack, 3);
    // 256 levels, full colour, P = 16: red grey plane j at word 3j; pixel 1 is bit 6.
    // (255 x 128 + 127) / 255 = 128: only grey bit 7 of red.
    std::vector<quint16> expected(24, 0);
    expected[21] = 0x0040;
    EXPECT_EQ(Words(grey), expected);

    auto plain = MakeScreen(0, 1.0f);
    matrix.SetDisplayParams(plain.get());
    EXPECT_EQ(Words(matrix.ConvertFrame(frame, kBlack, 1)), std::vector<quint16>{0x0040});
    EXPECT_EQ(Words(matrix.ConvertFrame(frame, kBlack, 3)),
              (std::vector<quint16>{0, 0, 0})); // dark red is off the palette
}

// With 256 levels on any model but "MB1", grey bit j of red of pixel k lies at k + 3jP.
TEST(MatrixBaseTest, GreyPlanesOfOtherModels)
{
    auto screen = MakeScreen(2, 1.0f);
    MatrixBase matrix;
    matrix.SetDisplayParams(screen.get());
    QImage frame = Frame(16, 2);
    Put(frame, 1, 0, TLedColor::FromRGB(255, 0, 0)); // k = 1, g = 255: every grey bit
    Put(frame, 0, 1, TLedColor::FromRGB(0, 0, 255)); // k = 16, blue plane
    const WordList words = matrix.ConvertFrame(frame, kBlack, 3);
    ASSERT_EQ(words.size(), 16 * 2 * 3 * 8 / 16);
    // P = 32 bits = 2 words; stream bit k + cP + 3jP -> word (k + cP + 3jP) / 16.
    std::vector<quint16> expected(48, 0);
    for (int j = 0; j < 8; ++j) {
        expected[std::size_t(6 * j)] |= 0x0040;   // red, k = 1: bit 6 of the first byte
        expected[std::size_t(6 * j + 5)] |= 0x0080; // blue (c = 2), k = 16
    }
    EXPECT_EQ(Words(words), expected);
}

TEST(MatrixBaseTest, Mb1Order)
{
    MatrixBase matrix;
    // Without grey the planes are those of every model, the words high byte first.
    auto plain = MakeScreen(0, 3.0f, QStringLiteral("MB1"));
    matrix.SetDisplayParams(plain.get());
    EXPECT_EQ(Words(matrix.ConvertFrame(Row16({kRed}), kBlack, 1)), std::vector<quint16>{0x8000});
    EXPECT_EQ(Words(matrix.ConvertFrame(Row16({kYellow, kBlue}), kBlack, 2)),
              (std::vector<quint16>{0x8000, 0x8000}));

    // 256 levels: eight grey bits a pixel, most significant first, i.e. one byte per pixel of
    // each colour plane; word i = byte 2i x 256 + byte 2i + 1.
    auto grey = MakeScreen(2, 1.0f, QStringLiteral("MB1"));
    matrix.SetDisplayParams(grey.get());
    QImage frame = Frame(16, 1);
    Put(frame, 0, 0, TLedColor::FromRGB(0x12, 0x34, 0x56));
    Put(frame, 1, 0, TLedColor::FromRGB(0xFF, 0x00, 0x80));
    Put(frame, 15, 0, TLedColor::FromRGB(0x01, 0x02, 0x03));
    const WordList words = matrix.ConvertFrame(frame, kBlack, 3);
    ASSERT_EQ(words.size(), 3 * 8);
    const auto g = [](int v) { return DorvessaHelper::GammaRevise(v, 255, 1.0f); };
    EXPECT_EQ(words[0], quint16(g(0x12) << 8 | g(0xFF)));
    EXPECT_EQ(words[7], quint16(g(0x01)));
    EXPECT_EQ(words[8], quint16(g(0x34) << 8 | g(0x00)));
    EXPECT_EQ(words[16], quint16(g(0x56) << 8 | g(0x80)));
    EXPECT_EQ(words[23], quint16(g(0x03)));
}

TEST(MatrixBaseTest, GammaOneIsLinear)
{
    auto screen = MakeScreen(2, 1.0f);
    MatrixBase matrix;
    matrix.SetDisplayParams(screen.get());
    QImage frame = Frame(256, 1);
    for (int x = 0; x < 256; ++x)
        Put(frame, x, 0, TLedColor::FromRGB(quint8(x), 0, 0));
    const WordList words = matrix.ConvertFrame(frame, TLedColor::FromRGB(0, 0, 1), 1);
    ASSERT_EQ(words.size(), 256 * 8 / 16);
    // Grey plane j is 16 words; pixel x is bit 7 - x % 8 of byte x / 8 of the plane.
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()), words.size() * 2);
    for (int x = 0; x < 256; ++x) {
        int g = 0;
        for (int j = 0; j < 8; ++j)
            g |= ((quint8(bytes[j * 32 + x / 8]) >> (7 - x % 8)) & 1) << j;
        ASSERT_EQ(g, x) << "pixel " << x;
    }
}

// The bytes that reach the file for (model, BigEndianWords): "MB1" with the switch on equals
// any other model with it off, the packed stream bytes; the other two are those pairs swapped.
TEST(MatrixBaseTest, FourByteOrdersOnDisk)
{
    QImage frame = Frame(16, 2);
    Put(frame, 0, 0, kRed);  // stream byte 0 = 80
    Put(frame, 9, 0, kRed);  // stream byte 1 = 40
    Put(frame, 15, 1, kRed); // stream byte 3 = 01
    const QByteArray packed = QByteArray::fromHex("80400001");
    const QByteArray swapped = QByteArray::fromHex("40800100");
    struct Case
    {
        const char* model;
        bool bigEndianWords;
        QByteArray expected;
    };
    const Case cases[] = {{"MA2", false, packed},
                          {"MA2", true, swapped},
                          {"MB1", false, swapped},
                          {"MB1", true, packed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + (c.bigEndianWords ? " on" : " off"));
        auto screen = MakeScreen(0, 3.0f, QString::fromLatin1(c.model));
        MatrixBase matrix;
        matrix.SetDisplayParams(screen.get());
        const WordList words = matrix.ConvertFrame(frame, kBlack, 1);
        auto buffer = BufferFactory::Allocate(64);
        buffer->SetBigEndian(false);
        buffer->SetBigEndianWords(c.bigEndianWords);
        BinaryFileBase::WriteWords(*buffer, &words);
        EXPECT_EQ(buffer->ToByteArray(), c.expected);
    }
}

TEST(MatrixBaseTest, RefusedFormats)
{
    MatrixBase matrix;
    EXPECT_THROW(matrix.ConvertFrame(Frame(16, 1), kBlack, 1), Exception); // no screen yet

    auto mb1 = MakeScreen(1, 3.0f, QStringLiteral("MB1"));
    matrix.SetDisplayParams(mb1.get());
    try {
        matrix.ConvertFrame(Frame(16, 1), kBlack, 3);
        FAIL() << "MB1 with 32 grey levels was accepted";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("MB1"))) << e.what();
    }

    auto screen = MakeScreen(0, 3.0f);
    matrix.SetDisplayParams(screen.get());
    for (int mode : {0, 4})
        EXPECT_THROW(matrix.ConvertFrame(Frame(16, 1), kBlack, mode), Exception) << mode;
    EXPECT_THROW(FrameConverter(FrameFormat{1, 64, 3.0f, false, QString()}), Exception);
}

TEST(MatrixBaseTest, EmptyFramesAndOtherPixelFormats)
{
    auto screen = MakeScreen(0, 3.0f);
    MatrixBase matrix;
    matrix.SetDisplayParams(screen.get());
    EXPECT_TRUE(matrix.ConvertFrame(QImage(), kBlack, 3).isEmpty());
    EXPECT_TRUE(matrix.ConvertFrame(Frame(0, 4), kBlack, 3).isEmpty());

    // The colour filter gives 24-bit frames; any format converts like ARGB32.
    QImage frame = TwentyByTwo();
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888,
                                  QImage::Format_ARGB32_Premultiplied}) {
        SCOPED_TRACE(int(format));
        EXPECT_EQ(Words(matrix.ConvertFrame(frame.convertToFormat(format), kBlack, 1)),
                  (std::vector<quint16>{0xFFFF, 0x00F0, 0x0004, 0x0000}));
    }
}

TEST(MatrixBaseTest, ConvertFramesKeepsOrder)
{
    auto screen = MakeScreen(0, 3.0f);
    MatrixBase matrix;
    matrix.SetDisplayParams(screen.get());
    const QList<QImage> frames = {Row16({kRed}), Row16({kBlack, kRed}), Frame(16, 1)};
    auto lists = matrix.ConvertFrames(frames, kBlack, 1);
    ASSERT_EQ(lists->Count(), 3);
    EXPECT_EQ(Words(*lists->Items(0)), std::vector<quint16>{0x0080});
    EXPECT_EQ(Words(*lists->Items(1)), std::vector<quint16>{0x0040});
    EXPECT_EQ(Words(*lists->Items(2)), std::vector<quint16>{0x0000});
    EXPECT_EQ(MatrixBase::ListsSize(lists.get()), 6);
    EXPECT_EQ(MatrixBase::ListsSize(nullptr), 0);
    EXPECT_EQ(MatrixBase::WordsSize(lists->Items(0)), 2);
}

// Random frames of every width from 1 to 40 on every screen setting against the conversion
// written out one bit at a time.
TEST(MatrixBaseTest, MatchesTheBitByBitConversion)
{
    std::mt19937 random(20261215);
    const TLedColor background = TLedColor::FromRGB(0, 0, 0);
    const TLedColor colors[] = {kBlack, kRed, kGreen, kBlue, kYellow, kMagenta, kCyan, kWhite};
    struct Setting
    {
        int greyCode;
        const char* model;
    };
    const Setting settings[] = {{0, "MA2"}, {1, "MA2"}, {2, "MA2"}, {0, "MB1"}, {2, "MB1"}};
    for (const Setting& setting : settings)
        for (int mode = 1; mode <= 3; ++mode)
            for (int width = 1; width <= 40; width += 3) {
                SCOPED_TRACE(QStringLiteral("grey %1 %2 mode %3 width %4")
                                 .arg(setting.greyCode)
                                 .arg(QLatin1String(setting.model))
                                 .arg(mode)
                                 .arg(width)
                                 .toStdString());
                const float gamma = 2.2f;
                auto screen = MakeScreen(setting.greyCode, gamma,
                                         QString::fromLatin1(setting.model));
                MatrixBase matrix;
                matrix.SetDisplayParams(screen.get());
                QImage frame = Frame(width, 3);
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < width; ++x) {
                        const int pick = int(random() % 10);
                        Put(frame, x, y,
                            pick < 8 ? colors[pick]
                                     : TLedColor::FromRGB(quint8(random()), quint8(random()),
                                                          quint8(random())));
                    }
                const int levels = setting.greyCode == 1 ? 32 : setting.greyCode == 2 ? 256 : 0;
                EXPECT_EQ(Words(matrix.ConvertFrame(frame, background, mode)),
                          ReferenceWords(frame, background, mode, levels, gamma,
                                         QLatin1String(setting.model) == QLatin1String("MB1")));
            }
}

