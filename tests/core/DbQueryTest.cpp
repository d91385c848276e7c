// Date-times read from the project database in each shape a file may hold them, and lookups
// served from tables read whole giving what the same lookups give when run one by one.
#include "core/database/DbQuery.h"
#include "core/database/EDatabaseError.h"
#include "core/database/Tdm.h"

#include "tests/core/ProjectDatabaseFixture.h"

#include <functional>

class DbQueryTest : public ProjectDatabaseTest
{};

namespace {

// Everything a reader can get from one column of the current row: each conversion's value, or
// that it raised.
QString DescribeColumn(const DbQuery& query, const QString& column)
{
    QString text;
    // Each conversion is tried on its own, so one that raises does not hide the others. The line
    // then records both the values and which conversions raise, and a cached reader and a live
    // reader can be compared on all of them.
    const auto add = [&text](const char* what, const std::function<QString()>& read) {
        text += QLatin1String(what) + QLatin1Char('=');
        try {
            // Only EDatabaseError is turned into "<raises>"; any other exception leaves the helper
            // and fails the test.
            text += read();
        } catch (const EDatabaseError&) {
            text += QStringLiteral("<raises>");
        }
        text += QLatin1Char(' ');
    };
    add("null", [&] { return QString::number(query.IsNull(column)); });
    add("int64", [&] { return QString::number(query.Int64(column)); });
    add("int", [&] { return QString::number(query.Int(column)); });
    add("bool", [&] { return QString::number(query.Bool(column)); });
    // Seventeen significant digits print every double exactly, so two readings that differ only in
    // the last bit still give different text.
    add("double", [&] { return QString::number(query.Double(column), 'g', 17); });
    add("text", [&] {
        const QString value = query.Text(column);
        // A null QString and an empty one print differently ("<null>" against ""), so a NULL
        // column and a stored '' cannot be mistaken for each other.
        return value.isNull() ? QStringLiteral("<null>")
                              : QLatin1Char('"') + value + QLatin1Char('"');
    });
    add("blob", [&] {
        const QByteArray value = query.Blob(column);
        // Same split for blobs: a null array prints "<null>", while an empty one such as the
        // stored x'' prints as an empty hex string.
        return value.isNull() ? QStringLiteral("<null>") : QString::fromLatin1(value.toHex());
    });
    // An invalid date-time prints as an empty string, so "no date" and a date that raises stay
    // apart.
    add("datetime", [&] { return query.DateTime(column).toString(Qt::ISODate); });
    return text;
}

// Every row of every key, every column as DescribeColumn tells it, or the error a lookup or a
// row raised.
QString DescribeLookups(DbConnection& connection, const DbLookup& lookup,
                        const QStringList& columns, const QList<qint64>& keys)
{
    QString text;
    for (const qint64 key : keys) {
        text += QStringLiteral("key %1:\n").arg(key);
        // Building the query and stepping it share one try, so an error from either is written as
        // "raises" and the loop goes on with the next key. A missing table or column therefore
        // shows once per key in both runs.
        try {
            DbQuery query(connection, lookup, key);
            while (query.Next()) {
                for (const QString& column : columns)
                    text += QStringLiteral("  %1: %2\n").arg(column, DescribeColumn(query, column));
            }
        } catch (const EDatabaseError& e) {
            text += QStringLiteral("  raises\n");
        }
    }
    return text;
}

} // namespace

