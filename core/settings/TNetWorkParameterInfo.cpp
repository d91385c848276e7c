// Network link settings and their row in `NetWorkParams`.
#include "core/settings/TNetWorkParameterInfo.h"

TNetWorkParameterInfo::TNetWorkParameterInfo(const QString& ip, int port) : mIp(ip), mPort(port)
{
}

TNetWorkParameterInfo::TNetWorkParameterInfo(const TNetWorkParameterInfo& other)
    : ProtocolParameterInfo(other), mIp(other.mIp), mPort(other.mPort),
      mGateway(other.mGateway), mSubnetMask(other.mSubnetMask)
{
}

void TNetWorkParameterInfo::DoChange()
{
    if (mOnChange)
        mOnChange(this);
}

void TNetWorkParameterInfo::SetIp(const QString& value)
{
    mIp = value;
    DoChange();
}

void TNetWorkParameterInfo::SetPort(int value)
{
    mPort = value;
    DoChange();
}

void TNetWorkParameterInfo::SetGateway(const QString& value)
{
    mGateway = value;
    DoChange();
}

void TNetWorkParameterInfo::SetSubnetMask(const QString& value)
{
    mSubnetMask = value;
    DoChange();
}

void TNetWorkParameterInfo::Assign(const TNetWorkParameterInfo& other)
{
    SetIp(other.mIp);
    SetPort(other.mPort);
    SetGateway(other.mGateway);
    SetSubnetMask(other.mSubnetMask);
}

void TNetWorkParameterInfo::SetBroadcast()
{
    SetIp(BroadcastIp());
    SetPort(kBroadcastPort);
}
