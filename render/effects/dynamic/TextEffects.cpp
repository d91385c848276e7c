// The pictures, loci and preview changes of the eight flash-text effects. Locus m of a
// character applies when frame m + 2 shows; frame 1 shows the element's first icon.
#include "render/effects/dynamic/TextEffects.h"

#include "core/color/TColorFilter.h"
#include "render/makers/DynamicImageMaker.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Pictures = std::vector<std::unique_ptr<TLedBitmap>>;

// Rounds towards zero: 7.5 gives 7, and -1.6 gives -1.
int Trunc(double value)
{
    return int(std::trunc(value));
}

// Moves the place of a changed picture so that its centre stays where the glyph's centre was.
void Centre(const QImage& glyph, const QImage& picture, int& x, int& y)
{
    // Integer division truncates towards zero: a 16-wide glyph with an 8-wide picture moves x by
    // 4, and a 10-wide glyph with a 15-wide picture moves it by -2.
    x += (glyph.width() - picture.width()) / 2;
    y += (glyph.height() - picture.height()) / 2;
}

// The move that keeps a picture centred after the previous one.
QPoint CentringMove(const QImage& previous, const QImage& next)
{
    // Uses the same rounding as Centre; the result becomes the locus move between two consecutive
    // pictures.
    return QPoint((previous.width() - next.width()) / 2, (previous.height() - next.height()) / 2);
}

std::unique_ptr<TLedBitmap> Transparent(int width, int height)
{
    // Never smaller than 1 by 1, even for an empty glyph.
    auto picture = std::make_unique<TLedBitmap>(std::max(width, 1), std::max(height, 1));
    picture->fill(Qt::transparent);
    return picture;
}

// The three pictures of a character lighting up: bulb, filament, then the filament's line.
std::unique_ptr<TLedBitmap> LightPicture(const QImage& glyph, int index, TLedColor color)
{
    const int w = glyph.width(), h = glyph.height();
    // dm is the shorter side, and top centres a dm-high square vertically. A 12 by 16 glyph gives
    // a 12-wide circle at (0, 2), a 6 by 12 filament at (3, 2), and a 2-pixel line from x = 5 over
    // the full height.
    const int dm = std::min(w, h);
    const int top = (h - dm) / 2;
    auto picture = Transparent(w, h);
    QPainter painter(picture.get());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color.ToQColor());
    switch (index) {
    case 0:
        painter.drawEllipse(QRectF(0, top, dm, dm));
        break;
    case 1:
        painter.drawEllipse(QRectF(dm / 4.0, top, dm / 2.0, dm));
        break;
    default:
        painter.fillRect(QRectF(w / 2 - 1.0, 0, 2, h), color.ToQColor());
        break;
    }
    return picture;
}

// Adds the pictures as consecutive icons; returns the first index.
template <typename Effect> int AddAll(Effect& effect, Pictures& pictures)
{
    // Returns -1 when there are no pictures. Each picture is moved into the effect, so the vector
    // holds only null pointers afterwards; sizes and moves must be read before this call.
    int first = -1;
    for (auto& picture : pictures) {
        const int index = effect.AddIcon(std::move(picture));
        if (first < 0)
            first = index;
    }
    return first;
}

// ---- picture rules shared by the card data and the preview ----

std::unique_ptr<TLedBitmap> ExcursionPicture(const TLedBitmap& glyph, int i)
{
    const int w = glyph.width(), h = glyph.height();
    // i counts tenths of the width to show: i = 5 on a 20-wide glyph gives d = 10, and any i of 10
    // or more gives the whole width.
    const double d = i >= 10 ? double(w) : i * w / 10.0;
    auto picture = std::make_unique<TLedBitmap>(w, h);
    // The picture starts filled with the default background colour, not transparent, so an i of 0
    // or less returns a plain background block.
    picture->fill(TColorFilter::DefaultBackgroundColor().Argb());
    if (d <= 0)
        return picture;
    const QImage source = glyph.convertToFormat(QImage::Format_ARGB32);
    // The glyph's columns from w - d on, stretched from w columns into d (nearest neighbour);
    // columns beyond the glyph's right edge draw nothing.
    const double scale = w / d;
    for (int u = 0; u < w && u < d; ++u) {
        // With w = 20 and d = 10 the scale is 2: u = 0 reads column 11, u = 4 reads column 19, and
        // u = 5 would read 21, so only columns 0 to 4 are drawn. With d = w the scale is 1 and
        // each column is copied unchanged.
        const int sx = int(std::floor((w - d) + (u + 0.5) * scale));
        if (sx < 0 || sx >= w)
            continue;
        for (int row = 0; row < h; ++row)
            picture->setPixel(u, row, source.pixel(sx, row));
    }
    return picture;
}

