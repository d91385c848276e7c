// The send thread.
#include "ui/dialogs/send/TSendDataThread.h"

TSendDataThread::TSendDataThread(ScreenSendJob::Input input, QObject* parent)
    : QThread(parent), mJob(std::move(input))
{
    mJob.OnStatus = [this](const QString& text) { emit StatusShown(text); };
    mJob.OnProgress = [this](int packet, int count, int bytesLeft) {
        if (!mProgress)
            mProgress = std::make_unique<SendProgress>(mJob.ContentFileSizes(), mClock);
        const SendProgress::Display display = mProgress->Report(packet, count, bytesLeft);
        {
            QMutexLocker lock(&mProgressLock);
            mLatest = display;
        }
        // A report not due is still the newest for the dialog's next look.
        if (display.Due && !mProgressPending.exchange(true))
            emit ProgressChanged();
    };
}

SendProgress::Display TSendDataThread::TakeProgress()
{
    QMutexLocker lock(&mProgressLock);
    mProgressPending.store(false);
    return mLatest;
}

TSendDataThread::~TSendDataThread()
{
    if (isRunning()) {
        Cancel();
        wait();
    }
}

void TSendDataThread::run()
{
    mProgress.reset();
    mOutcome = mJob.Run();
    // A download that stopped at a packet shows that file's own share, not the last file's
    // 100 %: the failed packet may be the first of a file no report was made for.
    if (mOutcome.StoppedPacket > 0) {
        {
            QMutexLocker lock(&mProgressLock);
            mLatest = SendProgress::Stopped(mOutcome.StoppedPacket, mOutcome.StoppedPacketCount);
        }
        if (!mProgressPending.exchange(true))
            emit ProgressChanged();
    }
    emit SendDone(mOutcome.Success);
}
