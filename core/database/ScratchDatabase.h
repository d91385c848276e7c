// A private in-memory database holding the empty schema, put in the place of the open project
// file while the guard lives: row writers and readers then work on it through the one service,
// and the user's project file is neither read nor written. Used to copy objects through their
// own rows. UI thread only, like the service.
#pragma once

#include "core/database/DbConnection.h"

#include <memory>

class Tdm;

class ScratchDatabase
{
public:
    enum class Kind
    {
        // A new database for this guard alone, its schema made for it.
        Fresh,
        // The database a guard of this thread kept (KeepForNextUse), with the statements it
        // prepared (a batch stays open on it); a new one the first time.
        Kept,
    };

    // Opens the scratch database and points the service at it; raises EDatabaseError.
    explicit ScratchDatabase(Tdm& service, Kind kind = Kind::Fresh);
    // Gives the service its project connection back; the scratch rows are gone.
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    // For a Kept guard whose writes were all rolled back, so the database holds the empty
    // schema again: the next Kept guard of this thread takes it as it stands. Without this call
    // the database is closed with the guard.
    void KeepForNextUse() { mKeep = true; }

private:
    Tdm& mService;
    DbConnection mSaved;
    Kind mKind;
    bool mKeep = false;
};
