// The worker that turns one Office document into region pages: the office lays it out as PDF
// in a private temporary folder, Poppler renders the pages at the region's width, and pages
// shorter or narrower than the region are padded with white. One document per worker.
#pragma once

#include "core/types/ManualResetEvent.h"
#include "platform/office/OfficeConverter.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QThread>

#include <atomic>
#include <memory>

class TOpenFileThread : public QThread
{
    Q_OBJECT

public:
    struct Result
    {
        OfficeConversionError error = OfficeConversionError::Failed;
        QString detail;
        QList<QImage> pages;
    };

    // `doneEvent` is set when the pages (or the failure) are ready; it must outlive the worker.
    TOpenFileThread(std::shared_ptr<OfficeConverter> converter, QString fileName, int width,
                    int height, ManualResetEvent& doneEvent);
    ~TOpenFileThread() override;

    bool IsExcel() const { return mIsExcel; }
    bool IsHtml() const { return mIsHtml; }

    // Asks a running conversion to end (the office is killed); the worker still sets the event.
    void Cancel() { mCancel = true; }

    // The outcome; read it only after the event is set.
    Result TakeResult() { return std::move(mResult); }

protected:
    void run() override;

private:
    Result Convert();

    std::shared_ptr<OfficeConverter> mConverter;
    QString mFileName;
    int mWidth;
    int mHeight;
    bool mIsExcel;
    bool mIsHtml;
    ManualResetEvent& mDoneEvent;
    std::atomic<bool> mCancel{false};
    Result mResult;
};
