// Batches of the project database on real SQLCipher files: statements reused per SQL text
// (and a reader inside a reader of the same text), ids counted as rows go in and counted
// again after a delete, an update or a rollback, tables whose ID is not their row id, and
// column lookup by name.
#include "core/database/DbConnection.h"
#include "core/database/DbQuery.h"
#include "core/database/DbStatement.h"
#include "core/database/EDatabaseError.h"
#include "core/database/Tdm.h"

#include "tests/core/ProjectDatabaseFixture.h"

#include <functional>
#include <optional>

namespace {

const QString kInsertScreen = QStringLiteral("insert into ScreenInfo (ID, Name) values (?, ?)");

int CountRows(const QString& table)
{
    DbQuery query(dm.Connection(), QStringLiteral("select count(*) as N from [%1]").arg(table));
    EXPECT_TRUE(query.Next());
    return query.Int(QStringLiteral("N"));
}

} // namespace

class DbConnectionTest : public ProjectDatabaseTest
{};

TEST_F(DbConnectionTest, BatchReusesEachStatementAndGivesAReaderInsideAReaderItsOwn)
{
    OpenNewProject();
    DbConnection& connection = dm.Connection();
    DbBatch batch(connection);
    sqlite3_stmt* lent = nullptr;
    for (int id = 1; id <= 3; ++id) {
        DbStatement insert(connection, kInsertScreen);
        if (!lent)
            lent = insert.Handle();
        EXPECT_EQ(insert.Handle(), lent) << "row " << id;
        insert.Bind({id, QStringLiteral("Screen %1").arg(id)});
        insert.Run();
    }
    EXPECT_NE(lent, nullptr);

    // Two readers of one text at once: each steps its own rows.
    const QString select =
        QStringLiteral("select ID, Name from ScreenInfo where ID >= ? order by ID");
    DbQuery outer(connection, select, {1});
    QStringList pairs;
    while (outer.Next()) {
        DbQuery inner(connection, select, {outer.Int(QStringLiteral("ID"))});
        int count = 0;
        while (inner.Next())
            ++count;
        pairs << QStringLiteral("%1:%2").arg(outer.Text(QStringLiteral("Name"))).arg(count);
    }
    EXPECT_EQ(pairs.join(QLatin1Char(' ')), QStringLiteral("Screen 1:3 Screen 2:2 Screen 3:1"));
}

TEST_F(DbConnectionTest, StatementLentWhenItsBatchEndsStillRunsAndIsFreed)
{
    OpenNewProject();
    DbConnection& connection = dm.Connection();
    connection.BeginBatch();
    {
        DbStatement insert(connection, kInsertScreen);
        connection.EndBatch();
        EXPECT_FALSE(connection.InBatch());
        insert.Bind({7, QStringLiteral("late")});
        insert.Run();
    }
    EXPECT_EQ(CountRows(QStringLiteral("ScreenInfo")), 1);
    // A failing text leaves nothing behind in the batch: the next use fails the same way.
    DbBatch batch(connection);
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_THROW(DbStatement(connection, QStringLiteral("insert into NoSuchTable values (1)")),
                     EDatabaseError);
}

