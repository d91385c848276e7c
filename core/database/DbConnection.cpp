// The SQLCipher connection of the project database.
#include "core/database/DbConnection.h"

#include "core/database/DbQuery.h"
#include "core/database/DbRowCache.h"
#include "core/database/EDatabaseError.h"

#include <QDateTime>
#include <QFile>
#include <QHash>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <limits>
#include <vector>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

namespace {

// SQLCipher 3's settings: 1024-byte pages, PBKDF2-HMAC-SHA1 with 64000 iterations, HMAC-SHA1
// page authentication. A library that does not know a setting ignores it; one whose defaults
// differ (SQLCipher 4) is told the values of every project file.
const char* const kCipherSettings[] = {
    "PRAGMA cipher_page_size = 1024",
    "PRAGMA kdf_iter = 64000", // DbConnection::kKdfIterations
    "PRAGMA cipher_hmac_algorithm = HMAC_SHA1",
    "PRAGMA cipher_kdf_algorithm = PBKDF2_HMAC_SHA1",
};

QString ErrorText(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no connection");
}

bool IsBlank(const char* text)
{
    for (; text && *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n' && *text != ';')
            return false;
    return true;
}

} // namespace

// What a batch keeps: the statements by SQL text and the counted tables' largest ids.
struct DbConnection::Batch
{
    struct CountedTable
    {
        QString Name;
        QByteArray Utf8Name; // as SQLite reports it for each row
        qint64 MaxId = 0;
    };

    sqlite3* Db = nullptr;
    int Depth = 1;
    QHash<QString, DbStatement::Cached*> Statements;
    // The tables an open reads whole, once asked for (see CacheRows).
    std::unique_ptr<DbRowCache> Rows;
    // Few tables, looked up by the name SQLite reports for each inserted row.
    std::vector<CountedTable> Tables;

    explicit Batch(sqlite3* db) : Db(db)
    {
        sqlite3_update_hook(Db, &Batch::RowChanged, this);
        sqlite3_rollback_hook(Db, &Batch::RolledBack, this);
    }

    ~Batch()
    {
        sqlite3_update_hook(Db, nullptr, nullptr);
        sqlite3_rollback_hook(Db, nullptr, nullptr);
        for (DbStatement::Cached* cached : std::as_const(Statements)) {
            if (cached->InUse) {
                cached->Orphaned = true;
            } else {
                sqlite3_finalize(cached->Statement);
                delete cached;
            }
        }
    }

    // SQL names compare without case; the exact name is tried first, as the service asks by
    // the schema's own names and SQLite reports each row's table by the name it was made with.
    CountedTable* Find(const char* name)
    {
        for (CountedTable& table : Tables)
            if (qstrcmp(table.Utf8Name.constData(), name) == 0)
                return &table;
        for (CountedTable& table : Tables)
            if (qstricmp(table.Utf8Name.constData(), name) == 0)
                return &table;
        return nullptr;
    }

    CountedTable* Find(const QString& name)
    {
        for (CountedTable& table : Tables)
            if (table.Name == name)
                return &table;
        for (CountedTable& table : Tables)
            if (table.Name.compare(name, Qt::CaseInsensitive) == 0)
                return &table;
        return nullptr;
    }

    // Every table here has its ID as its row id: an insert raises the count; a delete or an
    // update may lower the largest id or move it, so the table is read again next time.
    static void RowChanged(void* self, int operation, const char* database, const char* table,
                           sqlite3_int64 rowId)
    {
        Batch* batch = static_cast<Batch*>(self);
        if (batch->Rows)
            batch->Rows->SetStale();
        if (qstrcmp(database, "main") != 0)
            return;
        CountedTable* counted = batch->Find(table);
        if (!counted)
            return;
        if (operation == SQLITE_INSERT)
            counted->MaxId = std::max<qint64>(counted->MaxId, rowId);
        else
            batch->Tables.erase(batch->Tables.begin() + (counted - batch->Tables.data()));
    }

