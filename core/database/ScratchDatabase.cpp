// The in-memory stand-in for the project file.
#include "core/database/ScratchDatabase.h"

#include "core/database/Tdm.h"

namespace {

// The database a Kept guard left for the next one, its batch open.
std::unique_ptr<DbConnection>& KeptScratch()
{
    thread_local std::unique_ptr<DbConnection> kept;
    return kept;
}

void OpenWithSchema(DbConnection& scratch)
{
    // An in-memory database is never written anywhere: any key serves (the library refuses
    // an empty one).
    scratch.Open(QStringLiteral(":memory:"), QByteArrayLiteral("scratch"));
    for (const QString& name : Tdm::SchemaScriptNames())
        scratch.ExecuteScript(Tdm::SchemaScript(name));
}

} // namespace

ScratchDatabase::ScratchDatabase(Tdm& service, Kind kind) : mService(service), mKind(kind)
{
    DbConnection scratch;
    std::unique_ptr<DbConnection> kept;
    if (kind == Kind::Kept)
        kept = std::move(KeptScratch());
    if (kept) {
        scratch.Swap(*kept);
    } else {
        OpenWithSchema(scratch);
        if (kind == Kind::Kept)
            scratch.BeginBatch(); // its statements are prepared once for every guard
    }
    mService.mConnection.Swap(mSaved);
    mService.mConnection.Swap(scratch);
}

ScratchDatabase::~ScratchDatabase()
{
    auto scratch = std::make_unique<DbConnection>();
    mService.mConnection.Swap(*scratch);
    mService.mConnection.Swap(mSaved);
    if (mKind == Kind::Kept && mKeep)
        KeptScratch() = std::move(scratch);
}
