/*
 * Builds the grid editor's texts from the "GridEditorDialog" language section. Each label falls
 * back to the value that a default-constructed GridEditorTexts holds.
 */
#include "ui/frames/GridEditorLanguage.h"

#include "core/language/TextSection.h"

// Each key is a control's object name plus ".Caption", except the window title, which uses
// "Caption" alone.
GridEditorTexts GridEditorLanguage::Texts()
{
    const TextSection section(QStringLiteral("GridEditorDialog"));
    const GridEditorTexts defaults;
    GridEditorTexts texts;
    texts.caption = section.Text("Caption", defaults.caption);
    texts.rows = section.Text("lblRows.Caption", defaults.rows);
    texts.columns = section.Text("lblColumns.Caption", defaults.columns);
    texts.rowHeight = section.Text("lblRowHeight.Caption", defaults.rowHeight);
    texts.columnWidth = section.Text("lblColumnWidth.Caption", defaults.columnWidth);
    texts.textColor = section.Text("lblTextColor.Caption", defaults.textColor);
    texts.cellColor = section.Text("lblCellColor.Caption", defaults.cellColor);
    texts.lineColor = section.Text("lblLineColor.Caption", defaults.lineColor);
    texts.font = section.Text("btnFont.Caption", defaults.font);
    return texts;
}
