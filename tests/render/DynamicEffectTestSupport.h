// Helpers of the dynamic-effect tests: the card bytes of an effect's records, and checks that
// hold for every effect.
#pragma once

#include "core/buffers/ByteArrayBuffer.h"
#include "core/cardfiles/DataStructBinaryWriter.h"
#include "render/effects/dynamic/DynamicEffect.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace dynamictest {

inline QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

template <typename Write> QByteArray Bytes(Write write, qint64 capacity = 64)
{
    ByteArrayBuffer buffer(capacity);
    buffer.SetBigEndian(false); // card files are little-endian
    write(buffer);
    return buffer.ToByteArray();
}

// Every record of the effect as the card files hold them, then every icon's pixels: two effects
// with equal bytes give the card the same scene.
inline QByteArray SceneBytes(const DynamicEffect& effect)
{
    qint64 count =
        16 + 12 * qint64(effect.Elements().size()) + 8 * qint64(effect.IconRecords().size());
    for (const auto& loci : effect.Loci())
        count += 8 * qint64(loci.size());
    ByteArrayBuffer buffer(count);
    buffer.SetBigEndian(false);
    buffer.PutInt32(quint32(effect.FrameCount()));
    for (const auto& element : effect.Elements())
        DataStructBinaryWriter::WriteElementPara(buffer, element);
    for (const auto& icon : effect.IconRecords())
        DataStructBinaryWriter::WriteIcoPara(buffer, icon);
    for (const auto& loci : effect.Loci())
        for (const auto& locus : loci)
            DataStructBinaryWriter::WriteLocusPara(buffer, locus);
    QByteArray bytes = buffer.ToByteArray();
    for (const TLedBitmap* icon : effect.Icons())
        bytes.append(reinterpret_cast<const char*>(icon->constBits()), icon->sizeInBytes());
    return bytes;
}

// Lists parallel, icon records matching their pictures, every icon opaque, element locus counts
// matching their lists.
inline void ExpectConsistent(const DynamicEffect& effect)
{
    ASSERT_EQ(effect.Icons().Count(), int(effect.IconRecords().size()));
    ASSERT_EQ(effect.Elements().size(), effect.Loci().size());
    for (int i = 0; i < effect.Icons().Count(); ++i) {
        const TLedBitmap& icon = *effect.Icons()[i];
        EXPECT_EQ(icon.width(), effect.IconRecords()[std::size_t(i)].Width) << "icon " << i;
        EXPECT_EQ(icon.height(), effect.IconRecords()[std::size_t(i)].Height) << "icon " << i;
        EXPECT_EQ(icon.format(), QImage::Format_ARGB32);
        bool opaque = true;
        for (int y = 0; y < icon.height() && opaque; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(icon.constScanLine(y));
            for (int x = 0; x < icon.width(); ++x)
                opaque = opaque && qAlpha(row[x]) == 255;
        }
        EXPECT_TRUE(opaque) << "icon " << i << " has transparent pixels";
    }
    for (std::size_t e = 0; e < effect.Elements().size(); ++e) {
        EXPECT_EQ(effect.Elements()[e].LocusCount, effect.Loci()[e].size()) << "element " << e;
        const quint16 icon = effect.Elements()[e].IconIndex;
        EXPECT_TRUE(icon == 0xFFFF || icon < effect.IconRecords().size()) << "element " << e;
        for (const LOCUSPARADCB& locus : effect.Loci()[e]) {
            if (locus.SetIcon) {
                EXPECT_LT(locus.IconIndex, effect.IconRecords().size());
            }
            if (locus.IconIndex == 0xFFFF) {
                EXPECT_EQ(locus, LOCUSPARADCB::Create(0xFFFF)) << "a hidden step moves nothing";
            }
        }
    }
}

} // namespace dynamictest
