// The installation's relay defaults.
#include "core/settings/TRelayDefaults.h"

#include <QMutexLocker>

QString TRelayDefaults::Host() const
{
    // Each accessor holds mLock for its one field, and the getters return a copy made under the
    // lock.
    QMutexLocker lock(&mLock);
    return mHost;
}

void TRelayDefaults::SetHost(const QString& value)
{
    QMutexLocker lock(&mLock);
    mHost = value;
}

int TRelayDefaults::Port() const
{
    QMutexLocker lock(&mLock);
    return mPort;
}

void TRelayDefaults::SetPort(int value)
{
    QMutexLocker lock(&mLock);
    mPort = value;
}

QString TRelayDefaults::Account() const
{
    QMutexLocker lock(&mLock);
    return mAccount;
}

void TRelayDefaults::SetAccount(const QString& value)
{
    QMutexLocker lock(&mLock);
    mAccount = value;
}

QString TRelayDefaults::Password() const
{
    QMutexLocker lock(&mLock);
    return mPassword;
}

void TRelayDefaults::SetPassword(const QString& value)
{
    QMutexLocker lock(&mLock);
    mPassword = value;
}

void TRelayDefaults::Reset()
{
    // The four fields are restored under one lock, but a reader that calls the getters one after
    // another may still see old and new values mixed, since each getter locks on its own.
    QMutexLocker lock(&mLock);
    mHost = DefaultHost();
    mPort = kDefaultPort;
    mAccount = DefaultAccount();
    mPassword = DefaultPassword();
}

TRelayDefaults& GetRelayDefaults()
{
    // A function-local static, built on first call and returned by every later call.
    static TRelayDefaults defaults;
    return defaults;
}
