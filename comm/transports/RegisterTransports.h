// Registration of the transport kinds under their class names, called once at start-up (and by
// tests) before any transport is made by name.
#pragma once

#include <QString>

#include <cstdint>

void RegisterTransports();

// "%sProcessor" filled with the name of the link type: SerialPortProcessor, UdpProcessor,
// DirectUdpProcessor, GprsProcessor; empty for an unknown type.
QString ProcessorClassName(std::uint8_t protocolType);
