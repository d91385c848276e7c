// The USB export thread.
#include "ui/dialogs/send/TMakeDataThread.h"

TMakeDataThread::TMakeDataThread(UsbExportJob::Input input, QObject* parent)
    : QThread(parent), mJob(std::move(input))
{
}

TMakeDataThread::~TMakeDataThread()
{
    // Destroying a running build first asks it to stop, then waits, so the thread never outlives
    // mJob and mResult.
    if (isRunning()) {
        Cancel();
        wait();
    }
}

void TMakeDataThread::run()
{
    mResult = mJob.Run();
    emit Done(mResult.Code);
}