// A lookup served from its table read whole gives, for every key, the rows a statement of its
// own gives: the same rows in the same order, every stored kind of value converted the same
// way, keys of every storage class matched as SQLite matches them, the same errors.
TEST_F(DbQueryTest, CachedLookupsReadAsTheirOwnStatements)
{
    OpenNewProject();
    DbConnection& connection = dm.Connection();
    // P mixes integers, reals equal to an integer (7.0), reals that are not (7.5), text that looks
    // numeric ('8') or not, NULL and a value past the 32-bit range. Keys are then matched across
    // storage classes. V holds every kind of value for the conversions, and D repeats ID 3 so the
    // order of equal keys is compared too.
    connection.ExecuteScript(
        QStringLiteral("create table T (ID integer primary key, P integer, V, W text);"
                       "insert into T values (1, 7, 42, 'a');"
                       "insert into T values (2, 7, -9223372036854775807, '');"
                       "insert into T values (3, 7.0, 2.5, null);"
                       "insert into T values (4, 7.5, 1e300, 'b');"
                       "insert into T values (5, 'seven', ' 12 ', 'c');"
                       "insert into T values (6, null, 'x12', 'd');"
                       "insert into T values (7, '8', x'00ff', 'e');"
                       "insert into T values (8, 8, x'', 'f');"
                       "insert into T values (9, 8, '', 'g');"
                       "insert into T values (10, 8, null, 'h');"
                       "insert into T values (11, 8, '2024-02-29 23:59:58', 'i');"
                       "insert into T values (12, 8, 3000000000, 'j');"
                       "insert into T values (13, -1, 0.1, 'k');"
                       "insert into T values (14, 2147483648, 1, 'l');"
                       "create table D (ID integer, V text);" // no key: an id may stand twice
                       "insert into D values (3, 'second');"
                       "insert into D values (1, 'one');"
                       "insert into D values (3, 'third');"));
    const QStringList columns = {QStringLiteral("ID"), QStringLiteral("P"), QStringLiteral("V"),
                                 QStringLiteral("W")};
    // Keys below, between, on and beyond the stored values, including the largest 32-bit integer.
    const QList<qint64> keys = {-1, 0, 1, 3, 4, 7, 8, 9, 14, 99, 2147483647};
    struct Case
    {
        DbLookup lookup;
        QStringList columns;
    };
    // A plain lookup, lookups on P, a column list read back under other letter cases, a table with
    // repeated ids, a missing column and a missing table.
    const Case cases[] = {
        {DbLookup(QStringLiteral("T"), QStringLiteral("*")), columns},
        {DbLookup(QStringLiteral("T"), QStringLiteral("*"), QStringLiteral("P"), true), columns},
        {DbLookup(QStringLiteral("T"), QStringLiteral("V, ID"), QStringLiteral("P"), true),
         {QStringLiteral("v"), QStringLiteral("Id"), QStringLiteral("P")}},
        {DbLookup(QStringLiteral("D"), QStringLiteral("V")), {QStringLiteral("V")}},
        {DbLookup(QStringLiteral("T"), QStringLiteral("Missing")), {QStringLiteral("Missing")}},
        {DbLookup(QStringLiteral("NoTable"), QStringLiteral("*")), {QStringLiteral("ID")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lookup.Sql().toStdString());
        // The live text is taken first, outside any batch, so it comes from statements run one by
        // one.
        const QString live = DescribeLookups(connection, c.lookup, c.columns, keys);
        QString cached;
        {
            DbBatch batch(connection);
            // The braces end the batch before the next case, so each case's live run starts with
            // no cache.
            connection.CacheRows();
            // Confirms the cache exists, so the second text really comes from the rows read whole.
            ASSERT_NE(connection.RowCache(), nullptr);
            cached = DescribeLookups(connection, c.lookup, c.columns, keys);
        }
        // Compared as std::string so a failure prints both texts in full.
        EXPECT_EQ(cached.toStdString(), live.toStdString());
        EXPECT_TRUE(live.contains(QStringLiteral("  "))) << "some key has rows";
    }
}

// Rows written while a batch caches are not missed: the cache stops serving.
TEST_F(DbQueryTest, AWriteEndsServingFromTheCache)
{
    OpenNewProject();
    DbConnection& connection = dm.Connection();
    connection.ExecuteScript(QStringLiteral("create table T (ID integer primary key, V text);"
                                            "insert into T values (1, 'old');"));
    static const DbLookup lookup(QStringLiteral("T"), QStringLiteral("V"));
    DbBatch batch(connection);
    // The cache is filled after the batch begins and before the first read, so the first query
    // below is served from it.
    connection.CacheRows();
    {
        // The first query is closed in its own scope before the write.
        DbQuery query(connection, lookup, 1);
        ASSERT_TRUE(query.Next());
        EXPECT_EQ(query.Text(QStringLiteral("V")), QStringLiteral("old"));
    }
    // A write through the same connection drops the cache, as the next line checks. The following
    // query then reads the file and sees 'new'.
    connection.Execute(QStringLiteral("update T set V = 'new' where ID = 1"));
    EXPECT_EQ(connection.RowCache(), nullptr);
    DbQuery query(connection, lookup, 1);
    ASSERT_TRUE(query.Next());
    EXPECT_EQ(query.Text(QStringLiteral("V")), QStringLiteral("new"));
}

TEST_F(DbQueryTest, DateTimesOfEveryStoredShape)
{
    struct Case
    {
        const char* stored;
        QDateTime expected; // invalid: none
        bool raises;
    };
    // Surrounding blanks, a fraction of a second and a bare date (read as midnight) are accepted,
    // and an empty string gives no date without raising. An impossible day (29 February 2023),
    // hour 24, a 'T' separator, a non-digit and a word all raise.
    const Case cases[] = {
        {"2024-02-29 23:59:58", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)), false},
        {"0001-01-01 00:00:00", QDateTime(QDate(1, 1, 1), QTime(0, 0)), false},
        {"  2030-12-31 08:07:06 ", QDateTime(QDate(2030, 12, 31), QTime(8, 7, 6)), false},
        {"2024-02-29 23:59:58.250", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 250)), false},
        {"2024-02-29", QDateTime(QDate(2024, 2, 29), QTime(0, 0)), false},
        {"", QDateTime(), false},
        {"2023-02-29 10:00:00", QDateTime(), true},
        {"2024-02-29 24:00:00", QDateTime(), true},
        {"2024-02-29T10:00:00", QDateTime(), true},
        {"2024-0a-29 10:00:00", QDateTime(), true},
        {"yesterday", QDateTime(), true},
    };
    OpenNewProject();
    DbConnection& connection = dm.Connection();
    connection.ExecuteScript(QStringLiteral("CREATE TABLE t (ID INTEGER PRIMARY KEY, d DATETIME)"));
    int id = 0;
    // Ids follow the order of the cases, so "order by ID" hands the rows back in that same order.
    for (const Case& c : cases)
        connection.Execute(QStringLiteral("insert into t (ID, d) values (?, ?)"),
                           {++id, QString::fromLatin1(c.stored)});
    // One NULL row after the cases, read last.
    connection.Execute(QStringLiteral("insert into t (ID, d) values (?, NULL)"), {++id});
    DbQuery query(connection, QStringLiteral("select d from t order by ID"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(query.Next());
        if (c.raises) {
            EXPECT_THROW(query.DateTime(QStringLiteral("d")), EDatabaseError);
            continue;
        }
        const QDateTime read = query.DateTime(QStringLiteral("d"));
        EXPECT_EQ(read, c.expected);
        EXPECT_EQ(read.isValid(), c.expected.isValid());
        if (read.isValid()) {
            // Valid readings come back in local time.
            EXPECT_EQ(read.timeSpec(), Qt::LocalTime);
        }
    }
    ASSERT_TRUE(query.Next());
    // A NULL column reads as no date rather than raising.
    EXPECT_FALSE(query.DateTime(QStringLiteral("d")).isValid());
}
