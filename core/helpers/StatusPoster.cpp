// The one status poster of the program.
#include "core/helpers/StatusPoster.h"

StatusPoster& StatusPoster::Instance()
{
    // Made on first use and never destroyed: a worker may still post while the program ends.
    static StatusPoster* poster = new StatusPoster;
    return *poster;
}

void StatusPoster::Post(int code)
{
    emit Instance().StatusPosted(code);
}
