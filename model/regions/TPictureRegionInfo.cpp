// The picture region: its entries, their pages, the preview's frames and the rows.
#include "model/regions/TPictureRegionInfo.h"

#include "core/config/InstallFolders.h"
#include "core/database/DbQuery.h"
#include "core/database/Tdm.h"
#include "core/helpers/CommonFunctions.h"
#include "core/log/TLogHandler.h"
#include "model/grid/TGridCtrlLib.h"
#include "model/regions/StoredLimits.h"
#include "model/regions/TTextFrameStrip.h"
#include "model/resources/ResourceHelper.h"
#include "render/makers/ImageMaker.h"
#include "render/office/TOfficeHandler.h"
#include "render/richtext/RtfMaker.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutexLocker>
#include <QPainter>
#include <QThread>

namespace {

// Mode index that every new picture region's display info is given in the constructor.
constexpr int kDefaultModeIndex = 5;

// Function-local static: one renderer is shared by every picture region and is made on first use.
// While it is empty, RefreshGridEntries falls back to the grid library.
TPictureRegionInfo::GridRenderer& Renderer()
{
    static TPictureRegionInfo::GridRenderer renderer;
    return renderer;
}

// True when no application object exists, or when the caller runs on the application's thread.
// Rich-text layout, which only the UI thread may do, is gated on this.
bool OnUiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// Rows become columns: the upward strip is joined like the leftward one on transposed pages.
QImage Transposed(const QImage& image)
{
    // Rotating 90° clockwise and then mirroring horizontally moves pixel (x, y) to (y, x). A 64×16
    // page becomes 16×64, and applying it twice gives back the original, which is why the strip
    // frames are transposed back.
    return image.transformed(QTransform().rotate(90)).mirrored(true, false);
}

// Source composition replaces the target's pixels, alpha included, instead of blending over them.
// Anything outside the source's size keeps what the target already held.
void DrawAtOrigin(QImage& target, const QImage& source)
{
    if (source.isNull())
        return;
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, source);
}

} // namespace

// Each picture region owns its own rich-text maker. Its background is the LED colour made from
// code 0.
TPictureRegionInfo::TPictureRegionInfo(std::unique_ptr<IRegionPreview> preview, int maxHeight,
                                       int maxWidth, const TRegionBaseInfo* copyFrom)
    : TRegionInfo(rtPicture, std::move(preview), maxHeight, maxWidth, copyFrom),
      mMaker(std::make_unique<RtfMaker>(false, true))
{
    mMaker->SetBackColor(TLedColor::Create(0).Argb());
    SetEmpty(false);
    DisplayInfo()->SetModeIndex(kDefaultModeIndex);
    // Set last: Redraw draws nothing until this flag is true.
    mPictureReady = true;
}

TPictureRegionInfo::~TPictureRegionInfo()
{
    // The player's thread draws from the entries: it is waited for before they go.
    ReleasePlayer();
}

void TPictureRegionInfo::SetGridRenderer(GridRenderer renderer)
{
    // Replaces the shared renderer for every picture region, including those already made.
    Renderer() = std::move(renderer);
}

TRtfRegion* TPictureRegionInfo::GetCurrentRtfRegion() const
{
    // SetCurrentIndex stores any index without checking it, so this range test is what keeps every
    // caller from reading outside the list. Both -1 and a stale index give null.
    if (mCurrentIndex < 0 || mCurrentIndex >= mEntries.Count())
        return nullptr;
    return mEntries[mCurrentIndex];
}

QSize TPictureRegionInfo::ContentSize() const
{
    const QRect content = GetContentRect();
    // Never below 1×1, so layout and image sizes are never zero. A 0×16 content rectangle gives
    // 1×16.
    return QSize(std::max(content.width(), 1), std::max(content.height(), 1));
}

bool TPictureRegionInfo::ContinuousUp(const TRtfRegion& entry) const
{
    // Decides both how the maker lays the text out and whether MakeRtfPagesLocked joins the pages
    // into an upward strip.
    return entry.GetEffectCode() == TRegionDisplayInfo::kContinuousUpCode;
}

