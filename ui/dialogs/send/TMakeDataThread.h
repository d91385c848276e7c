// The worker of the USB export dialog: builds the screen's card files and, unless cancelled,
// writes them to the drive (UsbExportJob). It reaches the dialog only through its one queued
// signal Done, its last act; the dialog joins it there and reads the result.
#pragma once

#include "send/UsbExportJob.h"

#include <QThread>

class TMakeDataThread : public QThread
{
    Q_OBJECT

public:
    // Not started; `input` comes from UsbExportJob::Prepare on the UI thread.
    explicit TMakeDataThread(UsbExportJob::Input input, QObject* parent = nullptr);
    ~TMakeDataThread() override;

    UsbExportJob& Job() { return mJob; }
    // The build goes on to its end; nothing is written after it. Any thread.
    void Cancel() { mJob.Cancel(); }
    bool CancelRequested() const { return mJob.CancelRequested(); }
    // The result, once Done came.
    const UsbExportJob::Result& Result() const { return mResult; }

signals:
    // The export is over with the result's code (UsbExportJob::Code).
    void Done(int code);

protected:
    void run() override;

private:
    UsbExportJob mJob;
    UsbExportJob::Result mResult;
};
