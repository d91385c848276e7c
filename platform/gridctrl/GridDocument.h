// A grid: a table of texts with its font, text and cell colours, column widths, row height and
// line colour, kept in our own ".cgr" file and drawn into an image. The ".cgr" file is a small
// JSON document:
//   { "format": "dorvessa-grid", "version": 1, "rows": R, "columns": C,
//     "font": { "family": "...", "size": 12, "bold": false, "italic": false },
//     "textColor": "#ff0000", "cellColor": "#000000", "lineColor": "#ff0000",
//     "rowHeight": 16, "columnWidths": [ ... C widths ... ],
//     "cells": [ [ { "text": "...", "textColor": "#...", "cellColor": "#..." }, ... ], ... ] }
// A cell's colours are optional (the grid's are used). Files of another format or a later
// version are refused; grid files of other programs are not read.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

struct GridCell
{
    QString text;
    QColor textColor; // invalid: the grid's
    QColor cellColor; // invalid: the grid's
    bool operator==(const GridCell&) const = default;
};

class GridDocument
{
public:
    static constexpr int kVersion = 1;
    static constexpr int kMaxRows = 1000;
    static constexpr int kMaxColumns = 100;
    static constexpr int kDefaultColumnWidth = 48;
    static constexpr int kDefaultRowHeight = 16;
    static constexpr int kMaxCellPixels = 4096; // a column's width, the row height
    // The drawn grid at most: 16 M pixels (64 MiB), far more than any card screen shows.
    static constexpr qint64 kMaxImagePixels = 16LL * 1024 * 1024;

    GridDocument();

    int Rows() const { return int(mCells.size()); }
    int Columns() const { return int(mColumnWidths.size()); }
    // Resizes the table (clamped to 1 .. the maxima); new cells are empty.
    void Resize(int rows, int columns);
    // The table of texts: rows by columns (a missing part is empty).
    void SetTexts(const QList<QStringList>& table);

    const GridCell& Cell(int row, int column) const { return mCells[row][column]; }
    GridCell& Cell(int row, int column) { return mCells[row][column]; }
    int ColumnWidth(int column) const { return mColumnWidths[column]; }
    void SetColumnWidth(int column, int width);
    int RowHeight() const { return mRowHeight; }
    void SetRowHeight(int height);

    QFont font;
    QColor textColor = Qt::red;
    QColor cellColor = Qt::black;
    QColor lineColor = Qt::red;

    // The whole grid: one pixel of line around and between the cells; a null image when it
    // would be larger than kMaxImagePixels.
    QImage Render() const;
    QSize ImageSize() const;
    // The image's pixels, in 64 bits (the sums of the widths and heights can be large).
    qint64 ImagePixels() const;

    QByteArray ToJson() const;
    // False (with `error`) for bytes that are not a grid of our format and version, or for a
    // grid whose image would be larger than kMaxImagePixels. Load's error names the file.
    bool FromJson(const QByteArray& bytes, QString* error = nullptr);
    bool Save(const QString& fileName, QString* error = nullptr) const;
    bool Load(const QString& fileName, QString* error = nullptr);

    bool operator==(const GridDocument&) const = default;

private:
    QList<QList<GridCell>> mCells;
    QList<int> mColumnWidths;
    int mRowHeight = kDefaultRowHeight;
};