TRtfRegion* TPictureRegionInfo::AddRtfRegion(int typeCode, const QString& fileName, bool owned,
                                             bool rebuild)
{
    // A type code with no kind yields null, and the list then stays unchanged.
    std::unique_ptr<TRtfRegion> entry = TRtfRegion::Create(this, typeCode);
    if (!entry)
        return nullptr;
    if (entry->GetRtfType() == rtfRtf)
        entry->RtfInfo()->SetOnChange(OnModified());
    entry->SetFileName(fileName);
    // The new entry starts with the region's current mode, stay time and speed. LoadFrom
    // overwrites these with the stored values.
    entry->SetModeIndex(DisplayInfo()->GetModeIndex());
    entry->SetDelay(DisplayInfo()->GetStayTime());
    entry->SetSpeed(DisplayInfo()->GetSpeed());
    entry->SetOwned(owned);
    entry->SetOnChange(OnModified());
    // The returned pointer stays owned by mEntries and is valid only until the entry is deleted.
    TRtfRegion* added = entry.get();
    {
        QMutexLocker locker(&mCacheLock);
        mEntries.Add(std::move(entry));
        // The new entry becomes current: after the third Add, the index is 2.
        mCurrentIndex = mEntries.Count() - 1;
    }
    // Fired outside the lock, so OnModified handlers may take mCacheLock themselves.
    DoModified();
    if (rebuild)
        UpdateContent(nullptr);
    return added;
}

void TPictureRegionInfo::SetCurrentIndex(int index, bool rebuild)
{
    {
        QMutexLocker locker(&mCacheLock);
        // Stored unchecked: an index outside the list makes GetCurrentRtfRegion null, and the
        // region then draws black.
        mCurrentIndex = index;
    }
    if (rebuild)
        UpdateContent(nullptr);
}

void TPictureRegionInfo::DeleteCurrent()
{
    QMutexLocker locker(&mCacheLock);
    if (mCurrentIndex < 0 || mCurrentIndex >= mEntries.Count())
        return;
    // The cached frames and grid pages belong to the entry being removed, so they are dropped with
    // it.
    mFrames.Clear();
    mGridPages.Clear();
    mEntries.Delete(mCurrentIndex);
    // The previous entry becomes current. From index 2 of 4 the index becomes 1. From index 0 of 3
    // it becomes -1 and then 0, now the former second entry. Deleting the only entry leaves -1. No
    // OnModified fires and nothing is laid out.
    --mCurrentIndex;
    if (mCurrentIndex < 0 && mEntries.Count() > 0)
        mCurrentIndex = 0;
}

void TPictureRegionInfo::ExchangeEntries(int index1, int index2)
{
    {
        QMutexLocker locker(&mCacheLock);
        if (index1 == index2 || index1 < 0 || index2 < 0 || index1 >= mEntries.Count() ||
            index2 >= mEntries.Count())
            return;
        mEntries.Exchange(index1, index2);
    }
    // Fired after the lock is released, as in AddRtfRegion.
    DoModified();
}

bool TPictureRegionInfo::SaveGridBitmap(const TRtfRegion& entry, const GridImage& grid) const
{
    const QString target = entry.GetBitmapFileName();
    // A name from a project file may point anywhere: the program writes only into its own
    // Project folder, and a grid stored elsewhere is only ever read.
    if (!ProjectPaths::IsInsideProject(target)) {
        TLogHandler::Log(
            QStringLiteral("Grid image \"%1\" lies outside the project folder: not written")
                .arg(target));
        return false;
    }
    if (grid.image.isNull())
        return false;
    // Offsets are clamped into the image, so the copied rectangle never starts outside it.
    const int x = std::clamp(grid.offsetX, 0, grid.image.width());
    const int y = std::clamp(grid.offsetY, 0, grid.image.height());
    // Stored as 24-bit RGB, with no alpha channel.
    const QImage rest = grid.image.copy(x, y, grid.image.width() - x, grid.image.height() - y)
                            .convertToFormat(QImage::Format_RGB888);
    return !rest.isNull() && rest.save(target, "BMP");
}

