// GPRS relay link settings and their row in `GprsParams`.
#include "core/settings/TGprsParameterInfo.h"

#include "core/Exception.h"
#include "core/database/DbQuery.h"
#include "core/database/Tdm.h"
#include "core/security/PasswordProtection.h"
#include "core/settings/TRelayDefaults.h"

// The relay host, port, account and password from the installation's relay settings replace the
// in-class defaults, so the 5050 port initializer only matters when this constructor is not used.
TGprsParameterInfo::TGprsParameterInfo()
{
    const TRelayDefaults& defaults = GetRelayDefaults();
    mIp = defaults.Host();
    mPort = defaults.Port();
    mAccount = defaults.Account();
    mPassword = defaults.Password();
}

TGprsParameterInfo::TGprsParameterInfo(const TGprsParameterInfo& other)
    : ProtocolParameterInfo(other), mModemId(other.mModemId), mIp(other.mIp), mPort(other.mPort),
      mAccount(other.mAccount), mPassword(other.mPassword), mEnableAuth(other.mEnableAuth)
{}

// Every setter calls this after storing its value, even when the value did not change, so each
// setter call is one handler call.
void TGprsParameterInfo::DoChange()
{
    if (mOnChange)
        mOnChange(this);
}

void TGprsParameterInfo::SetModemId(const QString& value)
{
    mModemId = value;
    DoChange();
}

void TGprsParameterInfo::SetIp(const QString& value)
{
    mIp = value;
    DoChange();
}

void TGprsParameterInfo::SetPort(int value)
{
    mPort = value;
    DoChange();
}

void TGprsParameterInfo::SetAccount(const QString& value)
{
    mAccount = value;
    DoChange();
}

void TGprsParameterInfo::SetPassword(const QString& value)
{
    mPassword = value;
    DoChange();
}

void TGprsParameterInfo::SetEnableAuth(bool value)
{
    mEnableAuth = value;
    DoChange();
}

// Each setter fires its own change event, so one Assign gives six handler calls when a handler is
// attached.
void TGprsParameterInfo::Assign(const TGprsParameterInfo& other)
{
    SetModemId(other.mModemId);
    SetIp(other.mIp);
    SetPort(other.mPort);
    SetAccount(other.mAccount);
    SetPassword(other.mPassword);
    SetEnableAuth(other.mEnableAuth);
}

std::unique_ptr<TGprsParameterInfo> TGprsParameterInfo::Clone() const
{
    // The copy constructor leaves the handler out, so it is set here after the values, and no
    // setter runs on the clone.
    auto clone = std::make_unique<TGprsParameterInfo>(*this);
    clone->mOnChange = mOnChange;
    return clone;
}

void TGprsParameterInfo::SaveToDb(int id) const
{
    // EnableAuth is written as 1 or 0, and only the protected form of the password reaches the
    // row.
    dm.ExecSQL(QStringLiteral("insert into GprsParams (ID, ModemId, Ip, Port, Account, Password, "
                              "EnableAuth) values (?, ?, ?, ?, ?, ?, ?)"),
               {id, mModemId, mIp, mPort, mAccount, PasswordProtection::Protect(mPassword),
                mEnableAuth ? 1 : 0});
}

void TGprsParameterInfo::LoadFromDb(int id)
{
    try {
        DbQuery query(dm.Connection(), QStringLiteral("select * from GprsParams where ID = ?"),
                      {id});
        // No row for this id leaves every field as it was.
        if (!query.Next())
            return;
        // Every column is read into a local first, so a read that throws reaches the catch before
        // any field is touched and the object keeps its old values.
        const QString modemId = query.Text(QStringLiteral("ModemId"));
        const QString ip = query.Text(QStringLiteral("Ip"));
        const int port = query.Int(QStringLiteral("Port"));
        const QString account = query.Text(QStringLiteral("Account"));
        const QString storedPassword = query.Text(QStringLiteral("Password"));
        const bool enableAuth = query.Bool(QStringLiteral("EnableAuth"));
        mModemId = modemId;
        mIp = ip;
        mPort = port;
        mAccount = account;
        mEnableAuth = enableAuth;
        // A password that no longer decrypts is the only value lost; the rest of the row stays.
        mPassword = PasswordProtection::Reveal(storedPassword);
    } catch (const Exception& e) {
        // The error is logged under the table name and id and not passed on, so a caller sees no
        // failure.
        Tdm::LogReadError(QStringLiteral("GprsParams"), id, e);
    }
}
