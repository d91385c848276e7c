// The grid editor dialog.
#include "platform/gridctrl/GridEditorDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A list of the palette's colours showing `current`; a colour of the grid the screen's mode
// does not offer (a grid made for another screen) is listed too, so the list never shows a
// colour the grid does not have.
QComboBox* ColourBox(const QList<QColor>& palette, const QColor& current, const char* name,
                     QWidget* parent)
{
    // Each item carries its QColor as data, which the dialog's activated handlers read back. With
    // palette black and red and a blue current colour, the list is black, red, blue with blue
    // shown; an invalid current gives index -1, which shows the first entry.
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    QList<QColor> colours = palette;
    if (current.isValid() && !colours.contains(current))
        colours.append(current);
    for (const QColor& colour : colours) {
        QPixmap swatch(16, 16);
        swatch.fill(colour);
        box->addItem(QIcon(swatch), colour.name(), colour);
    }
    box->setCurrentIndex(std::max(0, int(colours.indexOf(current))));
    return box;
}

// Object names let widgets be found by name.
QLabel* NewLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

// Mode 1 gives four colours, mode 2 eight, any other mode two.
QList<QColor> GridEditorDialog::Palette(int colorMode)
{
    if (colorMode == 1)
        return {Qt::black, Qt::red, Qt::green, Qt::yellow};
    if (colorMode == 2)
        return {Qt::black, Qt::red,  Qt::green,   Qt::yellow,
                Qt::blue,  Qt::cyan, Qt::magenta, Qt::white};
    return {Qt::black, Qt::red};
}

// mDocument is the dialog's own copy; nothing reaches the caller until it reads Document(). The
// size spin boxes use the same limits as GridDocument, 4096 being kMaxCellPixels.
GridEditorDialog::GridEditorDialog(const GridDocument& document, int colorMode, QWidget* parent,
                                   const GridEditorTexts& texts)
    : QDialog(parent), mDocument(document), mPalette(Palette(colorMode))
{
    setObjectName(QStringLiteral("GridEditorDialog"));
    setWindowTitle(texts.caption);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    mRows = new QSpinBox(this);
    mRows->setRange(1, GridDocument::kMaxRows);
    mColumns = new QSpinBox(this);
    mColumns->setRange(1, GridDocument::kMaxColumns);
    mRowHeight = new QSpinBox(this);
    mRowHeight->setRange(1, 4096);
    mColumnWidth = new QSpinBox(this);
    mColumnWidth->setRange(1, 4096);
    form->addRow(NewLabel(texts.rows, "lblRows", this), mRows);
    form->addRow(NewLabel(texts.columns, "lblColumns", this), mColumns);
    form->addRow(NewLabel(texts.rowHeight, "lblRowHeight", this), mRowHeight);
    form->addRow(NewLabel(texts.columnWidth, "lblColumnWidth", this), mColumnWidth);
    layout->addLayout(form);

    auto* colours = new QHBoxLayout;
    auto* text = mTextColor = ColourBox(mPalette, mDocument.textColor, "cmbTextColor", this);
    auto* cell = mCellColor = ColourBox(mPalette, mDocument.cellColor, "cmbCellColor", this);
    auto* line = mLineColor = ColourBox(mPalette, mDocument.lineColor, "cmbLineColor", this);
    auto* font = new QPushButton(texts.font, this);
    font->setObjectName(QStringLiteral("btnFont"));
    colours->addWidget(NewLabel(texts.textColor, "lblTextColor", this));
    colours->addWidget(text);
    colours->addWidget(NewLabel(texts.cellColor, "lblCellColor", this));
    colours->addWidget(cell);
    colours->addWidget(NewLabel(texts.lineColor, "lblLineColor", this));
    colours->addWidget(line);
    colours->addWidget(font);
    layout->addLayout(colours);

    mTable = new QTableWidget(this);
    layout->addWidget(mTable);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Built before the handlers are connected, so filling in the first values cannot trigger a
    // resize.
    Rebuild();
    // Texts typed into the table exist only in its items, and Rebuild clears them, so they are
    // copied into the document first.
    connect(mRows, &QSpinBox::valueChanged, this, [this](int rows) {
        SyncFromTable();
        mDocument.Resize(rows, mDocument.Columns());
        Rebuild();
    });
    connect(mColumns, &QSpinBox::valueChanged, this, [this](int columns) {
        SyncFromTable();
        mDocument.Resize(mDocument.Rows(), columns);
        Rebuild();
    });
    // The row height changes only the document; the table's rows are not resized.
    connect(mRowHeight, &QSpinBox::valueChanged, this,
            [this](int height) { mDocument.SetRowHeight(height); });
    // With no current cell the column is -1, which SetColumnWidth ignores.
    connect(mColumnWidth, &QSpinBox::valueChanged, this, [this](int width) {
        mDocument.SetColumnWidth(mTable->currentColumn(), width);
        mTable->setColumnWidth(mTable->currentColumn(), width);
    });
    // The blocker keeps this display update from writing the width back through the spin box
    // handler.
    connect(mTable, &QTableWidget::currentCellChanged, this, [this](int, int column) {
        if (column >= 0) {
            const QSignalBlocker block(mColumnWidth);
            mColumnWidth->setValue(mDocument.ColumnWidth(column));
        }
    });
    // activated fires only on a user's choice, so setting the list in code never applies a colour.
    connect(text, &QComboBox::activated, this,
            [this, text](int i) { ApplyTextColor(text->itemData(i).value<QColor>()); });
    connect(cell, &QComboBox::activated, this,
            [this, cell](int i) { ApplyCellColor(cell->itemData(i).value<QColor>()); });
    connect(line, &QComboBox::activated, this,
            [this, line](int i) { SetLineColor(line->itemData(i).value<QColor>()); });
    connect(font, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, mDocument.font, this);
        if (ok)
            mDocument.font = chosen;
    });
}