void TPictureRegionInfo::RefreshGridEntries(int index)
{
    const auto render = [this](const TRtfRegion& entry) {
        GridImage grid;
        // An installed renderer's image is saved only when the renderer returns true. The grid
        // library is not touched in that case.
        if (Renderer()) {
            if (Renderer()(entry.GetFullFileName(), ColorMode(), grid))
                SaveGridBitmap(entry, grid);
            return;
        }
        // The grid library draws the stored grid without its editor and hands it back.
        TGridCtrlLib::SetCallback([this, &entry](const QImage& bitmap, int left, int top) {
            SaveGridBitmap(entry, GridImage{bitmap, left, top});
        });
        TGridCtrlLib::ShowGridDialog(entry.GetFullFileName(), QString(), QString(), false,
                                     ColorMode());
        // The callback captures this entry by reference. Clearing it right after the dialog keeps
        // a later callback from writing through a reference that is gone.
        TGridCtrlLib::SetCallback({});
    };
    // With -1, every grid entry is rendered and the content is laid out once at the end, and only
    // if one existed. The single-index form does no layout. MakePagesLocked uses that form while
    // holding mCacheLock and reloads the bitmap itself.
    if (index == -1) {
        bool any = false;
        for (const TRtfRegion* entry : mEntries) {
            if (entry->GetRtfType() == rtfGrid) {
                render(*entry);
                any = true;
            }
        }
        if (any)
            UpdateContent(nullptr);
    } else if (index >= 0 && index < mEntries.Count() && mEntries[index]->GetRtfType() == rtfGrid) {
        render(*mEntries[index]);
    }
}

void TPictureRegionInfo::MakePages(bool redraw, const QString& richText, const QImage* gridBitmap)
{
    {
        QMutexLocker locker(&mCacheLock);
        // Layout happens under the lock. The page-change handler and Redraw run after the lock is
        // released; Redraw locks mCacheLock again itself.
        MakePagesLocked(richText, gridBitmap);
    }
    if (OnPagesChanged())
        OnPagesChanged()(this);
    if (redraw)
        Redraw();
}

void TPictureRegionInfo::MakePagesLocked(const QString& richText, const QImage* gridBitmap)
{
    // Old frames and grid pages go first, so a layout that stops early never shows the previous
    // entry's pages. The stale flag clears even when no entry is current.
    mFrames.Clear();
    mGridPages.Clear();
    mPagesStale = false;
    TRtfRegion* entry = GetCurrentRtfRegion();
    if (!entry)
        return;
    mMaker->SetColorFilter(ColorFilter());
    const QSize size = ContentSize();
    const QString full = entry->GetFullFileName();
    try {
        switch (entry->GetRtfType()) {
        case rtfRtf:
        case rtfWord:
        case rtfExcel: {
            // A missing file stops the layout with the page count left as it was.
            if (!QFile::exists(full))
                return;
            const bool continuous = ContinuousUp(*entry);
            // Text handed in from an editor takes precedence over the entry's file.
            if (!richText.isEmpty())
                mMaker->LoadRtf(richText, size.width(), size.height(), continuous);
            else
                mMaker->LoadFile(full, size.width(), size.height(), continuous, -1,
                                 entry->OfficeHandler());
            // At least one page, even when the maker reports none.
            SetPageCount(std::max(mMaker->PageCount(), 1));
            SetCurrentPage(1);
            // The player's thread only copies frames: they are made here beforehand.
            if (Previewing())
                MakeRtfPagesLocked();
            break;
        }
        case rtfPicture:
        case rtfGif:
            if (!QFile::exists(full))
                return;
            if (!LoadPictureFile(full, mPicture))
                return;
            // A GIF's pages are its frames, counted without decoding any (the page label shows
            // them before the first is drawn).
            SetPageCount(entry->GetRtfType() == rtfGif
                             ? std::max(1, ImageMaker(size.width(), size.height(), ColorFilter())
                                               .GetFrameCount(full))
                             : 1);
            SetCurrentPage(1);
            break;
        case rtfGrid:
            // The grid bitmap comes from UpdateContentWithGrid and is used only during this call.
            if (gridBitmap) {
                // The bitmap is drawn unscaled on a black canvas of content size. Where ScaleToLed
                // returns a result, the LED form then replaces it from the origin. Both forms give
                // exactly one page.
                mPicture = QImage(size, QImage::Format_ARGB32);
                mPicture.fill(Qt::black);
                DrawAtOrigin(mPicture, *gridBitmap);
                std::unique_ptr<TLedBitmap> led =
                    ImageMaker(size.width(), size.height(), ColorFilter())
                        .ScaleToLed(mPicture, false);
                if (led)
                    DrawAtOrigin(mPicture, *led);
                SetPageCount(1);
                SetCurrentPage(1);
            } else {
                // A missing bitmap is rendered first. Because rendering can fail or be refused
                // outside the Project folder, the file is checked again; if it is still missing,
                // no page count is set.
                if (!QFile::exists(entry->GetBitmapFileName()))
                    RefreshGridEntries(mCurrentIndex);
                if (QFile::exists(entry->GetBitmapFileName())) {
                    LoadPictureFile(entry->GetBitmapFileName(), mPicture);
                    std::unique_ptr<ImageMaker::FrameList> pages =
                        ImageMaker(size.width(), size.height(), ColorFilter())
                            .SplitPages(entry->GetBitmapFileName(), false);
                    if (pages)
                        mGridPages = std::move(*pages);
                    // One page per split piece. When SplitPages returns null the count is 0, and
                    // DrawToLocked then falls back to the scaled picture.
                    SetPageCount(mGridPages.Count());
                    SetCurrentPage(1);
                }
            }
            break;
        case rtfSystem: {
            QByteArray bytes;
            mLibraryPicture.clear();
            // Only a result of 1 keeps the bytes. Any other result leaves mLibraryPicture empty,
            // so DrawToLocked draws nothing, although the entry still counts one page.
            if (ResourceHelper::LoadLibraryImage(entry->Category(), entry->PictureIndex(), bytes) ==
                1) {
                mLibraryPicture = bytes;
                mPicture = QImage::fromData(bytes); // a GIF's first frame
            }
            SetPageCount(1);
            SetCurrentPage(1);
            break;
        }
        default:
            break;
        }
    } catch (const Exception& e) {
        // Only Exception is caught here. The frames and page count may be left partly set.
        TLogHandler::Log(QStringLiteral("Picture region \"%1\": entry \"%2\" not laid out: %3")
                             .arg(Name(), full, e.Message()));
    }
}

