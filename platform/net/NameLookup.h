// The system's host name lookup for IPv4 addresses: cards and the colony server given by name
// are reached over IPv4. A port to another system replaces only this file's source.
#pragma once

#include <QHostAddress>
#include <QString>

class NameLookup
{
public:
    NameLookup() = delete;

    // The first IPv4 address of `name`, or false with the system's reason. Blocking: the
    // system's lookup cannot be interrupted.
    static bool ResolveIPv4(const QString& name, QHostAddress& address, QString& error);
    // The system's text for a name that names no host.
    static QString NotFoundText();
};
