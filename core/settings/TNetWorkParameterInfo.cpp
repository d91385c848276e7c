// Network link settings and their row in `NetWorkParams`.
#include "core/settings/TNetWorkParameterInfo.h"

#include "core/Exception.h"
#include "core/database/DbQuery.h"
#include "core/database/Tdm.h"

TNetWorkParameterInfo::TNetWorkParameterInfo(const QString& ip, int port) : mIp(ip), mPort(port) {}

// The copy takes the base part and the four values but not mOnChange, so the copy starts with no
// handler and its setters notify nobody.
TNetWorkParameterInfo::TNetWorkParameterInfo(const TNetWorkParameterInfo& other)
    : ProtocolParameterInfo(other), mIp(other.mIp), mPort(other.mPort), mGateway(other.mGateway),
      mSubnetMask(other.mSubnetMask)
{}

void TNetWorkParameterInfo::DoChange()
{
    // An empty handler is skipped; otherwise the handler receives this object after the field has
    // already been changed.
    if (mOnChange)
        mOnChange(this);
}

void TNetWorkParameterInfo::SetIp(const QString& value)
{
    mIp = value;
    DoChange();
}

void TNetWorkParameterInfo::SetPort(int value)
{
    mPort = value;
    DoChange();
}

void TNetWorkParameterInfo::SetGateway(const QString& value)
{
    mGateway = value;
    DoChange();
}

void TNetWorkParameterInfo::SetSubnetMask(const QString& value)
{
    mSubnetMask = value;
    DoChange();
}

void TNetWorkParameterInfo::Assign(const TNetWorkParameterInfo& other)
{
    // Each setter fires its own change event, so a handler runs four times, even when a value is
    // unchanged, and after SetIp it sees the new address with the old port, gateway and mask.
    SetIp(other.mIp);
    SetPort(other.mPort);
    SetGateway(other.mGateway);
    SetSubnetMask(other.mSubnetMask);
}

void TNetWorkParameterInfo::SetBroadcast()
{
    // Only the address and port change; gateway and mask keep their values, and the handler runs
    // twice.
    SetIp(BroadcastIp());
    SetPort(kBroadcastPort);
}

void TNetWorkParameterInfo::SaveToDb(int id) const
{
    // The bound values follow the column list in order: id, address, port, gateway, mask.
    dm.ExecSQL(QStringLiteral("insert into NetWorkParams (ID, Ip, Port, Gateway, SubnetMask) "
                              "values (?, ?, ?, ?, ?)"),
               {id, mIp, mPort, mGateway, mSubnetMask});
}

void TNetWorkParameterInfo::LoadFromDb(int id)
{
    try {
        DbQuery query(dm.Connection(), QStringLiteral("select * from NetWorkParams where ID = ?"),
                      {id});
        // When no row has this id, all four values stay as they were.
        if (!query.Next())
            return;
        // All four columns are read into locals before any field is touched, so an Exception from
        // a read leaves the object with its old values rather than half loaded.
        const QString ip = query.Text(QStringLiteral("Ip"));
        const int port = query.Int(QStringLiteral("Port"));
        const QString gateway = query.Text(QStringLiteral("Gateway"));
        const QString subnetMask = query.Text(QStringLiteral("SubnetMask"));
        // Plain assignment, not the setters, so loading fires no change event.
        mIp = ip;
        mPort = port;
        mGateway = gateway;
        mSubnetMask = subnetMask;
    } catch (const Exception& e) {
        // The error is logged with the table name and id and not rethrown; the caller cannot tell
        // a failed read from a successful one.
        Tdm::LogReadError(QStringLiteral("NetWorkParams"), id, e);
    }
}