void TPictureRegionInfo::MakeRtfPages()
{
    // Locking wrapper for callers outside the class.
    QMutexLocker locker(&mCacheLock);
    MakeRtfPagesLocked();
}

void TPictureRegionInfo::MakeRtfPagesLocked()
{
    // Cleared even when the current entry is not rich text, so no earlier frames survive.
    mFrames.Clear();
    const TRtfRegion* entry = GetCurrentRtfRegion();
    if (!entry || !entry->IsRichText())
        return;
    const QSize size = ContentSize();
    const bool continuous = ContinuousUp(*entry);
    mMaker->SetColorFilter(ColorFilter());
    mMaker->Layout(size.width(), size.height(), continuous);
    const int vert = entry->RtfInfo()->VertAlignment();
    QList<QImage> pages;
    // One image per page. A page the maker cannot give becomes a black page, so page n stays frame
    // n.
    for (int i = 1; i <= mMaker->PageCount(); ++i) {
        std::unique_ptr<TLedBitmap> page = mMaker->GetPage(i, vert, QuantiseColours());
        if (page && !page->isNull()) {
            pages.append(*page);
        } else {
            QImage black(size, QImage::Format_ARGB32);
            black.fill(Qt::black);
            pages.append(black);
        }
    }
    // Rows left below the text. With content 32 high and text 20 high, 12 blank rows are passed to
    // the strip. With no spare rows, the pages are used as they are.
    const int blank = size.height() - mMaker->TextHeight();
    if (continuous && blank > 0 && !pages.isEmpty()) {
        // The pages joined into an endless upward strip, as the text region joins leftward.
        QList<QImage> columns;
        for (const QImage& page : pages)
            columns.append(Transposed(page));
        TTextFrameStrip strip;
        strip.Build(columns, blank, true);
        for (int n = 1; n <= strip.FrameCount(); ++n)
            mFrames.Add(std::make_unique<TLedBitmap>(Transposed(*strip.Frame(n))));
    } else {
        for (const QImage& page : pages)
            mFrames.Add(std::make_unique<TLedBitmap>(page));
    }
    // The frame count replaces the maker's page count. For the upward strip this is the strip's
    // frame count.
    SetPageCount(mFrames.Count());
}

void TPictureRegionInfo::SetPage(int page)
{
    // Pages are numbered from 1. With 3 pages, 0, 4 and the current page are all ignored.
    if (page == CurrentPage() || page <= 0 || page > PageCount())
        return;
    SetCurrentPage(page);
    Redraw();
}

void TPictureRegionInfo::Redraw()
{
    // Nothing is drawn without a preview or before the constructor has finished.
    if (!mPictureReady || !Preview())
        return;
    {
        QMutexLocker locker(&mCacheLock);
        QImage& bitmap = Preview()->ContentBitmap();
        if (!bitmap.isNull())
            DrawToLocked(bitmap);
    }
    // Repaint runs after the lock is released.
    Preview()->Repaint();
}

