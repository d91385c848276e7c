// A private in-memory database holding the empty schema, put in the place of the open project
// file while the guard lives: row writers and readers then work on it through the one service,
// and the user's project file is neither read nor written. Used to copy objects through their
// own rows. UI thread only, like the service.
#pragma once

#include "core/database/DbConnection.h"

class Tdm;

class ScratchDatabase
{
public:
    // Opens the scratch database and points the service at it; raises EDatabaseError.
    explicit ScratchDatabase(Tdm& service);
    // Gives the service its project connection back; the scratch rows are gone.
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

private:
    Tdm& mService;
    DbConnection mSaved;
};