// The blockers stop the spin box setValue calls from re-entering the resize handlers, which would
// rebuild again. clear() deletes every item, so callers sync texts first; the table shows only
// texts, not colours.
void GridEditorDialog::Rebuild()
{
    const QSignalBlocker blockRows(mRows);
    const QSignalBlocker blockColumns(mColumns);
    const QSignalBlocker blockHeight(mRowHeight);
    mRows->setValue(mDocument.Rows());
    mColumns->setValue(mDocument.Columns());
    mRowHeight->setValue(mDocument.RowHeight());
    mTable->clear();
    mTable->setRowCount(mDocument.Rows());
    mTable->setColumnCount(mDocument.Columns());
    for (int r = 0; r < mDocument.Rows(); ++r)
        for (int c = 0; c < mDocument.Columns(); ++c)
            mTable->setItem(r, c, new QTableWidgetItem(mDocument.Cell(r, c).text));
    for (int c = 0; c < mDocument.Columns(); ++c)
        mTable->setColumnWidth(c, mDocument.ColumnWidth(c));
    // The width shown is the current column's, the first one's before a cell is chosen.
    const QSignalBlocker blockWidth(mColumnWidth);
    // currentColumn is -1 before any cell is chosen and can exceed the last column after a shrink;
    // the clamp keeps it a valid index.
    const int column = std::clamp(mTable->currentColumn(), 0, mDocument.Columns() - 1);
    mColumnWidth->setValue(mDocument.ColumnWidth(column));
}

// Bounded by both sizes because it runs before Resize while the table still has the old size.
void GridEditorDialog::SyncFromTable()
{
    for (int r = 0; r < mDocument.Rows() && r < mTable->rowCount(); ++r)
        for (int c = 0; c < mDocument.Columns() && c < mTable->columnCount(); ++c)
            if (const QTableWidgetItem* item = mTable->item(r, c))
                mDocument.Cell(r, c).text = item->text();
}

// With no selection only the grid's colour changes; with one, each selected cell gets its own
// colour and the grid's stays.
void GridEditorDialog::ApplyTextColor(const QColor& color)
{
    const QList<QTableWidgetItem*> selected = mTable->selectedItems();
    if (selected.isEmpty())
        mDocument.textColor = color;
    for (const QTableWidgetItem* item : selected)
        mDocument.Cell(item->row(), item->column()).textColor = color;
}

void GridEditorDialog::ApplyCellColor(const QColor& color)
{
    const QList<QTableWidgetItem*> selected = mTable->selectedItems();
    if (selected.isEmpty())
        mDocument.cellColor = color;
    for (const QTableWidgetItem* item : selected)
        mDocument.Cell(item->row(), item->column()).cellColor = color;
}

// Typed texts reach mDocument only on a resize, so they are copied from the table into this copy;
// mDocument itself is left as it is.
GridDocument GridEditorDialog::Document() const
{
    GridDocument document = mDocument;
    for (int r = 0; r < document.Rows() && r < mTable->rowCount(); ++r)
        for (int c = 0; c < document.Columns() && c < mTable->columnCount(); ++c)
            if (const QTableWidgetItem* item = mTable->item(r, c))
                document.Cell(r, c).text = item->text();
    return document;
}
