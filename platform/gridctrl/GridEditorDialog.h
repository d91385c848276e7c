// The grid editor: a dialog that edits a grid's rows, columns, cell texts, font, text and cell
// colours (of the selected cells, or of the grid), column widths, row height and line colour.
// The colours offered are those the screen's colour mode shows. The dialog's texts come from the
// window that opens it, in the program's current language.
#pragma once

#include "platform/gridctrl/GridDocument.h"

#include <QDialog>

class QComboBox;
class QSpinBox;
class QTableWidget;

// The texts the editor shows; the built-in ones are the program's own defaults.
struct GridEditorTexts
{
    QString caption = QStringLiteral(u"表格");
    QString rows = QStringLiteral(u"行数");
    QString columns = QStringLiteral(u"列数");
    QString rowHeight = QStringLiteral(u"行高");
    QString columnWidth = QStringLiteral(u"当前列宽");
    QString textColor = QStringLiteral(u"文字");
    QString cellColor = QStringLiteral(u"单元格");
    QString lineColor = QStringLiteral(u"线条");
    QString font = QStringLiteral(u"字体...");
};

class GridEditorDialog : public QDialog
{
public:
    GridEditorDialog(const GridDocument& document, int colorMode, QWidget* parent = nullptr,
                     const GridEditorTexts& texts = {});

    // The colours of a screen's colour mode: 0 single colour (red), 1 dual colour (red, green
    // and yellow), 2 full colour (a set of common colours); black (an unlit LED) is always
    // first. A mode outside these is taken as single colour.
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
    // The colour lists: text, cell and line colours (each shows the grid's colour).
    QComboBox* TextColorBox() const { return mTextColor; }
    QComboBox* CellColorBox() const { return mCellColor; }
    QComboBox* LineColorBox() const { return mLineColor; }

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
    QComboBox* mTextColor = nullptr;
    QComboBox* mCellColor = nullptr;
    QComboBox* mLineColor = nullptr;
};