void TPictureRegionInfo::DrawTo(QImage& target)
{
    QMutexLocker locker(&mCacheLock);
    DrawToLocked(target);
}

void TPictureRegionInfo::DrawToLocked(QImage& target)
{
    // Black first, so every early return and every failed draw leaves a black frame.
    target.fill(Qt::black);
    const TRtfRegion* entry = GetCurrentRtfRegion();
    if (!entry)
        return;
    // Sized to the target, which during play may be the preview bitmap rather than the content
    // size.
    const ImageMaker maker(target.width(), target.height(), ColorFilter());
    const QString full = entry->GetFullFileName();
    try {
        switch (entry->GetRtfType()) {
        case rtfRtf:
        case rtfWord:
        case rtfExcel: {
            if (mMaker->PageCount() < 1)
                return;
            // The preview and every non-UI thread only copy ready frames. Only the UI thread may
            // build missing ones; another thread finding none draws black.
            if (Previewing() || !OnUiThread()) {
                // The rich-text maker belongs to the UI thread: the preview copies the frames
                // made there.
                if (mFrames.IsEmpty() && OnUiThread())
                    MakeRtfPagesLocked();
                if (CurrentPage() >= 1 && CurrentPage() <= mFrames.Count())
                    DrawAtOrigin(target, *mFrames[CurrentPage() - 1]);
                return;
            }
            // On the UI thread outside the preview, the current page is laid out and rendered
            // directly.
            const QSize size = ContentSize();
            mMaker->SetColorFilter(ColorFilter());
            mMaker->Layout(size.width(), size.height(), ContinuousUp(*entry));
            const int vert = entry->RtfInfo()->VertAlignment();
            std::unique_ptr<TLedBitmap> page =
                mMaker->GetPage(CurrentPage(), vert, QuantiseColours());
            // When the current page yields nothing, the next one is tried: a null page 2 of 3
            // shows page 3.
            if (!page && CurrentPage() + 1 <= mMaker->PageCount())
                page = mMaker->GetPage(CurrentPage() + 1, vert, QuantiseColours());
            if (page)
                DrawAtOrigin(target, *page);
            break;
        }
        case rtfPicture:
            // Drawn only while the file still exists, even though mPicture is already loaded.
            if (QFile::exists(full) && !mPicture.isNull())
                if (std::unique_ptr<TLedBitmap> led = maker.ScaleToLed(mPicture, false))
                    DrawAtOrigin(target, *led);
            break;
        case rtfGrid:
            // Uses the split pages when they reach the current page. Otherwise the whole picture
            // is scaled down. Page 0 with pages present draws black.
            if (mGridPages.IsEmpty() || mGridPages.Count() < CurrentPage()) {
                if (!mPicture.isNull())
                    if (std::unique_ptr<TLedBitmap> led = maker.ScaleToLed(mPicture, false))
                        DrawAtOrigin(target, *led);
            } else if (CurrentPage() >= 1) {
                DrawAtOrigin(target, *mGridPages[CurrentPage() - 1]);
            }
            break;
        case rtfGif:
            if (QFile::exists(full)) {
                // The page count is refreshed from the file on every draw, and the frame shown is
                // the current page.
                SetPageCount(maker.GetFrameCount(full));
                if (std::unique_ptr<TLedBitmap> frame = maker.GetFrame(full, CurrentPage()))
                    DrawAtOrigin(target, *frame);
            }
            break;
        case rtfSystem:
            if (mLibraryPicture.isEmpty())
                return;
            // Animated library pictures are decoded frame by frame from the kept bytes. Other
            // library pictures are scaled from mPicture.
            if (ResourceHelper::IsGifCategory(entry->Category())) {
                SetPageCount(ImageMaker::GetImageFrameCount(mLibraryPicture));
                if (std::unique_ptr<TLedBitmap> frame =
                        maker.GetImageFrame(mLibraryPicture, CurrentPage()))
                    DrawAtOrigin(target, *frame);
            } else if (std::unique_ptr<TLedBitmap> led = maker.ScaleToLed(mPicture, false)) {
                DrawAtOrigin(target, *led);
            }
            break;
        default:
            break;
        }
    } catch (const Exception& e) {
        TLogHandler::Log(QStringLiteral("Picture region \"%1\": entry \"%2\" not drawn: %3")
                             .arg(Name(), full, e.Message()));
    }
}

