// The grid, its ".cgr" file and its drawing.
#include "platform/gridctrl/GridDocument.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>

namespace {

// The value FromJson requires in "format"; ToJson writes it, so every saved file passes that
// check.
const QString kFormat = QStringLiteral("dorvessa-grid");

// An invalid colour becomes an empty string; ColorFrom reads that back as invalid and takes its
// fallback, so an unset colour stays unset after a save and load.
QString ColorText(const QColor& color)
{
    // "#rrggbb" for an opaque colour, "#aarrggbb" when it has alpha (kept across a save).
    if (!color.isValid())
        return QString();
    // Opaque red gives "#ff0000"; red at alpha 128 gives "#80ff0000".
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

// Any non-string or unparsable value gives an invalid QColor and so the fallback; cells pass an
// invalid fallback, which means the grid's colour.
QColor ColorFrom(const QJsonValue& value, const QColor& fallback)
{
    const QColor color(value.toString());
    return color.isValid() ? color : fallback;
}

// `error` may be null; always false, so callers can return its result directly.
bool Fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

// A 12-pixel font, the same size ToJson writes for a font without a pixel size, and a 3 x 3 grid
// of empty cells at the default widths.
GridDocument::GridDocument()
{
    font.setPixelSize(12);
    Resize(3, 3);
}

// Existing cells and widths are kept where they still fit; new widths get the default and any
// non-positive width is reset. Each row is resized after the row count changes, so new rows get
// `columns` cells too. Resize(0, 200) gives 1 row of 100 columns.
void GridDocument::Resize(int rows, int columns)
{
    rows = std::clamp(rows, 1, kMaxRows);
    columns = std::clamp(columns, 1, kMaxColumns);
    mColumnWidths.resize(columns, kDefaultColumnWidth);
    for (int& width : mColumnWidths)
        if (width <= 0)
            width = kDefaultColumnWidth;
    mCells.resize(rows);
    for (QList<GridCell>& row : mCells)
        row.resize(columns);
}

// The column count is that of the widest row: {{"a","b","c"},{"d"}} gives 2 x 3 with row 1's last
// two cells empty. An empty table gives 1 x 1. Only texts are written, so cell colours stay, and
// rows or columns past the maxima are dropped.
void GridDocument::SetTexts(const QList<QStringList>& table)
{
    int columns = 0;
    for (const QStringList& row : table)
        columns = std::max(columns, int(row.size()));
    Resize(std::max(int(table.size()), 1), std::max(columns, 1));
    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < Columns(); ++c)
            mCells[r][c].text = r < table.size() && c < table[r].size() ? table[r][c] : QString();
}

// A column out of range is ignored; the width is clamped to 1 .. kMaxCellPixels.
void GridDocument::SetColumnWidth(int column, int width)
{
    if (column >= 0 && column < Columns())
        mColumnWidths[column] = std::clamp(width, 1, kMaxCellPixels);
}

void GridDocument::SetRowHeight(int height)
{
    mRowHeight = std::clamp(height, 1, kMaxCellPixels);
}

// One pixel of line on the left and top, then each cell plus the line after it: widths 48, 48, 48
// give 1 + 3 * 49 = 148, and 3 rows of 16 give 1 + 3 * 17 = 52.
QSize GridDocument::ImageSize() const
{
    int width = 1;
    for (int w : mColumnWidths)
        width += w + 1;
    return QSize(width, 1 + Rows() * (mRowHeight + 1));
}

// The same sums as ImageSize in 64 bits, since the product can pass the int range: 100 columns of
// 4096 by 1000 rows of 4096 is about 1.7e12.
qint64 GridDocument::ImagePixels() const
{
    qint64 width = 1;
    for (int w : mColumnWidths)
        width += qint64(w) + 1;
    return width * (1 + qint64(Rows()) * (qint64(mRowHeight) + 1));
}

// The size is checked before the image is allocated. The fill with lineColor is what draws the
// lines, because the cell rectangles leave a one-pixel gap between them.
QImage GridDocument::Render() const
{
    if (ImagePixels() > kMaxImagePixels)
        return QImage();
    QImage image(ImageSize(), QImage::Format_RGB32);
    image.fill(lineColor);
    QPainter painter(&image);
    // Every pixel of a cell is its text colour or its cell colour, never a blend: an LED is on
    // or off, and a smoothed edge between two colours of the screen would be matched to one of
    // them, which thins a dark glyph on a lit cell to a dot and fattens a lit one.
    QFont unsmoothed = font;
    unsmoothed.setStyleStrategy(
        QFont::StyleStrategy(unsmoothed.styleStrategy() | QFont::NoAntialias));
    painter.setFont(unsmoothed);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    int y = 1;
    for (int r = 0; r < Rows(); ++r) {
        int x = 1;
        for (int c = 0; c < Columns(); ++c) {
            const GridCell& cell = mCells[r][c];
            const QRect rect(x, y, mColumnWidths[c], mRowHeight);
            // The cell's own colour when set, else the grid's.
            painter.fillRect(rect, cell.cellColor.isValid() ? cell.cellColor : cellColor);
            painter.setPen(cell.textColor.isValid() ? cell.textColor : textColor);
            painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, cell.text);
            // Past the cell and its line to the next cell.
            x += mColumnWidths[c] + 1;
        }
        y += mRowHeight + 1;
    }
    return image;
}

