/*
 * Keeps one row per link kind and answers every question about a kind from it. Find scans the rows
 * for a matching Code, begin and end let callers walk all rows with a range-for, and
 * TLanguageHandler::GetProtocolTypeName, defined here, turns a code into its shown name through
 * the same rows. The table is a constant array, so a row pointer stays good for the program's
 * life.
 */
#include "core/settings/LinkTypes.h"

#include "core/language/TLanguageHandler.h"
#include "core/settings/TCommunicationParameter.h"

#include <iterator>

namespace {

// The rows hold plain function pointers that return the common base, so each link's member
// accessor is wrapped in a free function of that shape.
ProtocolParameterInfo& SerialPortSettings(TCommunicationParameter& link)
{
    return link.SerialPort();
}

ProtocolParameterInfo& NetWorkSettings(TCommunicationParameter& link)
{
    return link.NetWork();
}

ProtocolParameterInfo& GprsSettings(TCommunicationParameter& link)
{
    return link.Gprs();
}

QString SerialPortName(const TCommunicationParameter& link)
{
    return link.SerialPort().PortName();
}

QString NetWorkPort(const TCommunicationParameter& link)
{
    return QString::number(link.NetWork().Port());
}

QString GprsPort(const TCommunicationParameter& link)
{
    return QString::number(link.Gprs().Port());
}

// In code order: a code is its row's index.
const TLinkTypeInfo kLinkTypes[] = {
    {TCommunicationParameter::kSerialPort, "SerialPortProcessor", SerialPortSettings,
     SerialPortName, "Comm.ProtocolSerialPort", u"串口"},
    {TCommunicationParameter::kNetWork, "UdpProcessor", NetWorkSettings, NetWorkPort,
     "Comm.ProtocolNet", u"网口"},
    // A direct cable is a network link without the search's broadcast: the same settings.
    {TCommunicationParameter::kDirectNetWork, "DirectUdpProcessor", NetWorkSettings, NetWorkPort,
     "Comm.ProtocolDirectNet", u"网口直连"},
    {TCommunicationParameter::kGprs, "GprsProcessor", GprsSettings, GprsPort, "Comm.ProtocolGprs",
     u"GPRS"},
};

} // namespace

namespace LinkTypes {

// A linear scan over the four rows: code 2 gives the direct-network row, and a code without a row,
// such as 9, gives null.
const TLinkTypeInfo* Find(int code)
{
    for (const TLinkTypeInfo& type : kLinkTypes) {
        if (type.Code == code)
            return &type;
    }
    return nullptr;
}

const TLinkTypeInfo* begin()
{
    return std::begin(kLinkTypes);
}

const TLinkTypeInfo* end()
{
    return std::end(kLinkTypes);
}

} // namespace LinkTypes

// A code without a row falls back to the Comm.ProtocolUnknown message. Text is UTF-16, so it is
// read with fromUtf16.
QString TLanguageHandler::GetProtocolTypeName(int type) const
{
    if (const TLinkTypeInfo* link = LinkTypes::Find(type))
        return GetMessage(QLatin1String(link->TextKey), QString::fromUtf16(link->Text));
    return GetMessage(QStringLiteral("Comm.ProtocolUnknown"), QString::fromUtf8("未知"));
}
