// The common base of the settings of one kind of link (serial port, network, GPRS relay), so a
// transport can take whichever settings its screen uses.
#pragma once

class ProtocolParameterInfo
{
public:
    virtual ~ProtocolParameterInfo() = default;

protected:
    ProtocolParameterInfo() = default;
    ProtocolParameterInfo(const ProtocolParameterInfo&) = default;
    ProtocolParameterInfo& operator=(const ProtocolParameterInfo&) = default;
};
