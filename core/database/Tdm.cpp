// The project database service.
#include "core/database/Tdm.h"

#include "core/database/DbQuery.h"
#include "core/database/EDatabaseError.h"
#include "core/log/TLogHandler.h"
#include "core/security/ProjectKey.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <limits>
#include <utility>

Tdm dm;

// The schema scripts are a resource of this static library: register them before first use.
static void InitSchemaResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(database_schema);
        return true;
    }();
    (void)done;
}

namespace {

void LogError(const QString& what, const Exception& e)
{
    TLogHandler::Log(QStringLiteral("Project database: %1: %2").arg(what, e.Detail()));
}

// The project key for one connect, wiped when it goes out of use.
class KeyForConnect
{
public:
    KeyForConnect() : mKey(ProjectKey::Build()) {}
    ~KeyForConnect() { ProjectKey::Wipe(mKey); }
    KeyForConnect(const KeyForConnect&) = delete;
    KeyForConnect& operator=(const KeyForConnect&) = delete;
    const QByteArray& Bytes() const { return mKey; }

private:
    QByteArray mKey;
};

} // namespace

Tdm::~Tdm()
{
    mConnection.Close();
}

const QStringList& Tdm::SchemaScriptNames()
{
    static const QStringList names = {
        QStringLiteral("ScreenInfo"),
        QStringLiteral("ScreenParams"),
        QStringLiteral("DisplayInfo"),
        QStringLiteral("ConnunicationParams"),
        QStringLiteral("SerialPortParams"),
        QStringLiteral("NetWorkParams"),
        QStringLiteral("GprsParams"),
        QStringLiteral("ControlCardInfo"),
        QStringLiteral("ProgramInfo"),
        QStringLiteral("ProgramParams"),
        QStringLiteral("FlashBorderInfo"),
        QStringLiteral("RegionInfo"),
        QStringLiteral("RegionParams"),
        QStringLiteral("RegionBaseInfo"),
        QStringLiteral("RegionDisplayInfo"),
        QStringLiteral("TextRegionParams"),
        QStringLiteral("PictureRegionList"),
        QStringLiteral("PictureRegionParams"),
        QStringLiteral("ClockRegionParams"),
        QStringLiteral("WatchRegionParams"),
        QStringLiteral("TimingRegionParams"),
        QStringLiteral("FlashTextRegionParams"),
        QStringLiteral("TempretureRegionParams"),
        QStringLiteral("ScreenBackgroundMusic"),
        QStringLiteral("ProgramBackgroundMusic"),
        QStringLiteral("HardwareSetting"),
        QStringLiteral("HardwareSettingDatas"),
    };
    return names;
}

const QStringList& Tdm::TableNames()
{
    static const QStringList names = [] {
        QStringList tables = SchemaScriptNames();
        tables.removeAll(QStringLiteral("HardwareSettingDatas"));
        return tables;
    }();
    return names;
}

