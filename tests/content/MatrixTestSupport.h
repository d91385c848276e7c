// Shared by the matrix tests: a screen set up for a conversion, frames painted pixel by pixel,
// and the frame-to-words algorithm written out literally (a bit list filled pixel by pixel,
// packed eight to a byte, byte pairs read as words), against which the word builder is checked.
#pragma once

#include "content/matrices/BitConverter.h"
#include "core/helpers/DorvessaHelper.h"
#include "core/settings/TMonitorInfo.h"
#include "core/types/TBitArray.h"
#include "core/types/TLedBitmap.h"
#include "core/types/TLedColor.h"

#include <QImage>
#include <QList>

#include <memory>
#include <vector>

namespace MatrixTest {

inline constexpr TLedColor kBlack = TLedColor::FromRGB(0, 0, 0);
inline constexpr TLedColor kRed = TLedColor::FromRGB(255, 0, 0);
inline constexpr TLedColor kGreen = TLedColor::FromRGB(0, 255, 0);
inline constexpr TLedColor kBlue = TLedColor::FromRGB(0, 0, 255);
inline constexpr TLedColor kYellow = TLedColor::FromRGB(255, 255, 0);
inline constexpr TLedColor kMagenta = TLedColor::FromRGB(255, 0, 255);
inline constexpr TLedColor kCyan = TLedColor::FromRGB(0, 255, 255);
inline constexpr TLedColor kWhite = TLedColor::FromRGB(255, 255, 255);

// A screen with the given grey code (0, 1 for 32, 2 for 256 levels), gamma and card model.
inline std::unique_ptr<TMonitorInfo> MakeScreen(int greyCode, float gamma,
                                                const QString& model = QStringLiteral("MA2"))
{
    auto monitor = std::make_unique<TMonitorInfo>();
    monitor->SetColorGrayed(uint8_t(greyCode));
    monitor->SetGammaReviseValue(gamma);
    monitor->ControlCardInfo().SetModel(model);
    return monitor;
}

// The four strips of a flash border, all red: top and bottom `length` x `width`, left and right
// `width` x `length`.
inline QList<TLedBitmap> BorderImages(int length, int width)
{
    QList<TLedBitmap> images;
    for (int i = 0; i < 4; ++i) {
        TLedBitmap image(i % 2 ? width : length, i % 2 ? length : width);
        image.fill(kRed.Argb());
        images.append(image);
    }
    return images;
}

inline QImage Frame(int width, int height, TLedColor fill = kBlack)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(fill.Argb());
    return image;
}

inline void Put(QImage& image, int x, int y, TLedColor color)
{
    image.setPixel(x, y, color.Argb());
}

// The conversion as the format describes it, one bit at a time.
inline std::vector<quint16> ReferenceWords(const QImage& frame, TLedColor background,
                                           int colors, int levels, float gamma, bool mb1)
{
    const int width = frame.width();
    const int height = frame.height();
    const int stride = DorvessaHelper::RoundUp16(width);
    const int plane = stride * height;
    const int bitsPerColor = levels == 0 ? 1 : DorvessaHelper::Log2(levels);
    const int greyStride = plane * colors;
    TBitArray bits(std::vector<TBit>(std::size_t(plane) * colors * bitsPerColor, 0));
    const auto& dual = DorvessaHelper::GetDualColors();
    const auto& full = DorvessaHelper::GetFullColors();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb argb = frame.pixel(x, y);
            if (argb == background.Argb())
                continue;
            const int k = x + y * stride;
            if (levels == 0) {
                if (colors == 1) {
                    bits.SetBit(k, true);
                } else if (colors == 2) {
                    const TLedColor c = TLedColor::FromArgb(argb);
                    if (c == dual[0])
                        bits.SetBit(k, true);
                    else if (c == dual[1]) {
                        bits.SetBit(k, true);
                        bits.SetBit(k + plane, true);
                    } else if (c == dual[2])
                        bits.SetBit(k + plane, true);
                } else {
                    const TLedColor c = TLedColor::FromArgb(argb);
                    const int index = int(full.indexOf(c));
                    // red, yellow, green, blue, magenta, cyan, white
                    static const int planes[7] = {1, 3, 2, 4, 5, 6, 7};
                    if (index >= 0)
                        for (int p = 0; p < 3; ++p)
                            if (planes[index] & (1 << p))
                                bits.SetBit(k + p * plane, true);
                }
                continue;
            }
            const int values[3] = {qRed(argb), qGreen(argb), qBlue(argb)};
            for (int c = 0; c < colors; ++c) {
                const int g = DorvessaHelper::GammaRevise(values[c], levels - 1, gamma);
                const int i = k + c * plane;
                for (int j = 0; j < bitsPerColor; ++j) {
                    if (mb1)
                        bits.SetBit(i * 8 + j, (g >> (bitsPerColor - 1 - j)) & 1);
                    else
                        bits.SetBit(i + j * greyStride, (g >> j) & 1);
                }
            }
        }
    QByteArray bytes;
    DorvessaHelper::BitsToBytes(bits, bytes);
    std::vector<quint16> words(std::size_t(bytes.size() / 2));
    for (std::size_t i = 0; i < words.size(); ++i) {
        const int b0 = quint8(bytes[int(2 * i)]);
        const int b1 = quint8(bytes[int(2 * i + 1)]);
        words[i] = mb1 ? quint16(b0 * 256 + b1) : BitConverter::ToUInt16(bytes, int(2 * i));
    }
    return words;
}

} // namespace MatrixTest
