// Statements of the project database, lent by a batch or prepared for one use.
#include "core/database/DbStatement.h"

#include "core/database/DbConnection.h"
#include "core/database/EDatabaseError.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

DbColumns::DbColumns(sqlite3_stmt* statement)
{
    const int count = sqlite3_column_count(statement);
    mNames.reserve(std::size_t(count));
    mFirst.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(statement, i));
        bool first = true;
        for (const QString& earlier : mNames)
            if (earlier.compare(name, Qt::CaseInsensitive) == 0)
                first = false;
        mNames.push_back(name);
        mFirst.push_back(first);
    }
}

int DbColumns::Find(const QString& name, int& hint) const
{
    const int count = int(mNames.size());
    for (int step = 0; step < count; ++step) {
        const int i = (hint + step) % count;
        if (mNames[std::size_t(i)].compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!mFirst[std::size_t(i)]) {
            // A later column of a repeated name: the first one is meant.
            for (int j = 0; j < i; ++j)
                if (mNames[std::size_t(j)].compare(name, Qt::CaseInsensitive) == 0) {
                    hint = (j + 1) % count;
                    return j;
                }
        }
        hint = (i + 1) % count;
        return i;
    }
    return -1;
}

DbStatement::DbStatement(DbConnection& connection, const QString& sql) : mSql(sql)
{
    mCached = connection.LendCached(sql);
    if (mCached) {
        mStatement = mCached->Statement;
        mColumns = &mCached->Columns;
    } else {
        mStatement = connection.PrepareOne(sql);
        mOwnColumns = DbColumns(mStatement);
    }
}

DbStatement::~DbStatement()
{
    if (mCached)
        DbConnection::GiveBack(mCached);
    else
        sqlite3_finalize(mStatement);
}

QString DbStatement::LastError() const
{
    return QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(mStatement)));
}

void DbStatement::Bind(const QVariantList& values)
{
    try {
        DbConnection::BindValues(mStatement, values);
    } catch (const EDatabaseError& e) {
        throw EDatabaseError(QStringLiteral("%1: %2").arg(e.Detail(), mSql));
    }
}

bool DbStatement::Step()
{
    const int result = sqlite3_step(mStatement);
    if (result != SQLITE_ROW && result != SQLITE_DONE)
        throw EDatabaseError(QStringLiteral("%1: %2").arg(LastError(), mSql));
    return result == SQLITE_ROW;
}

void DbStatement::Run()
{
    while (Step()) {
    }
}
