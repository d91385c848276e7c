// The one place where transport kinds are registered by name, and where serial ports are listed.
#include "comm/transports/RegisterTransports.h"

#include "comm/transports/DirectUdpProcessor.h"
#include "comm/transports/GprsProcessor.h"
#include "comm/transports/SerialPortProcessor.h"
#include "comm/transports/UdpProcessor.h"
#include "core/settings/LinkTypes.h"
#include "core/settings/TCommunicationParameter.h"

#include <QMutex>
#include <QSerialPortInfo>

namespace {

// Guards gLister, which a test may replace while another thread lists ports.
QMutex gListerLock;
SerialPortLister gLister;

} // namespace

void RegisterTransports()
{
    ProcessorRegistry& registry = ProcessorRegistry::Instance();
    registry.Register<UdpProcessor>(QStringLiteral("UdpProcessor"));
    registry.Register<DirectUdpProcessor>(QStringLiteral("DirectUdpProcessor"));
    registry.Register<SerialPortProcessor>(QStringLiteral("SerialPortProcessor"));
    registry.Register<GprsProcessor>(QStringLiteral("GprsProcessor"));
}

void SetSerialPortLister(SerialPortLister lister)
{
    QMutexLocker lock(&gListerLock);
    gLister = std::move(lister);
}

bool ListSerialPorts(QStringList& names)
{
    // Copied under the lock and called outside it, so a slow lister never blocks
    // SetSerialPortLister, and a replacement made during the call does not affect it.
    SerialPortLister lister;
    {
        QMutexLocker lock(&gListerLock);
        lister = gLister;
    }
    // An empty function tests false, so the system's list is used, and that path always reports
    // success.
    if (lister)
        return lister(names);
    // Names are appended; what the caller's list already holds is kept.
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        names << port.portName();
    return true;
}

QString ProcessorClassName(std::uint8_t protocolType)
{
    const TLinkTypeInfo* type = LinkTypes::Find(protocolType);
    // An unknown type gives an empty name, which matches no registered transport.
    return type ? QString::fromLatin1(type->ProcessorClass) : QString();
}
