// Queries on the project database and the conversion of stored values.
#include "core/database/DbQuery.h"

#include "core/database/DbConnection.h"
#include "core/database/EDatabaseError.h"

// Defined before the include, as in the other database sources, so sqlite3.h is read with the same
// options in each.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString& DateTimeFormat()
{
    // Built once on first call. DateTimeText writes with it, and DateTime tries it first after the
    // hand parser.
    static const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    return format;
}

// "yyyy-MM-dd HH:mm:ss" exactly, as a local date-time; an invalid one for any other text.
QDateTime ParseStoredDateTime(const QString& text)
{
    // Length and separator checks reject most other shapes at once. Only the digit fields are left
    // for the lambda to check.
    if (text.size() != 19 || text[4] != u'-' || text[7] != u'-' || text[10] != u' ' ||
        text[13] != u':' || text[16] != u':')
        return QDateTime();
    // Reads a fixed-width decimal field and returns -1 at the first non-digit. Four digits give at
    // most 9999, so the value cannot overflow.
    const auto number = [&text](int from, int length) {
        int value = 0;
        for (int i = from; i < from + length; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + int(c - u'0');
        }
        return value;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    const int hour = number(11, 2);
    const int minute = number(14, 2);
    const int second = number(17, 2);
    // A -1 from any field means a non-digit stood in it, so the text is not the stored shape.
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return QDateTime();
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // The digits alone allow impossible values. Month 13, day 31 in a thirty-day month and hour 24
    // all end here as invalid.
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    // A date and time with no zone give a local date-time, matching what QDateTime::fromString
    // returns.
    return QDateTime(date, time);
}

} // namespace

DbQuery::DbQuery(DbConnection& connection, const QString& sql, const QVariantList& values)
{
    // The statement lives in mQuery. mStatement and mColumns point into it, which is why DbQuery
    // cannot be copied.
    mQuery.emplace(connection, sql);
    mStatement = mQuery->Handle();
    mColumns = &mQuery->Columns();
    // Binding comes last, so a bind error is raised with the statement already built. The
    // optional's destructor then returns or finalizes it.
    mQuery->Bind(values);
}

DbQuery::DbQuery(DbConnection& connection, const DbLookup& lookup, qint64 key)
{
    if (DbRowCache* cache = connection.RowCache()) {
        // Get never raises. A table that could not be read carries its error, which is raised here
        // as the live statement would raise one.
        mRows = cache->Get(lookup);
        if (!mRows->Error.isEmpty())
            throw EDatabaseError(mRows->Error);
        mColumns = &mRows->Columns;
        // Keys is sorted by key alone and stably, so equal_range yields this key's rows in the
        // live lookup's order. The 0 in the probe pair is ignored by the comparator.
        const auto range =
            std::equal_range(mRows->Keys.begin(), mRows->Keys.end(), std::pair<qint64, int>(key, 0),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        mNextKey = range.first;
        mEndKey = range.second;
        return;
    }
    // With no cache, the lookup's text runs live with the key as its only bound value.
    mQuery.emplace(connection, lookup.Sql());
    mStatement = mQuery->Handle();
    mColumns = &mQuery->Columns();
    mQuery->Bind({key});
}

bool DbQuery::Next()
{
    mHasRow = false;
    // The column search restarts at column 0 for each row.
    mHint = 0;
    if (mRows) {
        if (mNextKey == mEndKey)
            return false;
        // mRow indexes rows in Cells. The iterator moves on only after the row has been taken.
        mRow = mNextKey->second;
        ++mNextKey;
        mHasRow = true;
        return true;
    }
    // Step raises on an SQLite error and returns false once the rows are exhausted.
    mHasRow = mQuery->Step();
    return mHasRow;
}

const QString& DbQuery::Sql() const
{
    return mRows ? mRows->Sql : mQuery->Sql();
}

int DbQuery::Column(const QString& column) const
{
    if (!mHasRow)
        throw EDatabaseError(QStringLiteral("no row to read %1 from: %2").arg(column, Sql()));
    // Find moves mHint past the column found. This is why mHint is mutable in a const method.
    const int index = mColumns->Find(column, mHint);
    // A cached row also holds its key, after the reader's columns: that is no column of the
    // reader's.
    if (index < 0 || (mRows && index >= mRows->ColumnCount))
        throw EDatabaseError(QStringLiteral("no column %1 in: %2").arg(column, Sql()));
    return index;
}

void DbQuery::Fail(const QString& column, const QString& what) const
{
    throw EDatabaseError(QStringLiteral("column %1 holds %2: %3").arg(column, what, Sql()));
}

int DbQuery::TypeAt(int index) const
{
    // A cached cell keeps the storage class SQLite reported, so both paths give the same type.
    return mRows ? mRows->At(mRow, index).Type : sqlite3_column_type(mStatement, index);
}

qint64 DbQuery::IntegerAt(int index) const
{
    return mRows ? mRows->At(mRow, index).Integer : sqlite3_column_int64(mStatement, index);
}

double DbQuery::RealAt(int index) const
{
    if (!mRows)
        return sqlite3_column_double(mStatement, index);
    const DbRowCache::Cell& cell = mRows->At(mRow, index);
    // An integer cell becomes a double here, as sqlite3_column_double would convert it.
    return cell.Type == SQLITE_INTEGER ? double(cell.Integer) : cell.Real;
}

QString DbQuery::TextAt(int index) const
{
    if (!mRows) {
        // The bytes are asked for after the text, so the size counts the UTF-8 form just produced.
        // A NULL gives a null pointer and an empty QString.
        const unsigned char* text = sqlite3_column_text(mStatement, index);
        const int size = sqlite3_column_bytes(mStatement, index);
        return text ? QString::fromUtf8(reinterpret_cast<const char*>(text), size) : QString();
    }
    const DbRowCache::Cell& cell = mRows->At(mRow, index);
    switch (cell.Type) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_INTEGER:
        // Integer cells keep no bytes, so their text is formed here: 42 gives "42".
        return QString::number(cell.Integer);
    default:
        // Real and text cells keep their UTF-8 bytes in Bytes at Offset, so a real reads as the
        // text SQLite made of it.
        return QString::fromUtf8(mRows->Bytes.constData() + cell.Offset, cell.Size);
    }
}

