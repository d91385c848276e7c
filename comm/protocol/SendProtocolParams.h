// The parameters of the numbered card commands, one small record per kind, so a command can
// only be given what it reads.
#pragma once

#include "core/colony/ColonyClientInfo.h"

#include <QByteArray>

#include <cstdint>
#include <variant>

class IBuffer;
class ProtocolParameterInfo;
class TGprsParameterInfo;

// Command 2, the card query over a given link: the link type and its settings (not owned).
struct TLinkQueryParams
{
    std::uint8_t LinkType = 0;
    ProtocolParameterInfo* ParameterInfo = nullptr;
};

// Command 10: the buffer holding the screen configuration file (not owned).
struct TBinaryFileParams
{
    const IBuffer* Buffer = nullptr;
};

// Commands 11 and 12: how the colony server is reached.
struct TColonyClientParams
{
    ColonyClientInfo Client;
};

// Command 13: bytes posted to the colony server as one file of the given type.
struct TColonyPostParams
{
    ColonyClientInfo Client;
    QByteArray Bytes;
    quint16 FileType = 0;
};

// Command 14: the GPRS terminal whose status is asked (not owned).
struct TGprsStatusParams
{
    TGprsParameterInfo* ParameterInfo = nullptr;
};

// No parameters: the commands that only use the screen.
using SendProtocolParams = std::variant<std::monostate, TLinkQueryParams, TBinaryFileParams,
                                        TColonyClientParams, TColonyPostParams, TGprsStatusParams>;
