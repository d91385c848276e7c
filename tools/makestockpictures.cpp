// Draws the stock picture library from the glyphs of the Noto Color Emoji font (Debian's
// fonts-noto-color-emoji): eight categories of still 128 x 128 PNG pictures grouped by theme and
// two categories of small animated GIFs made from the same glyphs:
//   makestockpictures <emoji font file> <output folder>
// Picture n of category "library_a_b" is written as "<output>/library_a_b/<n + 1>.png" (still)
// or ".gif" (animated).
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gif_lib.h>

#include <array>
#include <cstdio>
#include <vector>

namespace {

// The side, in pixels, of every still picture and every GIF frame.
constexpr int kSize = 128;

// One output folder: count consecutive code points starting at first, drawn as PNGs or, when
// animated, as GIFs.
struct Category
{
    const char* name;
    int count;
    char32_t first; // the first code point of the theme's run of glyphs
    bool animated;
};

// Faces, plants, transport, animals, sky and weather, food, objects, people and things; then
// animated animals and animated symbols.
constexpr std::array<Category, 10> kCategories{{
    {"library_0_0", 35, 0x1F600, false},
    {"library_0_1", 23, 0x1F330, false},
    {"library_0_2", 33, 0x1F680, false},
    {"library_0_3", 77, 0x1F400, false},
    {"library_0_4", 20, 0x1F310, false},
    {"library_0_5", 74, 0x1F347, false},
    {"library_0_6", 167, 0x1F4A0, false},
    {"library_0_7", 160, 0x1F90C, false},
    {"library_1_0", 77, 0x1F400, true},
    {"library_1_1", 105, 0x1F300, true},
}};

// Draws one code point at the given pixel size, centred on a black kSize square. offset moves the
// centring rectangle, so a negative y lifts the glyph. Conversion from UCS-4 turns a code point
// above U+FFFF into a surrogate pair.
QImage Glyph(const QString& family, char32_t code, int size, QPoint offset)
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    QFont font(family);
    font.setPixelSize(size);
    painter.setFont(font);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const char32_t text[] = {code, 0};
    painter.drawText(QRect(offset, QSize(kSize, kSize)), Qt::AlignCenter,
                     QString::fromUcs4(text, 1));
    return image;
}

// Writes the frames as an endlessly looping animation with one 256-entry colour table per frame.
// ok gathers every step's result, so after the first failure later library writes are skipped. The
// file is still closed, and the result is false.
bool WriteGif(const QString& path, const std::vector<QImage>& frames)
{
    int error = 0;
    GifFileType* gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &error);
    if (!gif)
        return false;
    // Selects GIF89, the version that carries the application and graphics control extensions
    // written below.
    EGifSetGifVersion(gif, true);
    // The logical screen is a kSize square with colour resolution 8, background index 0 and no
    // global colour map.
    bool ok = EGifPutScreenDesc(gif, kSize, kSize, 8, 0, nullptr) == GIF_OK;
    // Loop for ever.
    const unsigned char loop[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    const unsigned char times[] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof times, times) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
    for (const QImage& frame : frames) {
        // Threshold dithering maps each pixel onto the palette Qt builds. The table is padded with
        // black to the 256 entries the map object was made with.
        const QImage indexed = frame.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
        ColorMapObject* map = GifMakeMapObject(256, nullptr);
        const QList<QRgb> table = indexed.colorTable();
        for (int i = 0; i < 256; ++i) {
            const QRgb c = i < table.size() ? table[i] : 0;
            map->Colors[i] =
                GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
        }
        GraphicsControlBlock control{};
        control.DelayTime = 10; // 100 ms
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        // The control block, packed into its four extension bytes, goes before each frame's image.
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK;
        ok = ok && EGifPutImageDesc(gif, 0, 0, kSize, kSize, false, map) == GIF_OK;
        // Rows are written straight from the indexed scan lines, and the loop stops at the first
        // row that fails.
        for (int y = 0; ok && y < kSize; ++y)
            ok = EGifPutLine(gif, const_cast<GifByteType*>(indexed.constScanLine(y)), kSize) ==
                 GIF_OK;
        GifFreeMapObject(map);
    }
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

} // namespace

// Sets the offscreen platform before QGuiApplication starts, so the tool runs without a display.
// The font comes from the given file, and its first family draws every glyph.
int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: makestockpictures <emoji font> <output folder>\n");
        return 2;
    }
    const int id = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[1]));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        std::fprintf(stderr, "makestockpictures: cannot read the font %s\n", argv[1]);
        return 1;
    }
    const QString family = families.first();
    const QDir out(QString::fromLocal8Bit(argv[2]));
    for (const Category& category : kCategories) {
        const QString folder = QString::fromLatin1(category.name);
        if (!out.mkpath(folder)) {
            std::fprintf(stderr, "makestockpictures: cannot make %s\n", category.name);
            return 1;
        }
        for (int n = 0; n < category.count; ++n) {
            const char32_t code = category.first + char32_t(n);
            const QString base = out.filePath(folder + QLatin1Char('/') + QString::number(n + 1));
            bool ok = false;
            if (category.animated) {
                // A glyph that bounces and grows: six frames.
                std::vector<QImage> frames;
                for (int f = 0; f < 6; ++f) {
                    // For f = 0 to 5 the lift is 0, 6, 12, 18, 12, 6. The glyph grows from 80 to
                    // 98 pixels and rises by as much, then returns, so the last frame leads back
                    // to the first.
                    const int lift = f < 3 ? f * 6 : (6 - f) * 6;
                    frames.push_back(Glyph(family, code, 80 + lift, QPoint(0, -lift)));
                }
                ok = WriteGif(base + QStringLiteral(".gif"), frames);
            } else {
                // Still pictures use pixel size 100 and no offset.
                ok = Glyph(family, code, 100, QPoint()).save(base + QStringLiteral(".png"), "PNG");
            }
            // The first picture that cannot be written ends the run with exit 1.
            if (!ok) {
                std::fprintf(stderr, "makestockpictures: cannot write %s\n", qPrintable(base));
                return 1;
            }
        }
    }
    return 0;
}
