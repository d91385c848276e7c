// Date-times read from the project database in each shape a file may hold them.
#include "core/database/DbQuery.h"
#include "core/database/EDatabaseError.h"
#include "core/database/Tdm.h"

#include "tests/core/ProjectDatabaseFixture.h"

class DbQueryTest : public ProjectDatabaseTest
{};

TEST_F(DbQueryTest, DateTimesOfEveryStoredShape)
{
    struct Case
    {
        const char* stored;
        QDateTime expected; // invalid: none
        bool raises;
    };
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
    for (const Case& c : cases)
        connection.Execute(QStringLiteral("insert into t (ID, d) values (?, ?)"),
                           {++id, QString::fromLatin1(c.stored)});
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
            EXPECT_EQ(read.timeSpec(), Qt::LocalTime);
        }
    }
    ASSERT_TRUE(query.Next());
    EXPECT_FALSE(query.DateTime(QStringLiteral("d")).isValid());
}
