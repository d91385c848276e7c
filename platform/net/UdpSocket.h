// The system calls of the card link's UDP socket: an IPv4 datagram socket bound to a free local
// port, whose waiting receive gives up after a slice, with sends and receives that say whether
// they may wait. Qt's socket cannot sleep in its receive for a slice this short, so the link
// calls the system here, and a port to another system replaces only this file's source.
#pragma once

#include <QByteArray>
#include <QString>

class UdpSocket
{
public:
    UdpSocket() = delete;

    using Handle = int;
    static constexpr Handle kNone = -1;

    // A blocking socket bound to any free local port, its waiting receive ending after
    // `receiveSliceMs`; kNone with the system's reason.
    static Handle OpenBound(int receiveSliceMs, QString& error);
    static void Close(Handle socket);
    // The local port, 0 when the system does not say.
    static quint16 LocalPort(Handle socket);
    static bool EnableBroadcast(Handle socket, QString& error);
    // Drops every datagram already received, without waiting.
    static void DropPending(Handle socket);
    // Sends the whole datagram to the IPv4 address (host order) without waiting; false with the
    // reason, also when the system took only part of it.
    static bool SendTo(Handle socket, const QByteArray& datagram, quint32 address, quint16 port,
                       QString& error);

    enum class Received
    {
        Datagram, // `count` bytes from `address` and `port`
        OtherFamily, // a datagram from something other than an IPv4 sender
        Nothing, // none there (none came in the slice when waiting)
        Failed, // the socket failed: `error` says why
    };
    // Receives one datagram into the buffer (a longer one is cut to it). An interruption, and
    // the refusal of an earlier datagram (the card may answer a resend), are passed over.
    static Received Receive(Handle socket, char* buffer, int size, bool wait, int& count,
                            quint32& address, quint16& port, QString& error);
    // Waits at most `timeoutMs` for a datagram; true when one is there.
    static bool WaitReadable(Handle socket, int timeoutMs);
};
