// Loading, layout and colour mapping of rich-text pages.
#include "render/richtext/RtfMaker.h"

#include "core/Exception.h"
#include "core/color/TColorFilter.h"
#include "core/language/TLanguageHandler.h"
#include "platform/rtf/RtfReader.h"
#include "render/richtext/IOfficePages.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Pure yellow in the colour table is drawn as pure blue, which the filter then matches to the
// yellow LED colour while blue-as-yellow is on; anti-aliased near-yellow cannot sneak in.
const QLatin1String kYellowEntry("\\red255\\green255\\blue0");
const QLatin1String kYellowProxy("\\red0\\green0\\blue255");

bool UsesYellowProxy(const TColorFilter& filter)
{
    return filter.Quantise() && filter.DualPalette();
}

} // namespace

RtfMaker::RtfMaker(bool singleLine, bool measure, TColorFilter filter)
    : mEdit(std::make_unique<TEasyOleRichEdit>()), mFilter(std::move(filter)),
      mSingleLine(singleLine), mMeasure(measure)
{
    mEdit->setVisible(false);
    mEdit->setLineWrapMode(singleLine ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
    mEdit->document()->setUndoRedoEnabled(false);
    if (singleLine)
        mEdit->SetVertAlignment(vaCenter);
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
        mEdit->SetRTF(proxied);
    } else {
        mEdit->SetRTF(rtf);
    }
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
    if (fileName != mFileName || !modified.isValid() || modified != mFileDate) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            mFileName.clear();
            mFileDate = QDateTime();
            throw Exception(TLanguageHandler::Current().GetMessageFmt(
                                QStringLiteral("RtfFileLoadFail"),
                                QString::fromUtf8("无法读取文件 %s。"), {fileName}),
                            file.errorString());
        }
        QByteArray bytes = file.readAll();
        if (UsesYellowProxy(mFilter) && RtfReader::IsRtf(bytes))
            bytes.replace(QByteArray(kYellowEntry.data()), QByteArray(kYellowProxy.data()));
        const RtfReader::Result result = RtfReader::Read(bytes, mEdit->document());
        if (result != RtfReader::Result::Read) {
            mFileName.clear();
            mFileDate = QDateTime();
            TEasyOleRichEdit::CheckRead(result);
        }
        mFileName = fileName;
        mFileDate = modified;
    }
    return Layout(width, height, continuous);
}

int RtfMaker::Layout(int width, int height, bool continuous)
{
    mContinuous = continuous;
    mWidth = width;
    mHeight = height;
    if (!mSingleLine && mOfficeHandler) {
        mTextHeight = height;
        mPageCount = mOfficeHandler->PageCount();
        return mPageCount;
    }
    mEdit->resize(std::max(width, 1), std::max(height, 1));
    if (mSingleLine) {
        mPageCount = mConverter.CountStripPages(*mEdit, width, height);
        if (mMeasure)
            mTailWidth = mConverter.MeasureTailWidth(*mEdit, width, mTextHeight, height);
    } else {
        mPageCount = mConverter.Paginate(*mEdit, width, false, height);
        if (mMeasure)
            mTextHeight = mConverter.LastPageHeight(*mEdit, width, height);
    }
    return mPageCount;
}

std::unique_ptr<TLedBitmap> RtfMaker::MapColours(const QImage& image, bool quantise) const
{
    if (image.isNull())
        return nullptr;
    return std::make_unique<TLedBitmap>(
        mFilter.WithBlueAsYellow().FilterBitmap(image, true, !quantise));
}

std::unique_ptr<TLedBitmap> RtfMaker::GetPage(int n, int vertAlignment, bool quantise)
{
    if (n > mPageCount || n < 1)
        return nullptr;
    if (!mSingleLine && mOfficeHandler)
        return MapColours(mOfficeHandler->Page(n), quantise);
    return MapColours(mConverter.PageImage(*mEdit, mWidth, vertAlignment, n, mHeight), quantise);
}

std::unique_ptr<TLedBitmap> RtfMaker::GetScrollPage(int n, int vertAlignment, bool quantise)
{
    if (n > mPageCount || n < 1)
        return nullptr;
    return MapColours(mConverter.StripSliceShare(*mEdit, mWidth, vertAlignment, n, mHeight),
                      quantise);
}

std::unique_ptr<TAutoFreeList<TLedBitmap>> RtfMaker::GetPages(int vertAlignment)
{
    auto pages = std::make_unique<TAutoFreeList<TLedBitmap>>();
    for (int i = 1; i <= mPageCount; ++i)
        pages->Add(GetPage(i, vertAlignment, true));
    return pages;
}

std::unique_ptr<TAutoFreeList<TLedBitmap>> RtfMaker::GetScrollPages(int vertAlignment)
{
    auto pages = std::make_unique<TAutoFreeList<TLedBitmap>>();
    for (int i = 1; i <= mPageCount; ++i)
        pages->Add(GetScrollPage(i, vertAlignment, true));
    return pages;
}

bool RtfMaker::IsEmpty() const
{
    const QString text = mEdit->toPlainText();
    if (!mSingleLine)
        return text.isEmpty();
    for (const QChar ch : text) {
        if (!ch.isSpace() && ch.category() != QChar::Other_Control)
            return false;
    }
    return true;
}
