// Statements of the project database, lent by a batch or prepared for one use.
#include "core/database/DbStatement.h"

#include "core/database/DbConnection.h"
#include "core/database/EDatabaseError.h"

#include <cstring>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

namespace {

bool IsAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// The same name regardless of case. Column names are ASCII almost always: those compare
// letter by letter, where the general comparison folds every character through the Unicode
// tables and costs most of reading a row.
bool SameName(const QString& column, bool columnAscii, const QString& name)
{
    if (!columnAscii)
        return column.compare(name, Qt::CaseInsensitive) == 0;
    // Folding never changes a name's length.
    if (column.size() != name.size())
        return false;
    const char16_t* a = reinterpret_cast<const char16_t*>(column.constData());
    const char16_t* b = reinterpret_cast<const char16_t*>(name.constData());
    for (qsizetype i = 0; i < column.size(); ++i) {
        const char16_t x = a[i];
        const char16_t y = b[i];
        if (x == y)
            continue;
        if (y >= 0x80)
            return column.compare(name, Qt::CaseInsensitive) == 0;
        if ((x | 0x20) != (y | 0x20) || (x | 0x20) < u'a' || (x | 0x20) > u'z')
            return false;
    }
    return true;
}

} // namespace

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
        mAscii.push_back(IsAscii(name));
    }
}

int DbColumns::Find(const QString& name, int& hint) const
{
    const int count = int(mNames.size());
    // Readers name the column after the hint by its own spelling, mostly.
    if (hint >= 0 && hint < count && mFirst[std::size_t(hint)] &&
        mNames[std::size_t(hint)].size() == name.size() &&
        std::memcmp(mNames[std::size_t(hint)].constData(), name.constData(),
                    std::size_t(name.size()) * sizeof(QChar)) == 0) {
        const int found = hint;
        hint = (hint + 1) % count;
        return found;
    }
    for (int step = 0; step < count; ++step) {
        const int i = (hint + step) % count;
        if (!SameName(mNames[std::size_t(i)], mAscii[std::size_t(i)], name))
            continue;
        if (!mFirst[std::size_t(i)]) {
            // A later column of a repeated name: the first one is meant.
            for (int j = 0; j < i; ++j)
                if (SameName(mNames[std::size_t(j)], mAscii[std::size_t(j)], name)) {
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
