// The floors the link benchmarks divide by: the same request frames sent one after the other
// by a plain blocking client over loopback, each waiting for its reply, to a plain socket that
// answers at once (the loopback's own cost) or to the simulated card itself (the card's whole
// side counted as the floor, so a ratio over it counts only what the program adds).
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace bench {

namespace detail {

inline sockaddr_in Loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

inline int ClientSocket()
{
    const int client = socket(AF_INET, SOCK_DGRAM, 0);
    timeval wait{1, 0};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    return client;
}

// Every frame out to `to` and one reply back; the replies that came.
inline int Trips(int client, const sockaddr_in& to, const QList<QByteArray>& frames)
{
    char buffer[16384];
    int replies = 0;
    for (const QByteArray& frame : frames) {
        sendto(client, frame.constData(), size_t(frame.size()), 0,
               reinterpret_cast<const sockaddr*>(&to), sizeof to);
        if (recv(client, buffer, sizeof buffer, 0) > 0)
            ++replies;
    }
    return replies;
}

} // namespace detail

// Seconds for all the frames' round trips to a plain socket that answers each with
// `replyBytes` bytes.
inline double PlainPeerSeconds(const QList<QByteArray>& frames, int replyBytes)
{
    const int server = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address = detail::Loopback(0);
    bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(server, reinterpret_cast<sockaddr*>(&address), &length);
    timeval wait{1, 0};
    setsockopt(server, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::atomic<bool> stop{false};
    std::thread peer([&] {
        char buffer[16384];
        const QByteArray reply(replyBytes, '\0');
        while (!stop.load()) {
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t n = recvfrom(server, buffer, sizeof buffer, 0,
                                       reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (n > 0)
                sendto(server, reply.constData(), size_t(reply.size()), 0,
                       reinterpret_cast<sockaddr*>(&from), fromLength);
        }
    });
    const int client = detail::ClientSocket();
    QElapsedTimer clock;
    clock.start();
    detail::Trips(client, address, frames);
    const double seconds = clock.nsecsElapsed() / 1e9;
    stop = true;
    peer.join();
    close(client);
    close(server);
    return seconds;
}

// Seconds for all the frames' round trips to the simulated card listening on `cardPort`, which
// checks and answers each as it does the program's; `replies` gets how many came back.
inline double CardTripSeconds(quint16 cardPort, const QList<QByteArray>& frames,
                              int* replies = nullptr)
{
    const int client = detail::ClientSocket();
    QElapsedTimer clock;
    clock.start();
    const int answered = detail::Trips(client, detail::Loopback(cardPort), frames);
    const double seconds = clock.nsecsElapsed() / 1e9;
    close(client);
    if (replies)
        *replies = answered;
    return seconds;
}

} // namespace bench
