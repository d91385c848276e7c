// The text region.
#include "model/regions/TTextRegionInfo.h"

#include "core/Exception.h"
#include "core/database/DbQuery.h"
#include "core/database/Tdm.h"
#include "core/log/TLogHandler.h"
#include "render/richtext/RtfMaker.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QPainter>
#include <QThread>

namespace {

// The mode index a new text region starts with; JoinsLeft treats the strip as joined to the left
// only while the display info still holds this index.
constexpr int kDefaultModeIndex = 3;

// True on the application's thread, and also when no QCoreApplication exists, so code run without
// an application counts as the UI thread and may build frames itself.
bool OnUiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

} // namespace

// Continuous left is loaded on through LoadContinuousLeft, and the region is marked non-empty.
// mTextReady is set before the Redraw call, because Redraw does nothing while it is false. No
// maker exists yet at this point, so this first Redraw only blanks the preview's bitmap.
TTextRegionInfo::TTextRegionInfo(std::unique_ptr<IRegionPreview> preview, int maxHeight,
                                 int maxWidth, const TRegionBaseInfo* copyFrom)
    : TRegionInfo(rtText, std::move(preview), maxHeight, maxWidth, copyFrom),
      mRtfInfo(std::make_unique<TRtfInfo>())
{
    SetEmpty(false);
    DisplayInfo()->LoadContinuousLeft(true);
    DisplayInfo()->SetModeIndex(kDefaultModeIndex);
    mTextReady = true;
    Redraw();
}

TTextRegionInfo::~TTextRegionInfo()
{
    // The player's thread cuts frames from the strip: it is waited for before the strip goes.
    ReleasePlayer();
}

// The modified callback fires only when the text differs. The text is still stored and laid out
// again on every call. The plain text is set to the raw RTF as well, since no editor is given to
// extract it from. UpdateContent(nullptr) then lays out mRtf.
void TTextRegionInfo::SetRtf(const QString& rtf)
{
    if (rtf != mRtf)
        DoModified();
    mRtfInfo->SetOnChange(OnModified());
    mRtf = rtf;
    mPlainText = rtf;
    UpdateContent(nullptr);
}

// Built on first use from a const method, which is why mMaker is mutable. Its background comes
// from TLedColor value 0. Later calls reuse the same maker, so its colour filter and layout are
// whatever the last UpdateContent left.
RtfMaker& TTextRegionInfo::Maker() const
{
    if (!mMaker) {
        mMaker = std::make_unique<RtfMaker>(true, true);
        mMaker->SetBackColor(TLedColor::Create(0).Argb());
    }
    return *mMaker;
}

bool TTextRegionInfo::ContinuousLeft() const
{
    return DisplayInfo()->GetContinuousLeft();
}

void TTextRegionInfo::SetContinuousLeft(bool value)
{
    // The display info fires the modified callback for a change.
    DisplayInfo()->SetContinuousLeft(value);
}

// The text is laid out in a throwaway maker rather than the shared one. The check therefore needs
// no shown region and leaves the pages the preview and strip read untouched. Continuous-left
// layout is chosen from the effect code, as UpdateContent does.
bool TTextRegionInfo::IsEmpty() const
{
    const QRect content = GetContentRect();
    RtfMaker maker(true, false, ColorFilter());
    maker.LoadRtf(mRtf, content.width(), content.height(),
                  DisplayInfo()->GetEffectCode() == TRegionDisplayInfo::kContinuousLeftCode);
    return maker.IsEmpty();
}

// The const_cast lets this const method take the lock that guards mStrip. UpdateContent and
// GetNextFrame replace mStrip under the same lock.
int TTextRegionInfo::FrameCount() const
{
    QMutexLocker locker(&const_cast<QMutex&>(mCacheLock));
    return mStrip.FrameCount();
}

// A page out of range or equal to the current one is ignored. With PageCount 3, pages 0, 4 and the
// current page return without a redraw.
void TTextRegionInfo::SetPage(int page)
{
    if (page == CurrentPage() || page <= 0 || page > PageCount())
        return;
    SetCurrentPage(page);
    Redraw();
}

