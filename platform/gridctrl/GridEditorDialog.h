// The grid editor: a dialog that edits a grid's rows, columns, cell texts, font, text and cell
// colours (of the selected cells, or of the grid), column widths, row height and line colour.
// The colours offered are those the screen's colour mode shows.
#pragma once

#include "platform/gridctrl/GridDocument.h"

#include <QDialog>

class QComboBox;
class QSpinBox;
class QTableWidget;

class GridEditorDialog : public QDialog
{
public:
    GridEditorDialog(const GridDocument& document, int colorMode, QWidget* parent = nullptr);

    // The colours of a colour mode: 1 red only, 2 full colour (a set of common colours),
    // any other value red, green and yellow; black is always there.
    static QList<QColor> Palette(int colorMode);

    // The grid as edited so far.
    GridDocument Document() const;

    QTableWidget* Table() const { return mTable; }
    QSpinBox* RowsEdit() const { return mRows; }
    QSpinBox* ColumnsEdit() const { return mColumns; }
    // Applies a colour to the selected cells (or the grid when none is selected).
    void ApplyTextColor(const QColor& color);
    void ApplyCellColor(const QColor& color);
    void SetLineColor(const QColor& color) { mDocument.lineColor = color; }

private:
    void SyncFromTable();
    void Rebuild();

    GridDocument mDocument;
    QList<QColor> mPalette;
    QTableWidget* mTable = nullptr;
    QSpinBox* mRows = nullptr;
    QSpinBox* mColumns = nullptr;
    QSpinBox* mRowHeight = nullptr;
    QSpinBox* mColumnWidth = nullptr;
};
