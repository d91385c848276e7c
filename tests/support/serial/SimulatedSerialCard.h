// The simulated control card on a serial line: it holds one end of a pseudo-terminal pair (or
// any serial device) on a thread of its own and answers what arrives there. With a line rate
// set, bytes take as long as on a real link (10 bits per byte: start, 8 data, stop): the card
// sees a request only once its last byte would have arrived, and its reply reaches the line
// byte block by byte block at the same rate.
#pragma once

#include "tests/support/card/SimulatedCard.h"

#include <QString>

#include <memory>

class QThread;

namespace simcard {

class SerialCardWorker;

class SimulatedSerialCard
{
public:
    SimulatedSerialCard();
    ~SimulatedSerialCard();

    SimulatedSerialCard(const SimulatedSerialCard&) = delete;
    SimulatedSerialCard& operator=(const SimulatedSerialCard&) = delete;

    // Pacing at `baudRate`; 0 (the default) delivers bytes as fast as the device moves them.
    // Takes effect at the next Start.
    void SetLineRate(int baudRate) { mBaudRate = baudRate; }

    // Opens the device and starts answering; false (with the reason) when it cannot be opened.
    bool Start(const QString& device, QString* error = nullptr);
    void Stop();

    SimulatedCard& Card() { return mCard; }

private:
    SimulatedCard mCard;
    int mBaudRate = 0;
    std::unique_ptr<QThread> mThread;
    SerialCardWorker* mWorker = nullptr; // lives on mThread
};

} // namespace simcard
