// The UDP transport of the direct link type: it broadcasts, because the direct link's address
// is the broadcast address, and the card answers from its own address, which the link does not
// know; so replies are taken from any sender and told apart by the frame check alone.
#pragma once

#include "comm/transports/UdpProcessor.h"

class DirectUdpProcessor : public UdpProcessor
{
public:
    using UdpProcessor::UdpProcessor;

protected:
    bool TakesRepliesFromAnySender() const override { return true; }
};
