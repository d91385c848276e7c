// The row of a region kind that shows text in one font (clock, watch, timing, temperature,
// flash text): ID, the font in six columns, the text, then the kind's own columns. One writer
// and one reader serve every such kind; each kind builds its statements once.
#pragma once

#include "core/database/DbRowCache.h"
#include "core/types/TLedFont.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class DbQuery;

class RegionFontRow
{
public:
    // The kind's table and its own columns, in the order their values are given.
    RegionFontRow(const QString& table, const QStringList& ownColumns);

    const QString& Table() const { return mTable; }

    // Inserts the row: the font's face name (80 characters at most), size, colour and styles,
    // the text and the kind's own values. Raises EDatabaseError.
    void Save(int rowId, const QFont& font, quint32 fontColor, const QString& text,
              const QVariantList& ownValues) const;
    // Reads the row into `font` and `text` and hands it to `readOwn` for the kind's own
    // columns; false when there is no such row. Raises EDatabaseError.
    bool Load(int rowId, TLedFont& font, QString& text,
              const std::function<void(const DbQuery&)>& readOwn = {}) const;

private:
    QString mTable;
    QString mInsert;
    DbLookup mSelect;
};
