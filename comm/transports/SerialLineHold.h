// Keeps a serial line open between the frames of one run. A run (a file's packets, a content
// download) sends frame after frame, each through a fresh transport that opens the device and
// closes it again; opening a serial device takes its lock file, which the system writes
// through to disk, and on a busy disk that costs more than the line time of a packet. While a
// hold lives on a thread, a serial transport of that thread closing its device leaves it open
// here instead, and the next transport on the same device takes it over (purged, as an open
// would). The device is closed when the last hold of the thread ends.
#pragma once

#include <QString>

#include <memory>

class QSerialPort;

class SerialLineHold
{
public:
    SerialLineHold();
    ~SerialLineHold();

    SerialLineHold(const SerialLineHold&) = delete;
    SerialLineHold& operator=(const SerialLineHold&) = delete;

    // True while a hold lives on the calling thread.
    static bool Active();
    // Keeps an open device for the next transport on this thread; closes it at once when no
    // hold is active. A device kept before is closed first.
    // `signature` is the line settings the device has (TComm::LineSignature), `modemLines`
    // whether it showed modem lines.
    static void Keep(const QString& device, const QString& signature, bool modemLines,
                     std::unique_ptr<QSerialPort> port);
    // The device kept for `device` on this thread, if any, its settings' signature and whether
    // it has modem lines.
    static std::unique_ptr<QSerialPort> Take(const QString& device, QString& signature,
                                             bool& modemLines);
};
