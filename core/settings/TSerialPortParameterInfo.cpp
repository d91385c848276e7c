// Serial-port link settings and their row in `SerialPortParams`.
#include "core/settings/TSerialPortParameterInfo.h"

TSerialPortParameterInfo::TSerialPortParameterInfo(const TSerialPortParameterInfo& other)
    : ProtocolParameterInfo(other), mPortName(other.mPortName), mBaudRate(other.mBaudRate)
{
}

void TSerialPortParameterInfo::DoChange()
{
    if (mOnChange)
        mOnChange(this);
}

void TSerialPortParameterInfo::SetPortName(const QString& value)
{
    mPortName = value;
    DoChange();
}

void TSerialPortParameterInfo::SetBaudRate(int value)
{
    mBaudRate = value;
    DoChange();
}

void TSerialPortParameterInfo::Assign(const TSerialPortParameterInfo& other)
{
    SetPortName(other.mPortName);
    SetBaudRate(other.mBaudRate);
}
