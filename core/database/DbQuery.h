// A query on the project database: one statement with bound values, whose rows are read by
// column name. Values are converted the way every table reader expects them.
#pragma once

#include "core/database/DbStatement.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariantList>

class DbConnection;
struct sqlite3_stmt;

class DbQuery
{
public:
    // Prepares the statement (or takes it from the connection's batch) and binds the values;
    // raises EDatabaseError.
    DbQuery(DbConnection& connection, const QString& sql, const QVariantList& values = {});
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

    DbStatement mQuery;
    sqlite3_stmt* mStatement = nullptr;
    // Where the next column lookup starts (see DbColumns::Find).
    mutable int mHint = 0;
    bool mHasRow = false;
};