// The bitmap is cleared to black first, so empty text, a maker not yet made or a zero-page layout
// all leave it black. The repaint is requested even when the bitmap is null.
void TTextRegionInfo::Redraw()
{
    if (!mTextReady || !Preview())
        return;
    QImage& bitmap = Preview()->ContentBitmap();
    if (!bitmap.isNull()) {
        bitmap.fill(Qt::black);
        if (!mPlainText.isEmpty() && mMaker && mMaker->PageCount() >= 1) {
            std::unique_ptr<TLedBitmap> page =
                mMaker->GetScrollPage(CurrentPage(), mRtfInfo->VertAlignment(), true);
            if (page) {
                QPainter painter(&bitmap);
                // Source mode copies the page's pixels, alpha included, instead of blending them
                // over the black.
                painter.setCompositionMode(QPainter::CompositionMode_Source);
                painter.drawImage(0, 0, *page);
            }
        }
    }
    Preview()->Repaint();
}

bool TTextRegionInfo::JoinsLeft() const
{
    return DisplayInfo()->GetModeIndex() == kDefaultModeIndex && ContinuousLeft();
}

// Makes the maker if needed and renders at least one page, even when the layout has none. A null
// or empty page is replaced by a black image the size of the content rectangle, at least 1x1. The
// strip therefore always receives exactly count images in page order, joined by the maker's tail
// width and JoinsLeft.
void TTextRegionInfo::BuildStrip(TTextFrameStrip& strip) const
{
    QList<QImage> pages;
    RtfMaker& maker = Maker();
    const int count = std::max(maker.PageCount(), 1);
    const QRect content = GetContentRect();
    for (int i = 1; i <= count; ++i) {
        std::unique_ptr<TLedBitmap> page = maker.GetScrollPage(i, mRtfInfo->VertAlignment(), true);
        if (page && !page->isNull()) {
            pages.append(*page);
        } else {
            QImage black(std::max(content.width(), 1), std::max(content.height(), 1),
                         QImage::Format_ARGB32);
            black.fill(Qt::black);
            pages.append(black);
        }
    }
    strip.Build(pages, maker.TailWidth(), JoinsLeft());
}

// Only the UI thread builds a missing strip. It renders outside the lock and swaps the result in
// under it, so the player's thread is not held while rendering runs. The current page then serves
// as the frame counter. With 3 frames, successive calls return frames 1, 2, 3, then wrap to 1.
std::unique_ptr<TLedBitmap> TTextRegionInfo::GetNextFrame()
{
    if (OnUiThread()) {
        bool empty = false;
        {
            QMutexLocker locker(&mCacheLock);
            empty = mStrip.IsEmpty();
        }
        if (empty) {
            TTextFrameStrip strip;
            BuildStrip(strip);
            QMutexLocker locker(&mCacheLock);
            mStrip = std::move(strip);
        }
    }
    QMutexLocker locker(&mCacheLock);
    if (mStrip.IsEmpty()) {
        // The content changed while the player's thread asked: black until the UI thread has
        // built the new frames.
        const QRect content = GetContentRect();
        auto black = std::make_unique<TLedBitmap>(std::max(content.width(), 1),
                                                  std::max(content.height(), 1));
        black->fill(Qt::black);
        return black;
    }
    if (CurrentPage() > mStrip.FrameCount() || CurrentPage() < 1)
        SetCurrentPage(1);
    std::unique_ptr<TLedBitmap> frame = mStrip.Frame(CurrentPage());
    SetCurrentPage(CurrentPage() + 1);
    return frame;
}

