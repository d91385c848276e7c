// The cancel of one card command, shared by the command thread and whoever may cancel it. The
// dialog keeps the token, never the self-freeing thread, so a cancel after the thread ended
// reaches a live token and does nothing.
#pragma once

#include <QMutex>
#include <QSharedPointer>

class ProtocolManager;

class TCancelToken
{
public:
    // Cancels the exchange in progress and every later one; callable from any thread.
    void Cancel();
    bool IsCancelled() const;

    // The manager the cancel reaches while the command runs; a cancel that came earlier
    // reaches it at once. Detach before the manager is freed.
    void Attach(ProtocolManager* manager);
    void Detach();

private:
    mutable QMutex mLock;
    bool mCancelled = false;
    ProtocolManager* mManager = nullptr;
};

using TCancelTokenPtr = QSharedPointer<TCancelToken>;
