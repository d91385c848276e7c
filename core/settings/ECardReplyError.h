// A card's reply that cannot be read: too short, garbled or holding a value of the wrong kind.
// The reply comes from outside, so the parsers raise this and change nothing.
#pragma once

#include "core/Exception.h"

class ECardReplyError : public Exception
{
public:
    explicit ECardReplyError(const QString& detail);
};
