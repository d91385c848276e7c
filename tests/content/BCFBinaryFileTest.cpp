// Background files built the whole way from a program: its animated background made by the
// effect over the screen, converted by the background matrix and written by the file, against a
// file worked out by hand, and every background kind through the structural reader.
#include "content/cardfiles/BCFBinaryFile.h"

#include "content/matrices/DynamicBinaryMatrixInfo.h"
#include "content/matrices/TypeMatrixPickerManager.h"
#include "model/project/TProgramInfo.h"
#include "render/effects/dynamic/DynamicEffectType.h"
#include "render/effects/dynamic/EffectsManager.h"
#include "tests/content/CardFileStructure.h"
#include "tests/content/CardFileTestSupport.h"
#include "tests/content/MatrixTestSupport.h"

#include <gtest/gtest.h>

using namespace CardFileStructure;

namespace {

class BCFBinaryFileTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        RegisterMatrixKinds();
        RegisterDynamicEffects();
    }

    // The background file of a program with `style` on a screen of width x height in `colours`.
    QByteArray Build(DynamicBackgroundEffectType style, int width, int height, int colours,
                     bool bigEndianWords)
    {
        auto screen = MatrixTest::MakeScreen(0, 1.0f);
        screen->SetColorMode(uint8_t(colours - 1));
        screen->ApplyColorFilter();
        TProgramInfo program(nullptr, height, width);
        program.SetName(QStringLiteral("Program 1"));
        program.SetDynamicBackgroundStyle(style);
        program.SetDynamicBackgroundSpeed(5);
        TypeMatrixPickerManager picker;
        const TProgramInfo* source = &program;
        const auto made = picker.Make(mtDynamicBackground, MatrixSource(source), screen.get(),
                                      QRect(0, 0, width, height), quint8(colours));
        const auto* result = dynamic_cast<const DynamicBinaryMatrixInfo*>(made.get());
        EXPECT_NE(result, nullptr);
        if (!result)
            return QByteArray();
        BCFBinaryFile file(result);
        file.SetBigEndianWords(bigEndianWords);
        return CardFileTestSupport::Bytes(file);
    }
};

} // namespace

TEST_F(BCFBinaryFileTest, SingleScanOn32x8MatchesTheHandWorkedFile)
{
    const QByteArray little = Build(SingleScan, 32, 8, 3, false);
    EXPECT_EQ(little.toHex(' '),
              ReadHexFixture(QStringLiteral("bcf_single_scan_32x8_full.hex")).toHex(' '));
    ExpectSound(little, "BCF");

    // Words high byte first: only the icon words (from file 76) change, pair by pair.
    const QByteArray big = Build(SingleScan, 32, 8, 3, true);
    ExpectSound(big, "BCF");
    EXPECT_EQ(big.mid(76, 4).toHex(' '), QByteArray("00 f0 00 f0"));
    const QStringList differences = WordOrderDifferences(little, big, 76);
    EXPECT_TRUE(differences.isEmpty()) << differences.join(u';').toStdString();
    EXPECT_NE(little, big);
}

TEST_F(BCFBinaryFileTest, EveryBackgroundKindGivesASoundFile)
{
    struct Screen
    {
        int width, height, colours;
    };
    // A narrow, tall screen leaves the arrows without elements.
    const Screen screens[] = {{32, 8, 1}, {64, 32, 3}, {16, 48, 2}};
    for (const Screen& s : screens)
        for (int ordinal = 0; ordinal < kDynamicBackgroundEffectTypeCount; ++ordinal) {
            const auto style = DynamicBackgroundEffectType(ordinal);
            SCOPED_TRACE(testing::Message()
                         << DynamicEffectTypes::BackgroundName(style).toStdString() << " on "
                         << s.width << " x " << s.height << " in " << s.colours << " colours");
            const QByteArray bytes = Build(style, s.width, s.height, s.colours, false);
            ExpectSound(bytes, "BCF");
            // The loci and icon words fill the file to its end.
            if (bytes.size() >= 30 && U16(bytes, 16) > 0) {
                const int icons = U16(bytes, 16);
                const qint64 lastIcon = U32(bytes, 20) + 12 * U16(bytes, 14) + 8 * (icons - 1);
                const qint64 words = U32(bytes, int(lastIcon));
                const int w = U16(bytes, int(lastIcon) + 4), h = U16(bytes, int(lastIcon) + 6);
                EXPECT_EQ(words + (w + 15) / 16 * 2 * h * s.colours, bytes.size());
            }
        }
}