std::unique_ptr<TLedBitmap> Stretched(const TLedBitmap& glyph, int dx, int dy)
{
    // dx and dy are floored at 1 - width and 1 - height, so width + dx and height + dy never drop
    // below 1: an 8-wide glyph asked for -10 gets -7.
    dx = std::max(dx, 1 - glyph.width());
    dy = std::max(dy, 1 - glyph.height());
    auto picture = DynamicImageMaker::ResizeBy(&glyph, dx, dy);
    // If ResizeBy returns null, an unchanged ARGB32 copy of the glyph is used.
    if (!picture)
        picture = std::make_unique<TLedBitmap>(glyph.convertToFormat(QImage::Format_ARGB32));
    return picture;
}

std::unique_ptr<TLedBitmap> SpringPicture(const TLedBitmap& glyph, int j)
{
    const int h = glyph.height();
    // j = 2, 3 and 4 add 2h, h and h/2 (truncated) to the height, e.g. 32, 16 and 8 for h = 16.
    // Any other j returns the glyph unchanged.
    switch (j) {
    case 2:
        return Stretched(glyph, 0, 2 * h);
    case 3:
        return Stretched(glyph, 0, h);
    case 4:
        return Stretched(glyph, 0, Trunc(h / 2.0));
    default:
        return Stretched(glyph, 0, 0);
    }
}

std::unique_ptr<TLedBitmap> RollOverPicture(const TLedBitmap& glyph, int j)
{
    const int h = glyph.height();
    // Steps 0 and 1 are the upright glyph. Steps 2 to 5 squash it, 6 to 15 use the glyph flipped
    // upside down, back at full height at 10, and 16 to 19 grow the upright glyph back. With h =
    // 20, j = 5 squashes by 18 to 2 rows, j = 6 gives the flipped glyph 4 rows high, and j = 19
    // leaves 16 rows.
    if (j == 0 || j == 1)
        return Stretched(glyph, 0, 0);
    if (j <= 5)
        return Stretched(glyph, 0, -Trunc(h * j / 5.0 - 2));
    if (j >= 16)
        return Stretched(glyph, 0, -Trunc(h * (20 - j) / 5.0));
    const TLedBitmap mirrored(glyph.mirrored(false, true));
    if (j <= 10)
        return Stretched(mirrored, 0, -Trunc(h * (10 - j) / 5.0));
    return Stretched(mirrored, 0, -Trunc(h * (j - 10) / 5.0 - 2));
}

// The angle of Domino picture j; 0 for the unturned glyph (j = 0, 1, 7).
float DominoAngle(int j, float step)
{
    // The tilt rises to 3 steps at j = 4, falls back through 0 at j = 7 to -3 steps at j = 10, and
    // returns to -1 step at j = 12. With a step of 10, j = 5 gives 20 and j = 10 gives -30.
    if (j >= 2 && j <= 4)
        return step * float(j - 1);
    if (j >= 5 && j <= 10 && j != 7)
        return step * float(7 - j);
    if (j == 11 || j == 12)
        return step * float(j - 13);
    return 0.0f;
}

std::unique_ptr<TLedBitmap> DominoPicture(const TLedBitmap& glyph, int j, float step)
{
    const float angle = DominoAngle(j, step);
    // A zero angle copies the glyph through Stretched instead of rotating it, so it keeps the
    // glyph's exact size.
    if (angle == 0.0f)
        return Stretched(glyph, 0, 0);
    return DynamicImageMaker::Rotate(&glyph, angle);
}

} // namespace

// ---- HeartBeat ----

HeartBeatEffect::HeartBeatEffect(const DynamicTextParams& params) : DynamicTextEffectBase(params)
{
    SetFrameCount(2);
}

void HeartBeatEffect::TransformPreviewChar(int frame, std::unique_ptr<TLedBitmap>& glyph, int& y,
                                           int& x)
{
    if (frame != 2)
        return;
    // Halves both sides: a 16 by 16 glyph becomes 8 by 8 and moves by (4, 4) to stay centred.
    auto shrunk = Stretched(*glyph, -(glyph->width() / 2), -(glyph->height() / 2));
    Centre(*glyph, *shrunk, x, y);
    glyph = std::move(shrunk);
}

