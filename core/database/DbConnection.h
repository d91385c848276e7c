// One connection to an encrypted project file through the SQLCipher library. The file is keyed
// with SQLCipher 3's cipher settings, written out explicitly so that a later SQLCipher release
// (whose defaults differ) still reads every project file.
#pragma once

#include "core/database/DbStatement.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>
#include <utility>

class DbRowCache;
struct sqlite3;
struct sqlite3_stmt;

class DbConnection
{
public:
    DbConnection();
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    // Opens the file (created when missing), keys the connection with `key` and proves the key
    // by reading the schema. Raises EDatabaseError; after a failure the connection is closed.
    void Open(const QString& fileName, const QByteArray& key);
    void Close();
    bool IsOpen() const { return mDb != nullptr; }
    // Exchanges the two connections' databases (with their batches).
    void Swap(DbConnection& other) noexcept
    {
        std::swap(mDb, other.mDb);
        std::swap(mBatch, other.mBatch);
    }

    // A batch is one save or one open: while it is open, each SQL text is prepared once and its
    // statement reused for every row, and the largest id of each counted table follows the
    // rows as they are inserted, so no row asks the file for an id. Batches nest; the outermost
    // EndBatch (or Close) frees the statements and forgets the ids.
    void BeginBatch();
    void EndBatch();
    bool InBatch() const { return mBatch != nullptr; }
    // The largest ID of a table the open batch counts, or nothing (no batch, not counted, or
    // forgotten after a delete, an update or a rollback in that table).
    std::optional<qint64> BatchMaxId(const QString& tableName) const;
    // Starts counting a table whose ID is its row id, from its largest ID now; nothing
    // without a batch.
    void CountBatchIds(const QString& tableName, qint64 maxId);
    // For the rest of the open batch, lookups (DbQuery with a DbLookup) are served from whole
    // tables read once; any write or rollback ends that, until the next call. Nothing without
    // a batch.
    void CacheRows();
    // The batch's row cache while it serves lookups, else null.
    DbRowCache* RowCache() const;

    // For DbStatement: the batch's statement of `sql`, prepared on first use and marked lent;
    // null without a batch or while that statement is lent already. Raises EDatabaseError.
    DbStatement::Cached* LendCached(const QString& sql);
    // Resets a lent statement for its next use (frees it when its batch has ended).
    static void GiveBack(DbStatement::Cached* cached);
    // Prepares one statement without values; the caller finalizes it. Raises EDatabaseError.
    sqlite3_stmt* PrepareOne(const QString& sql);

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

    // The files' cipher: the key is derived from the passphrase and the file's first 16 bytes
    // (its salt) by PBKDF2-HMAC-SHA1 with this many rounds.
    static constexpr int kKdfIterations = 64000;
    static constexpr int kSaltBytes = 16;
    static constexpr int kKeyBytes = 32;
    // The key Open takes to key a file with `salt` without deriving again: the derived key and
    // the salt in SQLCipher's raw form (x'<key><salt>'). A new, empty file keyed so gets that
    // salt, and reads with the passphrase like any other. The caller wipes it when done.
    static QByteArray DeriveRawKey(const QByteArray& passphrase, const QByteArray& salt);
    // The salt of a project file (its first 16 bytes); empty when the file is shorter.
    static QByteArray FileSalt(const QString& fileName);

    // Binds values to the statement's parameters in order: null QVariant as NULL, bool as 1 or
    // 0, integers as 64-bit integers, floating point as REAL, QString as UTF-8 text,
    // QByteArray as a BLOB, QDateTime as "yyyy-mm-dd hh:mm:ss" text (local time).
    static void BindValues(sqlite3_stmt* statement, const QVariantList& values);
    // Letters, digits and "_", not starting with a digit: a name that is safe inside brackets.
    static bool IsPlainIdentifier(const QString& name);

private:
    struct Batch;

    sqlite3* mDb = nullptr;
    std::unique_ptr<Batch> mBatch;
};

// Keeps a batch open on a connection for its own lifetime (see DbConnection::BeginBatch).
class DbBatch
{
public:
    explicit DbBatch(DbConnection& connection) : mConnection(connection)
    {
        mConnection.BeginBatch();
    }
    ~DbBatch() { mConnection.EndBatch(); }
    DbBatch(const DbBatch&) = delete;
    DbBatch& operator=(const DbBatch&) = delete;

private:
    DbConnection& mConnection;
};
