// The font row shared by the text-showing region kinds.
#include "model/regions/RegionFontRow.h"

#include "core/database/DbQuery.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/database/Tdm.h"
#include "model/regions/StoredLimits.h"

namespace {

// The six font columns and the text, in the order Save binds its values; the insert and the select
// are both built from this list, so they always name the same columns in the same order.
QStringList FontColumns()
{
    return {QStringLiteral("FontName"),   QStringLiteral("FontSize"),
            QStringLiteral("FontColor"),  QStringLiteral("FontBold"),
            QStringLiteral("FontItalic"), QStringLiteral("FontUnderline"),
            QStringLiteral("Text")};
}

QString ColumnList(const QStringList& ownColumns)
{
    return (FontColumns() + ownColumns).join(QStringLiteral(", "));
}

} // namespace

RegionFontRow::RegionFontRow(const QString& table, const QStringList& ownColumns)
    : mTable(table), mSelect(table, ColumnList(ownColumns))
{
    const QStringList columns = FontColumns() + ownColumns;
    const QString names = columns.join(QStringLiteral(", "));
    // One placeholder per column plus one for ID: with no own columns, as for flash text, 7
    // columns give 8 marks.
    QStringList marks(columns.size() + 1, QStringLiteral("?"));
    mInsert = QStringLiteral("insert into %1 (ID, %2) values (%3)")
                  .arg(table, names, marks.join(QStringLiteral(", ")));
}

void RegionFontRow::Save(int rowId, const QFont& font, quint32 fontColor, const QString& text,
                         const QVariantList& ownValues) const
{
    const TLedFont stored = TLedFont::FromFont(font, fontColor);
    QVariantList values;
    // 8 is the ID, the six font values and the text; the kind's own values follow them.
    values.reserve(8 + ownValues.size());
    // The order must match mInsert: ID first, then FontColumns, then the own columns. The colour
    // is widened to qint64 so a quint32 above 2147483647 is stored as the same positive number.
    values << rowId << stored.FaceName() << stored.Size << qint64(stored.Color) << int(stored.Bold)
           << int(stored.Italic) << int(stored.Underline) << text;
    values += ownValues;
    dm.ExecSQL(mInsert, values);
}

bool RegionFontRow::Load(int rowId, TLedFont& font, QString& text,
                         const std::function<void(const DbQuery&)>& readOwn) const
{
    DbQuery query(dm.Connection(), mSelect, rowId);
    // No row: false, and `font` and `text` are left as the caller passed them.
    if (!query.Next())
        return false;
    TLedFont read;
    read.SetFaceName(query.Text(QStringLiteral("FontName")));
    // At most the largest size the editors offer; -1 is a font sized in pixels, which keeps
    // the face's own size.
    read.Size = StoredLimits::Bounded(mTable, rowId, "FontSize",
                                      query.Int64(QStringLiteral("FontSize")), -1,
                                      TSystemConfigHandler::GetMaxFontSize());
    read.Color = quint32(query.Int64(QStringLiteral("FontColor")));
    read.Bold = query.Bool(QStringLiteral("FontBold")) ? 1 : 0;
    read.Italic = query.Bool(QStringLiteral("FontItalic")) ? 1 : 0;
    read.Underline = query.Bool(QStringLiteral("FontUnderline")) ? 1 : 0;
    const QString readText = query.Text(QStringLiteral("Text"));
    // The kind's own columns are read before anything is assigned, so if any read raises, `font`
    // and `text` stay untouched.
    if (readOwn)
        readOwn(query);
    font = read;
    text = readText;
    return true;
}
