// Carries frames to a card over UDP: to the card's address and port, or, when the link's
// address is the broadcast address, as a broadcast (card search, direct link). Replies are taken
// only from the address and port the frame went to; for a broadcast, from whichever card's
// reply passes the frame check first. The direct link (DirectUdpProcessor) takes them from any
// sender.
#pragma once

#include "comm/transports/ProcessorBase.h"

#include <QHostAddress>
#include <QString>

#include <memory>

class HostLookup;
class TDealUdpDataThread;

class UdpProcessor : public ProcessorBase
{
public:
    // `parameterInfo` must be a TNetWorkParameterInfo; anything else raises
    // "Create UdpSocket fail".
    UdpProcessor(ProtocolParameterInfo* parameterInfo, int timeoutMs);
    ~UdpProcessor() override;

    // Binds the socket to a free local port; false when that fails. The socket belongs to the
    // calling thread, which must also run the exchange and close it. A card named by host name
    // is looked up from here on, once for the link: the first send waits for the address up to
    // the time-out of one reply, and a cancel ends that wait. Every frame has a socket of its
    // own, within a run too: a reply carries nothing that names the frame it answers (every
    // file packet's reply is the same status), so a late or repeated reply to an earlier frame
    // must land on a port that is closed, never on the one the next frame listens on.
    bool Open() override;
    // Closes the socket; replies still on their way to it are dropped with it.
    void Close() override;

    // The local port the socket is bound to; 0 before Open.
    quint16 LocalPort() const;

    bool IsBroadcast() const { return mBroadcast; }
    // The text of the broadcast address and the port of a broadcast link, as configured.
    const QString& BroadcastTarget() const { return mBroadcastTarget; }
    quint16 BroadcastPort() const { return mBroadcastPort; }

    // Where a broadcast really goes. The program sends to 255.255.255.255 on the link's port;
    // tests redirect it to the loopback broadcast 127.255.255.255 and the simulated card's
    // port (0 keeps the link's port) so no test ever broadcasts on a real network.
    static void SetBroadcastRoute(const QHostAddress& address, quint16 port = 0);
    static void ResetBroadcastRoute();

protected:
    // Whether a reply from an address and port other than the ones the frame went to is
    // taken (the frame check still decides). Asked when the link opens; false here: a reply
    // must come from the card the link names.
    virtual bool TakesRepliesFromAnySender() const { return false; }

    // Only a link to the card's own address hears the card alone.
    bool RepliesComeFromTheCardAlone() const override { return !mBroadcast && !mAnySender; }
    void Send(const QByteArray& frame) override;
    // Receives on this thread while it waits: the socket itself wakes the wait.
    bool WaitForReply(int timeoutMs) override;

private:
    bool ResolveTarget(QHostAddress& address, quint16& port, QString& error) const;
    // Waits for the host name lookup begun by Open, once; false with the reason when it fails
    // or takes longer than the time-out. True at once for an address or a broadcast.
    bool AwaitHost(QString& error);

    QString mIp;
    int mPort = 0;
    bool mBroadcast = false;
    bool mAnySender = false; // TakesRepliesFromAnySender, asked when the link opens
    QString mBroadcastTarget;
    quint16 mBroadcastPort = 0;
    std::unique_ptr<TDealUdpDataThread> mReceiver;
    // The card's address: the link's own text when it is one, else the looked-up address.
    QHostAddress mAddress;
    std::shared_ptr<HostLookup> mLookup; // in progress or not yet collected
    qint64 mLookupStartedMs = 0;
    QString mLookupError;
};
