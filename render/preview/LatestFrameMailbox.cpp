// The latest-frame mailbox.
#include "render/preview/LatestFrameMailbox.h"

#include <cstring>

LatestFrameMailbox::LatestFrameMailbox(QObject* parent) : QObject(parent) {}

void LatestFrameMailbox::Put(const QImage& frame, int channel)
{
    QMutexLocker lock(&mMutex);
    // Reuse the slot's pixels while nobody else holds them; otherwise take a fresh copy, so a
    // frame the UI is painting is never changed under it.
    if (!mSlot.isNull() && mSlot.isDetached() && mSlot.size() == frame.size() &&
        mSlot.format() == frame.format() && mSlot.bytesPerLine() == frame.bytesPerLine()) {
        std::memcpy(mSlot.bits(), frame.constBits(), std::size_t(frame.sizeInBytes()));
    } else {
        mSlot = frame.copy();
    }
    mChannel = channel;
    ++mSequence;
    if (mNotifyPending)
        return;
    mNotifyPending = true;
    QMetaObject::invokeMethod(this, &LatestFrameMailbox::Deliver, Qt::QueuedConnection);
}

void LatestFrameMailbox::Deliver()
{
    {
        QMutexLocker lock(&mMutex);
        mNotifyPending = false;
    }
    emit FrameArrived();
}

QImage LatestFrameMailbox::Latest() const
{
    QMutexLocker lock(&mMutex);
    return mSlot;
}

int LatestFrameMailbox::LatestChannel() const
{
    QMutexLocker lock(&mMutex);
    return mChannel;
}

quint64 LatestFrameMailbox::Sequence() const
{
    QMutexLocker lock(&mMutex);
    return mSequence;
}

void LatestFrameMailbox::Clear()
{
    QMutexLocker lock(&mMutex);
    mSlot = QImage();
}
