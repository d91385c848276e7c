// The small pictures of the text tool bars (alignments, styles), drawn once in code so the
// editors need no image files and look the same on every machine.
#pragma once

#include <QIcon>

class QToolButton;
class QWidget;

namespace ToolIcons {

enum class Kind
{
    AlignLeft,
    AlignCenter,
    AlignRight,
    Bold,
    Italic,
    Underline,
    Top,
    VCenter,
    Bottom,
    NewFile,
    Picture,
    Grid,
    Word,
    Excel,
    Delete,
    Up,
    Down,
};

QIcon Icon(Kind kind);

// A flat tool-bar button showing `kind`'s picture; `name` is its object name, by which the
// language files reach it.
QToolButton* Button(QWidget* parent, const char* name, Kind kind, bool checkable);

} // namespace ToolIcons