void HeartBeatEffect::MakeCharBinary(const TLedBitmap& glyph, int x, int y)
{
    Pictures pictures;
    pictures.push_back(Stretched(glyph, 0, 0));
    pictures.push_back(Stretched(glyph, -(glyph.width() / 2), -(glyph.height() / 2)));
    // Taken before AddAll moves the pictures out; it centres the half-size picture on the full
    // one.
    const QPoint move = CentringMove(glyph, *pictures[1]);
    const int base = AddAll(*this, pictures);
    // The one locus, for frame 2, shows the half-size picture (base + 1); the element's own icon,
    // base, is the full glyph for frame 1.
    LocusList loci{PictureLocus(base + 1)};
    StoreMoves(loci, {move});
    AddElement(x, y, base, std::move(loci));
}

// ---- Waltz ----

WaltzEffect::WaltzEffect(const DynamicTextParams& params) : DynamicTextEffectBase(params)
{
    SetFrameCount(20);
}

void WaltzEffect::TransformPreviewChar(int frame, std::unique_ptr<TLedBitmap>& glyph, int& y,
                                       int& x)
{
    const int w = glyph->width();
    std::unique_ptr<TLedBitmap> picture;
    if (frame <= 1)
        return;
    if (frame <= 5) {
        // Frames 2 to 5 narrow the glyph by w·frame/5 - 2, frames 6 to 15 show it mirrored left to
        // right, and frames 16 to 20 widen the upright glyph back. With w = 10, frame 5 narrows it
        // by 8, leaving 2 columns.
        picture = Stretched(*glyph, -Trunc(w * frame / 5.0 - 2), 0);
    } else if (frame <= 15) {
        const TLedBitmap mirrored(glyph->mirrored(true, false));
        const int s =
            frame <= 10 ? Trunc(w * (10 - frame) / 5.0) : Trunc(w * (frame - 10) / 5.0 - 2);
        picture = Stretched(mirrored, -s, 0);
    } else {
        picture = Stretched(*glyph, -Trunc(w * (20 - frame) / 5.0), 0);
    }
    Centre(*glyph, *picture, x, y);
    glyph = std::move(picture);
}

void WaltzEffect::MakeCharBinary(const TLedBitmap& glyph, int x, int y)
{
    const int w = glyph.width();
    Pictures pictures;
    pictures.push_back(Stretched(glyph, 0, 0));
    // Picture 0 is the glyph, pictures 1 to 4 narrow it (i = 2 to 5), and pictures 5 to 9 are the
    // mirrored glyph widening back (i = 6 to 10), with picture 9 at full width.
    for (int i = 2; i <= 10; ++i) {
        if (i <= 5) {
            pictures.push_back(Stretched(glyph, -Trunc(w * i / 5.0 - 2), 0));
        } else {
            const TLedBitmap mirrored(glyph.mirrored(true, false));
            pictures.push_back(Stretched(mirrored, -Trunc(w * (10 - i) / 5.0), 0));
        }
    }
    // Loci 0..8 pictures 1..9, loci 9..17 pictures 8..0, locus 18 no change.
    std::vector<int> order;
    for (int p = 1; p <= 9; ++p)
        order.push_back(p);
    for (int p = 8; p >= 0; --p)
        order.push_back(p);
    std::vector<QPoint> moves;
    // Moves start from picture 0, which the element shows at frame 1, and each is taken from the
    // picture shown just before. They are computed before AddAll empties the vector.
    int previous = 0;
    for (int p : order) {
        moves.push_back(CentringMove(*pictures[std::size_t(previous)], *pictures[std::size_t(p)]));
        previous = p;
    }
    const int base = AddAll(*this, pictures);
    LocusList loci;
    for (int p : order)
        loci.push_back(PictureLocus(base + p));
    // The 18 picture loci plus this one make 19, one for each frame after the first; it leaves
    // picture 0, the glyph, in place.
    loci.push_back(ZeroLocus());
    StoreMoves(loci, moves);
    AddElement(x, y, base, std::move(loci));
}

// ---- Excursion ----

ExcursionEffect::ExcursionEffect(const DynamicTextParams& params) : DynamicTextEffectBase(params)
{
    SetFrameCount(10);
}

void ExcursionEffect::TransformPreviewChar(int frame, std::unique_ptr<TLedBitmap>& glyph, int&,
                                           int&)
{
    // Frames outside 1..10 are clamped, so the preview never asks for a d of 0 or more than the
    // width.
    glyph = ExcursionPicture(*glyph, std::clamp(frame, 1, 10));
}

