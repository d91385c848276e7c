// The computer's serial ports, by name.
#include "ui/dialogs/SerialPortNames.h"

#include <QMutex>
#include <QSerialPortInfo>

#include <algorithm>

namespace {

// Guards gSource between SetSerialPortSource and GetSerialPortNames called on different threads.
QMutex gSourceLock;
TSerialPortSource gSource;

bool SystemPorts(QStringList& names)
{
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        names << port.portName();
    return true;
}

} // namespace

void SetSerialPortSource(TSerialPortSource source)
{
    QMutexLocker lock(&gSourceLock);
    gSource = std::move(source);
}

void GetSerialPortNames(QStringList& target)
{
    TSerialPortSource source;
    {
        QMutexLocker lock(&gSourceLock);
        // The source is copied under the lock and called outside it, so a slow source does not
        // hold the lock.
        source = gSource;
    }
    QStringList names;
    // With no source set, the system's ports are listed; a source returning false leaves target
    // unchanged.
    if (!(source ? source(names) : SystemPorts(names)))
        return;
    // A stable, case-insensitive sort: "com3" and "COM1" become "COM1" and "com3", and names equal
    // apart from case keep their order.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    target = names;
}
