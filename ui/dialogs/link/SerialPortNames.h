// The computer's serial ports, by name, for the card search and the link settings.
#pragma once

#include "comm/transports/RegisterTransports.h"

#include <QStringList>

// Replaces the target list with the names of the serial ports the system lists
// (ListSerialPorts), sorted as texts without regard to case (COM10 before COM2). When the ports
// cannot be listed the target is left as it was.
void GetSerialPortNames(QStringList& target);

// Where the names come from: the system's list unless a test gives its own (pseudo-terminals);
// an empty source brings the system's list back. The source answers false when it cannot
// list the ports. The same seam as SetSerialPortLister.
using TSerialPortSource = SerialPortLister;
void SetSerialPortSource(TSerialPortSource source);