void ExcursionEffect::MakeCharBinary(const TLedBitmap& glyph, int x, int y)
{
    Pictures pictures;
    for (int i = 1; i <= 10; ++i)
        pictures.push_back(ExcursionPicture(glyph, i));
    const int base = AddAll(*this, pictures);
    LocusList loci;
    // Picture 0 (i = 1) is the element's icon for frame 1. Loci 0 to 8 show pictures 1 to 9 on
    // frames 2 to 10, the last of them the whole glyph.
    for (int p = 1; p <= 9; ++p)
        loci.push_back(PictureLocus(base + p));
    AddElement(x, y, base, std::move(loci));
}

// ---- RadioWave ----

RadioWaveEffect::RadioWaveEffect(const DynamicTextParams& params) : DynamicTextEffectBase(params)
{
    SetFrameCount(StepsPerChar() * CharCount());
}

void RadioWaveEffect::TransformPreviewChar(int frame, std::unique_ptr<TLedBitmap>& glyph, int&,
                                           int&)
{
    // c is the character lighting in this frame, four frames each: frames 1 to 4 give c = 1, and 5
    // to 8 give c = 2. Later characters are invisible. The character lighting shows bulb, filament
    // and line on frame % 4 = 1, 2 and 3, and its glyph on the fourth. Earlier characters keep
    // their glyph.
    const int c = (frame + 3) / 4;
    const int k = CharIndex();
    if (k > c) {
        glyph = Invisible(*glyph);
    } else if (k == c && frame % 4 != 0) {
        glyph = LightPicture(*glyph, frame % 4 - 1, Params().FontColor);
    }
}

void RadioWaveEffect::MakeCharBinary(const TLedBitmap& glyph, int x, int y)
{
    const int k = CharIndex();
    Pictures pictures;
    for (int i = 0; i < 3; ++i)
        pictures.push_back(LightPicture(glyph, i, Params().FontColor));
    pictures.push_back(Stretched(glyph, 0, 0));
    const int base = AddAll(*this, pictures);
    // One locus for each frame after the first; each stays ZeroLocus unless it is set below.
    LocusList loci(std::size_t(std::max(FrameCount() - 1, 0)), ZeroLocus());
    // Character k is hidden on frames 2 to 4k - 4 (loci 0 to 4k - 6) until its turn.
    if (k > 1)
        for (int m = 0; m <= 4 * k - 6; ++m)
            loci.at(std::size_t(m)) = HiddenLocus();
    for (int i = 0; i < 4; ++i) {
        // Character k's four pictures fall on loci 4k - 5 to 4k - 2, which are frames 4k - 3 to
        // 4k; for k = 2 these are frames 5 to 8. For k = 1 the bulb's locus would be -1 and is
        // skipped, because the bulb is the element's icon for frame 1.
        const int m = 4 * (k - 1) + i - 1;
        if (m >= 0)
            loci.at(std::size_t(m)) = PictureLocus(base + i);
    }
    // Only the first character starts with an icon of its own; the rest pass 0xFFFF, in line with
    // the preview, where they are invisible at frame 1.
    AddElement(x, y, k == 1 ? base : 0xFFFF, std::move(loci));
}

// ---- FlashBulb ----

FlashBulbEffect::FlashBulbEffect(const DynamicTextParams& params) : DynamicTextEffectBase(params)
{
    SetFrameCount(StepsPerChar() * CharCount());
}

void FlashBulbEffect::TransformPreviewChar(int frame, std::unique_ptr<TLedBitmap>& glyph, int&,
                                           int&)
{
    // Six frames per character: frame % 6 = 1 to 3 show bulb, filament and line, 4 and 5 set the
    // preview background to 1 and 2, and the sixth sets it back to 0 with the glyph shown.
    const int c = (frame + 5) / 6;
    const int k = CharIndex();
    if (k > c) {
        glyph = Invisible(*glyph);
        return;
    }
    if (k < c)
        return;
    switch (frame % 6) {
    case 1:
    case 2:
    case 3:
        glyph = LightPicture(*glyph, frame % 6 - 1, Params().FontColor);
        break;
    case 4:
        SetPreviewBackground(1);
        break;
    case 5:
        SetPreviewBackground(2);
        break;
    default:
        SetPreviewBackground(0);
        break;
    }
}

