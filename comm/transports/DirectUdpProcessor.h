// The UDP transport under the name of the direct link type: the same transport, which
// broadcasts because the direct link's address is the broadcast address.
#pragma once

#include "comm/transports/UdpProcessor.h"

class DirectUdpProcessor : public UdpProcessor
{
public:
    using UdpProcessor::UdpProcessor;
};
