// How a screen's card is reached through the GPRS relay service: the modem's device id, the
// relay's host and port, and the relay login. A new object takes the relay host, port, account
// and password from the installation's relay settings.
#pragma once

#include "core/settings/ChangeHandler.h"
#include "core/settings/ProtocolParameterInfo.h"

#include <QString>

#include <memory>

class TGprsParameterInfo : public ProtocolParameterInfo
{
public:
    TGprsParameterInfo();
    // A copy carries the values only, no change handler (worker threads take copies).
    TGprsParameterInfo(const TGprsParameterInfo& other);
    TGprsParameterInfo& operator=(const TGprsParameterInfo&) = delete;

    const QString& ModemId() const { return mModemId; }
    void SetModemId(const QString& value);
    const QString& Ip() const { return mIp; }
    void SetIp(const QString& value);
    int Port() const { return mPort; }
    void SetPort(int value);
    const QString& Account() const { return mAccount; }
    void SetAccount(const QString& value);
    // The relay password in the clear; it is protected only where it is stored.
    const QString& Password() const { return mPassword; }
    void SetPassword(const QString& value);
    bool EnableAuth() const { return mEnableAuth; }
    void SetEnableAuth(bool value);

    const TChangeHandler& OnChange() const { return mOnChange; }
    void SetOnChange(TChangeHandler handler) { mOnChange = std::move(handler); }

    // The six values through the setters: ModemId, Ip, Port, Account, Password, EnableAuth.
    void Assign(const TGprsParameterInfo& other);
    // A new object with the same values and the same handler; the handler is attached after the
    // values, so cloning fires nothing.
    std::unique_ptr<TGprsParameterInfo> Clone() const;

    // Inserts the row under Id, the password protected; a failed insert raises EDatabaseError.
    void SaveToDb(int id) const;
    // Reads the row with Id and sets the fields without events; a password stored in the clear
    // is still read. Errors leave the values.
    void LoadFromDb(int id);

private:
    void DoChange();

    QString mModemId;
    QString mIp;
    int mPort = 5050;
    QString mAccount;
    QString mPassword;
    bool mEnableAuth = false;
    TChangeHandler mOnChange;
};
