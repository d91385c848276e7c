// Turns rich text into LED frames for a region: loads RTF text or a content file (RTF or plain
// text) or takes the pages of an Office document, lays it out in region-sized pages (paged
// mode) or as one line cut into region-wide slices (single-line mode), and hands out pages
// mapped to the LED colours. UI thread only; workers go through SafeRtfMaker. The text is read
// into a bare document with the screen's pixel fonts and laid out once for the region.
#pragma once

#include "core/color/TColorFilter.h"
#include "core/lists/TAutoFreeList.h"
#include "core/types/TLedBitmap.h"
#include "render/richtext/TEasyOleRichEdit.h"
#include "render/richtext/TRichTextBoxConveter.h"

#include <QDateTime>
#include <QTextDocument>
#include <QRgb>
#include <QString>

#include <functional>
#include <memory>

class IOfficePages;

class RtfMaker
{
public:
    // Pages are mapped with `filter`, the filter of the screen they are made for; the default
    // is the filter of no screen.
    RtfMaker(bool singleLine, bool measure, TColorFilter filter = TColorFilter());
    ~RtfMaker();
    RtfMaker(const RtfMaker&) = delete;
    RtfMaker& operator=(const RtfMaker&) = delete;

    void SetBackColor(QRgb argb);
    // The filter the next loads and pages use (a region's maker follows its screen's filter).
    const TColorFilter& ColorFilter() const { return mFilter; }
    void SetColorFilter(const TColorFilter& filter) { mFilter = filter; }

    // Loads RTF text (in dual-colour mode yellow becomes its blue proxy) and lays it out.
    int LoadRtf(const QString& rtf, int width, int height, bool continuous);
    // Loads a file unless it is the one loaded last with the same modification time; with an
    // office handler in paged mode, the handler renders the document. A file that cannot be
    // read raises an Exception and is not remembered.
    int LoadFile(const QString& fileName, int width, int height, bool continuous,
                 int pageIndex = -1, IOfficePages* officeHandler = nullptr);
    // Lays the loaded content out again.
    int Layout(int width, int height, bool continuous);

    // Page n (1-based) of the paged layout or of the office document; null beyond the pages.
    std::unique_ptr<TLedBitmap> GetPage(int n, int vertAlignment, bool quantise);
    // Slice n (1-based) of the single-line strip.
    std::unique_ptr<TLedBitmap> GetScrollPage(int n, int vertAlignment, bool quantise);
    // Every page (quantised), null entries included; the list is the caller's.
    std::unique_ptr<TAutoFreeList<TLedBitmap>> GetPages(int vertAlignment);
    std::unique_ptr<TAutoFreeList<TLedBitmap>> GetScrollPages(int vertAlignment);
    // Pages first .. first + count - 1 (1-based) of those, the ones past the last left out: a
    // long text is taken a few pages at a time, so that its pages are never all held at once.
    std::unique_ptr<TAutoFreeList<TLedBitmap>> GetPages(int vertAlignment, int first, int count);
    std::unique_ptr<TAutoFreeList<TLedBitmap>> GetScrollPages(int vertAlignment, int first,
                                                              int count);
    // The pages a worker takes in one request.
    static constexpr int kPagesPerRequest = 4;

    bool IsEmpty() const;

    int PageCount() const { return mPageCount; }
    int TailWidth() const { return mTailWidth; }
    int TextHeight() const { return mTextHeight; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    bool SingleLine() const { return mSingleLine; }
    bool Measure() const { return mMeasure; }
    bool Continuous() const { return mContinuous; }
    const QString& FileName() const { return mFileName; }
    const QDateTime& FileDate() const { return mFileDate; }

    // The text as read for the screen: font sizes in pixels, glyphs without antialiasing.
    QTextDocument& Document() { return *mDocument; }
    TRichTextBoxConveter& Converter() { return mConverter; }

private:
    std::unique_ptr<TLedBitmap> MapColours(const QImage& image, bool quantise) const;
    std::unique_ptr<TAutoFreeList<TLedBitmap>>
    PageRange(int first, int count,
              const std::function<std::unique_ptr<TLedBitmap>(int)>& page) const;

    TRichTextSource Source() const;
    void Read(const QByteArray& bytes);

    // A bare document, no control: the text is read and laid out once, for the screen only.
    std::unique_ptr<QTextDocument> mDocument;
    quint64 mSerial = 0; // counts the loads
    TRichTextBoxConveter mConverter;
    TColorFilter mFilter;
    IOfficePages* mOfficeHandler = nullptr; // not owned: it belongs to the picture entry
    bool mSingleLine;
    bool mMeasure;
    bool mContinuous = false;
    int mWidth = 0;
    int mHeight = 0;
    int mPageCount = 0;
    int mTailWidth = 0;
    int mTextHeight = 0;
    QString mFileName;
    QDateTime mFileDate;
};
