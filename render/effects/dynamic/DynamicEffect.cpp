// The common lists of a card-played animation, its card limits, its moves and its random draws.
#include "render/effects/dynamic/DynamicEffect.h"

#include "core/Exception.h"
#include "core/cardmodels/TCardModelInfo.h"
#include "core/color/TColorFilter.h"

#include <QMutex>
#include <QPainter>

#include <algorithm>

// The card model's capacity is given in kilobytes, so 256 becomes 262144 bytes. A capacity of 0 or
// below gives MaxBytes 0, and CheckLimits then skips the byte check.
DynamicEffectLimits DynamicEffectLimits::FromCardModel(const TCardModelInfo& info)
{
    DynamicEffectLimits limits;
    limits.MaxBytes = info.CapacityKB > 0 ? info.CapacityKB * 1024 : 0;
    return limits;
}

// Each call appends one icon record and one picture, so the icon index returned also indexes the
// record pushed here.
int DynamicEffect::AddIcon(std::unique_ptr<TLedBitmap> picture)
{
    // Compositing keeps the picture's size, so the record below takes the final width and height.
    MakeOpaqueOnBackground(*picture);
    mIconRecords.push_back(ICOPARADCB::Create(quint16(std::clamp(picture->width(), 0, 0xFFFF)),
                                              quint16(std::clamp(picture->height(), 0, 0xFFFF))));
    return mIcons.Add(std::move(picture));
}

qint64 DynamicEffect::CardBytes() const
{
    // Worked example: 3 elements, 2 icons of 20x8 and 16x16, and locus lists of 10 and 5. That
    // gives 36 + 16 = 52 bytes, then 8 * 15 = 120 for the loci, and 2 * 2 * 8 + 2 * 1 * 16 = 64
    // for the icon words, 236 bytes in all.
    qint64 bytes = 12 * qint64(mElements.size()) + 8 * qint64(mIconRecords.size());
    for (const LocusList& loci : mLoci)
        bytes += 8 * qint64(loci.size());
    for (const ICOPARADCB& icon : mIconRecords)
        bytes += 2 * ((qint64(icon.Width) + 15) / 16) * icon.Height;
    return bytes;
}

void DynamicEffect::CheckLimits(const QString& ownerName, const DynamicEffectLimits& limits) const
{
    // The lambda throws, so only the first limit exceeded is reported and the checks after it do
    // not run.
    auto refuse = [&ownerName](const QString& what, qint64 count, qint64 most) {
        throw Exception(
            QStringLiteral("The dynamic effect of \"%1\" has %2 %3; the card takes at most %4.")
                .arg(ownerName)
                .arg(count)
                .arg(what)
                .arg(most));
    };
    if (qint64(mElements.size()) > DynamicEffectLimits::kMaxElements)
        refuse(QStringLiteral("elements"), qint64(mElements.size()),
               DynamicEffectLimits::kMaxElements);
    if (qint64(mIconRecords.size()) > DynamicEffectLimits::kMaxIcons)
        refuse(QStringLiteral("icons"), qint64(mIconRecords.size()),
               DynamicEffectLimits::kMaxIcons);
    if (mFrameCount > DynamicEffectLimits::kMaxFrames)
        refuse(QStringLiteral("frames"), mFrameCount, DynamicEffectLimits::kMaxFrames);
    for (const LocusList& loci : mLoci)
        if (qint64(loci.size()) > DynamicEffectLimits::kMaxLociPerElement)
            refuse(QStringLiteral("steps in one element"), qint64(loci.size()),
                   DynamicEffectLimits::kMaxLociPerElement);
    // The byte total is worked out only when the card states a capacity.
    if (limits.MaxBytes > 0) {
        const qint64 bytes = CardBytes();
        if (bytes > limits.MaxBytes)
            refuse(QStringLiteral("bytes of card data"), bytes, limits.MaxBytes);
    }
}

// The picture is changed in place. It is converted to 32-bit ARGB first so that each scan line can
// be read as QRgb values.
void MakeOpaqueOnBackground(QImage& picture)
{
    if (picture.format() != QImage::Format_ARGB32)
        picture = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb background = TColorFilter::DefaultBackgroundColor().Argb();
    const int br = qRed(background), bg = qGreen(background), bb = qBlue(background);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = row[x];
            const int a = qAlpha(p);
            // Opaque pixels are left as they are. Fully transparent pixels become the background
            // with its alpha forced to 255.
            if (a == 255)
                continue;
            if (a == 0) {
                row[x] = background | 0xFF000000u;
                continue;
            }
            // Straight (not premultiplied) alpha over the opaque background.
            row[x] = qRgb((qRed(p) * a + br * (255 - a) + 127) / 255,
                          (qGreen(p) * a + bg * (255 - a) + 127) / 255,
                          (qBlue(p) * a + bb * (255 - a) + 127) / 255);
        }
    }
}

// Worked example: actual 0, wanted 300. The first call stores 127 and leaves actual at 127; the
// next stores 127 (actual 254); the third stores 46. The function only ever sets `clamped` and
// never clears it, so the caller resets it.
qint8 StepTowards(int& actual, int wanted, bool& clamped)
{
    const int move = wanted - actual;
    const int stored = std::clamp(move, -127, 127);
    if (stored != move)
        clamped = true;
    actual += stored;
    return qint8(stored);
}

namespace {

// This lock guards the seed source, which lives as a function-local static.
QMutex gSeedLock;
EffectRandom::SeedSource& SeedSourceSlot()
{
    static EffectRandom::SeedSource source;
    return source;
}

} // namespace

// The source is called while the lock is held. Without a source, two 32-bit draws from the system
// device are joined into one 64-bit seed.
quint64 EffectRandom::NewSeed()
{
    {
        QMutexLocker lock(&gSeedLock);
        if (SeedSourceSlot())
            return SeedSourceSlot()();
    }
    std::random_device device;
    return (quint64(device()) << 32) | device();
}

// Storing an empty function makes the check in NewSeed false, which brings the device back.
void EffectRandom::SetSeedSource(SeedSource source)
{
    QMutexLocker lock(&gSeedLock);
    SeedSourceSlot() = std::move(source);
}