void FlashBulbEffect::MakeCharBinary(const TLedBitmap& glyph, int x, int y)
{
    const int k = CharIndex();
    // The two flash pictures cover the whole text area and are at least 1 by 1.
    const int areaWidth = std::max(TextArea().Width, 1),
              areaHeight = std::max(TextArea().Height, 1);
    Pictures pictures;
    for (int i = 0; i < 3; ++i)
        pictures.push_back(LightPicture(glyph, i, Params().FontColor));
    pictures.push_back(std::make_unique<TLedBitmap>(areaWidth, areaHeight));
    pictures.back()->fill(Params().FontColor.Argb());
    pictures.push_back(std::make_unique<TLedBitmap>(areaWidth, areaHeight));
    pictures.back()->fill(TLedColor::Create(0x00FFFF).Argb());
    pictures.push_back(Stretched(glyph, 0, 0));
    const int base = AddAll(*this, pictures);

    // The flash is drawn from the text area's corner: the element jumps there and back in one
    // frame each, so the jump cannot be spread over frames. A character further than a byte's
    // move from the corner jumps 127 pixels each way (the flash then starts that far left of
    // it or above it) and comes back exactly to its place.
    const int jumpX = std::clamp(x, -127, 127);
    // For example, x = 200 gives a jump of 127, so the flash is drawn from x = 73.
    const int jumpY = std::clamp(y, -127, 127);
    if (jumpX != x || jumpY != y)
        CountClampedMove();

    LocusList loci(std::size_t(std::max(FrameCount() - 1, 0)), ZeroLocus());
    // Character k is hidden on frames 2 to 6k - 6 (loci 0 to 6k - 8).
    if (k > 1)
        for (int m = 0; m <= 6 * k - 8; ++m)
            loci.at(std::size_t(m)) = HiddenLocus();
    for (int i = 0; i < 6; ++i) {
        // Character k's six loci are 6k - 7 to 6k - 2, which are frames 6k - 5 to 6k; k = 2 uses
        // frames 7 to 12.
        const int m = 6 * (k - 1) + i - 1;
        if (m < 0)
            continue;
        LOCUSPARADCB locus = PictureLocus(base + i);
        // Picture 3, the first flash, jumps to the corner; picture 4 stays there; picture 5, the
        // glyph, jumps back. The values fit qint8 because they are clamped to ±127.
        if (i == 3) {
            locus.DeltaX = qint8(-jumpX);
            locus.DeltaY = qint8(-jumpY);
        } else if (i == 5) {
            locus.DeltaX = qint8(jumpX);
            locus.DeltaY = qint8(jumpY);
        }
        loci.at(std::size_t(m)) = locus;
    }
    AddElement(x, y, k == 1 ? base : 0xFFFF, std::move(loci));
}

// ---- stepped pictures: Spring and RollOver ----

void SteppedPictureEffect::MakeSteppedCharBinary(const TLedBitmap& glyph, int x, int y, int steps)
{
    const int k = CharIndex();
    Pictures pictures;
    // Picture i is step (i + 1) % steps, so picture 0 is step 1 and the last picture is step 0.
    for (int i = 0; i < steps; ++i)
        pictures.push_back(StepPicture(glyph, (i + 1) % steps));
    // Sizes are kept because AddAll moves the pictures out of the vector.
    std::vector<QSize> sizes;
    for (const auto& p : pictures)
        sizes.push_back(p->size());
    const int base = AddAll(*this, pictures);

    const std::size_t count = std::size_t(std::max(FrameCount() - 1, 0));
    LocusList loci(count, ZeroLocus());
    std::vector<QPoint> moves(count);
    // Character k is hidden on frames 2 to k - 1 (loci 0 to k - 3), so each character starts one
    // frame after the one before it.
    for (int m = 0; m <= k - 3; ++m)
        loci.at(std::size_t(m)) = HiddenLocus();
    for (int i = 0; i < steps; ++i) {
        // Picture i goes to locus k + i - 2, which is frame k + i. For k = 1, picture 0 is skipped
        // here and shows as the element's icon on frame 1.
        const int m = k + i - 2;
        if (m < 0)
            continue;
        // Each move centres the picture on the one shown before it; the first is centred on the
        // glyph itself. A 16-high picture followed by a 48-high one moves by -16.
        const QSize previous = i == 0 ? glyph.size() : sizes[std::size_t(i - 1)];
        const QSize now = sizes[std::size_t(i)];
        loci.at(std::size_t(m)) = PictureLocus(base + i);
        moves.at(std::size_t(m)) =
            QPoint((previous.width() - now.width()) / 2, (previous.height() - now.height()) / 2);
    }
    StoreMoves(loci, moves);
    AddElement(x, y, k == 1 ? base : 0xFFFF, std::move(loci));
}

