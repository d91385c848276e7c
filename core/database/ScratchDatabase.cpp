// The in-memory stand-in for the project file.
#include "core/database/ScratchDatabase.h"

#include "core/database/Tdm.h"

ScratchDatabase::ScratchDatabase(Tdm& service) : mService(service)
{
    DbConnection scratch;
    // An in-memory database is never written anywhere: any key serves (the library refuses
    // an empty one).
    scratch.Open(QStringLiteral(":memory:"), QByteArrayLiteral("scratch"));
    for (const QString& name : Tdm::SchemaScriptNames())
        scratch.ExecuteScript(Tdm::SchemaScript(name));
    mService.mConnection.Swap(mSaved);
    mService.mConnection.Swap(scratch);
}

ScratchDatabase::~ScratchDatabase()
{
    DbConnection scratch;
    mService.mConnection.Swap(scratch);
    mService.mConnection.Swap(mSaved);
}
