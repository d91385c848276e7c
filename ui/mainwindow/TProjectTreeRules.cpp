// The project tree's rules: the popup's enabling, renames in place and the picture library's
// categories.
#include "ui/mainwindow/TProjectTreeRules.h"

#include "ui/mainwindow/TProjectTree.h"

#include <QTreeWidgetItem>

#include <algorithm>

// Each entry pairs a language key with the default text used when the key has no translation.
const TProjectTreeRules::LibraryText TProjectTreeRules::kLibraryRoots[2] = {
    {"treePictures.Pictures", u"图片"},
    {"treePictures.Animations", u"动画"},
};

// The array is in tree order, so an entry's index is the category number that LibraryEntryName
// puts into a name.
const TProjectTreeRules::LibraryText
    TProjectTreeRules::kLibraryCategories[TProjectTreeRules::kLibraryCategoryCount] = {
        {"treePictures.Olympic", u"奥运"},           {"treePictures.Logo", u"标识"},
        {"treePictures.Arrows", u"箭头总汇"},        {"treePictures.StaticLogo", u"静态标识"},
        {"treePictures.StarsAndFlags", u"星与旗帜"}, {"treePictures.SpecialChars", u"特殊字符"},
        {"treePictures.Symbols", u"符号"},           {"treePictures.Life", u"生活"},
        {"treePictures.AnimatedLogo", u"标识动画"},  {"treePictures.Faces", u"表情"},
};

// A null parent gives an empty list; otherwise the texts follow the order of the children.
QStringList TProjectTreeRules::ChildTexts(const QTreeWidgetItem* parent)
{
    QStringList texts;
    if (parent)
        for (int i = 0; i < parent->childCount(); ++i)
            texts.append(parent->child(i)->text(0));
    return texts;
}

// A null node gives null, and a root node gives itself.
const QTreeWidgetItem* TProjectTreeRules::ScreenNodeOf(const QTreeWidgetItem* node)
{
    while (node && node->parent())
        node = node->parent();
    return node;
}

// Example: with one screen, selecting its node enables Rename and CloneScreen but not Delete, so
// the only screen cannot be deleted from the popup. Move and Copy need a program or region node,
// and nothing at all is enabled with no selection.
TProjectTreeRules::MenuStates TProjectTreeRules::PopupStates(const QTreeWidgetItem* selected,
                                                             const QTreeWidgetItem* copySource,
                                                             int screenCount)
{
    MenuStates states;
    if (!selected)
        return states;
    const int level = TProjectTree::GetNodeLevel(selected);
    states.Rename = true;
    // Each entry stands only where it does something: a node without children neither opens
    // nor closes, and the clone takes the whole screen, so it is offered on the screen's node.
    const bool hasChildren = selected->childCount() > 0;
    states.Expand = hasChildren && !selected->isExpanded();
    states.Collapse = hasChildren && selected->isExpanded();
    states.CloneScreen = level == 1;
    states.MoveUp = states.MoveDown = states.Copy = level >= 2;
    states.Delete = level >= 2 || screenCount > 1;
    // Paste works only within the screen the copy came from. A copied region pastes onto a program
    // or region node, a copied program pastes onto any node of that screen, and a copied screen
    // never pastes.
    if (copySource && ScreenNodeOf(copySource) == ScreenNodeOf(selected)) {
        const int copied = TProjectTree::GetNodeLevel(copySource);
        states.Paste = copied == 3 ? level >= 2 : copied == 2;
    }
    return states;
}

// Only screen names are checked against the others, with an exact, case-sensitive match. Example:
// "A" against "A" and "B" gives KeepDuplicate, and an empty text keeps the node at any level.
TProjectTreeRules::Rename TProjectTreeRules::CheckRename(int level, const QString& newText,
                                                         const QStringList& otherScreens,
                                                         bool colonyCard)
{
    if (newText.isEmpty())
        return Rename::Keep;
    if (level != 1)
        return Rename::Apply;
    if (otherScreens.contains(newText))
        return Rename::KeepDuplicate;
    return colonyCard ? Rename::ApplyColony : Rename::Apply;
}

// Example: category text "Logo", category 1 and index 3 give "Logo_1_3".
QString TProjectTreeRules::LibraryEntryName(const QString& categoryText, int category, int index)
{
    return QStringLiteral("%1_%2_%3").arg(categoryText).arg(category).arg(index);
}
