// The installation's defaults for the GPRS relay service: host, port and login. New screens take
// their relay settings from here; the configuration loader sets them from the installation's
// configuration files. The password is held in the clear in memory only.
#pragma once

#include <QMutex>
#include <QString>

class TRelayDefaults
{
public:
    // The relay is a service the installation runs or subscribes to; until it is configured, a
    // new screen points at this machine so nothing leaves it.
    static QString DefaultHost() { return QStringLiteral("localhost"); }
    static constexpr int kDefaultPort = 5050;
    static QString DefaultAccount() { return QStringLiteral("admin"); }
    static QString DefaultPassword() { return QStringLiteral("729"); }

    QString Host() const;
    void SetHost(const QString& value);
    int Port() const;
    void SetPort(int value);
    QString Account() const;
    void SetAccount(const QString& value);
    QString Password() const;
    void SetPassword(const QString& value);

    // Back to the built-in defaults.
    void Reset();

private:
    mutable QMutex mLock;
    QString mHost = DefaultHost();
    int mPort = kDefaultPort;
    QString mAccount = DefaultAccount();
    QString mPassword = DefaultPassword();
};

// The one set of relay defaults of the installation.
TRelayDefaults& GetRelayDefaults();
