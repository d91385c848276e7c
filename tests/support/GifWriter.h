// GIFs written here for the tests, byte by byte from the format: a logical screen with a global
// table of four colours (black, red, green, blue), then frames each with a graphic control
// extension (its disposal) and an image of 2-bit colour indices, plain or interlaced, coded as
// LZW with a clear code before every pixel, or several in a row (the code table never grows,
// every code is 3 bits) and the end code, in data sub-blocks of at most 255 bytes. A frame may add
// a long run of one colour after its pixels, coded as an encoder codes it: each code one pixel
// longer than the last, the table growing to its 4096 codes of up to 12 bits, then a clear code.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QSize>

namespace GifWriter {

constexpr int kClearCode = 4;
constexpr int kEndCode = 5;

struct Frame
{
    QPoint at;
    int colour = 1; // the one pixel, when `pixels` is empty
    int disposal = 1;
    QSize size = QSize(1, 1); // only declared: the data holds `pixels`, or the one pixel
    QList<int> pixels = {};   // colour indices in the order the data gives them
    bool interlaced = false;  // the interlace flag only: `pixels` must be in pass order
    // Codes written after the pixels and before the end code (3 bits each).
    QList<int> trailing = {};
    // Pixels of colour 1 coded after those, before the end code.
    qint64 run = 0;
    // Clear codes before each of `pixels`: a decoder takes any number of them in a row.
    int clears = 1;
};

// The rows of an image of `height` rows in the order an interlaced image gives them.
inline QList<int> InterlacedRows(int height)
{
    QList<int> rows;
    for (int row = 0; row < height; row += 8)
        rows << row;
    for (int row = 4; row < height; row += 8)
        rows << row;
    for (int row = 2; row < height; row += 4)
        rows << row;
    for (int row = 1; row < height; row += 2)
        rows << row;
    return rows;
}

// Codes packed least significant bit first.
class CodePacker
{
public:
    void Put(int code, int width)
    {
        mBits |= quint32(code) << mCount;
        mCount += width;
        while (mCount >= 8) {
            mPacked.append(char(mBits & 0xFF));
            mBits >>= 8;
            mCount -= 8;
        }
    }
    QByteArray Bytes() const
    {
        return mCount > 0 ? mPacked + char(mBits & 0xFF) : mPacked;
    }

private:
    QByteArray mPacked;
    quint32 mBits = 0;
    int mCount = 0;
};

// A run of `pixels` pixels of `colour` after a clear code. A decoder's code table: after each
// code but the first after a clear, one more entry; the codes grow a bit when the next entry
// is a power of two, up to 12 bits and 4096 entries.
inline void PutRun(CodePacker& out, int colour, qint64 pixels)
{
    int width = 3;
    int next = kEndCode + 1;
    qint64 last = 0; // the pixels of the code before; 0 right after a clear
    out.Put(kClearCode, width);
    while (pixels > 0) {
        if (next == 4096 || (last > 0 && last + 1 > pixels)) {
            out.Put(kClearCode, width);
            width = 3;
            next = kEndCode + 1;
            last = 0;
        }
        if (last == 0) {
            out.Put(colour, width);
            last = 1;
        } else {
            out.Put(next, width); // the entry this very code makes: the last string and one more
            ++last;
            if (++next == (1 << width) && width < 12)
                ++width;
        }
        pixels -= last;
    }
    // The end code at the width the decoder reads next.
    out.Put(kEndCode, width);
}

inline QByteArray LzwBlocks(const QList<int>& colours, const QList<int>& trailing = {},
                            qint64 run = 0, int clears = 1)
{
    CodePacker out;
    for (const int colour : colours) {
        for (int i = 0; i < clears; ++i)
            out.Put(kClearCode, 3);
        out.Put(colour, 3);
    }
    for (const int code : trailing)
        out.Put(code, 3);
    if (run > 0)
        PutRun(out, 1, run);
    else
        out.Put(kEndCode, 3);
    const QByteArray packed = out.Bytes();
    QByteArray blocks;
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        blocks.append(char(block.size())).append(block);
    }
    return blocks;
}

inline void Word(QByteArray& bytes, int value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char((value >> 8) & 0xFF));
}

inline QByteArray Screen(QSize screen)
{
    QByteArray gif("GIF89a");
    Word(gif, screen.width());
    Word(gif, screen.height());
    gif.append(char(0x81)).append(char(0)).append(char(0)); // a global table of 4 colours
    gif.append(QByteArray::fromHex("000000"
                                   "ff0000"
                                   "00ff00"
                                   "0000ff"));
    return gif;
}

inline QByteArray FrameBlocks(const Frame& frame)
{
    QByteArray gif = QByteArray::fromHex("21f904");
    gif.append(char(frame.disposal << 2)).append(QByteArray(3, 0)).append(char(0));
    gif.append(char(0x2C));
    Word(gif, frame.at.x());
    Word(gif, frame.at.y());
    Word(gif, frame.size.width());
    Word(gif, frame.size.height());
    gif.append(char(frame.interlaced ? 0x40 : 0));
    gif.append(char(2)); // the LZW code size of 2-bit colours
    gif.append(LzwBlocks(frame.pixels.isEmpty() ? QList<int>{frame.colour} : frame.pixels,
                         frame.trailing, frame.run, frame.clears));
    gif.append(char(0));
    return gif;
}

inline QByteArray Make(QSize screen, const QList<Frame>& frames)
{
    QByteArray gif = Screen(screen);
    for (const Frame& frame : frames)
        gif.append(FrameBlocks(frame));
    gif.append(char(0x3B));
    return gif;
}

// `count` frames of one pixel at the top left, colours 1, 2, 3 in turn, each kept.
inline QByteArray OnePixelFrames(QSize screen, int count)
{
    QByteArray gif = Screen(screen);
    for (int i = 0; i < count; ++i)
        gif.append(FrameBlocks({{0, 0}, 1 + i % 3}));
    gif.append(char(0x3B));
    return gif;
}

} // namespace GifWriter