// A cell's colours are written only when set, so an unset colour reads back as the grid's.
// pixelSize() is -1 for a font sized in points, and 12 is written then.
QByteArray GridDocument::ToJson() const
{
    QJsonObject root;
    root[QStringLiteral("format")] = kFormat;
    root[QStringLiteral("version")] = kVersion;
    root[QStringLiteral("rows")] = Rows();
    root[QStringLiteral("columns")] = Columns();
    QJsonObject fontObject;
    fontObject[QStringLiteral("family")] = font.family();
    fontObject[QStringLiteral("size")] = font.pixelSize() > 0 ? font.pixelSize() : 12;
    fontObject[QStringLiteral("bold")] = font.bold();
    fontObject[QStringLiteral("italic")] = font.italic();
    root[QStringLiteral("font")] = fontObject;
    root[QStringLiteral("textColor")] = ColorText(textColor);
    root[QStringLiteral("cellColor")] = ColorText(cellColor);
    root[QStringLiteral("lineColor")] = ColorText(lineColor);
    root[QStringLiteral("rowHeight")] = mRowHeight;
    QJsonArray widths;
    for (int w : mColumnWidths)
        widths.append(w);
    root[QStringLiteral("columnWidths")] = widths;
    QJsonArray rows;
    for (const QList<GridCell>& row : mCells) {
        QJsonArray cells;
        for (const GridCell& cell : row) {
            QJsonObject object;
            object[QStringLiteral("text")] = cell.text;
            if (cell.textColor.isValid())
                object[QStringLiteral("textColor")] = ColorText(cell.textColor);
            if (cell.cellColor.isValid())
                object[QStringLiteral("cellColor")] = ColorText(cell.cellColor);
            cells.append(object);
        }
        rows.append(cells);
    }
    root[QStringLiteral("cells")] = rows;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Everything is read into a separate document and assigned only at the end, so any failure leaves
// this one unchanged. Missing grid colours fall back to this document's current ones.
bool GridDocument::FromJson(const QByteArray& bytes, QString* error)
{
    QJsonParseError parse;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &parse);
    if (!json.isObject())
        return Fail(error, QStringLiteral("not a grid file: %1").arg(parse.errorString()));
    const QJsonObject root = json.object();
    if (root.value(QStringLiteral("format")).toString() != kFormat)
        return Fail(error, QStringLiteral("not a grid file of this program"));
    // A missing or non-numeric version reads as -1 and is refused.
    const int version = root.value(QStringLiteral("version")).toInt(-1);
    if (version < 1 || version > kVersion)
        return Fail(error, QStringLiteral("grid file version %1 is not supported").arg(version));
    // Missing sizes read as 0; an out-of-range size is refused rather than clamped.
    const int rows = root.value(QStringLiteral("rows")).toInt();
    const int columns = root.value(QStringLiteral("columns")).toInt();
    if (rows < 1 || rows > kMaxRows || columns < 1 || columns > kMaxColumns)
        return Fail(error,
                    QStringLiteral("grid size %1 x %2 is out of range").arg(rows).arg(columns));
    GridDocument read;
    read.Resize(rows, columns);
    const QJsonObject fontObject = root.value(QStringLiteral("font")).toObject();
    read.font.setFamily(fontObject.value(QStringLiteral("family")).toString());
    // A missing size becomes 12; any value is clamped to 1 .. 512.
    read.font.setPixelSize(std::clamp(fontObject.value(QStringLiteral("size")).toInt(12), 1, 512));
    read.font.setBold(fontObject.value(QStringLiteral("bold")).toBool());
    read.font.setItalic(fontObject.value(QStringLiteral("italic")).toBool());
    read.textColor = ColorFrom(root.value(QStringLiteral("textColor")), textColor);
    read.cellColor = ColorFrom(root.value(QStringLiteral("cellColor")), cellColor);
    read.lineColor = ColorFrom(root.value(QStringLiteral("lineColor")), lineColor);
    // A missing row height gives the default; SetRowHeight clamps it.
    read.SetRowHeight(root.value(QStringLiteral("rowHeight")).toInt(kDefaultRowHeight));
    const QJsonArray widths = root.value(QStringLiteral("columnWidths")).toArray();
    // Columns beyond a short array keep the default width from Resize, extra entries are ignored,
    // a non-number gives the default and 0 is clamped to 1.
    for (int c = 0; c < columns && c < widths.size(); ++c)
        read.SetColumnWidth(c, widths.at(c).toInt(kDefaultColumnWidth));
    const QJsonArray cells = root.value(QStringLiteral("cells")).toArray();
    // Cells missing from the file stay empty with the grid's colours.
    for (int r = 0; r < rows && r < cells.size(); ++r) {
        const QJsonArray row = cells.at(r).toArray();
        for (int c = 0; c < columns && c < row.size(); ++c) {
            const QJsonObject object = row.at(c).toObject();
            GridCell& cell = read.Cell(r, c);
            cell.text = object.value(QStringLiteral("text")).toString();
            cell.textColor = ColorFrom(object.value(QStringLiteral("textColor")), QColor());
            cell.cellColor = ColorFrom(object.value(QStringLiteral("cellColor")), QColor());
        }
    }
    // Checked only after the widths and row height are read, since both feed the size: 100 columns
    // of 4096 and 1000 rows of 16 give 409701 * 17001 pixels, far over the limit, and are refused.
    if (read.ImagePixels() > kMaxImagePixels)
        return Fail(error, QStringLiteral("grid image of %1 pixels is larger than %2")
                               .arg(read.ImagePixels())
                               .arg(kMaxImagePixels));
    *this = read;
    return true;
}

// QSaveFile writes to a temporary file, and commit replaces the target only on success, so a
// failed save leaves the old file; commit also reports errors from the write.
bool GridDocument::Save(const QString& fileName, QString* error) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return Fail(error, file.errorString());
    file.write(ToJson());
    if (!file.commit())
        return Fail(error, file.errorString());
    return true;
}

// The size cap is checked before reading, and every error is prefixed with the file name; on
// failure the document keeps its contents.
bool GridDocument::Load(const QString& fileName, QString* error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(error, QStringLiteral("%1: %2").arg(fileName, file.errorString()));
    // A grid file is small; anything larger is not one of ours.
    if (file.size() > 16 * 1024 * 1024)
        return Fail(error, QStringLiteral("%1: grid file too large").arg(fileName));
    QString why;
    if (!FromJson(file.readAll(), &why))
        return Fail(error, QStringLiteral("%1: %2").arg(fileName, why));
    return true;
}
