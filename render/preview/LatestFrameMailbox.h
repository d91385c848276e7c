// The latest-frame mailbox between a draw thread and the UI thread. A draw thread never waits
// on the UI thread: it puts its newest frame here and goes on; the UI paints whatever frame is
// newest when it gets to it.
//
// Use:
// - The mailbox is a QObject living on the UI thread. Connect to FrameArrived() (on the UI
//   thread, usually to a widget's update()) and read Latest() in the paint handler.
// - Put() may be called from any thread. It copies the frame into the mailbox's slot (the
//   caller may overwrite its own image at once) and posts at most one queued notification
//   until the UI thread has taken it: many frames between two event-loop turns give one
//   FrameArrived() and the UI sees only the newest.
// - The mailbox must outlive every thread that puts into it (a player joins its threads
//   before its mailbox dies). Receivers may die at any time: Qt drops their connections.
#pragma once

#include <QImage>
#include <QMutex>
#include <QObject>

class LatestFrameMailbox : public QObject
{
    Q_OBJECT

public:
    explicit LatestFrameMailbox(QObject* parent = nullptr);

    // Any thread: the frame becomes the newest, with the channel it came from.
    void Put(const QImage& frame, int channel = -1);

    // Any thread: the newest frame (a shallow copy; null before the first frame), its channel
    // and its number (1 for the first frame put, 0 while there is none).
    QImage Latest() const;
    int LatestChannel() const;
    quint64 Sequence() const;

    // Forgets the newest frame (for example when a preview stops and its canvas is cleared).
    void Clear();

signals:
    // UI thread: a newer frame than the one of the previous notification is in the mailbox.
    void FrameArrived();

private:
    void Deliver();

    mutable QMutex mMutex;
    QImage mSlot;
    int mChannel = -1;
    quint64 mSequence = 0;
    bool mNotifyPending = false;
};