std::unique_ptr<TLedBitmap> TPictureRegionInfo::MakeFrameBitmap()
{
    // Always null: this region's frames come from GetNextFrame and DrawTo.
    return nullptr;
}

std::unique_ptr<TLedBitmap> TPictureRegionInfo::GetNextFrame()
{
    // The locker sits inside the try, so the lock is released before an exception is logged.
    try {
        QMutexLocker locker(&mCacheLock);
        if (mEntries.IsEmpty())
            return nullptr;
        // Pages left for the UI thread: another thread ends the play and returns null instead of
        // laying them out.
        if (mPagesStale) {
            if (!OnUiThread()) {
                EndPlay();
                return nullptr;
            }
            MakePagesLocked(QString(), nullptr);
            // Page 0, so the step below advances to page 1.
            SetCurrentPage(0);
        }
        const auto frame = [this] {
            // Frames match the preview bitmap when there is one, else the content size.
            QImage target(Preview() && !Preview()->ContentBitmap().isNull()
                              ? Preview()->ContentBitmap().size()
                              : ContentSize(),
                          QImage::Format_ARGB32);
            DrawToLocked(target);
            return std::make_unique<TLedBitmap>(std::move(target));
        };
        // Pages remain: with 3 pages and page 1 current, page 2 is drawn next.
        if (CurrentPage() < PageCount()) {
            SetCurrentPage(CurrentPage() + 1);
            return frame();
        }
        // Wraps to the first entry: with 3 entries, index 2 is followed by 0.
        mCurrentIndex = mCurrentIndex + 1 >= mEntries.Count() ? 0 : mCurrentIndex + 1;
        if (mEntries.Count() > 1) {
            // The next entry starts with its own effect, in a play of its own: this play
            // ends here whatever its effect (one that shows a page at once would otherwise
            // ask on for pages that only the UI thread lays out, and show the background).
            EndPlay();
            if (OnUiThread())
                MakePagesLocked(QString(), nullptr);
            else
                mPagesStale = true;
            SetCurrentPage(0);
            return nullptr;
        }
        // With a single entry it plays on from page 1. Only the UI thread lays it out again; other
        // threads reuse the existing frames. Two pages therefore play 1, 2, 1, 2, and so on.
        if (OnUiThread())
            MakePagesLocked(QString(), nullptr);
        SetCurrentPage(1);
        return frame();
    } catch (const std::exception& e) {
        TLogHandler::Log(QStringLiteral("Picture region \"%1\": no frame: %2")
                             .arg(Name(), QString::fromLocal8Bit(e.what())));
        // Every std::exception ends in a log line and a null frame.
        return nullptr;
    }
}

void TPictureRegionInfo::UpdateContent(TEasyOleRichEdit* richEdit)
{
    // Laid out without a redraw inside MakePages, then drawn once here.
    MakePages(false, richEdit ? richEdit->RTF() : QString(), nullptr);
    Redraw();
}

void TPictureRegionInfo::UpdateContentWithGrid(const QImage& gridBitmap)
{
    MakePages(false, QString(), &gridBitmap);
    Redraw();
}

void TPictureRegionInfo::AfterSave()
{
    // After a save, no entry's file is treated as the region's own any more.
    for (TRtfRegion* entry : mEntries)
        entry->SetOwned(false);
}

std::unique_ptr<TRegionInfo> TPictureRegionInfo::Clone() const
{
    std::unique_ptr<TRegionInfo> copy = CloneAs<TPictureRegionInfo>();
    auto* pictures = static_cast<TPictureRegionInfo*>(copy.get());
    // Entries are matched by index, up to the shorter of the two lists.
    const int count = std::min(mEntries.Count(), pictures->mEntries.Count());
    for (int i = 0; i < count; ++i) {
        const TRtfRegion* source = mEntries[i];
        // Only rtfRtf entries get their own file copy. The clone's other entries keep the source's
        // file names.
        if (source->GetRtfType() != rtfRtf)
            continue;
        const QString full = source->GetFullFileName();
        if (!QFile::exists(full))
            continue;
        const QString target = InstallFolders::CopyFileName(full);
        if (!ProjectPaths::IsInsideProject(target))
            continue;
        // QFile::copy does not overwrite, so an existing target is removed first.
        if (QFile::exists(target))
            QFile::remove(target);
        if (QFile::copy(full, target)) {
            // The editor's own file beside the rich text goes along under the new name.
            const QString companion = full + QStringLiteral(".rvf");
            const QString companionCopy = target + QStringLiteral(".rvf");
            // A companion copy left over from before is removed, so it cannot pair with the new
            // file.
            QFile::remove(companionCopy);
            if (QFile::exists(companion) && !QFile::copy(companion, companionCopy))
                TLogHandler::Log(QStringLiteral("Clone: %1 not copied").arg(companion));
            TRtfRegion* entry = pictures->mEntries[i];
            entry->SetFileName(target);
            // The copy is the clone's own until the project is saved: dropped unsaved, the
            // clone takes it along.
            entry->SetOwned(true);
        }
    }
    return copy;
}

