// A screen's link settings and their row in `ConnunicationParams`.
#include "core/settings/TCommunicationParameter.h"

TCommunicationParameter::TCommunicationParameter(const TCommunicationParameter& other)
    : mDelay(other.mDelay), mFrameLength(other.mFrameLength),
      mProtocolType(other.mProtocolType), mSerialPort(other.mSerialPort),
      mNetWork(other.mNetWork), mGprs(other.mGprs)
{
}

void TCommunicationParameter::DoChange()
{
    if (mOnChange)
        mOnChange(this);
}

void TCommunicationParameter::SetDelay(int seconds)
{
    mDelay = seconds;
    DoChange();
}

void TCommunicationParameter::SetFrameLength(int bytes)
{
    mFrameLength = bytes;
    DoChange();
}

void TCommunicationParameter::SetProtocolType(std::uint8_t value)
{
    mProtocolType = value;
    DoChange();
}

void TCommunicationParameter::SetOnChange(const TChangeHandler& handler)
{
    mOnChange = handler;
    mSerialPort.SetOnChange(handler);
    mNetWork.SetOnChange(handler);
    mGprs.SetOnChange(handler);
}

void TCommunicationParameter::Assign(const TCommunicationParameter& other)
{
    SetDelay(other.mDelay);
    SetFrameLength(other.mFrameLength);
    SetProtocolType(other.mProtocolType);
    mSerialPort.Assign(other.mSerialPort);
    mNetWork.Assign(other.mNetWork);
    mGprs.Assign(other.mGprs);
}

void TCommunicationParameter::SetSearchDefaults()
{
    mNetWork.SetBroadcast();
    mDelay = kDefaultDelaySeconds;
    mFrameLength = kDefaultFrameLength;
}

QString TCommunicationParameter::GetPortText() const
{
    switch (mProtocolType) {
    case kSerialPort:
        return mSerialPort.PortName();
    case kNetWork:
    case kDirectNetWork:
        return QString::number(mNetWork.Port());
    case kGprs:
        return QString::number(mGprs.Port());
    default:
        return QString();
    }
}
