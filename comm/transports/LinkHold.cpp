// A card's serial line kept open between the frames of one run.
#include "comm/transports/LinkHold.h"

#include "comm/transports/ReplyTally.h"

#include <QSerialPort>

#include <map>

namespace {

// Per-thread state of the holds: holds counts the LinkHold objects alive on the thread, device
// names the kept port and is cleared once it is taken, and tallies has one count per device name.
struct KeptLinks
{
    int holds = 0;
    QString device;
    QString signature;
    bool modemLines = false;
    std::unique_ptr<QSerialPort> port;
    std::map<QString, ReplyTally> tallies;
};

KeptLinks& Kept()
{
    // Each thread has its own copy, so a hold on one thread never keeps or closes another thread's
    // port, and no lock is needed.
    thread_local KeptLinks kept;
    return kept;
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

LinkHold::LinkHold()
{
    ++Kept().holds;
}

LinkHold::~LinkHold()
{
    KeptLinks& kept = Kept();
    // Holds nest: with two alive, the first to end takes the count from 2 to 1 and returns; only
    // the last one closes the port and forgets the tallies.
    if (--kept.holds > 0)
        return;
    kept.device.clear();
    CloseDevice(std::move(kept.port));
    kept.tallies.clear();
}

bool LinkHold::Active()
{
    return Kept().holds > 0;
}

void LinkHold::KeepSerial(const QString& device, const QString& signature, bool modemLines,
                          std::unique_ptr<QSerialPort> port)
{
    KeptLinks& kept = Kept();
    // Any earlier kept port is closed first, so at most one port is kept per thread.
    CloseDevice(std::move(kept.port));
    if (kept.holds <= 0) {
        CloseDevice(std::move(port));
        return;
    }
    kept.device = device;
    kept.signature = signature;
    kept.modemLines = modemLines;
    kept.port = std::move(port);
}

std::unique_ptr<QSerialPort> LinkHold::TakeSerial(const QString& device, QString& signature,
                                                  bool& modemLines)
{
    KeptLinks& kept = Kept();
    // A port kept for another device stays where it is; the caller then opens its own.
    if (!kept.port || kept.device != device)
        return nullptr;
    kept.device.clear();
    signature = kept.signature;
    modemLines = kept.modemLines;
    return std::move(kept.port);
}

bool LinkHold::KeepsSerial()
{
    const KeptLinks& kept = Kept();
    return kept.port && kept.port->isOpen();
}

ReplyTally* LinkHold::Tally(const QString& device)
{
    KeptLinks& kept = Kept();
    if (kept.holds <= 0)
        return nullptr;
    // operator[] makes an empty tally on the first request for a device; the pointer stays valid
    // because map nodes do not move, until the tallies are cleared.
    return &kept.tallies[device];
}
