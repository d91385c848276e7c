// The project database service: opens a project file (creating a missing one), creates the
// schema in an empty file, upgrades older files, hands out new row ids and runs statements and
// transactions. One connection, used by the user-interface thread only.
#pragma once

#include "core/database/DbConnection.h"

class Exception;

#include <QString>
#include <QStringList>
#include <QVariantList>

class Tdm
{
public:
    Tdm() = default;
    ~Tdm();
    Tdm(const Tdm&) = delete;
    Tdm& operator=(const Tdm&) = delete;

    // The 27 schema scripts in the order they run; all but the last create one table, the last
    // inserts the one default row of `HardwareSetting`.
    static const QStringList& SchemaScriptNames();
    // The text of one schema script; raises EDatabaseError for an unknown name.
    static QString SchemaScript(const QString& name);
    // The tables of the schema: the only names GetNextId takes.
    static const QStringList& TableNames();

    // Makes FileName the open project file. An empty name closes the connection; the current
    // name changes nothing; any other name is created from the template when missing, opened
    // with the project key, given the schema when empty and upgraded. Raises nothing: whether
    // it worked shows in Connected(). After a failure the name stays, so a second call with the
    // same name does nothing.
    void SetDatabaseFile(const QString& fileName);
    const QString& DatabaseFile() const { return mFileName; }
    bool Connected() const { return mConnection.IsOpen(); }

    // The next free id of a table: its largest ID plus one; 1 for an empty table or one that
    // does not exist. Raises EDatabaseError when the table's ids cannot be read, when not
    // connected, and for a name that is not one of the schema's tables.
    int GetNextId(const QString& tableName);
    // Writes an empty database keyed with the project key to the current file name when no
    // such file exists; errors are logged and swallowed.
    void WriteDatabaseTemplate();
    // Runs the schema scripts when the open database has no table `ScreenInfo`; a script's
    // error is logged and the next one runs.
    void CreateSchema();
    // The guarded upgrade steps of older files (missing columns, the table `HardwareSetting`).
    void UpgradeSchema();

    // Runs one statement with bound values; raises EDatabaseError.
    void ExecSQL(const QString& sql, const QVariantList& values = {});
    // The open connection for queries; raises EDatabaseError when not connected.
    DbConnection& Connection();
    bool TableExists(const QString& tableName);

    // The transaction of a save. Each connects first when the connection is closed. Starting or
    // committing without a connection raises EDatabaseError (nothing could be written);
    // RollBack without one does nothing.
    void StartTransaction();
    void Commit();
    void RollBack();

    // Logs the swallowed error of a table reader that left its object as it was.
    static void LogReadError(const QString& table, int id, const Exception& error);

private:
    friend class ScratchDatabase;

    // Opens the current file with the project key and creates the schema when it is empty.
    // A new, empty file is keyed with a salt of our own and the key derived from it here; that
    // key is remembered for the next connect to a file with the same salt (the file of a save
    // reopened under its final name), so a save derives the key once.
    void Connect();
    // A new keyed connection to an empty file (see Connect).
    void OpenNewFile(DbConnection& connection, const QByteArray& passphrase);
    void ForgetKey();
    bool EnsureConnected();
    // Runs a statement of its own, logging and swallowing its error; true when it ran.
    bool TryExecute(const QString& sql);
    bool TryScript(const QString& name);

    DbConnection mConnection;
    QString mFileName;
    // The salt and raw key of the file this service created last, until it is reopened.
    QByteArray mRememberedSalt;
    QByteArray mRememberedKey;
};

// The program's one project database service.
extern Tdm dm;
