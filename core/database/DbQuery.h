// A query on the project database: one statement with bound values, whose rows are read by
// column name. Values are converted the way every table reader expects them.
#pragma once

#include "core/database/DbRowCache.h"
#include "core/database/DbStatement.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariantList>

#include <optional>

class DbConnection;
struct sqlite3_stmt;

class DbQuery
{
public:
    // Prepares the statement (or takes it from the connection's batch) and binds the values;
    // raises EDatabaseError.
    DbQuery(DbConnection& connection, const QString& sql, const QVariantList& values = {});
    // The rows of one key. While the connection's batch caches rows (an open) they come from
    // the table read once; otherwise the lookup runs as its own statement. Either way the rows,
    // their order, their values and the errors raised are the same.
    DbQuery(DbConnection& connection, const DbLookup& lookup, qint64 key);
    ~DbQuery() = default;
    DbQuery(const DbQuery&) = delete;
    DbQuery& operator=(const DbQuery&) = delete;

    // Moves to the next row; false when there is none. Raises EDatabaseError.
    bool Next();

    bool IsNull(const QString& column) const;
    // NULL reads as 0; a REAL is truncated; a text must hold a whole number.
    qint64 Int64(const QString& column) const;
    // As Int64, and the value must fit 32 bits.
    int Int(const QString& column) const;
    // A stored value counts as true when it is greater than 0.
    bool Bool(const QString& column) const;
    double Double(const QString& column) const;
    // NULL reads as an empty text; texts are UTF-8.
    QString Text(const QString& column) const;
    QByteArray Blob(const QString& column) const;
    // A "yyyy-mm-dd hh:mm:ss" text as a local date-time; NULL or an empty text gives an invalid
    // date-time; any other text raises.
    QDateTime DateTime(const QString& column) const;

    // The date-time text of a DATETIME column.
    static QString DateTimeText(const QDateTime& value);

private:
    int Column(const QString& column) const;
    [[noreturn]] void Fail(const QString& column, const QString& what) const;
    const QString& Sql() const;
    // The value at a column of the current row, from the statement or from the cached row,
    // as SQLite's column functions give it.
    int TypeAt(int index) const;
    qint64 IntegerAt(int index) const;
    double RealAt(int index) const;
    QString TextAt(int index) const;
    QByteArray BlobAt(int index) const;

    std::optional<DbStatement> mQuery;
    sqlite3_stmt* mStatement = nullptr;
    const DbColumns* mColumns = nullptr;
    // A cached lookup: its rows, and the next and last of the key's rows.
    std::shared_ptr<const DbRowCache::Rows> mRows;
    std::vector<std::pair<qint64, int>>::const_iterator mNextKey;
    std::vector<std::pair<qint64, int>>::const_iterator mEndKey;
    int mRow = -1;
    // Where the next column lookup starts (see DbColumns::Find).
    mutable int mHint = 0;
    bool mHasRow = false;
};
