// The outcome states of one exchange with a card, a relay terminal or the colony server. The
// numbers travel to the dialogs and the member names are the suffixes of the language keys of
// the result texts ("Comm." + name).
#pragma once

#include <QString>

#include <cstdint>

enum class ResultCodeType : std::uint8_t {
    Success = 0,
    Fail = 1,
    UnauthorizedAccessReplyPacket = 2, // no valid reply arrived
    OpenPortFail = 3,
    CancelSending = 4,
    CreateFail = 5,
    SocketError = 6,
    ColonyNotExists = 7,
    ColonyOffline = 8,
    ColonyBusy = 9,
};

// The member's name ("Success", "OpenPortFail" ...); empty for a value outside the list.
QString ResultCodeTypeName(ResultCodeType state);

// The language key of the text shown for a state: "Comm." followed by the name.
QString ResultCodeTypeLanguageKey(ResultCodeType state);
