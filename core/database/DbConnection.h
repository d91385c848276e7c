// One connection to an encrypted project file through the SQLCipher library. The file is keyed
// with SQLCipher 3's cipher settings, written out explicitly so that a later SQLCipher release
// (whose defaults differ) still reads every project file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <utility>

struct sqlite3;
struct sqlite3_stmt;

class DbConnection
{
public:
    DbConnection() = default;
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    // Opens the file (created when missing), keys the connection with `key` and proves the key
    // by reading the schema. Raises EDatabaseError; after a failure the connection is closed.
    void Open(const QString& fileName, const QByteArray& key);
    void Close();
    bool IsOpen() const { return mDb != nullptr; }
    // Exchanges the two connections' databases.
    void Swap(DbConnection& other) noexcept { std::swap(mDb, other.mDb); }

    // Runs one statement with its values bound in order (see BindValues). Raises EDatabaseError.
    void Execute(const QString& sql, const QVariantList& values = {});
    // Runs a text of one or more statements that carries no values (the schema scripts).
    void ExecuteScript(const QString& sql);
    // Whether the database holds a table of that name.
    bool TableExists(const QString& tableName);
    // Whether a table holds a column of that name.
    bool ColumnExists(const QString& tableName, const QString& columnName);

    // Prepares one statement and binds its values; the caller finalizes it. Raises
    // EDatabaseError for a closed connection, an SQL error or values that do not fit.
    sqlite3_stmt* Prepare(const QString& sql, const QVariantList& values);
    // SQLite's message for the last error on this connection.
    QString LastError() const;

    // Binds values to the statement's parameters in order: null QVariant as NULL, bool as 1 or
    // 0, integers as 64-bit integers, floating point as REAL, QString as UTF-8 text,
    // QByteArray as a BLOB, QDateTime as "yyyy-mm-dd hh:mm:ss" text (local time).
    static void BindValues(sqlite3_stmt* statement, const QVariantList& values);
    // Letters, digits and "_", not starting with a digit: a name that is safe inside brackets.
    static bool IsPlainIdentifier(const QString& name);

private:
    sqlite3* mDb = nullptr;
};
