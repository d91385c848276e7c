// Conversion and page rendering off the UI thread.
#include "render/office/TOpenFileThread.h"

#include "platform/office/OfficePdfPages.h"
#include "render/office/FileFilterConstants.h"
#include "render/office/TOfficeHandler.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// A page at least the region's size: the rendered page at the top left, white elsewhere.
QImage PadToRegion(const QImage& page, int width, int height)
{
    // A null page, or one already covering the region both ways, comes back as it is: an 800x500
    // page for a 640x480 region is not touched.
    if (page.isNull() || (page.width() >= width && page.height() >= height))
        return page;
    // Each side takes the larger of page and region, so a 640x300 page in a 640x480 region becomes
    // 640x480 with 180 white rows below it.
    QImage padded(std::max(page.width(), width), std::max(page.height(), height),
                  QImage::Format_ARGB32);
    padded.fill(Qt::white);
    QPainter painter(&padded);
    painter.drawImage(QPoint(0, 0), page);
    return padded;
}

// An HTML page is one picture: its laid-out pages one below the other.
QImage Stack(const QList<QImage>& pages)
{
    int width = 0;
    int height = 0;
    for (const QImage& page : pages) {
        // The widest page sets the width and the heights add up: pages of 600x400 and 640x400 give
        // 640x800, with white to the right of the narrower one.
        width = std::max(width, page.width());
        height += page.height();
    }
    // An empty list, or pages of zero size, gives a null image, which PadToRegion passes on
    // unchanged.
    if (width == 0 || height == 0)
        return QImage();
    QImage whole(width, height, QImage::Format_ARGB32);
    whole.fill(Qt::white);
    QPainter painter(&whole);
    int y = 0;
    for (const QImage& page : pages) {
        painter.drawImage(QPoint(0, y), page);
        y += page.height();
    }
    return whole;
}

} // namespace

TOpenFileThread::TOpenFileThread(std::shared_ptr<OfficeConverter> converter, QString fileName,
                                 int width, int height, ManualResetEvent& doneEvent)
    : mConverter(std::move(converter)), mFileName(std::move(fileName)), mWidth(width),
      mHeight(height), mIsExcel(uFileFilterConstants::HasFilterExtension(
                           uFileFilterConstants::kExcelFilter, mFileName)),
      mIsHtml(
          uFileFilterConstants::HasFilterExtension(uFileFilterConstants::kHtmlFilter, mFileName)),
      mDoneEvent(doneEvent)
{}

TOpenFileThread::~TOpenFileThread()
{
    // ConvertToPdf was given &mCancel, so raising it before wait() lets a running conversion see
    // the request rather than the destructor waiting out the whole run.
    mCancel = true;
    wait();
}

void TOpenFileThread::run()
{
    try {
        mResult = Convert();
    } catch (const std::exception& e) {
        // A fresh Result has error Failed and no pages, so a thrown conversion reads as a plain
        // failure, with the exception text as detail.
        mResult = Result();
        mResult.detail = QString::fromLocal8Bit(e.what());
    } catch (...) {
        mResult = Result();
        mResult.detail = QStringLiteral("unexpected failure");
    }
    // Set only after mResult is written, so TakeResult after the event sees the whole outcome,
    // failures included.
    mDoneEvent.Set();
}

TOpenFileThread::Result TOpenFileThread::Convert()
{
    Result result;
    // Nothing is converted for an empty region, and the error stays at its default, Failed.
    if (mWidth <= 0 || mHeight <= 0) {
        result.detail = QStringLiteral("the region has no size");
        return result;
    }
    // Private to this run (owner-only), removed with everything the office wrote into it.
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/dorvessa-office-XXXXXX"));
    if (!work.isValid()) {
        result.detail = QStringLiteral("no temporary folder: ") + work.errorString();
        return result;
    }
    // A name matching both filters counts as Excel, and anything matching neither is laid out as
    // Word.
    const OfficeDocumentKind kind = mIsExcel  ? OfficeDocumentKind::Excel
                                    : mIsHtml ? OfficeDocumentKind::Html
                                              : OfficeDocumentKind::Word;
    const TOfficeHandler::PageSize size = TOfficeHandler::WordPageSize(mWidth, mHeight);
    const OfficeConversionResult converted = mConverter->ConvertToPdf(
        mFileName, kind, QSizeF(size.widthPoints, size.heightPoints), work.path(), &mCancel);
    // Copied before the check so a failed conversion passes on the converter's own error and
    // reason.
    result.error = converted.error;
    result.detail = converted.detail;
    if (!converted.Ok())
        return result;
    // A cancel that comes after a successful conversion still skips rendering and reports
    // Cancelled.
    if (mCancel) {
        result.error = OfficeConversionError::Cancelled;
        result.detail = QStringLiteral("cancelled");
        return result;
    }

    // Rendered while `work` still exists, because the PDF is removed with the folder when Convert
    // returns.
    QList<QImage> pages = OfficePdfPages::RenderAtWidth(converted.outputFile, mWidth);
    if (pages.isEmpty()) {
        result.error = OfficeConversionError::Failed;
        result.detail = QStringLiteral("the office gave no readable page");
        return result;
    }
    // HTML becomes one stacked image, Excel keeps only its first page, and Word keeps every page.
    if (kind == OfficeDocumentKind::Html)
        pages = {Stack(pages)};
    else if (kind == OfficeDocumentKind::Excel)
        pages = {pages.first()};
    // Each page ends at least mWidth x mHeight, and taller or wider pages keep their own size.
    for (QImage& page : pages)
        page = PadToRegion(page, mWidth, mHeight);
    result.pages = std::move(pages);
    return result;
}
