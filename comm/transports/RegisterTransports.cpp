// The one place where transport kinds are registered by name.
#include "comm/transports/RegisterTransports.h"

#include "comm/transports/DirectUdpProcessor.h"
#include "comm/transports/GprsProcessor.h"
#include "comm/transports/SerialPortProcessor.h"
#include "comm/transports/UdpProcessor.h"
#include "core/settings/TCommunicationParameter.h"
#include "core/settings/TSerialPortParameterInfo.h"

#include <QSerialPortInfo>

void RegisterTransports()
{
    ProcessorRegistry& registry = ProcessorRegistry::Instance();
    registry.Register<UdpProcessor>(QStringLiteral("UdpProcessor"));
    registry.Register<DirectUdpProcessor>(QStringLiteral("DirectUdpProcessor"));
    registry.Register<SerialPortProcessor>(QStringLiteral("SerialPortProcessor"));
    registry.Register<GprsProcessor>(QStringLiteral("GprsProcessor"));
    TSerialPortParameterInfo::SetDefaultPortProvider(FirstListedSerialPort);
}

QString FirstListedSerialPort()
{
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    return ports.isEmpty() ? QString() : ports.first().portName();
}

QString ProcessorClassName(std::uint8_t protocolType)
{
    switch (protocolType) {
    case TCommunicationParameter::kSerialPort:
        return QStringLiteral("SerialPortProcessor");
    case TCommunicationParameter::kNetWork:
        return QStringLiteral("UdpProcessor");
    case TCommunicationParameter::kDirectNetWork:
        return QStringLiteral("DirectUdpProcessor");
    case TCommunicationParameter::kGprs:
        return QStringLiteral("GprsProcessor");
    default:
        return QString();
    }
}
