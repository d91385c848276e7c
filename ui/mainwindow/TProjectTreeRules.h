// The project tree's rules that need no window: which popup entries a selection enables, what a
// rename in place does, and the centring and library entries of the canvas commands. Tests and
// journeys drive them without clicks. The default names, the card model's limits and a new
// screen's settings are the project's (model/project/ProjectEditRules).
#pragma once

#include <QString>
#include <QStringList>

class QTreeWidgetItem;

class TProjectTreeRules
{
public:
    // The texts of a node's children.
    static QStringList ChildTexts(const QTreeWidgetItem* parent);

    // --- The popup menu.
    struct MenuStates
    {
        bool MoveUp = false;
        bool MoveDown = false;
        bool Delete = false;
        bool Copy = false;
        bool Paste = false;
        bool Expand = false;
        bool Collapse = false;
        bool Rename = false;
        bool CloneScreen = false;
    };
    static MenuStates PopupStates(const QTreeWidgetItem* selected, const QTreeWidgetItem* copySource,
                                  int screenCount);
    // The root node above a node (the node itself at the root).
    static const QTreeWidgetItem* ScreenNodeOf(const QTreeWidgetItem* node);

    // --- Renaming in place.
    enum class Rename
    {
        Keep,          // the node keeps its text, nothing said
        KeepDuplicate, // the node keeps its text with the duplicate-name warning
        Apply,         // the object takes the new name
        ApplyColony,   // the colony card is renamed first, then the screen and the project saved
    };
    // `level` of the node; `otherScreens` the texts of the other root nodes; `colonyCard` when the
    // screen's old name is a colony card's.
    static Rename CheckRename(int level, const QString& newText, const QStringList& otherScreens,
                              bool colonyCard);

    // --- The canvas.
    // Where a frame of `frame` pixels sits in a box of `box` pixels: centred when the box is
    // larger, else at 0 (integer division).
    static int CentredOffset(int box, int frame) { return box > frame ? (box - frame) / 2 : 0; }
    // The library's entry name of a picture: "<category text>_<category>_<index>".
    static QString LibraryEntryName(const QString& categoryText, int category, int index);
    // The categories of the picture library: ten, numbered in tree order under two roots.
    static constexpr int kLibraryCategoryCount = 10;
    static constexpr int kStillCategoryCount = 8;
    struct LibraryText
    {
        const char* Key;
        const char16_t* Default;
    };
    static const LibraryText kLibraryRoots[2];
    static const LibraryText kLibraryCategories[kLibraryCategoryCount];
};
