// A serial line kept open between the frames of one run.
#include "comm/transports/SerialLineHold.h"

#include <QSerialPort>

namespace {

// Per-thread state: holds counts the SerialLineHold objects alive on the thread, and device names
// the held port, cleared once it is taken.
struct KeptLine
{
    int holds = 0;
    QString device;
    QString signature;
    bool modemLines = false;
    std::unique_ptr<QSerialPort> port;
};

KeptLine& Line()
{
    // thread_local, so each thread keeps and closes only its own line, with no locking.
    thread_local KeptLine line;
    return line;
}

void CloseDevice(std::unique_ptr<QSerialPort> port)
{
    if (!port || !port->isOpen())
        return;
    // As a transport closes it: what the device still holds is discarded.
    port->clear(QSerialPort::AllDirections);
    port->close();
}

} // namespace

SerialLineHold::SerialLineHold()
{
    ++Line().holds;
}

SerialLineHold::~SerialLineHold()
{
    KeptLine& line = Line();
    // Holds nest: with two alive, the first to end takes the count from 2 to 1 and returns, and
    // the device stays open.
    if (--line.holds > 0)
        return;
    line.device.clear();
    CloseDevice(std::move(line.port));
}

bool SerialLineHold::Active()
{
    return Line().holds > 0;
}

void SerialLineHold::Keep(const QString& device, const QString& signature, bool modemLines,
                          std::unique_ptr<QSerialPort> port)
{
    KeptLine& line = Line();
    // Any port kept before is closed, so a thread keeps at most one line.
    CloseDevice(std::move(line.port));
    // With no hold active there is nobody to take the port over, so it is closed at once.
    if (line.holds <= 0) {
        CloseDevice(std::move(port));
        return;
    }
    line.device = device;
    line.signature = signature;
    line.modemLines = modemLines;
    line.port = std::move(port);
}

std::unique_ptr<QSerialPort> SerialLineHold::Take(const QString& device, QString& signature,
                                                  bool& modemLines)
{
    KeptLine& line = Line();
    // A request for another device gets nothing and leaves the kept port in place.
    if (!line.port || line.device != device)
        return nullptr;
    line.device.clear();
    signature = line.signature;
    modemLines = line.modemLines;
    return std::move(line.port);
}