QByteArray DbQuery::BlobAt(int index) const
{
    if (!mRows) {
        const void* data = sqlite3_column_blob(mStatement, index);
        const int size = sqlite3_column_bytes(mStatement, index);
        return data ? QByteArray(static_cast<const char*>(data), size) : QByteArray();
    }
    const DbRowCache::Cell& cell = mRows->At(mRow, index);
    switch (cell.Type) {
    case SQLITE_NULL:
        return QByteArray();
    case SQLITE_INTEGER:
        // An integer reads as its decimal digits, matching the live statement's blob of an
        // integer.
        return QByteArray::number(cell.Integer);
    default:
        // SQLite hands out no bytes for an empty value.
        return cell.Size > 0 ? QByteArray(mRows->Bytes.constData() + cell.Offset, cell.Size)
                             : QByteArray();
    }
}

bool DbQuery::IsNull(const QString& column) const
{
    return TypeAt(Column(column)) == SQLITE_NULL;
}

qint64 DbQuery::Int64(const QString& column) const
{
    const int index = Column(column);
    switch (TypeAt(index)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
        return IntegerAt(index);
    case SQLITE_FLOAT: {
        const double value = RealAt(index);
        // The bound stays below 2^63 (about 9.22e18), so the cast is defined. 1e19 and NaN fail;
        // 3.9 gives 3 and -3.9 gives -3.
        if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
            Fail(column, QStringLiteral("a number out of range"));
        return static_cast<qint64>(value);
    }
    case SQLITE_TEXT: {
        bool ok = false;
        // Surrounding spaces are allowed: " 42 " gives 42, while "4.2" fails.
        const qint64 value = Text(column).trimmed().toLongLong(&ok);
        if (!ok)
            Fail(column, QStringLiteral("a text that is no number"));
        return value;
    }
    default:
        // Fail never returns, so no value is needed after it.
        Fail(column, QStringLiteral("a blob where a number belongs"));
    }
}

int DbQuery::Int(const QString& column) const
{
    const qint64 value = Int64(column);
    // 3000000000 passes Int64 but fails here.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        Fail(column, QStringLiteral("%1, out of range").arg(value));
    return static_cast<int>(value);
}

bool DbQuery::Bool(const QString& column) const
{
    // Negative numbers and 0 read as false; a text "2" reads as true.
    return Int64(column) > 0;
}

double DbQuery::Double(const QString& column) const
{
    const int index = Column(column);
    switch (TypeAt(index)) {
    case SQLITE_NULL:
        return 0.0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return RealAt(index);
    case SQLITE_TEXT: {
        bool ok = false;
        // A text such as "2.5" converts; any other text raises.
        const double value = Text(column).trimmed().toDouble(&ok);
        if (!ok)
            Fail(column, QStringLiteral("a text that is no number"));
        return value;
    }
    default:
        Fail(column, QStringLiteral("a blob where a number belongs"));
    }
}

QString DbQuery::Text(const QString& column) const
{
    return TextAt(Column(column));
}

QByteArray DbQuery::Blob(const QString& column) const
{
    return BlobAt(Column(column));
}

QDateTime DbQuery::DateTime(const QString& column) const
{
    if (IsNull(column))
        return QDateTime();
    // The trimmed text is reused by every parser below.
    const QString text = Text(column).trimmed();
    if (text.isEmpty())
        return QDateTime();
    // The shape every writer stores, read by hand: the general parser costs tens of
    // microseconds a value, and a project holds two for each program.
    if (const QDateTime stored = ParseStoredDateTime(text); stored.isValid())
        return stored;
    // Fallback shapes in turn: the stored format, then with milliseconds, then a date alone at
    // midnight.
    QDateTime value = QDateTime::fromString(text, DateTimeFormat());
    if (!value.isValid())
        value = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!value.isValid())
        value = QDateTime(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    if (!value.isValid())
        Fail(column, QStringLiteral("\"%1\", no date and time").arg(text));
    return value;
}

QString DbQuery::DateTimeText(const QDateTime& value)
{
    // Writes whole seconds only, in the shape ParseStoredDateTime reads back.
    return value.toString(DateTimeFormat());
}
