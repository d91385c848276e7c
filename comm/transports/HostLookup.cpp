// Host name lookups that a link can wait for with a limit.
#include "comm/transports/HostLookup.h"

#include "platform/net/NameLookup.h"

#include <QMutex>

#include <chrono>
#include <thread>

namespace {

// `resolver` is empty until SetResolver installs one, and an empty one means the system's lookup.
struct InstalledResolver
{
    QMutex lock;
    HostLookup::Resolver resolver;
};

InstalledResolver& Installed()
{
    static InstalledResolver installed;
    return installed;
}

// Names of the reserved domain "invalid" name nothing anywhere.
bool IsReservedInvalid(const QString& name)
{
    // The check ignores case and a trailing dot: "Host.INVALID." becomes "host.invalid" and
    // matches.
    QString host = name.toLower();
    if (host.endsWith(u'.'))
        host.chop(1);
    return host == QStringLiteral("invalid") || host.endsWith(QStringLiteral(".invalid"));
}

} // namespace

bool HostLookup::SystemResolve(const QString& name, QHostAddress& address, QString& error)
{
    // An empty name and any name under "invalid" fail at once with the same not-found text as a
    // failed lookup.
    if (name.isEmpty() || IsReservedInvalid(name)) {
        error = NameLookup::NotFoundText();
        return false;
    }
    return NameLookup::ResolveIPv4(name, address, error);
}

void HostLookup::SetResolver(Resolver resolver)
{
    InstalledResolver& installed = Installed();
    QMutexLocker lock(&installed.lock);
    installed.resolver = std::move(resolver);
}

std::shared_ptr<HostLookup> HostLookup::Start(const QString& name)
{
    Resolver resolver;
    {
        InstalledResolver& installed = Installed();
        QMutexLocker lock(&installed.lock);
        // The resolver is copied under the lock and run outside it, so a SetResolver during the
        // lookup neither waits for it nor changes it.
        resolver = installed.resolver;
    }
    if (!resolver)
        resolver = &HostLookup::SystemResolve;
    auto lookup = std::make_shared<HostLookup>(name);
    // The thread keeps the lookup alive, so a link that gave up on it may go.
    std::thread([lookup, resolver = std::move(resolver)] {
        QHostAddress address;
        QString error;
        const bool found = resolver(lookup->Name(), address, error);
        lookup->Finish(found, address, error);
    }).detach();
    return lookup;
}

void HostLookup::Finish(bool found, const QHostAddress& address, const QString& error)
{
    {
        std::lock_guard lock(mLock);
        // All four results are written under the lock before waiters are woken, so a waiter that
        // sees `mDone` also sees the answer.
        mDone = true;
        mFound = found;
        mAddress = address;
        mError = error;
    }
    mFinished.notify_all();
}

bool HostLookup::IsDone() const
{
    std::lock_guard lock(mLock);
    return mDone;
}

bool HostLookup::WaitFor(int timeoutMs) const
{
    std::unique_lock lock(mLock);
    // A negative limit counts as 0, which only checks the state; the predicate also covers a
    // lookup that finished before the wait and spurious wakeups.
    return mFinished.wait_for(lock, std::chrono::milliseconds(qMax(0, timeoutMs)),
                              [this] { return mDone; });
}

bool HostLookup::Answer(QHostAddress& address, QString& error) const
{
    std::lock_guard lock(mLock);
    // Before the lookup is done this returns false with both outputs untouched, the same return as
    // a failed lookup, so IsDone or WaitFor tells the two apart.
    if (!mDone)
        return false;
    address = mAddress;
    error = mError;
    return mFound;
}