SpringEffect::SpringEffect(const DynamicTextParams& params) : SteppedPictureEffect(params)
{
    // Each character starts a frame after the one before, so the frame count grows by one per
    // character.
    SetFrameCount(CharCount() + 4);
}

std::unique_ptr<TLedBitmap> SpringEffect::StepPicture(const TLedBitmap& glyph, int step) const
{
    return SpringPicture(glyph, step);
}

void SpringEffect::TransformPreviewChar(int frame, std::unique_ptr<TLedBitmap>& glyph, int& y, int&)
{
    const int k = CharIndex();
    // Characters wait invisible until frame k. With more than one character, each shows its plain
    // glyph after its five frames, while a single character keeps cycling.
    if (k > frame) {
        glyph = Invisible(*glyph);
        return;
    }
    if (frame >= k + 5 && CharCount() > 1)
        return;
    auto picture = SpringPicture(*glyph, (frame - k + 1) % 5);
    // Only y moves, because the spring stretches up and down: a 48-high picture from a 16-high
    // glyph starts 16 rows higher.
    y += (glyph->height() - picture->height()) / 2;
    glyph = std::move(picture);
}

void SpringEffect::MakeCharBinary(const TLedBitmap& glyph, int x, int y)
{
    // The spring only stretches up and down: its pictures keep the glyph's width.
    MakeSteppedCharBinary(glyph, x, y, StepsPerChar());
}

RollOverEffect::RollOverEffect(const DynamicTextParams& params) : SteppedPictureEffect(params)
{
    SetFrameCount(CharCount() + 19);
}

std::unique_ptr<TLedBitmap> RollOverEffect::StepPicture(const TLedBitmap& glyph, int step) const
{
    return RollOverPicture(glyph, step);
}

void RollOverEffect::TransformPreviewChar(int frame, std::unique_ptr<TLedBitmap>& glyph, int& y,
                                          int& x)
{
    const int k = CharIndex();
    if (k > frame) {
        glyph = Invisible(*glyph);
        return;
    }
    // Twenty pictures follow from frame k. A single character repeats them; otherwise the
    // character settles on its glyph.
    if (frame < k + 20 || CharCount() == 1) {
        auto picture = RollOverPicture(*glyph, (frame - k + 1) % 20);
        Centre(*glyph, *picture, x, y);
        glyph = std::move(picture);
    }
}

void RollOverEffect::MakeCharBinary(const TLedBitmap& glyph, int x, int y)
{
    MakeSteppedCharBinary(glyph, x, y, StepsPerChar());
}

// ---- Domino ----

DominoEffect::DominoEffect(const DynamicTextParams& params) : DynamicTextEffectBase(params)
{
    // Each character starts two frames after the one before and turns through 13 pictures.
    SetFrameCount(2 * CharCount() + 11);
}

void DominoEffect::TransformPreviewChar(int frame, std::unique_ptr<TLedBitmap>& glyph, int&, int&)
{
    const int k = CharIndex();
    if (CharCount() > 1 && frame >= 2 * k + 13)
        return;
    // j is the character's picture at this frame. C++ % keeps the sign, so before frame 2k - 2 j
    // is negative and the glyph stays upright.
    const int j = (frame - 2 * k + 2) % 13;
    if (j < 0 || DominoAngle(j, AngleStep()) == 0.0f)
        return;
    glyph = DominoPicture(*glyph, j, AngleStep());
}

void DominoEffect::MakeCharBinary(const TLedBitmap& glyph, int x, int y)
{
    const int k = CharIndex();
    Pictures pictures;
    // Pictures 0 to 11 are j = 1 to 12, and picture 12 is j = 0. Every character, not only the
    // first, takes picture 0, which is upright, as its icon.
    for (int i = 0; i < 13; ++i)
        pictures.push_back(DominoPicture(glyph, (i + 1) % 13, AngleStep()));
    const int base = AddAll(*this, pictures);
    LocusList loci(std::size_t(std::max(FrameCount() - 1, 0)), ZeroLocus());
    for (int i = 0; i < 13; ++i) {
        // Picture i falls on locus 2k + i - 3, which is frame 2k + i - 1, matching the preview's j
        // = frame - 2k + 2 = i + 1. For k = 1, picture 0 is the icon for frame 1.
        const int m = 2 * k + i - 3;
        if (m >= 0)
            loci.at(std::size_t(m)) = PictureLocus(base + i);
    }
    AddElement(x, y, base, std::move(loci));
}