    // Rows inserted by a transaction that rolled back are gone: count again.
    static void RolledBack(void* self)
    {
        Batch* batch = static_cast<Batch*>(self);
        batch->Tables.clear();
        if (batch->Rows)
            batch->Rows->SetStale();
    }
};

DbConnection::DbConnection() = default;

DbConnection::~DbConnection()
{
    Close();
}

void DbConnection::BeginBatch()
{
    if (!mDb)
        throw EDatabaseError(QStringLiteral("not connected: no batch"));
    if (mBatch)
        ++mBatch->Depth;
    else
        mBatch = std::make_unique<Batch>(mDb);
}

void DbConnection::EndBatch()
{
    if (mBatch && --mBatch->Depth == 0)
        mBatch.reset();
}

std::optional<qint64> DbConnection::BatchMaxId(const QString& tableName) const
{
    if (!mBatch)
        return std::nullopt;
    const Batch::CountedTable* table = mBatch->Find(tableName);
    return table ? std::optional<qint64>(table->MaxId) : std::nullopt;
}

void DbConnection::CountBatchIds(const QString& tableName, qint64 maxId)
{
    if (!mBatch)
        return;
    if (Batch::CountedTable* table = mBatch->Find(tableName))
        table->MaxId = maxId;
    else
        mBatch->Tables.push_back({tableName, tableName.toUtf8(), maxId});
}

void DbConnection::CacheRows()
{
    // A cache a write or a rollback made stale is read anew.
    if (mBatch && (!mBatch->Rows || mBatch->Rows->Stale()))
        mBatch->Rows = std::make_unique<DbRowCache>(mDb);
}

DbRowCache* DbConnection::RowCache() const
{
    if (!mBatch || !mBatch->Rows || mBatch->Rows->Stale())
        return nullptr;
    return mBatch->Rows.get();
}

DbStatement::Cached* DbConnection::LendCached(const QString& sql)
{
    if (!mBatch)
        return nullptr;
    DbStatement::Cached*& slot = mBatch->Statements[sql];
    if (!slot) {
        sqlite3_stmt* statement = nullptr;
        try {
            statement = PrepareOne(sql);
        } catch (...) {
            mBatch->Statements.remove(sql);
            throw;
        }
        slot = new DbStatement::Cached{statement, DbColumns(statement), false, false};
    }
    // The same text asked for again while its statement is being stepped (a reader inside a
    // reader) gets a statement of its own.
    if (slot->InUse)
        return nullptr;
    slot->InUse = true;
    return slot;
}

void DbConnection::GiveBack(DbStatement::Cached* cached)
{
    if (cached->Orphaned) {
        sqlite3_finalize(cached->Statement);
        delete cached;
        return;
    }
    // A reset statement holds no lock and no row; its last bindings are replaced on next use.
    sqlite3_reset(cached->Statement);
    cached->InUse = false;
}

void DbConnection::Open(const QString& fileName, const QByteArray& key)
{
    Close();
    const QByteArray path = QFile::encodeName(fileName);
    sqlite3* db = nullptr;
    // A connection is used by one thread at a time, so SQLite need not lock it for each call:
    // reading a column would otherwise cost two mutex operations.
    const int opened =
        sqlite3_open_v2(path.constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        const QString detail = QStringLiteral("%1: %2").arg(fileName, ErrorText(db));
        sqlite3_close(db);
        throw EDatabaseError(detail);
    }
    mDb = db;
    try {
        if (sqlite3_key(mDb, key.constData(), static_cast<int>(key.size())) != SQLITE_OK)
            throw EDatabaseError(QStringLiteral("%1: %2").arg(fileName, LastError()));
        for (const char* setting : kCipherSettings)
            ExecuteScript(QString::fromLatin1(setting));
        // The key is only tried on the first read: a wrong key or a file that is no project
        // file fails here.
        DbQuery proof(*this, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        proof.Next();
    } catch (const EDatabaseError& e) {
        Close();
        throw EDatabaseError(QStringLiteral("%1: %2").arg(fileName, e.Detail()));
    }
}

void DbConnection::Close()
{
    mBatch.reset();
    if (mDb) {
        sqlite3_close_v2(mDb);
        mDb = nullptr;
    }
}

QString DbConnection::LastError() const
{
    return ErrorText(mDb);
}

QByteArray DbConnection::DeriveRawKey(const QByteArray& passphrase, const QByteArray& salt)
{
    if (salt.size() != kSaltBytes)
        throw EDatabaseError(QStringLiteral("a file's salt has %1 bytes").arg(kSaltBytes));
    unsigned char key[kKeyBytes];
    if (PKCS5_PBKDF2_HMAC(passphrase.constData(), int(passphrase.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), kKdfIterations, EVP_sha1(), kKeyBytes, key) != 1)
        throw EDatabaseError(QStringLiteral("the file key could not be derived"));
    static const char kHex[] = "0123456789abcdef";
    QByteArray raw;
    raw.reserve(3 + 2 * (kKeyBytes + kSaltBytes));
    raw.append("x'");
    const auto appendHex = [&raw](const unsigned char* bytes, int count) {
        for (int i = 0; i < count; ++i) {
            raw.append(kHex[bytes[i] >> 4]);
            raw.append(kHex[bytes[i] & 0x0F]);
        }
    };
    appendHex(key, kKeyBytes);
    appendHex(reinterpret_cast<const unsigned char*>(salt.constData()), kSaltBytes);
    raw.append('\'');
    OPENSSL_cleanse(key, sizeof key);
    return raw;
}

QByteArray DbConnection::FileSalt(const QString& fileName)
{
    QFile file(fileName);
    // Unbuffered: only the salt is read, not a buffer's worth of the file.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    const QByteArray salt = file.read(kSaltBytes);
    return salt.size() == kSaltBytes ? salt : QByteArray();
}

sqlite3_stmt* DbConnection::Prepare(const QString& sql, const QVariantList& values)
{
    sqlite3_stmt* statement = PrepareOne(sql);
    try {
        BindValues(statement, values);
    } catch (const EDatabaseError& e) {
        sqlite3_finalize(statement);
        throw EDatabaseError(QStringLiteral("%1: %2").arg(e.Detail(), sql));
    }
    return statement;
}

sqlite3_stmt* DbConnection::PrepareOne(const QString& sql)
{
    if (!mDb)
        throw EDatabaseError(QStringLiteral("not connected: %1").arg(sql));
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(mDb, text.constData(), static_cast<int>(text.size()), &statement,
                           &tail) != SQLITE_OK)
        throw EDatabaseError(QStringLiteral("%1: %2").arg(LastError(), sql));
    if (!statement || !IsBlank(tail)) {
        sqlite3_finalize(statement);
        throw EDatabaseError(QStringLiteral("not exactly one statement: %1").arg(sql));
    }
    return statement;
}

void DbConnection::Execute(const QString& sql, const QVariantList& values)
{
    DbStatement statement(*this, sql);
    statement.Bind(values);
    statement.Run();
}

void DbConnection::ExecuteScript(const QString& sql)
{
    if (!mDb)
        throw EDatabaseError(QStringLiteral("not connected: %1").arg(sql));
    char* message = nullptr;
    const int result = sqlite3_exec(mDb, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (result != SQLITE_OK) {
        const QString detail = message ? QString::fromUtf8(message) : LastError();
        sqlite3_free(message);
        throw EDatabaseError(QStringLiteral("%1: %2").arg(detail, sql));
    }
}

bool DbConnection::TableExists(const QString& tableName)
{
    DbQuery query(*this,
                  QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                 "name = ? COLLATE NOCASE"),
                  {tableName});
    return query.Next();
}

bool DbConnection::ColumnExists(const QString& tableName, const QString& columnName)
{
    // This SQLite has no table-valued pragmas, so the table name goes into the statement text;
    // only plain identifiers are let through.
    if (!IsPlainIdentifier(tableName))
        throw EDatabaseError(QStringLiteral("not a table name: %1").arg(tableName));
    DbQuery query(*this, QStringLiteral("PRAGMA table_info([%1])").arg(tableName));
    while (query.Next())
        if (query.Text(QStringLiteral("name")).compare(columnName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool DbConnection::IsPlainIdentifier(const QString& name)
{
    if (name.isEmpty() || name.at(0).isDigit())
        return false;
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_'))
            return false;
    return true;
}

void DbConnection::BindValues(sqlite3_stmt* statement, const QVariantList& values)
{
    const int expected = sqlite3_bind_parameter_count(statement);
    if (expected != values.size())
        throw EDatabaseError(
            QStringLiteral("%1 values for %2 parameters").arg(values.size()).arg(expected));
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values[i];
        const int index = i + 1;
        int result = SQLITE_OK;
        if (!value.isValid() || value.isNull()) {
            result = sqlite3_bind_null(statement, index);
        } else {
            switch (value.typeId()) {
            case QMetaType::Bool:
                result = sqlite3_bind_int(statement, index, value.toBool() ? 1 : 0);
                break;
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
                result = sqlite3_bind_int64(statement, index, value.toLongLong());
                break;
            case QMetaType::ULong:
            case QMetaType::ULongLong: {
                const qulonglong number = value.toULongLong();
                if (number > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
                    throw EDatabaseError(QStringLiteral("value %1 too large").arg(number));
                result = sqlite3_bind_int64(statement, index, static_cast<qint64>(number));
                break;
            }
            case QMetaType::Float:
            case QMetaType::Double:
                result = sqlite3_bind_double(statement, index, value.toDouble());
                break;
            case QMetaType::QString: {
                const QByteArray text = value.toString().toUtf8();
                result = sqlite3_bind_text64(statement, index, text.constData(),
                                             static_cast<sqlite3_uint64>(text.size()),
                                             SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                result = bytes.isEmpty()
                             ? sqlite3_bind_zeroblob(statement, index, 0)
                             : sqlite3_bind_blob64(statement, index, bytes.constData(),
                                                   static_cast<sqlite3_uint64>(bytes.size()),
                                                   SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDateTime: {
                const QByteArray text = DbQuery::DateTimeText(value.toDateTime()).toUtf8();
                result = sqlite3_bind_text64(statement, index, text.constData(),
                                             static_cast<sqlite3_uint64>(text.size()),
                                             SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            default:
                throw EDatabaseError(QStringLiteral("value %1 of type %2 cannot be stored")
                                         .arg(index)
                                         .arg(QString::fromLatin1(value.typeName())));
            }
        }
        if (result != SQLITE_OK)
            throw EDatabaseError(QStringLiteral("value %1 not bound (%2)")
                                     .arg(index)
                                     .arg(QString::fromUtf8(sqlite3_errstr(result))));
    }
}