void TPictureRegionInfo::SaveTo(int regionParamsId) const
{
    // A new list row comes first, then the region's params that point to it. One params row per
    // entry follows, in play order.
    const int listId = dm.GetNextId(QStringLiteral("PictureRegionList"));
    SaveParams(regionParamsId, listId);
    dm.ExecSQL(QStringLiteral("insert into PictureRegionList (ID) values (?)"), {listId});
    for (const TRtfRegion* entry : mEntries) {
        const int id = dm.GetNextId(QStringLiteral("PictureRegionParams"));
        // Vertical alignment is stored only for rtfRtf entries; every other type stores 0.
        const int vert = entry->GetRtfType() == rtfRtf ? entry->RtfInfo()->VertAlignment() : 0;
        dm.ExecSQL(QStringLiteral("insert into PictureRegionParams (ID, PictureRegionListId, "
                                  "RtfType, DisplayModeIndex, DisplayDelay, DisplaySpeed, "
                                  "FileName, ContinuousTop, RtfVertAlignment) values "
                                  "(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {id, listId, int(entry->GetRtfType() & 0x7F), entry->ModeIndex(),
                    entry->GetDelay(), entry->Speed(),
                    ProjectPaths::StoredName(entry->GetFullFileName()),
                    entry->ContinuousTop() ? 1 : 0, vert});
    }
}

void TPictureRegionInfo::LoadFrom(int regionParamsId)
{
    // The region's own params are read first; they yield the list whose entries follow.
    const int listId = LoadParams(regionParamsId);
    try {
        static const DbLookup entries(
            QStringLiteral("PictureRegionParams"),
            QStringLiteral("RtfType, DisplayModeIndex, DisplayDelay, DisplaySpeed, FileName, "
                           "ContinuousTop, RtfVertAlignment"),
            QStringLiteral("PictureRegionListId"), true);
        DbQuery q(dm.Connection(), entries, listId);
        while (q.Next()) {
            // Each row is added as not owned and without layout. Every added entry becomes current
            // and fires OnModified, so after loading the last entry is current. Rows whose type
            // has no kind are skipped.
            TRtfRegion* entry = AddRtfRegion(q.Int(QStringLiteral("RtfType")),
                                             q.Text(QStringLiteral("FileName")), false, false);
            if (!entry)
                continue;
            // Bounded like the region's own display settings.
            const QString table = QStringLiteral("PictureRegionParams of list");
            // Out-of-range values are reported against the list's ID, not the row's own ID.
            const int rowId = listId;
            entry->SetModeIndex(StoredLimits::Indexed(table, rowId, "DisplayModeIndex",
                                                      q.Int64(QStringLiteral("DisplayModeIndex")),
                                                      TRegionDisplayInfo::kModeCount, 0));
            entry->SetDelay(StoredLimits::Bounded(table, rowId, "DisplayDelay",
                                                  q.Int64(QStringLiteral("DisplayDelay")), 0,
                                                  StoredLimits::kMaxDelay));
            entry->SetSpeed(StoredLimits::Bounded(table, rowId, "DisplaySpeed",
                                                  q.Int64(QStringLiteral("DisplaySpeed")), 1,
                                                  StoredLimits::kMaxSpeed));
            entry->SetContinuousTop(q.Bool(QStringLiteral("ContinuousTop")));
            if (entry->GetRtfType() == rtfRtf)
                entry->RtfInfo()->SetVertAlignment(
                    std::uint8_t(q.Int(QStringLiteral("RtfVertAlignment"))));
        }
    } catch (const Exception& e) {
        // Entries read before the error stay in the list.
        Tdm::LogReadError(QStringLiteral("PictureRegionParams"), listId, e);
    }
}