// Inside a batch the next id follows the rows without asking the file, and must always agree
// with the answer the file gives outside a batch.
TEST_F(DbConnectionTest, BatchIdsFollowInsertsAndAreCountedAgainAfterChanges)
{
    struct Case
    {
        const char* name;
        // Runs between taking the first id and asking again.
        std::function<void()> change;
        int expected;
    };
    const Case cases[] = {
        {"insert at the next id",
         [] {
             dm.ExecSQL(kInsertScreen, {3, QStringLiteral("c")});
         },
         4},
        {"insert far ahead",
         [] {
             dm.ExecSQL(kInsertScreen, {40, QStringLiteral("far")});
         },
         41},
        {"insert below the largest",
         [] {
             dm.ExecSQL(kInsertScreen, {1, QStringLiteral("low")});
         },
         3},
        {"insert without an id",
         [] { dm.ExecSQL(QStringLiteral("insert into ScreenInfo (Name) values ('auto')")); }, 4},
        {"delete of the largest",
         [] { dm.ExecSQL(QStringLiteral("delete from ScreenInfo where ID = 2")); }, 1},
        {"update that moves the largest down",
         [] { dm.ExecSQL(QStringLiteral("update ScreenInfo set ID = 1 where ID = 2")); }, 2},
        {"update that moves the largest up",
         [] { dm.ExecSQL(QStringLiteral("update ScreenInfo set ID = 9 where ID = 2")); }, 10},
        {"rolled back insert",
         [] {
             dm.StartTransaction();
             dm.ExecSQL(kInsertScreen, {50, QStringLiteral("gone")});
             dm.RollBack();
         },
         3},
        {"rows of another table",
         [] {
             dm.ExecSQL(QStringLiteral("insert into ProgramInfo (ID, ScreenId) values (90, 2)"));
         },
         3},
    };
    OpenNewProject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dm.ExecSQL(QStringLiteral("delete from ScreenInfo"));
        dm.ExecSQL(QStringLiteral("delete from ProgramInfo"));
        dm.ExecSQL(kInsertScreen, {2, QStringLiteral("b")});
        DbBatch batch(dm.Connection());
        ASSERT_EQ(dm.GetNextId(QStringLiteral("ScreenInfo")), 3);
        c.change();
        EXPECT_EQ(dm.GetNextId(QStringLiteral("ScreenInfo")), c.expected);
        // The same question without the batch's count.
        DbQuery query(dm.Connection(),
                      QStringLiteral("select ifnull(max(ID),0) + 1 as N from ScreenInfo"));
        ASSERT_TRUE(query.Next());
        EXPECT_EQ(query.Int(QStringLiteral("N")), c.expected);
    }
}

TEST_F(DbConnectionTest, TableWhoseIdIsNoRowIdIsAlwaysAskedAgain)
{
    OpenNewProject();
    DbBatch batch(dm.Connection());
    // The default row has ID 1.
    EXPECT_EQ(dm.GetNextId(QStringLiteral("HardwareSetting")), 2);
    // Its row id and its ID differ: a count by row id would answer 3.
    dm.ExecSQL(QStringLiteral("insert into HardwareSetting (ID) values (20)"));
    EXPECT_EQ(dm.GetNextId(QStringLiteral("HardwareSetting")), 21);
    dm.ExecSQL(QStringLiteral("insert into HardwareSetting (ID) values (5)"));
    EXPECT_EQ(dm.GetNextId(QStringLiteral("HardwareSetting")), 21);
}

TEST_F(DbConnectionTest, ColumnsAreFoundByNameInAnyOrderAndCase)
{
    OpenNewProject();
    dm.ExecSQL(kInsertScreen, {4, QStringLiteral("four")});
    for (bool inBatch : {false, true}) {
        SCOPED_TRACE(inBatch ? "in a batch" : "alone");
        std::optional<DbBatch> batch;
        if (inBatch)
            batch.emplace(dm.Connection());
        for (int round = 0; round < 2; ++round) {
            // "ID" stands twice: its first column is meant.
            DbQuery query(dm.Connection(),
                          QStringLiteral("select Name, ID, ID + 100 as id, 'x' as Extra from "
                                         "ScreenInfo"));
            ASSERT_TRUE(query.Next());
            EXPECT_EQ(query.Text(QStringLiteral("extra")), QStringLiteral("x"));
            EXPECT_EQ(query.Int(QStringLiteral("id")), 4);
            EXPECT_EQ(query.Text(QStringLiteral("NAME")), QStringLiteral("four"));
            EXPECT_EQ(query.Int(QStringLiteral("Id")), 4);
            EXPECT_EQ(query.Int(QStringLiteral("ID")), 4);
            EXPECT_THROW(query.Int(QStringLiteral("Width")), EDatabaseError);
            EXPECT_FALSE(query.Next());
            EXPECT_THROW(query.Int(QStringLiteral("ID")), EDatabaseError);
        }
    }
}
