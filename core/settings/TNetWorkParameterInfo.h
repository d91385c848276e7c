// How a screen's card is reached over the network: the card's address and UDP port, with the
// gateway and mask the card is configured with.
#pragma once

#include "core/settings/ChangeHandler.h"
#include "core/settings/ProtocolParameterInfo.h"

#include <QString>

class TNetWorkParameterInfo : public ProtocolParameterInfo
{
public:
    TNetWorkParameterInfo() = default;
    // The given address and port with the default gateway and mask.
    TNetWorkParameterInfo(const QString& ip, int port);
    // A copy carries the values only, no change handler (worker threads take copies).
    TNetWorkParameterInfo(const TNetWorkParameterInfo& other);
    TNetWorkParameterInfo& operator=(const TNetWorkParameterInfo&) = delete;

    static constexpr int kBroadcastPort = 8888;
    static QString BroadcastIp() { return QStringLiteral("255.255.255.255"); }

    const QString& Ip() const { return mIp; }
    void SetIp(const QString& value);
    int Port() const { return mPort; }
    void SetPort(int value);
    const QString& Gateway() const { return mGateway; }
    void SetGateway(const QString& value);
    const QString& SubnetMask() const { return mSubnetMask; }
    void SetSubnetMask(const QString& value);

    const TChangeHandler& OnChange() const { return mOnChange; }
    void SetOnChange(TChangeHandler handler) { mOnChange = std::move(handler); }

    // The four values through the setters: Ip, Port, Gateway, SubnetMask.
    void Assign(const TNetWorkParameterInfo& other);
    // Broadcast address 255.255.255.255, port 8888, through the setters (card search).
    void SetBroadcast();

    // Inserts the row under Id; a failed insert raises EDatabaseError.
    void SaveToDb(int id) const;
    // Reads the row with Id and sets the fields without events; errors leave the values.
    void LoadFromDb(int id);

private:
    void DoChange();

    QString mIp = QStringLiteral("192.168.1.133");
    int mPort = 5050;
    QString mGateway = QStringLiteral("192.168.1.1");
    QString mSubnetMask = QStringLiteral("255.255.255.0");
    TChangeHandler mOnChange;
};
