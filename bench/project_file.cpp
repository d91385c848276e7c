// Saving and opening a project of 20 screens x 10 programs x 10 regions, against writing as many
// rows through the SQLite C API in one transaction on a new keyed file (the floor for a save:
// the same key derivation, file creation and commit). The aim is at most twice that floor.
// Opening projects of 1, 20 and 200 screens, each against reading every row of its file in the
// same run (counter `ratio`): the aim is at most twice that, and a ratio that stays flat as the
// project grows.
#include "core/database/DbConnection.h"
#include "core/database/DbQuery.h"
#include "core/database/Tdm.h"
#include "core/security/ProjectKey.h"
#include "model/project/TLedFactory.h"
#include "model/project/TProjectHandler.h"
#include "model/regions/TClockRegionInfo.h"
#include "tests/support/TempFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace {

void MakeProject(TLedFactoryList& screens, int screenCount = 20)
{
    for (int s = 0; s < screenCount; ++s) {
        auto screen = std::make_unique<TLedFactory>();
        screen->Settings().SetName(QStringLiteral("Screen %1").arg(s));
        for (int p = 0; p < 10; ++p) {
            auto program = std::make_unique<TProgramInfo>(nullptr, 128, 1024);
            program->SetName(QStringLiteral("Program %1").arg(p));
            for (int r = 0; r < 10; ++r)
                program->Regions().Add(
                    std::make_unique<TClockRegionInfo>(nullptr, 128, 1024, nullptr));
            screen->Programs().Add(std::move(program));
        }
        screens.Add(std::move(screen));
    }
}

// The number of rows a save of the project writes, counted in the saved file.
int RowsWritten(const QString& file)
{
    dm.SetDatabaseFile(file);
    int rows = 0;
    for (const QString& table : Tdm::TableNames())
        if (table != QStringLiteral("HardwareSetting")) {
            DbQuery query(dm.Connection(),
                          QStringLiteral("select count(*) as N from [%1]").arg(table));
            if (query.Next())
                rows += query.Int(QStringLiteral("N"));
        }
    dm.SetDatabaseFile(QString());
    return rows;
}

void BM_SaveProject(benchmark::State& state)
{
    TempFolder folder;
    TLedFactoryList screens;
    MakeProject(screens);
    const QString file = folder.File(QStringLiteral("bench.pvz"));
    for (auto _ : state)
        GetProjectHandler().SaveProject(screens, file);
    dm.SetDatabaseFile(QString());
    state.counters["rows"] = RowsWritten(file);
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Opens the keyed file once and steps through every row of every table.
int ReadAllRows(const QString& file)
{
    DbConnection connection;
    connection.Open(file, ProjectKey::Build());
    connection.Execute(QStringLiteral("begin transaction"));
    int rows = 0;
    for (const QString& table : Tdm::TableNames()) {
        if (!connection.TableExists(table))
            continue;
        DbQuery query(connection, QStringLiteral("select * from [%1]").arg(table));
        while (query.Next())
            ++rows;
    }
    connection.Execute(QStringLiteral("commit transaction"));
    connection.Close();
    return rows;
}

void BM_OpenProject(benchmark::State& state)
{
    const int screenCount = int(state.range(0));
    TempFolder folder;
    const QString file = folder.File(QStringLiteral("bench.pvz"));
    {
        TLedFactoryList screens;
        MakeProject(screens, screenCount);
        GetProjectHandler().SaveProject(screens, file);
        dm.SetDatabaseFile(QString());
    }
    QElapsedTimer clock;
    qint64 openNs = 0;
    for (auto _ : state) {
        clock.start();
        TLedFactoryList screens;
        GetProjectHandler().OpenProject(screens, file, {});
        dm.SetDatabaseFile(QString());
        benchmark::DoNotOptimize(screens.Count());
        openNs += clock.nsecsElapsed();
    }
    // The floor in the same run: every row of the same file read once, as often as the open.
    const int times = std::max<int>(1, int(std::min<benchmark::IterationCount>(
                                           state.iterations(), 20)));
    qint64 readNs = 0;
    int rows = 0;
    for (int i = 0; i < times; ++i) {
        clock.start();
        rows = ReadAllRows(file);
        readNs += clock.nsecsElapsed();
    }
    const double openMs = double(openNs) / double(state.iterations()) / 1e6;
    const double readMs = double(readNs) / double(times) / 1e6;
    state.counters["rows"] = rows;
    state.counters["read_all_ms"] = readMs;
    state.counters["ratio"] = openMs / readMs;
}
BENCHMARK(BM_OpenProject)
    ->Arg(1)
    ->Arg(20)
    ->Arg(200)
    ->ArgName("screens")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// As many rows as the save writes, bound and stepped through one prepared statement inside one
// transaction, on a new keyed file with the project's schema.
void BM_RawInsertFloor(benchmark::State& state)
{
    TempFolder folder;
    int rows = 0;
    {
        TLedFactoryList screens;
        MakeProject(screens);
        const QString file = folder.File(QStringLiteral("count.pvz"));
        GetProjectHandler().SaveProject(screens, file);
        dm.SetDatabaseFile(QString());
        rows = RowsWritten(file);
    }
    const QString file = folder.File(QStringLiteral("raw.pvz"));
    const QByteArray key = ProjectKey::Build();
    for (auto _ : state) {
        QFile::remove(file);
        DbConnection connection;
        connection.Open(file, key);
        // The service lays down the schema the same way: every script inside one transaction.
        connection.Execute(QStringLiteral("begin transaction"));
        for (const QString& name : Tdm::SchemaScriptNames())
            connection.ExecuteScript(Tdm::SchemaScript(name));
        connection.Execute(QStringLiteral("commit transaction"));
        connection.Execute(QStringLiteral("begin transaction"));
        sqlite3_stmt* statement = connection.Prepare(
            QStringLiteral("insert into RegionParams (ID, Type, RegionParamId, RectLeft, RectTop, "
                           "RectRight, RectBottom, BaseInfoId, DisplayInfoId, FlashBorderId, "
                           "Transparent) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            QVariantList(11, 0));
        for (int i = 1; i <= rows; ++i) {
            sqlite3_bind_int(statement, 1, i);
            for (int c = 2; c <= 11; ++c)
                sqlite3_bind_int(statement, c, i + c);
            sqlite3_step(statement);
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        connection.Execute(QStringLiteral("commit transaction"));
        connection.Close();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_RawInsertFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
try {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
} catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.Detail()));
    return 1;
}