QString Tdm::SchemaScript(const QString& name)
{
    InitSchemaResources();
    if (!SchemaScriptNames().contains(name))
        throw EDatabaseError(QStringLiteral("no schema script %1").arg(name));
    QFile file(QStringLiteral(":/database/schema/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("schema script %1 missing").arg(name));
    return QString::fromUtf8(file.readAll());
}

void Tdm::SetDatabaseFile(const QString& fileName)
{
    if (fileName.isEmpty()) {
        mFileName.clear();
        mConnection.Close();
        return;
    }
    if (fileName == mFileName)
        return;
    mFileName = fileName;
    WriteDatabaseTemplate();
    try {
        mConnection.Close();
        Connect();
        UpgradeSchema();
    } catch (const Exception& e) {
        mConnection.Close();
        LogError(QStringLiteral("open failed"), e);
    }
}

void Tdm::ForgetKey()
{
    ProjectKey::Wipe(mRememberedKey);
    mRememberedKey.clear();
    mRememberedSalt.clear();
}

void Tdm::OpenNewFile(DbConnection& connection, const QByteArray& passphrase)
{
    ForgetKey();
    QByteArray salt(DbConnection::kSaltBytes, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    mRememberedKey = DbConnection::DeriveRawKey(passphrase, salt);
    mRememberedSalt = salt;
    connection.Open(mFileName, mRememberedKey);
}

void Tdm::Connect()
{
    KeyForConnect key;
    const QByteArray salt = DbConnection::FileSalt(mFileName);
    if (salt.isEmpty() && QFileInfo(mFileName).size() == 0) {
        OpenNewFile(mConnection, key.Bytes());
    } else if (!mRememberedSalt.isEmpty() && salt == mRememberedSalt) {
        QByteArray raw = std::exchange(mRememberedKey, QByteArray());
        mRememberedSalt.clear();
        try {
            mConnection.Open(mFileName, raw);
        } catch (const Exception&) {
            // Not the file that was keyed here after all: the passphrase decides.
            mConnection.Open(mFileName, key.Bytes());
        }
        ProjectKey::Wipe(raw);
    } else {
        ForgetKey();
        mConnection.Open(mFileName, key.Bytes());
    }
    CreateSchema();
}

bool Tdm::EnsureConnected()
{
    if (!mConnection.IsOpen() && !mFileName.isEmpty()) {
        try {
            Connect();
        } catch (const Exception& e) {
            mConnection.Close();
            LogError(QStringLiteral("connect failed"), e);
        }
    }
    return mConnection.IsOpen();
}

void Tdm::WriteDatabaseTemplate()
{
    if (mFileName.isEmpty() || QFileInfo::exists(mFileName))
        return;
    try {
        // An empty database keyed with the project key; the first write lays down its first
        // page, so the new file is encrypted from its first byte.
        KeyForConnect key;
        DbConnection connection;
        OpenNewFile(connection, key.Bytes());
        connection.ExecuteScript(QStringLiteral("PRAGMA user_version = 0"));
        connection.Close();
    } catch (const Exception& e) {
        LogError(QStringLiteral("template not written"), e);
    }
}

bool Tdm::TryScript(const QString& name)
{
    try {
        mConnection.ExecuteScript(SchemaScript(name));
        return true;
    } catch (const Exception& e) {
        LogError(QStringLiteral("schema script %1").arg(name), e);
        return false;
    }
}

bool Tdm::TryExecute(const QString& sql)
{
    try {
        mConnection.ExecuteScript(sql);
        return true;
    } catch (const Exception& e) {
        LogError(QStringLiteral("upgrade step"), e);
        return false;
    }
}

void Tdm::CreateSchema()
{
    if (mConnection.TableExists(QStringLiteral("ScreenInfo")))
        return;
    // One transaction for all scripts: a new file gets its whole schema in one write.
    mConnection.ExecuteScript(QStringLiteral("begin transaction"));
    for (const QString& name : SchemaScriptNames())
        TryScript(name);
    try {
        mConnection.ExecuteScript(QStringLiteral("commit transaction"));
    } catch (const Exception&) {
        TryExecute(QStringLiteral("rollback transaction"));
        throw;
    }
}

void Tdm::UpgradeSchema()
{
    // Each step adds what an older file lacks; a file of the current schema is left as it is.
    // Steps are tested first rather than left to fail, so opening a current file logs nothing.
    const auto addColumn = [this](const QString& table, const QString& column, const QString& sql) {
        try {
            if (!mConnection.TableExists(table) || mConnection.ColumnExists(table, column))
                return false;
        } catch (const Exception& e) {
            LogError(QStringLiteral("upgrade test"), e);
            return false;
        }
        return TryExecute(sql);
    };
    addColumn(QStringLiteral("PictureRegionParams"), QStringLiteral("RtfVertAlignment"),
              QStringLiteral("ALTER TABLE PictureRegionParams ADD COLUMN RtfVertAlignment "
                             "tinyint DEFAULT(1)"));
    addColumn(QStringLiteral("ScreenParams"), QStringLiteral("CfgFile"),
              QStringLiteral("ALTER TABLE ScreenParams ADD COLUMN [CfgFile] VARCHAR(1024)"));
    bool hasHardwareSetting = true;
    try {
        hasHardwareSetting = mConnection.TableExists(QStringLiteral("HardwareSetting"));
    } catch (const Exception& e) {
        LogError(QStringLiteral("upgrade test"), e);
    }
    if (!hasHardwareSetting && TryScript(QStringLiteral("HardwareSetting")))
        TryScript(QStringLiteral("HardwareSettingDatas"));
    // Green and blue came with red: a table that has red is left as it is.
    if (addColumn(QStringLiteral("HardwareSetting"), QStringLiteral("RedValue"),
                  QStringLiteral("ALTER TABLE HardwareSetting ADD COLUMN [RedValue] Integer"))) {
        TryExecute(QStringLiteral("ALTER TABLE HardwareSetting ADD COLUMN [GreenValue] Integer"));
        TryExecute(QStringLiteral("ALTER TABLE HardwareSetting ADD COLUMN [BlueValue] Integer"));
    }
    // Indexes on the columns child rows are looked up by: without them every look-up reads
    // the whole table, and opening a project grows with the square of its size. Older readers
    // ignore them; a file that cannot be written opens without them.
    struct Index
    {
        const char* name;
        const char* table;
        const char* column;
    };
    static constexpr Index kIndexes[] = {
        {"RegionInfoProgramId", "RegionInfo", "ProgramId"},
        {"ProgramInfoScreenId", "ProgramInfo", "ScreenId"},
        {"ScreenParamsScreenId", "ScreenParams", "ScreenId"},
        {"PictureRegionParamsListId", "PictureRegionParams", "PictureRegionListId"},
    };
    for (const Index& index : kIndexes) {
        const QString name = QString::fromLatin1(index.name);
        const QString table = QString::fromLatin1(index.table);
        const QString column = QString::fromLatin1(index.column);
        try {
            if (!mConnection.TableExists(table) || !mConnection.ColumnExists(table, column))
                continue;
            DbQuery query(mConnection,
                          QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' "
                                         "AND name = ? COLLATE NOCASE"),
                          {name});
            if (query.Next())
                continue;
        } catch (const Exception& e) {
            LogError(QStringLiteral("upgrade test"), e);
            continue;
        }
        TryExecute(QStringLiteral("CREATE INDEX IF NOT EXISTS [%1] ON [%2]([%3])")
                       .arg(name, table, column));
    }
}

namespace {

// Ids are handed out as int: checked before adding one, so the largest id a file can hold
// (2^63 - 1) is refused like any other id past that range.
int NextIdAfter(const QString& tableName, qint64 maxId)
{
    if (maxId < 0 || maxId >= std::numeric_limits<int>::max())
        throw EDatabaseError(
            QStringLiteral("ids of %1 exhausted: the largest id is %2").arg(tableName).arg(maxId));
    return static_cast<int>(maxId + 1);
}

// Whether the table's ID column is its row id (an INTEGER PRIMARY KEY of its own), so that
// every inserted row reports its ID to the batch.
bool IdIsRowId(DbConnection& connection, const QString& tableName)
{
    if (!DbConnection::IsPlainIdentifier(tableName))
        return false;
    DbQuery query(connection, QStringLiteral("PRAGMA table_info([%1])").arg(tableName));
    bool idIsKey = false;
    int keyColumns = 0;
    while (query.Next()) {
        if (query.Int(QStringLiteral("pk")) <= 0)
            continue;
        ++keyColumns;
        idIsKey =
            query.Text(QStringLiteral("name")).compare(QStringLiteral("ID"), Qt::CaseInsensitive) ==
                0 &&
            query.Text(QStringLiteral("type"))
                    .compare(QStringLiteral("INTEGER"), Qt::CaseInsensitive) == 0;
    }
    return idIsKey && keyColumns == 1;
}

} // namespace

int Tdm::GetNextId(const QString& tableName)
{
    if (!TableNames().contains(tableName))
        throw EDatabaseError(QStringLiteral("no table %1 in the schema").arg(tableName));
    DbConnection& connection = Connection();
    // Inside a save the batch counts the ids as rows go in: no row asks the file.
    if (const std::optional<qint64> counted = connection.BatchMaxId(tableName))
        return NextIdAfter(tableName, *counted);
    if (!connection.TableExists(tableName))
        return 1;
    // The name is one of the schema's fixed table names, checked above.
    qint64 maxId = 0;
    {
        DbQuery query(connection,
                      QStringLiteral("select ifnull(max(ID),0) as MaxId from [%1]").arg(tableName));
        if (!query.Next())
            return 1;
        maxId = query.Int64(QStringLiteral("MaxId"));
    }
    const int next = NextIdAfter(tableName, maxId);
    if (connection.InBatch() && IdIsRowId(connection, tableName))
        connection.CountBatchIds(tableName, maxId);
    return next;
}

void Tdm::ExecSQL(const QString& sql, const QVariantList& values)
{
    Connection().Execute(sql, values);
}

DbConnection& Tdm::Connection()
{
    if (!mConnection.IsOpen())
        throw EDatabaseError(QStringLiteral("no project file open"));
    return mConnection;
}

bool Tdm::TableExists(const QString& tableName)
{
    return Connection().TableExists(tableName);
}

void Tdm::StartTransaction()
{
    if (!EnsureConnected())
        throw EDatabaseError(QStringLiteral("begin transaction: no project file open"));
    mConnection.ExecuteScript(QStringLiteral("begin transaction"));
}

void Tdm::Commit()
{
    if (!EnsureConnected())
        throw EDatabaseError(QStringLiteral("commit transaction: no project file open"));
    mConnection.ExecuteScript(QStringLiteral("commit transaction"));
}

void Tdm::RollBack()
{
    if (EnsureConnected())
        mConnection.ExecuteScript(QStringLiteral("rollback transaction"));
}

void Tdm::LogReadError(const QString& table, int id, const Exception& error)
{
    LogError(QStringLiteral("row %1 of %2 not read").arg(id).arg(table), error);
}
