// The region kinds' tables: every type code of the model's table has its region, its content
// builder and file, its window row (tree image, insert command, option frame) and its texts in
// both shipped language files, and no layer knows a kind the model does not. The project tree
// draws one picture per kind.
#include "ui/mainwindow/RegionKindsUi.h"

#include "content/cardfiles/RegionContentKinds.h"
#include "core/Exception.h"
#include "model/project/RegionFactory.h"
#include "model/project/TProgramInfo.h"
#include "model/regions/RegionKinds.h"
#include "model/regions/TRegionInfo.h"
#include "tests/support/ShippedLanguage.h"
#include "ui/mainwindow/TMainCommandTable.h"
#include "ui/mainwindow/TProjectTree.h"

#include <QSet>
#include <QTreeWidgetItem>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kSection = QStringLiteral("TMainForm");

bool IsToolButtonOf(const char* button, TCommandId command)
{
    for (const TToolButtonInfo& info : TMainCommandTable::ToolButtons())
        if (info.Name && qstrcmp(info.Name, button) == 0)
            return info.Command == command;
    return false;
}

} // namespace

TEST(RegionKindsTest, EveryKindHasEveryPiece)
{
    ASSERT_FALSE(RegionKinds::All().isEmpty());
    QSet<int> treeImages;
    for (const TRegionKind& kind : RegionKinds::All()) {
        SCOPED_TRACE(kind.TypeCode);
        EXPECT_EQ(RegionKinds::Find(kind.TypeCode), &kind);

        const std::unique_ptr<TRegionInfo> region =
            RegionFactory::Create(kind.TypeCode, nullptr, 32, 128);
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(region->RegionType(), kind.TypeCode);
        EXPECT_NE(kind.MaxOfType, nullptr);

        // The builder hands the kind's matrix a source read from the region.
        const TRegionContentKind& content = RegionContentKinds::Get(kind.TypeCode);
        ASSERT_NE(content.MakeResult, nullptr);
        ASSERT_NE(content.MakeContentFile, nullptr);
        int sources = 0;
        content.MakeResult(*region, [&](const MatrixSource& source) {
            sources += source.has_value() ? 1 : 0;
            return std::unique_ptr<BinaryMatrixInfo>();
        });
        EXPECT_EQ(sources, 1);

        const TRegionKindUi* shown = RegionKindsUi::Find(kind.TypeCode);
        ASSERT_NE(shown, nullptr);
        // Images 0 to 2 are the screen's, the program's and the plain tile.
        EXPECT_GT(shown->TreeImage, 2);
        EXPECT_FALSE(treeImages.contains(shown->TreeImage)) << "two kinds share a tree image";
        treeImages.insert(shown->TreeImage);
        if (shown->ToolButton) {
            EXPECT_TRUE(IsToolButtonOf(shown->ToolButton, shown->InsertCommand))
                << shown->ToolButton;
        }

        // The frame is named, shows a region of its kind and lets go of it again.
        const std::unique_ptr<QWidget> frame(shown->MakeFrame());
        ASSERT_NE(frame, nullptr);
        EXPECT_NE(QByteArray(shown->FrameName), QByteArray());
        shown->SetColors(frame.get(), 3, 0);
        shown->ShowRegion(frame.get(), region.get());
        shown->ShowRegion(frame.get(), nullptr);
    }
}

TEST(RegionKindsTest, NoLayerKnowsAKindTheModelLacks)
{
    for (const TRegionContentKind& content : RegionContentKinds::All())
        EXPECT_NE(RegionKinds::Find(content.TypeCode), nullptr) << content.TypeCode;
    for (const TRegionKindUi& shown : RegionKindsUi::All())
        EXPECT_NE(RegionKinds::Find(shown.TypeCode), nullptr) << shown.TypeCode;
    EXPECT_EQ(RegionContentKinds::All().size(), RegionKinds::All().size());
    EXPECT_EQ(RegionKindsUi::All().size(), RegionKinds::All().size());

    // A code no table knows: no region, no card data, no window row.
    EXPECT_EQ(RegionFactory::Create(7, nullptr, 32, 128), nullptr);
    EXPECT_THROW(RegionContentKinds::Get(7), Exception);
    EXPECT_EQ(RegionKindsUi::Find(7), nullptr);
    EXPECT_EQ(TProjectTree::GetRegionImageIndex(7), -1);
}

TEST(RegionKindsTest, EveryKindsTextsStandInBothLanguageFiles)
{
    for (const int language : {2052, 1033}) {
        SCOPED_TRACE(language);
        ShippedLanguage shipped(language);
        ASSERT_TRUE(shipped.IsActive());
        const QString missing = QStringLiteral("\x01missing");
        auto has = [&](const QString& key) {
            return shipped.Handler().GetText(kSection, key, missing) != missing;
        };
        for (const TRegionKind& kind : RegionKinds::All()) {
            SCOPED_TRACE(kind.TypeCode);
            const TRegionKindUi* shown = RegionKindsUi::Find(kind.TypeCode);
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(has(QLatin1String(kind.NameKey))) << kind.NameKey;
            const QString command = TMainCommandTable::Name(shown->InsertCommand);
            EXPECT_TRUE(has(command + QStringLiteral(".Caption"))) << command.toStdString();
            if (shown->ToolButton) {
                EXPECT_TRUE(has(QLatin1String(shown->ToolButton) + QStringLiteral(".Caption")))
                    << shown->ToolButton;
            }
        }
    }
}

// A project opens with thousands of region nodes: each kind's picture is drawn once per tree
// and every node of the kind shows that same picture.
TEST(RegionKindsTest, TreeDrawsOnePicturePerKind)
{
    TProjectTree tree;
    TProgramInfo program(nullptr, 32, 128);
    for (int round = 0; round < 2; ++round)
        for (const TRegionKind& kind : RegionKinds::All())
            program.Regions().Add(RegionFactory::Create(kind.TypeCode, nullptr, 32, 128));
    auto* programNode = new QTreeWidgetItem(&tree);
    int counter = 0;
    for (TRegionInfo* region : program.Regions())
        tree.AddRegionNode(programNode, *region, counter);

    const int kinds = int(RegionKinds::All().size());
    ASSERT_EQ(programNode->childCount(), 2 * kinds);
    QSet<qint64> pictures;
    for (int i = 0; i < kinds; ++i) {
        const QIcon first = programNode->child(i)->icon(0);
        const QIcon second = programNode->child(kinds + i)->icon(0);
        ASSERT_FALSE(first.isNull());
        EXPECT_EQ(first.cacheKey(), second.cacheKey());
        pictures.insert(first.cacheKey());
    }
    EXPECT_EQ(pictures.size(), kinds);
}