// When an editor is given, its RTF and plain text replace the region's, and OnModified fires only
// if the RTF differs. A region with no preview is always laid out here. A region with a preview is
// laid out only while it is visible.
void TTextRegionInfo::UpdateContent(TEasyOleRichEdit* richEdit)
{
    if (richEdit) {
        const QString rtf = richEdit->RTF();
        if (rtf != mRtf)
            DoModified();
        mRtf = rtf;
        mPlainText = richEdit->toPlainText();
    }
    // Laid out again when shown (TRegionInfo::SetVisible): an open lays out none of the text
    // of the programs it does not show.
    if (Preview() && !Visible())
        return;
    const QRect content = GetContentRect();
    RtfMaker& maker = Maker();
    maker.SetColorFilter(ColorFilter());
    try {
        maker.LoadRtf(mRtf, content.width(), content.height(),
                      DisplayInfo()->GetEffectCode() == TRegionDisplayInfo::kContinuousLeftCode);
    } catch (const Exception& e) {
        // A stored text the reader refuses stays the region's and is not shown: the preview
        // goes blank, and a send of it fails with the reason where its content is made.
        TLogHandler::Log(
            QStringLiteral("Text region \"%1\": not shown: %2").arg(Name(), e.Message()));
        {
            // The page count, the current page and an emptied strip are reset together under the
            // lock. No OnPagesChanged fires on this path.
            QMutexLocker locker(&mCacheLock);
            SetPageCount(1);
            SetCurrentPage(1);
            mStrip = TTextFrameStrip();
        }
        Redraw();
        return;
    }
    // While the preview plays, the new frames are built here and replace the old ones in one
    // step under the lock, so the player's thread never reads frames of the old layout while
    // they are freed.
    TTextFrameStrip strip;
    // When not previewing, the strip stays empty. The first GetNextFrame on the UI thread then
    // builds it.
    if (Previewing())
        BuildStrip(strip);
    {
        QMutexLocker locker(&mCacheLock);
        // A layout of zero pages still counts as one page, matching BuildStrip's minimum of one
        // frame.
        SetPageCount(std::max(maker.PageCount(), 1));
        SetCurrentPage(1);
        mStrip = std::move(strip);
    }
    // The handler runs after the lock is released, so it can call FrameCount, which takes the same
    // lock.
    if (OnPagesChanged())
        OnPagesChanged()(this);
    Redraw();
}

std::unique_ptr<TRegionInfo> TTextRegionInfo::Clone() const
{
    return CloneAs<TTextRegionInfo>();
}

// The base params are written with the new row id first. RtfLength holds the byte length of the
// text in the local 8-bit encoding, not its QString length.
void TTextRegionInfo::SaveTo(int regionParamsId) const
{
    const int rowId = dm.GetNextId(QStringLiteral("TextRegionParams"));
    SaveParams(regionParamsId, rowId);
    dm.ExecSQL(QStringLiteral("insert into TextRegionParams (ID, HorzAlignment, VertAlignment, "
                              "RtfLength, Rtf, ContinuousLeft) values (?, ?, ?, ?, ?, ?)"),
               {rowId, int(mRtfInfo->HorzAlignment()), int(mRtfInfo->VertAlignment()),
                int(mRtf.toLocal8Bit().size()), mRtf, ContinuousLeft() ? 1 : 0});
}

// A missing row leaves the text and alignments as they were. Read errors are logged, not thrown.
// The alignments are narrowed to bytes. Continuous left is loaded into the display info before
// SetRtf lays the text out. SetRtf then fires OnModified only if the stored text differs from the
// current one.
void TTextRegionInfo::LoadFrom(int regionParamsId)
{
    const int rowId = LoadParams(regionParamsId);
    try {
        // Function-static, so the lookup is built once and shared by every load.
        static const DbLookup row(
            QStringLiteral("TextRegionParams"),
            QStringLiteral("HorzAlignment, VertAlignment, Rtf, ContinuousLeft"));
        DbQuery q(dm.Connection(), row, rowId);
        if (!q.Next())
            return;
        const int horz = q.Int(QStringLiteral("HorzAlignment"));
        const int vert = q.Int(QStringLiteral("VertAlignment"));
        const QString rtf = q.Text(QStringLiteral("Rtf"));
        const bool continuous = q.Bool(QStringLiteral("ContinuousLeft"));
        mRtfInfo->SetHorzAlignment(std::uint8_t(horz));
        mRtfInfo->SetVertAlignment(std::uint8_t(vert));
        DisplayInfo()->LoadContinuousLeft(continuous);
        SetRtf(rtf);
    } catch (const Exception& e) {
        Tdm::LogReadError(QStringLiteral("TextRegionParams"), rowId, e);
    }
}
