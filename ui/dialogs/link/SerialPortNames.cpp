// The computer's serial ports, by name.
#include "ui/dialogs/link/SerialPortNames.h"

#include <algorithm>

void SetSerialPortSource(TSerialPortSource source)
{
    SetSerialPortLister(std::move(source));
}

// Sorts a local copy and assigns it only after listing succeeds, so a failure leaves target
// untouched; stable_sort keeps case-only duplicates in listed order.
void GetSerialPortNames(QStringList& target)
{
    QStringList names;
    if (!ListSerialPorts(names))
        return;
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    target = names;
}
