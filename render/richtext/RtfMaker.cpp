// Loading, layout and colour mapping of rich-text pages.
#include "render/richtext/RtfMaker.h"

#include "core/Exception.h"
#include "core/color/TColorFilter.h"
#include "core/language/TLanguageHandler.h"
#include "platform/rtf/RtfFormat.h"
#include "platform/rtf/RtfReader.h"
#include "platform/text/TextDecoder.h"
#include "render/richtext/IOfficePages.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Pure yellow in the colour table is drawn as pure blue, which the filter then matches to the
// yellow LED colour while blue-as-yellow is on; anti-aliased near-yellow cannot sneak in.
const QLatin1String kYellowEntry("\\red255\\green255\\blue0");
// The substitution matches only this exact colour-table entry, so an entry with other spacing or
// another control word between its three components stays yellow.
const QLatin1String kYellowProxy("\\red0\\green0\\blue255");

bool UsesYellowProxy(const TColorFilter& filter)
{
    // The proxy is used only when the filter both quantises and has a dual palette; with either
    // one off, yellow is read as yellow.
    return filter.Quantise() && filter.DualPalette();
}

} // namespace

// The maker owns its document for its whole life. Undo is off, so repeated reads keep no history.
// The margin is zero, so the laid-out text starts at the region's edge.
RtfMaker::RtfMaker(bool singleLine, bool measure, TColorFilter filter)
    : mDocument(std::make_unique<QTextDocument>()), mFilter(std::move(filter)),
      mSingleLine(singleLine), mMeasure(measure)
{
    mDocument->setUndoRedoEnabled(false);
    mDocument->setDocumentMargin(0);
    // Text that names no font of its own is laid out in the control's default font, turned into
    // the screen's pixel font.
    mDocument->setDefaultFont(RtfFormat::LedPixelFont(TEasyOleRichEdit::DefaultFont()));
}

TRichTextSource RtfMaker::Source() const
{
    // Each source carries the current serial, which changes with every Read, together with the
    // control's default text colour.
    return {mDocument.get(), mSerial, TEasyOleRichEdit::kDefaultTextColor, true};
}

void RtfMaker::Read(const QByteArray& bytes)
{
    // The serial is raised before the read, so a read that is refused still leaves a new serial.
    // CheckRead throws an Exception for too many paragraphs, table rows or table cells.
    ++mSerial;
    TEasyOleRichEdit::CheckRead(
        RtfReader::Read(bytes, mDocument.get(), RtfReader::FontSizes::LedPixels));
}

RtfMaker::~RtfMaker() = default;

void RtfMaker::SetBackColor(QRgb argb)
{
    mConverter.SetBackColor(argb);
}

int RtfMaker::LoadRtf(const QString& rtf, int width, int height, bool continuous)
{
    if (UsesYellowProxy(mFilter)) {
        QString proxied = rtf;
        proxied.replace(kYellowEntry, kYellowProxy);
        Read(TextDecoder::EncodeLegacy(proxied));
    } else {
        Read(TextDecoder::EncodeLegacy(rtf));
    }
    // The handler of an earlier file is dropped before the layout, so the layout measures the
    // document and not office pages. Clearing the name and date makes a later LoadFile of that
    // file read it again.
    mOfficeHandler = nullptr;
    Layout(width, height, continuous);
    mFileName.clear();
    mFileDate = QDateTime();
    return mPageCount;
}

int RtfMaker::LoadFile(const QString& fileName, int width, int height, bool continuous,
                       int pageIndex, IOfficePages* officeHandler)
{
    mOfficeHandler = officeHandler;
    // In paged mode the handler opens and renders the document on every call, with no check of the
    // remembered name and date. In single-line mode the handler is ignored and the file is read as
    // text.
    if (!mSingleLine && mOfficeHandler) {
        mOfficeHandler->SetLayoutSize(width, height);
        mOfficeHandler->Open(fileName, pageIndex);
        mFileName = fileName;
        mFileDate = QFileInfo(fileName).lastModified();
        return Layout(width, height, continuous);
    }
    mOfficeHandler = nullptr;
    // Keyed by name and last-write time to the millisecond, so a touched file always reloads.
    const QDateTime modified = QFileInfo(fileName).lastModified();
    // Example: the same name with a newer write time, or a time that cannot be read, is read
    // again. The same name with the same time skips the read and is only laid out again.
    if (fileName != mFileName || !modified.isValid() || modified != mFileDate) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            mFileName.clear();
            mFileDate = QDateTime();
            // The name and date are cleared first, so the next call tries the file again.
            throw Exception(TLanguageHandler::Current().GetMessageFmt(
                                QStringLiteral("RtfFileLoadFail"),
                                QString::fromUtf8("无法读取文件 %s。"), {fileName}),
                            file.errorString());
        }
        QByteArray bytes = file.readAll();
        // The proxy is applied only to RTF bytes, so a plain-text file is never changed.
        if (UsesYellowProxy(mFilter) && RtfReader::IsRtf(bytes))
            bytes.replace(QByteArray(kYellowEntry.data()), QByteArray(kYellowProxy.data()));
        // Not remembered until it has been read.
        mFileName.clear();
        mFileDate = QDateTime();
        // If Read raises, the name and date stay cleared, so the next call reads the file again.
        Read(bytes);
        mFileName = fileName;
        mFileDate = modified;
    }
    return Layout(width, height, continuous);
}

