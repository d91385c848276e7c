// Whole tables of the project database read once and kept in memory while a project opens.
// Each lookup (some columns of one table, by one key column) reads its table in one pass and
// groups the rows by key, so an open costs about what reading its rows costs instead of one
// search of the file for every screen, program and region.
#pragma once

#include "core/database/DbStatement.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

struct sqlite3;

// "select <columns> from <table> where <key> = ?", and "order by ID" when asked: the rows of
// one key, as a reader asks for them. The same text is run live when no cache is open. Readers
// keep theirs in a static: the texts are built once.
class DbLookup
{
public:
    DbLookup(const QString& table, const QString& columns,
             const QString& key = QStringLiteral("ID"), bool orderById = false);

    const QString& Table() const { return mTable; }
    const QString& Columns() const { return mColumns; }
    const QString& Key() const { return mKey; }
    bool OrderById() const { return mOrderById; }
    // The live lookup's text.
    const QString& Sql() const { return mSql; }

private:
    QString mTable;
    QString mColumns;
    QString mKey;
    bool mOrderById = false;
    QString mSql;
};

class DbRowCache
{
public:
    // One stored value with the storage class SQLite gave it.
    struct Cell
    {
        union {
            qint64 Integer; // SQLITE_INTEGER
            double Real;    // SQLITE_FLOAT
        };
        // A text's or blob's bytes, and the text SQLite makes of a real, in Rows::Bytes.
        int Offset = 0;
        int Size = 0;
        int Type = 0; // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
    };
    // Cells in blocks of a fixed size: a table of any size is stored without copying it as
    // it grows.
    class CellStore
    {
    public:
        static constexpr int kBlockBits = 12;
        static constexpr std::size_t kBlockSize = std::size_t(1) << kBlockBits;

        Cell& Add()
        {
            if (mSize % kBlockSize == 0)
                mBlocks.push_back(std::make_unique<Cell[]>(kBlockSize));
            ++mSize;
            return mBlocks.back()[(mSize - 1) % kBlockSize];
        }
        const Cell& operator[](std::size_t i) const
        {
            return mBlocks[i >> kBlockBits][i & (kBlockSize - 1)];
        }
        void Clear()
        {
            mBlocks.clear();
            mSize = 0;
        }

    private:
        std::vector<std::unique_ptr<Cell[]>> mBlocks;
        std::size_t mSize = 0;
    };

    // The rows of one lookup, every key's rows together.
    struct Rows
    {
        QString Sql; // the live lookup's text, for messages
        DbColumns Columns;
        int ColumnCount = 0;
        CellStore Cells; // row after row
        QByteArray Bytes;
        // (key, row) by key; one key's rows in the order the live lookup gives them.
        std::vector<std::pair<qint64, int>> Keys;
        // Set when the table could not be read: every lookup into it raises this.
        QString Error;

        const Cell& At(int row, int column) const
        {
            return Cells[std::size_t(row) * std::size_t(ColumnCount) + std::size_t(column)];
        }
    };

    explicit DbRowCache(sqlite3* db) : mDb(db) {}

    // The rows of the lookup, its table read on first use. Raises nothing: a table that cannot
    // be read keeps its error in Rows::Error.
    std::shared_ptr<const Rows> Get(const DbLookup& lookup);

    // A write makes what was read out of date: no lookup is served from it any more. The rows
    // a query holds stay valid for as long as it holds them.
    void SetStale() { mStale = true; }
    bool Stale() const { return mStale; }

private:
    void Read(const DbLookup& lookup, Rows& rows);

    sqlite3* mDb = nullptr;
    bool mStale = false;
    QHash<QString, std::shared_ptr<Rows>> mLookups; // by the live lookup's text
    // The same lookups again, found by their text's storage: readers keep their lookups in
    // statics, so a row asks for its table without hashing the text. The rows hold the text,
    // so no other text can take its place in memory.
    std::vector<std::shared_ptr<Rows>> mRecent;
};
