// Relay connections by handle.
#include "comm/transports/GprsHelper2.h"

#include "comm/transports/GprsRelayMessage.h"
#include "core/log/TLogHandler.h"
#include "platform/gprslink/GprsRelayClient.h"

#include <QHash>
#include <QMutex>

#include <climits>

#include <memory>

namespace {

// The one table of open relay clients for the whole process; `lock` guards both `clients` and
// `lastHandle`, and `lastHandle` is the last handle given out, so the next search starts after it.
struct Connections
{
    QMutex lock;
    QHash<int, std::shared_ptr<GprsRelayClient>> clients;
    int lastHandle = 0;
};

Connections& Table()
{
    static Connections table;
    return table;
}

std::shared_ptr<GprsRelayClient> Find(int handle)
{
    Connections& table = Table();
    QMutexLocker lock(&table.lock);
    // An unknown or already closed handle gives an empty pointer, which each caller turns into -1;
    // the copy returned keeps the client alive through a call even if Close takes it out of the
    // table meanwhile.
    return table.clients.value(handle);
}

} // namespace

int GprsHelper2::Init(const QString& host, int port, int timeoutMs)
{
    // A port outside 1..65535 answers 0 at once, just as an unreachable relay does.
    if (port <= 0 || port > 0xFFFF)
        return 0;
    auto client = std::make_shared<GprsRelayClient>();
    // The connect runs before the table lock is taken, so a slow relay holds up no lookups on
    // other handles.
    if (!client->Connect(host, static_cast<quint16>(port), timeoutMs))
        return 0;
    Connections& table = Table();
    QMutexLocker lock(&table.lock);
    do {
        // Handles run 1, 2, … up to INT_MAX and then wrap to 1, skipping any still open; with
        // `lastHandle` at INT_MAX and handle 1 open, the next handle is 2.
        table.lastHandle = table.lastHandle == INT_MAX ? 1 : table.lastHandle + 1;
    } while (table.clients.contains(table.lastHandle));
    table.clients.insert(table.lastHandle, std::move(client));
    return table.lastHandle;
}

int GprsHelper2::Authenticate(int handle, const QString& account, const QString& password,
                              int timeoutMs)
{
    const auto client = Find(handle);
    return client ? client->Authenticate(account, password, timeoutMs) : -1;
}

int GprsHelper2::SendMessage(int handle, const QByteArray& message)
{
    const auto client = Find(handle);
    return client ? client->Send(message) : -1;
}

int GprsHelper2::ReceiveMessage(int handle, QByteArray& message, int waitMs)
{
    const auto client = Find(handle);
    return client ? client->Receive(message, waitMs) : -1;
}

void GprsHelper2::Close(int handle)
{
    std::shared_ptr<GprsRelayClient> client;
    {
        Connections& table = Table();
        QMutexLocker lock(&table.lock);
        // take() removes and returns the client; a handle closed twice finds nothing the second
        // time and nothing else happens.
        client = table.clients.take(handle);
    }
    // The client is stopped outside the lock because stopping may take up to StopLimitMs.
    if (client && !client->Close())
        TLogHandler::Log(QStringLiteral("The relay link %1 did not stop within %2 ms; it is left "
                                        "to the end of the program.")
                             .arg(handle)
                             .arg(GprsRelayClient::StopLimitMs()));
}

int GprsHelper2::OpenConnections()
{
    Connections& table = Table();
    QMutexLocker lock(&table.lock);
    return static_cast<int>(table.clients.size());
}

QByteArray GprsHelper2::UnpackMessage(const QByteArray& message)
{
    const auto fields = GprsRelayMessage::Unpack(message);
    return fields ? fields->payload : QByteArray();
}

QByteArray GprsHelper2::PackPayload(const QByteArray& frame)
{
    return GprsRelayMessage::PackPayload(frame);
}
