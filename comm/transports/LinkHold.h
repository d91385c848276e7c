// Keeps a card's serial line open between the frames of one run. A run (a file's packets, a
// content download) sends frame after frame, each through a fresh transport that opens its link
// and closes it again. Opening a serial device takes its lock file, which the system writes
// through to disk, and on a busy disk that costs more than the line time of a packet. While a
// hold lives on a thread, a serial transport of that thread closing its line leaves it open here
// instead, and the next transport of the same device takes it over with whatever the line
// brought meanwhile. The hold also keeps the run's count of each line's sends and replies
// (ReplyTally), by which the serial transport matches the card's answers to the frames: a reply
// that comes between two frames is counted, not purged. The line is closed, and the counts
// forgotten, when the last hold of the thread ends. A UDP link is never kept: each frame has a
// socket of its own, so a late reply to an earlier frame finds its port closed.
#pragma once

#include <QString>

#include <memory>

class QSerialPort;
class ReplyTally;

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
    // Whether a serial device is kept on this thread now.
    static bool KeepsSerial();

    // The run's count of sends and replies of `device`, made at its first use; none when no
    // hold is active on this thread. It lives until the last hold of the thread ends.
    static ReplyTally* Tally(const QString& device);
};
