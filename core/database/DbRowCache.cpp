// Tables read whole for an open, their rows grouped by key.
#include "core/database/DbRowCache.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>

DbLookup::DbLookup(const QString& table, const QString& columns, const QString& key, bool orderById)
    : mTable(table), mColumns(columns), mKey(key), mOrderById(orderById)
{
    mSql = QStringLiteral("select %1 from %2 where %3 = ?").arg(columns, table, key);
    if (orderById)
        mSql += QStringLiteral(" order by ID");
}

namespace {

// The integer a key value equals under SQLite's comparison with a bound integer, as a key
// column of integer affinity holds it: an integer, or a real without a fraction. Texts, blobs
// and NULL equal no integer.
bool KeyOf(sqlite3_value* value, qint64& key)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        key = sqlite3_value_int64(value);
        return true;
    case SQLITE_FLOAT: {
        const double real = sqlite3_value_double(value);
        // Bound keys are 32-bit ids: a real out of that range names none of them.
        if (!std::isfinite(real) || std::trunc(real) != real ||
            std::fabs(real) > double(std::numeric_limits<int>::max()) + 1.0)
            return false;
        key = static_cast<qint64>(real);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

std::shared_ptr<const DbRowCache::Rows> DbRowCache::Get(const DbLookup& lookup)
{
    for (const std::shared_ptr<Rows>& rows : mRecent)
        if (rows->Sql.constData() == lookup.Sql().constData())
            return rows;
    std::shared_ptr<Rows>& slot = mLookups[lookup.Sql()];
    if (!slot) {
        slot = std::make_shared<Rows>();
        slot->Sql = lookup.Sql();
        Read(lookup, *slot);
    }
    if (slot->Sql.constData() == lookup.Sql().constData() && mRecent.size() < 64)
        mRecent.push_back(slot);
    return slot;
}

void DbRowCache::Read(const DbLookup& lookup, Rows& rows)
{
    // The key goes last, so the reader's columns keep their places and a "*" stays whole.
    QString sql =
        QStringLiteral("select %1, %2 from %3").arg(lookup.Columns(), lookup.Key(), lookup.Table());
    if (lookup.OrderById())
        sql += QStringLiteral(" order by ID");
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const auto fail = [&rows, this] {
        rows.Error = QStringLiteral("%1: %2").arg(QString::fromUtf8(sqlite3_errmsg(mDb)), rows.Sql);
        rows.Cells.Clear();
        rows.Keys.clear();
        rows.Bytes.clear();
    };
    if (!mDb || sqlite3_prepare_v2(mDb, text.constData(), int(text.size()), &statement, nullptr) !=
                    SQLITE_OK) {
        fail();
        sqlite3_finalize(statement);
        return;
    }
    const int count = sqlite3_column_count(statement);
    const int keyColumn = count - 1;
    rows.Columns = DbColumns(statement);
    rows.ColumnCount = keyColumn;
    int result = SQLITE_OK;
    int row = 0;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        // Each value is taken once and read in place: the column functions would look the
        // column up again for its type, its value and its size. The connection is used by
        // one thread only, so reading the values so is safe.
        qint64 key = 0;
        if (!KeyOf(sqlite3_column_value(statement, keyColumn), key))
            continue;
        for (int c = 0; c < keyColumn; ++c) {
            sqlite3_value* value = sqlite3_column_value(statement, c);
            Cell& cell = rows.Cells.Add();
            cell.Integer = 0;
            cell.Type = sqlite3_value_type(value);
            switch (cell.Type) {
            case SQLITE_INTEGER:
                cell.Integer = sqlite3_value_int64(value);
                break;
            case SQLITE_FLOAT:
                cell.Real = sqlite3_value_double(value);
                [[fallthrough]]; // and the text SQLite makes of it
            case SQLITE_TEXT: {
                const unsigned char* bytes = sqlite3_value_text(value);
                cell.Size = sqlite3_value_bytes(value);
                cell.Offset = int(rows.Bytes.size());
                rows.Bytes.append(reinterpret_cast<const char*>(bytes), cell.Size);
                break;
            }
            case SQLITE_BLOB: {
                const void* bytes = sqlite3_value_blob(value);
                cell.Size = sqlite3_value_bytes(value);
                cell.Offset = int(rows.Bytes.size());
                rows.Bytes.append(static_cast<const char*>(bytes), cell.Size);
                break;
            }
            default:
                break;
            }
        }
        rows.Keys.emplace_back(key, row++);
    }
    if (result != SQLITE_DONE) {
        fail();
        sqlite3_finalize(statement);
        return;
    }
    sqlite3_finalize(statement);
    // Tables read by their ID come in key order already.
    const auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(rows.Keys.begin(), rows.Keys.end(), byKey))
        std::stable_sort(rows.Keys.begin(), rows.Keys.end(), byKey);
}
