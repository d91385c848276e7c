// The words of a frame read back by tools nobody on the team wrote: on every model but "MB1"
// with BigEndianWords off, the bytes of one plane are a PBM (P4) raster of the stride's width,
// decoded by netpbm and compared with the picture's colour masks; on "MB1" at 256 grey levels
// (words written high byte first) each colour plane is a PGM (P5) raster, compared with the
// gamma ImageMagick computes from the picture.
#include "content/matrices/MatrixBase.h"

#include "core/buffers/BufferFactory.h"
#include "core/cardfiles/BinaryFileBase.h"
#include "tests/content/MatrixTestSupport.h"
#include "tests/content/NetpbmTools.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <random>

using namespace MatrixTest;
using NetpbmTools::PlainValues;
using NetpbmTools::RunTool;

namespace {

// Runs the words through the file writer with a little-endian buffer, so the result is the byte
// sequence a card file gets for the given BigEndianWords switch, two bytes a word.
QByteArray DiskBytes(const WordList& words, bool bigEndianWords)
{
    auto buffer = BufferFactory::Allocate(qint64(words.size()) * 2);
    buffer->SetBigEndian(false);
    buffer->SetBigEndianWords(bigEndianWords);
    BinaryFileBase::WriteWords(*buffer, &words);
    return buffer->ToByteArray();
}

// ASSERT_* inside a void helper returns only from the helper, not from the calling test.
void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace

TEST(MatrixPlanesReaderTest, PlanesOfOtherModelsArePbmRasters)
{
    const QString decoder = QStandardPaths::findExecutable(QStringLiteral("pnmtoplainpnm"));
    if (decoder.isEmpty())
        GTEST_SKIP() << "netpbm (pnmtoplainpnm) is not installed";
    TempFolder folder;
    // Width 37 is padded to a stride of 48, the next multiple of 16. One plane is 48 x 5 = 240
    // bits = 30 bytes, and each raster row is 6 whole bytes, as P4 needs.
    const int width = 37, height = 5, stride = 48, plane = stride * height;
    const TLedColor palette[] = {kBlack, kRed, kGreen, kBlue, kYellow, kMagenta, kCyan, kWhite};
    std::mt19937 random(5);
    QImage frame = Frame(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            Put(frame, x, y, palette[random() % 8]);

    auto screen = MakeScreen(0, 3.0f);
    MatrixBase matrix;
    matrix.SetDisplayParams(screen.get());
    const QByteArray bytes = DiskBytes(matrix.ConvertFrame(frame, kBlack, 3), false);
    ASSERT_EQ(bytes.size(), 3 * plane / 8);
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        const QString name = folder.File(QStringLiteral("plane%1.pbm").arg(c));
        WriteFile(name, QByteArray("P4\n48 5\n") + bytes.mid(c * plane / 8, plane / 8));
        const std::vector<int> bits = PlainValues(RunTool(decoder, {name}), true);
        ASSERT_EQ(int(bits.size()), plane);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < stride; ++x) {
                const QRgb rgb = x < width ? frame.pixel(x, y) : 0;
                const int component = c == 0 ? qRed(rgb) : c == 1 ? qGreen(rgb) : qBlue(rgb);
                // Palette colours have components of only 0 or 255, so a plane bit is set exactly
                // where its component is 255.
                ASSERT_EQ(bits[std::size_t(y * stride + x)], component == 255 ? 1 : 0)
                    << "x " << x << " y " << y;
            }
    }
}

TEST(MatrixPlanesReaderTest, Mb1GreyPlanesArePgmRastersOfTheToolsGamma)
{
    const QString decoder = QStandardPaths::findExecutable(QStringLiteral("pnmtoplainpnm"));
    const QString magick = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (decoder.isEmpty() || magick.isEmpty())
        GTEST_SKIP() << "netpbm (pnmtoplainpnm) or ImageMagick (convert) is not installed";
    TempFolder folder;
    // Width 29 pads to stride 32. At 256 levels on "MB1" each pixel of a colour plane is one byte,
    // so a plane is 128 bytes and the frame 3 x 128.
    const int width = 29, height = 4, stride = 32, plane = stride * height;
    std::mt19937 random(11);
    QImage frame = Frame(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            Put(frame, x, y,
                random() % 5 == 0 ? kBlack
                                  : TLedColor::FromRGB(quint8(random()), quint8(random()),
                                                       quint8(random())));
    // The picture as a PPM for the tool.
    QByteArray ppm = QByteArray("P6\n29 4\n255\n");
    // The unpadded 29 x 4 picture as raw RGB triplets, the only input ImageMagick sees.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb rgb = frame.pixel(x, y);
            ppm.append(char(qRed(rgb))).append(char(qGreen(rgb))).append(char(qBlue(rgb)));
        }
    const QString source = folder.File(QStringLiteral("source.ppm"));
    WriteFile(source, ppm);

    for (float gamma : {2.0f, 3.0f}) {
        SCOPED_TRACE(gamma);
        auto screen = MakeScreen(2, gamma, QStringLiteral("MB1"));
        MatrixBase matrix;
        matrix.SetDisplayParams(screen.get());
        // On "MB1" the switch on gives the packed stream bytes (see FourByteOrdersOnDisk), so each
        // plane reads as a plain PGM raster.
        const QByteArray bytes = DiskBytes(matrix.ConvertFrame(frame, kBlack, 3), true);
        ASSERT_EQ(bytes.size(), 3 * plane);
        const char* channels[] = {"R", "G", "B"};
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(channels[c]);
            const QString name = folder.File(QStringLiteral("plane%1.pgm").arg(c));
            // As with the PBM case, the header uses the stride width, so the three pad columns
            // come back and must be 0.
            WriteFile(name, QByteArray("P5\n32 4\n255\n") + bytes.mid(c * plane, plane));
            const std::vector<int> ours = PlainValues(RunTool(decoder, {name}), false);
            // The tool separates one channel and applies floor(255 x u^gamma) / 255, with u in
            // 0..1. For example, u = 128 / 255 at gamma 2 gives 255 x 0.25196 = 64.25, written as
            // 64.
            const QByteArray expectedText =
                RunTool(magick, {source, QStringLiteral("-channel"), QString::fromLatin1(channels[c]),
                             QStringLiteral("-separate"), QStringLiteral("+channel"),
                             QStringLiteral("-fx"),
                             QStringLiteral("floor(255*pow(u,%1))/255").arg(double(gamma)),
                             QStringLiteral("-depth"), QStringLiteral("8"),
                             QStringLiteral("-compress"), QStringLiteral("none"),
                             QStringLiteral("pgm:-")});
            const std::vector<int> tool = PlainValues(expectedText, false);
            ASSERT_EQ(int(ours.size()), plane);
            ASSERT_EQ(int(tool.size()), width * height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < stride; ++x) {
                    // The tool's rows are 29 wide and ours are 32, so indices are mapped per row
                    // and the pad columns are compared with 0.
                    const int expected = x < width ? tool[std::size_t(y * width + x)] : 0;
                    ASSERT_EQ(ours[std::size_t(y * stride + x)], expected)
                        << "x " << x << " y " << y;
                }
        }
    }
}
