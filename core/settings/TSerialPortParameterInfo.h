// How a screen's card is reached over a serial port: the port's name and its baud rate.
#pragma once

#include "core/settings/ChangeHandler.h"
#include "core/settings/ProtocolParameterInfo.h"

#include <QString>

#include <functional>

class TSerialPortParameterInfo : public ProtocolParameterInfo
{
public:
    // Names the port a new screen starts with. The serial layer sets it at start-up (the
    // first port the system lists, or "" when it lists none); without one a new screen
    // names no port. A screen loaded from a project keeps its stored name.
    using TDefaultPortProvider = std::function<QString()>;
    static void SetDefaultPortProvider(TDefaultPortProvider provider);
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
