// Registration of the transport kinds under their class names, called once at start-up (and by
// tests) before any transport is made by name.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

void RegisterTransports();

// The names of the serial ports the system lists ("ttyS0", "ttyUSB0"), in its order; false
// when they cannot be listed. Listing opens every serial device the system knows (tens of
// milliseconds), so only a window where the user chooses a port asks, once as it opens; every
// listing of the program goes through here.
bool ListSerialPorts(QStringList& names);
// Where the names come from: the system unless a test gives its own lister (pseudo-terminals,
// a count of the listings); an empty one brings the system back.
using SerialPortLister = std::function<bool(QStringList& names)>;
void SetSerialPortLister(SerialPortLister lister);

// "%sProcessor" filled with the name of the link type: SerialPortProcessor, UdpProcessor,
// DirectUdpProcessor, GprsProcessor; empty for an unknown type.
QString ProcessorClassName(std::uint8_t protocolType);
