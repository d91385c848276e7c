// Looks up the IPv4 address of a host name (a card or the colony server given by name) on a
// thread of its own, so the link that asked waits for it with a limit and gives up on a cancel.
// The system's lookup cannot be interrupted: one given up on finishes by itself and its answer
// is dropped.
#pragma once

#include <QHostAddress>
#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class HostLookup
{
public:
    // Answers the IPv4 address of `name`, or false with the reason. Blocking.
    using Resolver =
        std::function<bool(const QString& name, QHostAddress& address, QString& error)>;

    // Starts looking `name` up with the installed resolver.
    static std::shared_ptr<HostLookup> Start(const QString& name);

    // The system's resolver. Names under the reserved domain "invalid" never resolve and are
    // answered at once without asking any name server.
    static bool SystemResolve(const QString& name, QHostAddress& address, QString& error);
    // Tests put a resolver of their own in place (an empty one restores the system's).
    static void SetResolver(Resolver resolver);

    const QString& Name() const { return mName; }
    bool IsDone() const;
    // Waits up to `timeoutMs` for the answer; true when it is there.
    bool WaitFor(int timeoutMs) const;
    // The answer once done: the address, or false with the reason.
    bool Answer(QHostAddress& address, QString& error) const;

    explicit HostLookup(const QString& name) : mName(name) {}

private:
    void Finish(bool found, const QHostAddress& address, const QString& error);

    const QString mName;
    mutable std::mutex mLock;
    mutable std::condition_variable mFinished;
    bool mDone = false;
    bool mFound = false;
    QHostAddress mAddress;
    QString mError;
};
