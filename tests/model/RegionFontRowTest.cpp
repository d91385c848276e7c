// The one font row writer and reader behind every text-showing region kind: the stored font
// columns and text of each kind's row, and a read that finds no row leaving the region alone.
#include "model/regions/RegionFontRow.h"

#include "core/database/DbQuery.h"
#include "core/database/EDatabaseError.h"
#include "core/database/Tdm.h"
#include "model/regions/TClockRegionInfo.h"
#include "model/regions/TFlashTextRegionInfo.h"
#include "model/regions/TTempretureRegionInfo.h"
#include "model/regions/TTimingRegionInfo.h"
#include "model/regions/TWatchRegionInfo.h"

#include "tests/core/ProjectDatabaseFixture.h"

#include <functional>

namespace {

// Sets font, colour and text on a region of the kind and writes its rows; returns the region.
template <typename T>
std::unique_ptr<TRegionInfo> Written(const QFont& font, quint32 colour, const QString& text)
{
    auto region = std::make_unique<T>(nullptr, 64, 128, nullptr);
    region->SetFont(font, colour);
    region->SetText(text);
    region->SaveTo(dm.GetNextId(QStringLiteral("RegionParams")));
    return region;
}

} // namespace

class RegionFontRowTest : public ProjectDatabaseTest
{};

TEST_F(RegionFontRowTest, EveryTextKindStoresTheSameFontColumns)
{
    struct Case
    {
        const char* table;
        std::function<std::unique_ptr<TRegionInfo>(const QFont&, quint32, const QString&)> write;
    };
    const Case cases[] = {
        {"ClockRegionParams", Written<TClockRegionInfo>},
        {"WatchRegionParams", Written<TWatchRegionInfo>},
        {"TimingRegionParams", Written<TTimingRegionInfo>},
        {"TempretureRegionParams", Written<TTempretureRegionInfo>},
        {"FlashTextRegionParams", Written<TFlashTextRegionInfo>},
    };
    // A face name past the 80 characters the row keeps, every style but bold, and a colour
    // with its top bit set (stored as the unsigned value).
    const QString longName = QString(79, QLatin1Char('F')) + QStringLiteral("GH");
    QFont font(longName);
    font.setPointSize(13);
    font.setItalic(true);
    font.setUnderline(true);
    const QString text = QStringLiteral(u"温度 'x'; --");
    OpenNewProject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        c.write(font, 0xFFEEDDCCu, text);
        DbQuery row(
            dm.Connection(),
            QStringLiteral("select * from %1 order by ID desc").arg(QLatin1String(c.table)));
        ASSERT_TRUE(row.Next());
        EXPECT_EQ(row.Text(QStringLiteral("FontName")), longName.left(80));
        EXPECT_EQ(row.Int(QStringLiteral("FontSize")), 13);
        EXPECT_EQ(row.Int64(QStringLiteral("FontColor")), 0xFFEEDDCCll);
        EXPECT_EQ(row.Int(QStringLiteral("FontBold")), 0);
        EXPECT_EQ(row.Int(QStringLiteral("FontItalic")), 1);
        EXPECT_EQ(row.Int(QStringLiteral("FontUnderline")), 1);
        EXPECT_EQ(row.Text(QStringLiteral("Text")), text);
    }
}

TEST_F(RegionFontRowTest, ReadsBackAndAMissingRowChangesNothing)
{
    OpenNewProject();
    const RegionFontRow row(QStringLiteral("TempretureRegionParams"),
                            {QStringLiteral("Mode"), QStringLiteral("TwoLine")});
    QFont font(QStringLiteral("Face"));
    font.setPointSize(9);
    font.setBold(true);
    row.Save(4, font, 0x0000FF, QStringLiteral("t"), {2, 1});

    TLedFont read;
    QString text = QStringLiteral("unchanged");
    int mode = -1;
    int ownReads = 0;
    EXPECT_FALSE(row.Load(5, read, text, [&](const DbQuery&) { ++ownReads; }));
    EXPECT_EQ(text, QStringLiteral("unchanged"));
    EXPECT_EQ(read, TLedFont());
    EXPECT_EQ(ownReads, 0);

    ASSERT_TRUE(row.Load(4, read, text, [&](const DbQuery& q) {
        mode = q.Int(QStringLiteral("Mode"));
        ++ownReads;
    }));
    EXPECT_EQ(read.FaceName(), QStringLiteral("Face"));
    EXPECT_EQ(read.Size, 9);
    EXPECT_EQ(read.Color, 0x0000FFu);
    EXPECT_EQ(read.Bold, 1);
    EXPECT_EQ(read.Italic, 0);
    EXPECT_EQ(text, QStringLiteral("t"));
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(ownReads, 1);
    // A kind column that is not in the row fails the read and leaves the values as they were.
    text = QStringLiteral("kept");
    EXPECT_THROW(
        row.Load(4, read, text, [](const DbQuery& q) { q.Int(QStringLiteral("NumberColor")); }),
        EDatabaseError);
    EXPECT_EQ(text, QStringLiteral("kept"));
}
