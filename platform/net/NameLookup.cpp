/*
 * Resolves a host name to its first IPv4 address with getaddrinfo, limited to AF_INET and datagram
 * sockets so each address is listed once. A failed lookup that still returns no entry reports the
 * same system text NotFoundText gives.
 */
#include "platform/net/NameLookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

bool NameLookup::ResolveIPv4(const QString& name, QHostAddress& address, QString& error)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const int status = ::getaddrinfo(name.toUtf8().constData(), nullptr, &hints, &found);
    if (status != 0 || found == nullptr) {
        error = QString::fromLocal8Bit(::gai_strerror(status != 0 ? status : EAI_NONAME));
        if (found)
            ::freeaddrinfo(found);
        return false;
    }
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    address = QHostAddress(quint32(ntohl(ipv4->sin_addr.s_addr)));
    ::freeaddrinfo(found);
    return true;
}

QString NameLookup::NotFoundText()
{
    return QString::fromLocal8Bit(::gai_strerror(EAI_NONAME));
}
