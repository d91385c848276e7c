// Keeps a card's link open between the frames of one run. A run (a file's packets, a content
// download) sends frame after frame, each through a fresh transport that opens its link and
// closes it again. Opening a serial device takes its lock file, which the system writes
// through to disk, and on a busy disk that costs more than the line time of a packet; a fresh
// UDP socket per frame costs about as much as the trip to the card on a local network. While
// a hold lives on a thread, a transport of that thread closing its link leaves it open here
// instead, and the next transport of the same link takes it over. Everything kept is closed
// when the last hold of the thread ends.
#pragma once

#include <QString>

#include <memory>

class QSerialPort;
class TDealUdpDataThread;

class LinkHold
{
public:
    LinkHold();
    ~LinkHold();

    LinkHold(const LinkHold&) = delete;
    LinkHold& operator=(const LinkHold&) = delete;

    // True while a hold lives on the calling thread.
    static bool Active();

    // Keeps an open serial device for the next transport on this thread; closes it at once
    // when no hold is active. A device kept before is closed first.
    // `signature` is the line settings the device has (TComm::LineSignature), `modemLines`
    // whether it showed modem lines.
    static void KeepSerial(const QString& device, const QString& signature, bool modemLines,
                           std::unique_ptr<QSerialPort> port);
    // The device kept for `device` on this thread, if any, its settings' signature and whether
    // it has modem lines.
    static std::unique_ptr<QSerialPort> TakeSerial(const QString& device, QString& signature,
                                                   bool& modemLines);

    // The same for a UDP socket, kept under the text of the link it serves (address, port,
    // how replies are taken). Only a socket whose exchange took the reply to its one send is
    // kept; a repeated copy of that reply may still be on its way, which the next frame passes
    // over as the answer to another request.
    static void KeepSocket(const QString& link, std::unique_ptr<TDealUdpDataThread> socket);
    static std::unique_ptr<TDealUdpDataThread> TakeSocket(const QString& link);
};
