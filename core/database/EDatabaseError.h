// An error of the project database: a statement that failed, a file that could not be opened
// or keyed, a value that could not be read. The detail carries SQLite's own message.
#pragma once

#include "core/Exception.h"

class EDatabaseError : public Exception
{
public:
    explicit EDatabaseError(const QString& detail);
};
