// Registration of the transport kinds under their class names, called once at start-up (and by
// tests) before any transport is made by name.
#pragma once

#include <QString>

#include <cstdint>

// Also gives new screens their default serial port: FirstListedSerialPort.
void RegisterTransports();

// The name of the first serial port the system lists ("ttyUSB0"), or "" when it lists none.
QString FirstListedSerialPort();

// "%sProcessor" filled with the name of the link type: SerialPortProcessor, UdpProcessor,
// DirectUdpProcessor, GprsProcessor; empty for an unknown type.
QString ProcessorClassName(std::uint8_t protocolType);
