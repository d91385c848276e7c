// The status codes the card-command, network, screen-parameter and colony dialogs post to the
// main window's status bar: a signal any thread may raise, delivered queued on the thread of
// whoever listens, so a worker never waits for the window.
#pragma once

#include <QObject>

class StatusPoster : public QObject
{
    Q_OBJECT

public:
    // The window message number the status codes travel under.
    static constexpr int kStatusMessage = 0x801;

    // The program's poster.
    static StatusPoster& Instance();

    // Raises StatusPosted(code) and returns at once; any thread may call it. Without a
    // listener the code is dropped.
    static void Post(int code);

    // Connects the receiver's slot (or a functor run in the receiver's context) to
    // StatusPosted, queued: the codes arrive in the order they were posted, on the receiver's
    // thread, and those still queued when the receiver goes are dropped with it.
    template <typename Receiver, typename Slot>
    static QMetaObject::Connection Connect(const Receiver* receiver, Slot slot)
    {
        return QObject::connect(&Instance(), &StatusPoster::StatusPosted, receiver, slot,
                                Qt::QueuedConnection);
    }

signals:
    void StatusPosted(int code);

private:
    StatusPoster() = default;
};
