// Turns one LED frame into the card's pixel words. The frame's stride S is its width rounded up
// to 16, a plane holds P = S x H bits; without grey levels a screen has one plane per colour
// (1, 2 or 3), with L grey levels n = log2(L) bits per colour of g = Trunc((L-1)(v/255)^gamma).
// Sixteen pixels of a row become one word per plane directly, through tables made once per
// screen setting (gamma per levels and gamma, colour to plane mask): no bit list in between.
#pragma once

#include "content/matrices/MatrixWords.h"
#include "core/types/TLedColor.h"

#include <QImage>
#include <QString>

#include <array>
#include <vector>

// Everything of a screen the words depend on.
struct FrameFormat
{
    // 1 single colour, 2 dual colour, 3 full colour.
    int ColorMode = 1;
    // 0 (no grey levels), 32 or 256.
    int GreyLevels = 0;
    float Gamma = 3.0f;
    // The card model "MB1": grey bits of one pixel follow each other, most significant first,
    // and the byte pairs become words high byte first. Every other model keeps grey planes
    // apart (least significant first) and makes words low byte first.
    bool Mb1Order = false;
    // The card model's name, for error texts.
    QString CardModel;

    bool operator==(const FrameFormat&) const = default;
};

class FrameConverter
{
public:
    // Raises a clear error for a colour mode outside 1..3, grey levels other than 0, 32 and
    // 256, and "MB1" with 32 grey levels (its order holds 8 grey bits per pixel only).
    explicit FrameConverter(const FrameFormat& format);

    const FrameFormat& Format() const { return mFormat; }

    static int Stride(int width);
    // Bits per colour and pixel: 1 without grey levels, 5 or 8 with them.
    int BitsPerColor() const { return mBitsPerColor; }
    // Words of a frame: S x H x colours x bits per colour / 16.
    qint64 WordCount(int width, int height) const;

    // The frame's words. A pixel that, laid over the background, equals it sets nothing; any
    // other pixel sets the planes of its palette entry (none for a colour off the palette) or,
    // with grey levels, the grey bits of its red, green and blue. Columns from the width up to
    // the stride stay 0. `words` is resized (its storage reused).
    void Convert(const QImage& frame, TLedColor background, WordList& words) const;
    WordList Convert(const QImage& frame, TLedColor background) const;

    // Where the processor has 512-bit byte permutes and bit-matrix transforms, grey and
    // single-colour frames are built 64 pixels at a time with them; elsewhere by the portable
    // builder. Both give the same words: the tests turn the wide builder off to compare them.
    // SetWideVectorsAllowed returns the previous setting.
    static bool WideVectorsAvailable();
    static bool SetWideVectorsAllowed(bool allowed);

private:
    struct PaletteEntry
    {
        quint32 rgb;
        quint8 lanes; // plane bits at 7 (plane 0), 6 and 5
    };

    void ConvertRows(const QImage& frame, quint32 backgroundRgb, quint16* words) const;
    template <bool Grey, int Colors, int PixelXor>
    void FillLanes(const quint32* row, int width, quint32 opaqueBits, quint32 backgroundRgb,
                   quint8* const* lanes, quint8* unlitSlots) const;
    void SingleColourRow(const quint32* row, int width, int stride, quint32 opaqueBits,
                         quint32 backgroundRgb, quint16* words) const;
    quint8 PaletteLanes(quint32 rgb) const;

    FrameFormat mFormat;
    int mBitsPerColor = 1;
    // The grey value of each component, shifted so its top bit is bit 7.
    std::array<quint8, 256> mGrey{};
    // Plane bits of the palette colours made of full and empty components only, by
    // (red full) | (green full) << 1 | (blue full) << 2; other palette colours in mPalette.
    std::array<quint8, 8> mPureLanes{};
    std::vector<PaletteEntry> mPalette;
    // Pixel t of a 16-pixel group gives bit t ^ mPixelXor of the group's words (0 least
    // significant): t ^ 7 for words b0 + b1 x 256, t ^ 15 for b0 x 256 + b1, and pixel order
    // for the grey bytes of "MB1".
    int mPixelXor = 7;
};
