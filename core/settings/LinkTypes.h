// The kinds of link between the computer and a card, one row each: the code a screen stores
// (`TCommunicationParameter::ProtocolType`), the class of the processor that talks over it (made
// by name by comm's transport registry), the settings of the screen it reads, and its name as
// shown. A new link type is a row here, its processor and the files ui/README.md lists under
// "A new link type".
#pragma once

#include <QString>

#include <cstdint>

class ProtocolParameterInfo;
class TCommunicationParameter;

struct TLinkTypeInfo
{
    std::uint8_t Code;
    // The registered name of the processor class of this link.
    const char* ProcessorClass;
    // The screen's settings of this link (one of the three TCommunicationParameter keeps).
    ProtocolParameterInfo& (*Settings)(TCommunicationParameter& link);
    // The port the screen information shows: the serial port's name or the link's port number.
    QString (*PortText)(const TCommunicationParameter& link);
    // The key of its name in section "Messages" and the built-in name.
    const char* TextKey;
    const char16_t* Text;
};

namespace LinkTypes {

// The row of a link code, or null for a code no link type has.
const TLinkTypeInfo* Find(int code);
// Every link type in code order.
const TLinkTypeInfo* begin();
const TLinkTypeInfo* end();

} // namespace LinkTypes
