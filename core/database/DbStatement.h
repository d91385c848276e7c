// One statement of the project database in use: prepared for this use, or lent by the
// connection's batch cache (a save or an open prepares each SQL text once and reuses it for
// every row). Also the column names of a statement, looked up without allocating.
#pragma once

#include <QString>
#include <QVariantList>

#include <vector>

class DbConnection;
struct sqlite3_stmt;

// The result columns of a statement by name, compared without regard to case. A name that
// stands twice means its first column.
class DbColumns
{
public:
    DbColumns() = default;
    explicit DbColumns(sqlite3_stmt* statement);

    // The index of the column, or -1. `hint` is where the search starts and is moved past the
    // column found: rows are mostly read in column order, so a whole row costs one compare a
    // column.
    int Find(const QString& name, int& hint) const;

private:
    std::vector<QString> mNames;
    // Whether the column at that index is the first of its name.
    std::vector<char> mFirst;
    // Whether the name is ASCII only (compared letter by letter).
    std::vector<char> mAscii;
};

class DbStatement
{
public:
    // Takes the statement of `sql` from the batch cache when a batch is open and the cached
    // one is free, otherwise prepares it. Raises EDatabaseError for a closed connection, an SQL
    // error or a text that is not exactly one statement.
    DbStatement(DbConnection& connection, const QString& sql);
    // Resets a lent statement and gives it back; finalizes one prepared for this use.
    ~DbStatement();
    DbStatement(const DbStatement&) = delete;
    DbStatement& operator=(const DbStatement&) = delete;

    // Binds the values in order (see DbConnection::BindValues). Raises EDatabaseError.
    void Bind(const QVariantList& values);
    // Runs the statement to its end, discarding rows. Raises EDatabaseError.
    void Run();
    // One step: true for a row, false when done. Raises EDatabaseError.
    bool Step();

    sqlite3_stmt* Handle() const { return mStatement; }
    const DbColumns& Columns() const { return *mColumns; }
    const QString& Sql() const { return mSql; }
    // SQLite's message for the last error of the statement's database.
    QString LastError() const;

    // A statement kept by a batch: reused while its batch lives. Internal to the database layer.
    struct Cached
    {
        sqlite3_stmt* Statement = nullptr;
        DbColumns Columns;
        bool InUse = false;
        // Set when the batch ended while the statement was lent: the borrower frees it.
        bool Orphaned = false;
    };

private:
    QString mSql;
    sqlite3_stmt* mStatement = nullptr;
    Cached* mCached = nullptr;
    DbColumns mOwnColumns;
    const DbColumns* mColumns = &mOwnColumns;
};
