// What the project tree's tests share: the check that the tree mirrors the screens it shows.
#pragma once

#include "model/project/TLedFactory.h"
#include "model/regions/TRegionInfo.h"
#include "ui/mainwindow/TProjectTree.h"
#include "ui/mainwindow/TProjectTreeRules.h"

#include <gtest/gtest.h>

namespace projecttreetest {

// Every node's data - 1 indexes the list it mirrors, every text is its object's name, every
// node knows its object and the tree answers every object's node.
inline void ExpectTreeMirrorsModel(const TProjectTree& tree, TLedFactoryList& screens)
{
    ASSERT_EQ(tree.topLevelItemCount(), screens.Count());
    for (int s = 0; s < screens.Count(); ++s) {
        QTreeWidgetItem* screenNode = tree.topLevelItem(s);
        TLedFactory* screen = screens[s];
        SCOPED_TRACE(screen->Settings().Name().toStdString());
        EXPECT_EQ(TProjectTree::NodeData(screenNode), s + 1);
        EXPECT_EQ(screenNode->text(0), screen->Settings().Name());
        EXPECT_EQ(tree.TreeNode(screen), screenNode);
        EXPECT_EQ(TProjectTree::ScreenOfNode(screenNode), screen);
        ASSERT_EQ(screenNode->childCount(), screen->Programs().Count());
        for (int p = 0; p < screen->Programs().Count(); ++p) {
            QTreeWidgetItem* programNode = screenNode->child(p);
            TProgramInfo* program = screen->Programs()[p];
            EXPECT_EQ(TProjectTree::NodeData(programNode), p + 1);
            EXPECT_EQ(programNode->text(0), program->Name());
            EXPECT_EQ(tree.TreeNode(program), programNode);
            EXPECT_EQ(TProjectTree::ProgramOfNode(programNode), program);
            ASSERT_EQ(programNode->childCount(), program->Regions().Count());
            for (int r = 0; r < program->Regions().Count(); ++r) {
                QTreeWidgetItem* regionNode = programNode->child(r);
                TRegionInfo* region = program->Regions()[r];
                EXPECT_EQ(TProjectTree::NodeData(regionNode), r + 1);
                EXPECT_EQ(regionNode->text(0), region->Name());
                EXPECT_EQ(tree.TreeNode(region), regionNode);
                EXPECT_EQ(TProjectTree::RegionOfNode(regionNode), region);
                EXPECT_EQ(TProjectTree::NodeImage(regionNode),
                          TProjectTree::GetRegionImageIndex(region->RegionType()));
            }
        }
    }
}

inline QStringList Names(const QTreeWidgetItem* parent)
{
    return TProjectTreeRules::ChildTexts(parent);
}

} // namespace projecttreetest
