// How a screen's card is reached over a serial port: the port's name and its baud rate.
#pragma once

#include "core/settings/ChangeHandler.h"
#include "core/settings/ProtocolParameterInfo.h"

#include <QString>

class TSerialPortParameterInfo : public ProtocolParameterInfo
{
public:
    // The port a new screen starts with: the name of the platform's first serial port
    // ("ttyS0"; "COM1" on Windows), given without asking the system which ports it has, since
    // listing them opens every device and every screen made or copied asks for this. A screen
    // loaded from a project keeps its stored name; the user picks another in the link settings.
    static QString DefaultPortName();

    TSerialPortParameterInfo() = default;
    // A copy carries the values only, no change handler (worker threads take copies).
    TSerialPortParameterInfo(const TSerialPortParameterInfo& other);
    TSerialPortParameterInfo& operator=(const TSerialPortParameterInfo&) = delete;

    const QString& PortName() const { return mPortName; }
    void SetPortName(const QString& value);
    int BaudRate() const { return mBaudRate; }
    void SetBaudRate(int value);

    const TChangeHandler& OnChange() const { return mOnChange; }
    void SetOnChange(TChangeHandler handler) { mOnChange = std::move(handler); }

    // Both values through the setters, so each fires the change event.
    void Assign(const TSerialPortParameterInfo& other);

    // Inserts the row under Id; a failed insert raises EDatabaseError.
    void SaveToDb(int id) const;
    // Reads the row with Id and sets the fields without events; errors leave the values.
    void LoadFromDb(int id);

private:
    void DoChange();

    QString mPortName = DefaultPortName();
    int mBaudRate = 57600;
    TChangeHandler mOnChange;
};
