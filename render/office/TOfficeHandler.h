// The pages of one Word document, Excel workbook or HTML page of a picture entry, laid out for
// the region and cached by file name, modification time and region size. Only a successful
// conversion is remembered: a failed one is tried again on the next open.
#pragma once

#include "core/lists/TAutoFreeList.h"
#include "core/types/ManualResetEvent.h"
#include "core/types/TLedBitmap.h"
#include "platform/office/OfficeConverter.h"
#include "render/richtext/IOfficePages.h"

#include <QDateTime>
#include <QString>

#include <memory>

class OfficeConverter;
class TOpenFileThread;

class TOfficeHandler : public IOfficePages
{
public:
    // Word's page for a region of width x height pixels: 1.5 times the region's width, the
    // region's proportions, in points at 0.75 point per pixel. The page is rendered back at
    // the region's width, so Word's line breaks have room and the words fit the region.
    struct PageSize
    {
        int widthPixels = 0;
        int heightPixels = 0;
        int widthPoints = 0;
        int heightPoints = 0;
    };
    static PageSize WordPageSize(int width, int height);

    // Without a converter, the office installed on this machine is used.
    explicit TOfficeHandler(std::shared_ptr<OfficeConverter> converter = nullptr);
    ~TOfficeHandler() override;
    TOfficeHandler(const TOfficeHandler&) = delete;
    TOfficeHandler& operator=(const TOfficeHandler&) = delete;

    const QString& FileName() const { return mFileName; }
    const QDateTime& FileDate() const { return mFileDate; }
    int Width() const { return mWidth; }
    void SetWidth(int width) { mWidth = width; }
    int Height() const { return mHeight; }
    void SetHeight(int height) { mHeight = height; }

    // Sets the conversion's time-out (the whole office run); 60 s unless changed.
    void SetTimeoutMs(int timeoutMs);

    // Converts and renders the document unless it is the one rendered last, unchanged and for
    // the same size. The calling thread's events keep flowing while the worker runs. A
    // failure (no office, a time-out, a document the office cannot read) leaves no pages and
    // raises an Exception whose text names the file; LastError keeps that text. An Open that
    // reaches this handler from the events served while it converts is refused the same way.
    // A handler destroyed by those events cancels the run and waits for it (serving no events)
    // a quarter of a second at most, a run still ending then finishing on its own; the Open
    // then raises without touching the handler.
    void Open(const QString& fileName, int pageIndex) override;
    int GetPageCount() const { return mPages.Count(); }
    // Page n (1-based), owned by the handler; null outside 1..page count.
    const TLedBitmap* GetPage(int n) const;
    const QString& LastError() const { return mLastError; }

    // IOfficePages
    void SetLayoutSize(int width, int height) override;
    int PageCount() const override { return GetPageCount(); }
    QImage Page(int n) const override;

    // The start-up check: whether Office documents can be imported on this machine. When they
    // cannot, `message` tells the user why (Word and Excel entries then show no pages); the
    // program starts either way.
    static bool CheckOfficeImport(QString& message);

    // Saves the active sheet of a workbook as text: UTF-16 LE with byte-order mark, cells
    // separated by TAB, lines ended by CR LF. `targetFile` must be a file directly inside the
    // program's temporary folder (a name the program made there); any other path is refused
    // and nothing is written. False on any failure; `outcome`, when given, gets the office's
    // result (why it failed).
    static bool SaveExcelAsText(const QString& sourceFile, const QString& targetFile,
                                OfficeConverter* converter = nullptr,
                                OfficeConversionResult* outcome = nullptr);

    // Turns tab-separated UTF-8 text (fields quoted with " where they hold a TAB, a quote or a
    // line break) into the saved format: line ends outside quotes become CR LF.
    static QByteArray ToUnicodeText(const QByteArray& utf8);

private:
    void StopWorker();

    std::shared_ptr<OfficeConverter> mConverter;
    QString mFileName;
    QDateTime mFileDate;
    qint64 mFileSize = -1;
    int mRenderedWidth = 0;
    int mRenderedHeight = 0;
    // The running conversion. The waiting Open holds it too: the events it serves may destroy
    // the handler (its entry, region or project deleted), and the wait must then end without
    // touching the handler.
    struct Run;
    std::shared_ptr<Run> mRun;
    TAutoFreeList<TLedBitmap> mPages;
    int mWidth = 0;
    int mHeight = 0;
    QString mLastError;
    bool mOpening = false;
};
