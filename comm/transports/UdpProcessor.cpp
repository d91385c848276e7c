// The UDP transport.
#include "comm/transports/UdpProcessor.h"

#include "comm/transports/TDealUdpDataThread.h"
#include "core/Exception.h"
#include "core/log/TLogHandler.h"
#include "core/settings/TNetWorkParameterInfo.h"

#include <QHostInfo>
#include <QMutex>

namespace {

struct BroadcastRoute
{
    QMutex lock;
    QHostAddress address{QHostAddress::Broadcast};
    quint16 port = 0;
};

BroadcastRoute& Route()
{
    static BroadcastRoute route;
    return route;
}

} // namespace

UdpProcessor::UdpProcessor(ProtocolParameterInfo* parameterInfo, int timeoutMs)
    : ProcessorBase(parameterInfo, timeoutMs)
{
    const auto* network = dynamic_cast<const TNetWorkParameterInfo*>(parameterInfo);
    if (network == nullptr)
        throw Exception(QStringLiteral("Create UdpSocket fail"),
                        QStringLiteral("the UDP link has no network settings"));
    mIp = network->Ip().trimmed();
    mPort = network->Port();
    if (mIp == TNetWorkParameterInfo::BroadcastIp()) {
        mBroadcast = true;
        mBroadcastTarget = mIp;
        mBroadcastPort = quint16(mPort);
    }
}

UdpProcessor::~UdpProcessor()
{
    if (mReceiver)
        mReceiver->Stop();
}

bool UdpProcessor::Open()
{
    if (mReceiver)
        return true;
    auto receiver = std::make_unique<TDealUdpDataThread>(
        [this](const QByteArray& bytes) { return DataReceived(bytes); },
        [this](const QString& error) {
            TLogHandler::Log(QStringLiteral("UDP receive failed: ") + error);
            ReportReceiveFailure(ResultCodeType::SocketError, error);
        });
    receiver->SetAnySender(TakesRepliesFromAnySender());
    QString error;
    if (!receiver->StartAndBind(error)) {
        TLogHandler::Log(QStringLiteral("UDP socket not opened: ") + error);
        return false;
    }
    mReceiver = std::move(receiver);
    return true;
}

quint16 UdpProcessor::LocalPort() const
{
    return mReceiver ? mReceiver->LocalPort() : 0;
}

void UdpProcessor::Close()
{
    // Delivery stops before the socket closes, so closing never reads as a receive failure.
    if (mReceiver) {
        mReceiver->Stop();
        mReceiver.reset();
    }
}

void UdpProcessor::Send(const QByteArray& frame)
{
    // A reply that came just after the last wait gave up is taken first: the base then keeps
    // it and nothing is sent again.
    if (mReceiver)
        mReceiver->ReadPending();
    ProcessorBase::Send(frame);
    if (!MayTransmit())
        return;

    QHostAddress address;
    quint16 port = 0;
    QString error;
    bool sent = ResolveTarget(address, port, error);
    if (sent && !mReceiver)
        error = QStringLiteral("UDP socket is not open"), sent = false;
    if (sent)
        sent = mReceiver->SendDatagram(frame, address, port, mBroadcast, error);
    if (!sent) {
        // A datagram that cannot leave ends the exchange, with the socket's own reason.
        TLogHandler::Log(QStringLiteral("UDP send to %1:%2 failed: %3").arg(mIp).arg(mPort).arg(error));
        ReportReceiveFailure(ResultCodeType::SocketError, error);
    }
}

bool UdpProcessor::WaitForReply(int timeoutMs)
{
    if (!mReceiver)
        return ProcessorBase::WaitForReply(timeoutMs);
    // The reply event is set by an accepted reply, a receive failure or a cancel.
    return mReceiver->Wait(ReplyDeadlineMs(timeoutMs), [this] { return ReplyEvent().IsSet(); });
}

bool UdpProcessor::ResolveTarget(QHostAddress& address, quint16& port, QString& error) const
{
    if (mPort <= 0 || mPort > 0xFFFF) {
        error = QStringLiteral("Invalid UDP port %1").arg(mPort);
        return false;
    }
    port = quint16(mPort);
    if (mBroadcast) {
        BroadcastRoute& route = Route();
        QMutexLocker lock(&route.lock);
        address = route.address;
        if (route.port != 0)
            port = route.port;
        return true;
    }
    if (mIp.isEmpty()) {
        error = QStringLiteral("No card address is set");
        return false;
    }
    if (address.setAddress(mIp))
        return true;
    // A host name (the colony server may be given by name).
    const QHostInfo info = QHostInfo::fromName(mIp);
    for (const QHostAddress& candidate : info.addresses()) {
        if (candidate.protocol() == QAbstractSocket::IPv4Protocol) {
            address = candidate;
            return true;
        }
    }
    error = info.error() != QHostInfo::NoError ? info.errorString()
                                              : QStringLiteral("Host %1 has no IPv4 address").arg(mIp);
    return false;
}

void UdpProcessor::SetBroadcastRoute(const QHostAddress& address, quint16 port)
{
    BroadcastRoute& route = Route();
    QMutexLocker lock(&route.lock);
    route.address = address;
    route.port = port;
}

void UdpProcessor::ResetBroadcastRoute()
{
    SetBroadcastRoute(QHostAddress(QHostAddress::Broadcast), 0);
}
