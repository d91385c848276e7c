// The UDP transport.
#include "comm/transports/UdpProcessor.h"

#include "comm/transports/HostLookup.h"
#include "comm/transports/LinkTiming.h"
#include "comm/transports/TDealUdpDataThread.h"
#include "core/Exception.h"
#include "core/log/TLogHandler.h"
#include "core/settings/TNetWorkParameterInfo.h"

#include <QCoreApplication>
#include <QMutex>

#include <exception>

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
    } else {
        mAddress.setAddress(mIp);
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
    auto onData = [this](const QByteArray& bytes) { return DataReceived(bytes); };
    auto onError = [this](const QString& error) {
        TLogHandler::Log(QStringLiteral("UDP receive failed: ") + error);
        ReportReceiveFailure(ResultCodeType::SocketError, error);
    };
    mAnySender = TakesRepliesFromAnySender();
    auto receiver = std::make_unique<TDealUdpDataThread>(onData, onError);
    receiver->SetAnySender(mAnySender);
    QString error;
    if (!receiver->StartAndBind(error)) {
        TLogHandler::Log(QStringLiteral("UDP socket not opened: ") + error);
        return false;
    }
    if (!mBroadcast && !mIp.isEmpty() && mAddress.isNull()) {
        // A host name: looked up once for the link, not at every send.
        try {
            mLookup = HostLookup::Start(mIp);
            mLookupStartedMs = LinkTiming::NowMs();
        } catch (const std::exception& e) {
            TLogHandler::Log(QStringLiteral("Host name lookup for %1 not started: %2")
                                 .arg(mIp, QString::fromLocal8Bit(e.what())));
            return false;
        }
    }
    mReceiver = std::move(receiver);
    return true;
}

bool UdpProcessor::AwaitHost(QString& error)
{
    if (!mLookup) {
        error = mLookupError;
        return mLookupError.isEmpty();
    }
    // The exchange's thread keeps its events flowing meanwhile, as in the reply wait.
    constexpr int kSliceMs = 1;
    // One more millisecond, as in the reply wait: the clock counts whole ones.
    const qint64 deadline = mLookupStartedMs + Timeout() + 1;
    while (!mLookup->IsDone() && !Cancelled()) {
        const qint64 left = deadline - LinkTiming::NowMs();
        if (left <= 0)
            break;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        mLookup->WaitFor(int(qMin<qint64>(left, kSliceMs)));
    }
    if (!mLookup->IsDone()) {
        if (Cancelled())
            return false; // nothing is sent; the lookup may still answer the next send
        mLookupError = QStringLiteral("The address of host \"%1\" was not found within %2 ms")
                           .arg(mIp)
                           .arg(Timeout());
    } else {
        QString reason;
        if (mLookup->Answer(mAddress, reason))
            mLookupError.clear();
        else
            mLookupError =
                QStringLiteral("The address of host \"%1\" was not found: %2").arg(mIp, reason);
    }
    mLookup.reset();
    error = mLookupError;
    return mLookupError.isEmpty();
}

quint16 UdpProcessor::LocalPort() const
{
    return mReceiver ? mReceiver->LocalPort() : 0;
}

void UdpProcessor::Close()
{
    if (!mReceiver)
        return;
    // Delivery stops before the socket closes, so closing never reads as a receive failure.
    mReceiver->Stop();
    mReceiver.reset();
}

void UdpProcessor::Send(const QByteArray& frame)
{
    // A reply that came just after the last wait gave up is taken first: the base then keeps
    // it and nothing is sent again.
    if (mReceiver)
        mReceiver->ReadPending();
    // Before the send begins, so the wait for the address is not taken from the reply's.
    QString error;
    const bool hostKnown = AwaitHost(error);
    ProcessorBase::Send(frame);
    if (!MayTransmit())
        return;

    QHostAddress address;
    quint16 port = 0;
    bool sent = hostKnown && ResolveTarget(address, port, error);
    if (sent && !mReceiver)
        error = QStringLiteral("UDP socket is not open"), sent = false;
    if (sent)
        sent = mReceiver->SendDatagram(frame, address, port, mBroadcast, error);
    if (!sent) {
        // A datagram that cannot leave ends the exchange, with the socket's own reason.
        TLogHandler::Log(
            QStringLiteral("UDP send to %1:%2 failed: %3").arg(mIp).arg(mPort).arg(error));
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
    address = mAddress;
    if (address.isNull())
        error = QStringLiteral("The address of host \"%1\" is not known").arg(mIp);
    return !address.isNull();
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