int RtfMaker::Layout(int width, int height, bool continuous)
{
    // The size and mode are stored first, so GetPage and GetScrollPage use the values of the last
    // layout.
    mContinuous = continuous;
    mWidth = width;
    mHeight = height;
    if (!mSingleLine && mOfficeHandler) {
        // With office pages, the text height is the whole region height and the page count is the
        // handler's.
        mTextHeight = height;
        mPageCount = mOfficeHandler->PageCount();
        return mPageCount;
    }
    const TRichTextSource source = Source();
    if (mSingleLine) {
        mPageCount = mConverter.CountStripPages(source, width, height);
        // Measuring runs only for a maker made with measure set. Otherwise TailWidth and
        // TextHeight keep their earlier values, which are 0 until first measured.
        if (mMeasure)
            mTailWidth = mConverter.MeasureTailWidth(source, width, mTextHeight, height);
    } else {
        mPageCount = mConverter.Paginate(source, width, false, height);
        if (mMeasure)
            mTextHeight = mConverter.LastPageHeight(source, width, height);
    }
    return mPageCount;
}

std::unique_ptr<TLedBitmap> RtfMaker::MapColours(const QImage& image, bool quantise) const
{
    // A null image, such as a failed office capture, gives a null entry in the page lists, not a
    // bitmap.
    if (image.isNull())
        return nullptr;
    return std::make_unique<TLedBitmap>(
        mFilter.WithBlueAsYellow().FilterBitmap(image, true, !quantise));
}

std::unique_ptr<TLedBitmap> RtfMaker::GetPage(int n, int vertAlignment, bool quantise)
{
    // Pages outside 1 .. mPageCount give null. With 3 pages, n = 0 and n = 4 are both null.
    if (n > mPageCount || n < 1)
        return nullptr;
    if (!mSingleLine && mOfficeHandler)
        return MapColours(mOfficeHandler->Page(n), quantise);
    return MapColours(mConverter.PageImage(Source(), mWidth, vertAlignment, n, mHeight), quantise);
}

std::unique_ptr<TLedBitmap> RtfMaker::GetScrollPage(int n, int vertAlignment, bool quantise)
{
    if (n > mPageCount || n < 1)
        return nullptr;
    // Slices always come from the converter, even when an office handler is set.
    return MapColours(mConverter.StripSliceShare(Source(), mWidth, vertAlignment, n, mHeight),
                      quantise);
}

std::unique_ptr<TAutoFreeList<TLedBitmap>> RtfMaker::GetPages(int vertAlignment)
{
    return GetPages(vertAlignment, 1, mPageCount);
}

std::unique_ptr<TAutoFreeList<TLedBitmap>> RtfMaker::GetScrollPages(int vertAlignment)
{
    return GetScrollPages(vertAlignment, 1, mPageCount);
}

std::unique_ptr<TAutoFreeList<TLedBitmap>> RtfMaker::GetPages(int vertAlignment, int first,
                                                              int count)
{
    // The range forms always quantise.
    return PageRange(first, count, [&](int n) { return GetPage(n, vertAlignment, true); });
}

std::unique_ptr<TAutoFreeList<TLedBitmap>> RtfMaker::GetScrollPages(int vertAlignment, int first,
                                                                    int count)
{
    return PageRange(first, count, [&](int n) { return GetScrollPage(n, vertAlignment, true); });
}

std::unique_ptr<TAutoFreeList<TLedBitmap>>
RtfMaker::PageRange(int first, int count,
                    const std::function<std::unique_ptr<TLedBitmap>(int)>& page) const
{
    auto pages = std::make_unique<TAutoFreeList<TLedBitmap>>();
    // Example with 10 pages: first 9 and count 4 give last = min(10, 12) = 10, so pages 9 and 10
    // are returned. First 0 and count 4 give last = 3, and the loop starts at 1, so 3 pages are
    // returned. A count of 0 or less gives an empty list.
    const int last = std::min(mPageCount, first + std::max(count, 0) - 1);
    for (int n = std::max(first, 1); n <= last; ++n)
        pages->Add(page(n));
    return pages;
}

bool RtfMaker::IsEmpty() const
{
    const QString text = mDocument->toPlainText();
    // In paged mode any character, even a blank, makes the text count as not empty.
    if (!mSingleLine)
        return text.isEmpty();
    // In single-line mode, text made only of white space and control characters counts as empty,
    // such as a lone tab or line break.
    for (const QChar ch : text) {
        if (!ch.isSpace() && ch.category() != QChar::Other_Control)
            return false;
    }
    return true;
}
