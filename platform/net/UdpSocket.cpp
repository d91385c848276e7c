/*
 * Thin wrappers over the POSIX UDP calls for IPv4, passing a plain integer handle. OpenBound makes
 * a socket bound to a free port on all interfaces and gives it a receive timeout, so a waiting
 * Receive comes back with Nothing after that slice instead of blocking for good. The other calls
 * take that handle and Close releases it. Addresses and ports go in and out in host byte order and
 * are converted at each call, and each failure returns the system's strerror text.
 */
#include "platform/net/UdpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

QString SystemErrorText(int error)
{
    return QString::fromLocal8Bit(::strerror(error));
}

} // namespace

UdpSocket::Handle UdpSocket::OpenBound(int receiveSliceMs, QString& error)
{
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        error = SystemErrorText(errno);
        return kNone;
    }
    // The whole slice goes in the microseconds field, e.g. 200 ms gives {0, 200000}; a zero slice
    // is no timeout at all, so a waiting receive then blocks.
    const timeval slice{0, receiveSliceMs * 1000};
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = 0; // any free port
    if (::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &slice, sizeof slice) != 0 ||
        ::bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        error = SystemErrorText(errno);
        ::close(socket);
        return kNone;
    }
    return socket;
}

void UdpSocket::Close(Handle socket)
{
    if (socket != kNone)
        ::close(socket);
}

// The port the system chose at bind, or 0 when it cannot be read.
quint16 UdpSocket::LocalPort(Handle socket)
{
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return 0;
    return ntohs(local.sin_port);
}

bool UdpSocket::EnableBroadcast(Handle socket, QString& error)
{
    const int on = 1;
    if (::setsockopt(socket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0)
        return true;
    error = SystemErrorText(errno);
    return false;
}

// For UDP a zero-length receive discards one whole datagram, so the loop empties the queue one
// datagram at a time and stops at EAGAIN or any other error.
void UdpSocket::DropPending(Handle socket)
{
    while (::recv(socket, nullptr, 0, MSG_DONTWAIT) >= 0) {
    }
}

bool UdpSocket::SendTo(Handle socket, const QByteArray& datagram, quint32 address, quint16 port,
                       QString& error)
{
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(address);
    target.sin_port = htons(port);
    ssize_t sent = -1;
    // Only a signal interruption is retried; with MSG_DONTWAIT a full send buffer fails at once
    // with its error text instead of waiting.
    do {
        sent = ::sendto(socket, datagram.constData(), size_t(datagram.size()), MSG_DONTWAIT,
                        reinterpret_cast<const sockaddr*>(&target), sizeof target);
    } while (sent < 0 && errno == EINTR);
    // A count short of the size means the datagram went out cut short.
    if (sent == datagram.size())
        return true;
    error = sent < 0 ? SystemErrorText(errno) : QStringLiteral("The datagram was cut short");
    return false;
}

UdpSocket::Received UdpSocket::Receive(Handle socket, char* buffer, int size, bool wait,
                                       int& count, quint32& address, quint16& port,
                                       QString& error)
{
    for (;;) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t got = ::recvfrom(socket, buffer, size_t(size), wait ? 0 : MSG_DONTWAIT,
                                       reinterpret_cast<sockaddr*>(&from), &length);
        if (got < 0) {
            const int code = errno;
            // ECONNREFUSED here reports an ICMP refusal of an earlier send, not this receive, so
            // the loop reads on.
            if (code == EINTR || code == ECONNREFUSED)
                continue;
            // Also the result when the SO_RCVTIMEO slice runs out while waiting.
            if (code == EAGAIN || code == EWOULDBLOCK)
                return Received::Nothing;
            error = SystemErrorText(code);
            return Received::Failed;
        }
        // A sender of another family leaves count, address and port untouched.
        if (from.sin_family != AF_INET)
            return Received::OtherFamily;
        count = int(got);
        address = ntohl(from.sin_addr.s_addr);
        port = ntohs(from.sin_port);
        return Received::Datagram;
    }
}

// False both on timeout and on a poll error; only readiness to read gives true.
bool UdpSocket::WaitReadable(Handle socket, int timeoutMs)
{
    pollfd watch{socket, POLLIN, 0};
    return ::poll(&watch, 1, timeoutMs) > 0;
}
