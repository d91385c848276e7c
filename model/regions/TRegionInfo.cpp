// The common part of every region: construction, clipping, preview feedback and animation,
// the rows of `RegionParams` and copying through a private database.
#include "model/regions/TRegionInfo.h"

#include "core/database/DbQuery.h"
#include "core/database/ScratchDatabase.h"
#include "core/database/Tdm.h"
#include "core/language/TLanguageHandler.h"
#include "core/log/TLogHandler.h"
#include "core/settings/TMonitorInfo.h"
#include "model/regions/StoredLimits.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {

constexpr int kMinimumSize = 8;
// The preview's random effect: 6 + 0..40.
constexpr int kFirstRandomEffect = 6;
constexpr int kRandomEffectCount = 41;
// Entry types of picture entries that animate on their own: GIF and animated library picture.
constexpr int kGifEntry = 2;
constexpr int kAnimatedLibraryEntry = 3;
constexpr int kAnimatedEntryFrameDelay = 100;
// The entry effect that shows each page at once (Animator01).
constexpr int kPageAtOnceEffect = 1;
// How often a preview asks a region for its first frame before it takes the region as empty: a
// picture region answers no frame once for each entry it passes that has no pages.
constexpr int kMaxEmptyFrameTries = 64;

// The filter a region has before its program gives it the screen's: the same for every region,
// made once (an open makes thousands of regions).
const TColorFilter& DefaultColorFilter()
{
    static const TColorFilter filter =
        TColorFilter::ForScreen(0, 0, TMonitorInfo::kDefaultThreshold);
    return filter;
}

// The bounds a region's row keeps: its own, widened to hold its rectangle once it is placed. A
// region placed before its program's border was enabled lies partly outside its bounds, and the
// screen and the card show it where it is; the clipping setters of the load must give it back
// there. The program gives a loaded region its own bounds again when it is added.
TRegionBounds StoredBounds(const TRegionBounds& bounds, const QRect& rect)
{
    if (rect.isEmpty() || rect.left() < 0 || rect.top() < 0)
        return bounds;
    return TRegionBounds{std::min(bounds.Left, rect.left()), std::min(bounds.Top, rect.top()),
                         std::max(bounds.Right, rect.right()),
                         std::max(bounds.Bottom, rect.bottom())};
}

} // namespace

ERegionCloneError::ERegionCloneError(const QString& detail)
    : Exception(TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.CopyRegionFail"),
                                                       QStringLiteral(u"复制区域失败！")),
                detail)
{}

TRegionInfo::TRegionInfo(std::uint8_t regionType, std::unique_ptr<IRegionPreview> preview,
                         int maxHeight, int maxWidth, const TRegionBaseInfo* copyFrom)
    : mRegionType(regionType), mColorFilter(DefaultColorFilter()), mPreview(std::move(preview)),
      mRandom([](int bound) { return int(QRandomGenerator::global()->bounded(bound)); })
{
    mBounds = TRegionBounds{0, 0, maxWidth - 1, maxHeight - 1};
    if (mPreview) {
        mPreview->SetMinimumSize(kMinimumSize, kMinimumSize);
        mPreview->SetMaximumSize(maxWidth, maxHeight);
        mPreview->SetBorderSpeed(TRegionFlashBorder::kDefaultSpeed);
        mPreview->SetBorderMode(int(TRegionFlashBorder::kDefaultDirection));
        mPreview->SetLimitRect(mBounds.ToRect());
        WirePreview();
    }
    mBaseInfo = std::make_unique<TRegionBaseInfo>(this);
    if (copyFrom) {
        mBaseInfo->SetName(copyFrom->Name());
        mBaseInfo->SetX(copyFrom->X());
        mBaseInfo->SetY(copyFrom->Y());
        mBaseInfo->SetWidth(copyFrom->Width());
        mBaseInfo->SetHeight(copyFrom->Height());
    }
    if (mPreview) {
        mPreview->SetGeometry(QRect(GetX(), GetY(), GetWidth(), GetHeight()));
        mPreview->SetShown(true);
    }
    mFlashBorder = std::make_unique<TRegionFlashBorder>(mPreview.get());
    mDisplayInfo = std::make_unique<TRegionDisplayInfo>(this);
    mSyncPosition = true;
    mCurrentPage = 1;
    mPageCount = 1;
    mReady = true;
    mZoom = 1;
    if (mPreview)
        mAnimator = mPreview->CreatePlayer(mDisplayInfo->GetSpeed(), mDisplayInfo->GetDelay());
}

TRegionInfo::~TRegionInfo()
{
    // The player first: its draw thread may still ask for frames.
    ReleasePlayer();
    if (mPreview)
        mPreview->SetEvents({});
    mFlashBorder->SetPreview(nullptr);
    mPreview.reset();
}

void TRegionInfo::ReleasePlayer()
{
    mPreviewing = false;
    if (!mAnimator)
        return;
    mAnimator->SetOnFrame({});
    mAnimator->SetOnFinished({});
    mAnimator->Stop();
    mAnimator.reset(); // the player's destruction waits for its draw thread
}

void TRegionInfo::WirePreview()
{
    IRegionPreview::Events events;
    events.Resized = [this] { ImageResized(); };
    events.Selected = [this] {
        if (mOnSelect)
            mOnSelect(this);
    };
    events.Moved = [this] { ImageMoved(); };
    events.DblClick = [this] {
        if (mOnDblClick)
            mOnDblClick(this);
    };
    // The content is kept; only its picture is drawn again.
    events.BitmapsMade = [this] {
        if (mReady)
            Redraw();
    };
    mPreview->SetEvents(std::move(events));
}

void TRegionInfo::SetPage(int) {}

std::unique_ptr<TLedBitmap> TRegionInfo::GetNextFrame()
{
    return nullptr;
}

std::unique_ptr<TLedBitmap> TRegionInfo::MakeFrameBitmap()
{
    return nullptr;
}

void TRegionInfo::DrawTo(QImage&) {}

void TRegionInfo::AfterSave() {}

void TRegionInfo::SetName(const QString& name)
{
    mBaseInfo->SetName(name);
    DoPositionChanged();
}

TColorFilter TRegionInfo::ColorFilter() const
{
    QMutexLocker locker(&mFilterLock);
    return mColorFilter;
}

void TRegionInfo::SetColorFilter(const TColorFilter& filter)
{
    QMutexLocker locker(&mFilterLock);
    mColorFilter = filter;
}

QRect TRegionInfo::GetRect() const
{
    return QRect(GetX(), GetY(), GetWidth(), GetHeight());
}

QRect TRegionInfo::GetContentRect() const
{
    const int b = mFlashBorder->Enabled() ? mFlashBorder->GetWidth() : 0;
    return QRect(GetX() + b, GetY() + b, GetWidth() - 2 * b, GetHeight() - 2 * b);
}

void TRegionInfo::SetBounds(const TRegionBounds& bounds)
{
    mBounds = bounds;
    if (mPreview)
        mPreview->SetLimitRect(bounds.ToRect());
}

void TRegionInfo::AlignLeft()
{
    mBaseInfo->SetX(0);
}

void TRegionInfo::AlignRight()
{
    mBaseInfo->SetX(mBounds.Right);
}

void TRegionInfo::AlignTop()
{
    mBaseInfo->SetY(0);
}

void TRegionInfo::AlignBottom()
{
    mBaseInfo->SetY(mBounds.Bottom);
}

void TRegionInfo::UpdateBounds()
{
    if (!mPreview)
        return;
    mPreview->SetResizeEventEnabled(false);
    mPreview->SetGeometry(
        QRect(GetX() * mZoom, GetY() * mZoom, GetWidth() * mZoom, GetHeight() * mZoom));
    mPreview->SetResizeEventEnabled(true);
    mPreview->UpdateBitmapSizes();
}

void TRegionInfo::SetZoom(int zoom)
{
    if (zoom == mZoom || zoom < 1)
        return;
    mZoom = zoom;
    if (mPreview)
        mPreview->SetZoom(zoom);
}

void TRegionInfo::SetSelected(bool selected)
{
    if (!mPreview || mPreview->Selected() == selected)
        return;
    mPreview->SetSelected(selected);
    if (selected)
        SetVisible(true);
}

void TRegionInfo::SetVisible(bool visible)
{
    if (visible == mVisible)
        return;
    mVisible = visible;
    if (mPreview)
        mPreview->SetShown(visible);
    if (visible)
        UpdateContent(nullptr);
}

void TRegionInfo::SetOnModified(TChangeHandler handler)
{
    mOnModified = std::move(handler);
    mBaseInfo->SetOnChange(mOnModified);
    mDisplayInfo->SetOnChange(mOnModified);
    mFlashBorder->SetOnChange(mOnModified);
}

void TRegionInfo::DoModified()
{
    if (mOnModified)
        mOnModified(this);
}

void TRegionInfo::DoPositionChanged()
{
    if (mOnPositionChanged)
        mOnPositionChanged(this);
}

void TRegionInfo::ImageResized()
{
    // The control reports while the region is still being built.
    if (!mPreview || !mBaseInfo || !mFlashBorder)
        return;
    mPreview->UpdateBitmapSizes();
    if (mSyncPosition) {
        const QRect geometry = mPreview->Geometry();
        mBaseInfo->SetX(geometry.left() / mZoom);
        mBaseInfo->SetY(geometry.top() / mZoom);
        mBaseInfo->SetWidth(geometry.width() / mZoom);
        mBaseInfo->SetHeight(geometry.height() / mZoom);
    }
    // While the base constructor runs the kind does not exist yet: it draws its content when
    // its own constructor has finished.
    if (mReady)
        UpdateContent(nullptr);
    DoPositionChanged();
}

void TRegionInfo::ImageMoved()
{
    if (!mPreview || !mBaseInfo)
        return;
    const QRect geometry = mPreview->Geometry();
    mBaseInfo->SetX(geometry.left() / mZoom);
    mBaseInfo->SetY(geometry.top() / mZoom);
    DoPositionChanged();
}

void TRegionInfo::SetPreviewing(bool on)
{
    if (on == mPreviewing)
        return;
    if (mPreview)
        mPreview->SetPlaying(on);
    mPreviewing = on;
    if (!mAnimator)
        return;
    if (!on) {
        MarkEnded(mPlay.load()); // its draw thread takes no further page
        mAnimator->Stop();
        return;
    }
    if (mRegionType == rtTempreture)
        return;
    mCurrentPage = mRegionType == rtPicture ? 0 : 1;
    mAnimator->SetOnFinished([this] { AnimationFinished(); });
    mAnimator->SetOnFrame([this](const TLedBitmap& frame, int) { AnimationFrame(frame); });
    try {
        StartEffect();
    } catch (const Exception& e) {
        TLogHandler::Log(
            QStringLiteral("Region \"%1\": preview not started: %2").arg(Name(), e.Message()));
        SetPreviewing(false);
    }
}

int TRegionInfo::PreviewEffectCode()
{
    // Clock, watch and timing regions preview with mode 1, whatever their stored entry effect:
    // previewing changes nothing in the project.
    if (mRegionType == rtClock || mRegionType == rtWatch || mRegionType == rtTiming)
        return 1;
    const IRegionDisplayEntry* entry = CurrentDisplayEntry();
    int code =
        mRegionType == rtPicture && entry ? entry->GetEffectCode() : mDisplayInfo->GetEffectCode();
    if (code == TRegionDisplayInfo::kContinuousLeftCode)
        code = 3;
    else if (code == TRegionDisplayInfo::kContinuousUpCode)
        code = 5;
    else if (code == 0)
        code = kFirstRandomEffect + mRandom(kRandomEffectCount);
    if (mRegionType == rtPicture && entry &&
        (entry->EntryType() == kGifEntry || entry->EntryType() == kAnimatedLibraryEntry))
        code = 1;
    if (mRegionType == rtFlashText)
        code = 1;
    return code;
}

void TRegionInfo::StartEffect()
{
    if (!mAnimator)
        return;
    const int code = PreviewEffectCode();
    const IRegionDisplayEntry* entry = mRegionType == rtPicture ? CurrentDisplayEntry() : nullptr;
    const bool timerKind =
        mRegionType == rtClock || mRegionType == rtWatch || mRegionType == rtTiming;
    int frameDelay = mDisplayInfo->GetSpeed();
    if (entry && (entry->EntryType() == kGifEntry || entry->EntryType() == kAnimatedLibraryEntry))
        frameDelay = kAnimatedEntryFrameDelay;
    if (timerKind || mDisplayInfo->GetModeIndex() == 1)
        frameDelay = 1;
    mAnimator->SetFrameDelay(frameDelay);
    mAnimator->SetStayTime(mDisplayInfo->GetDelay());
    // A kind may answer no frame while it moves on to its next entry; one with nothing to show
    // at all (no text, no readable picture) stays blank for this preview instead of starting
    // an effect that ends at once, over and over, on every turn of the event loop.
    std::unique_ptr<TLedBitmap> first = GetNextFrame();
    for (int tries = 1; !first && tries < kMaxEmptyFrameTries; ++tries)
        first = GetNextFrame();
    if (!first) {
        TLogHandler::Log(QStringLiteral("Region \"%1\": nothing to preview").arg(Name()));
        return;
    }
    if (!mPlayEnds)
        mPlayEnds = std::make_unique<QObject>();
    const int play = ++mPlay;
    // The page-at-once effect shows only the pages it takes from the page source, so its first
    // take is the first page: the play shows every page of the region once, the first too.
    auto firstAgain = code == kPageAtOnceEffect ? std::make_shared<std::unique_ptr<TLedBitmap>>(
                                                      std::make_unique<TLedBitmap>(first->copy()))
                                                : nullptr;
    // Each play's thread keeps the frame handler it was started with: frames of a play that
    // has ended (the background an effect shows for a page not given) or that another has
    // followed (its thread still ending) are not shown.
    mAnimator->SetOnFrame([this, play](const TLedBitmap& frame, int) {
        if (!PlayOver(play))
            AnimationFrame(frame);
    });
    mAnimator->Play(code, first.get(),
                    [this, play, firstAgain](int) -> std::unique_ptr<TLedBitmap> {
                        if (PlayOver(play))
                            return nullptr;
                        if (firstAgain && *firstAgain)
                            return std::move(*firstAgain);
                        return GetNextFrame();
                    });
}

void TRegionInfo::EndPlay()
{
    const int play = mPlay;
    if (play == 0 || !MarkEnded(play) || !mPlayEnds)
        return;
    QMetaObject::invokeMethod(
        mPlayEnds.get(), [this, play] { PlayEnded(play); }, Qt::QueuedConnection);
}

bool TRegionInfo::PlayOver(int play) const
{
    // The ended number first: a play ended and followed by another between the two reads is
    // then still seen as over.
    return mEndedPlay.load() >= play || mPlay.load() != play;
}

bool TRegionInfo::MarkEnded(int play)
{
    int ended = mEndedPlay.load();
    while (ended < play)
        if (mEndedPlay.compare_exchange_weak(ended, play))
            return true;
    return false;
}

void TRegionInfo::PlayEnded(int play)
{
    if (!mPreviewing || !mAnimator || play != mPlay)
        return;
    mAnimator->Stop();
    AnimationFinished();
}

void TRegionInfo::AnimationFinished()
{
    if (!mPreviewing)
        return;
    try {
        StartEffect();
    } catch (const Exception& e) {
        TLogHandler::Log(
            QStringLiteral("Region \"%1\": preview stopped: %2").arg(Name(), e.Message()));
        SetPreviewing(false);
    }
}

void TRegionInfo::AnimationFrame(const TLedBitmap& frame)
{
    if (mPreview && mPreviewing)
        mPreview->ShowFrame(frame);
}

void TRegionInfo::SaveParams(int regionParamsId, int kindRowId) const
{
    const int baseInfoId = dm.GetNextId(QStringLiteral("RegionBaseInfo"));
    const int displayInfoId = dm.GetNextId(QStringLiteral("RegionDisplayInfo"));
    const int flashBorderId = dm.GetNextId(QStringLiteral("FlashBorderInfo"));
    const TRegionBounds stored = StoredBounds(mBounds, GetRect());
    dm.ExecSQL(QStringLiteral("insert into RegionParams (ID, Type, RegionParamId, RectLeft, "
                              "RectTop, RectRight, RectBottom, BaseInfoId, DisplayInfoId, "
                              "FlashBorderId) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {regionParamsId, int(mRegionType), kindRowId, stored.Left, stored.Top, stored.Right,
                stored.Bottom, baseInfoId, displayInfoId, flashBorderId});
    mBaseInfo->SaveTo(baseInfoId);
    mDisplayInfo->SaveTo(displayInfoId);
    mFlashBorder->SaveTo(flashBorderId);
}

int TRegionInfo::LoadParams(int regionParamsId)
{
    int kindRowId = 0;
    int baseInfoId = 0;
    int displayInfoId = 0;
    int flashBorderId = 0;
    TRegionBounds bounds;
    try {
        static const DbLookup params(
            QStringLiteral("RegionParams"),
            QStringLiteral("Type, RegionParamId, RectLeft, RectTop, RectRight, RectBottom, "
                           "BaseInfoId, DisplayInfoId, FlashBorderId"));
        DbQuery query(dm.Connection(), params, regionParamsId);
        if (!query.Next())
            return 0;
        const int type = query.Int(QStringLiteral("Type"));
        kindRowId = query.Int(QStringLiteral("RegionParamId"));
        // The program's area inside its border: its right and bottom edges lie left of and
        // above the left and top ones only on the smallest screens with the thickest border.
        const QString table = QStringLiteral("RegionParams");
        const auto edge = [&](const char* column, int low) {
            return StoredLimits::Bounded(table, regionParamsId, column,
                                         query.Int64(QString::fromLatin1(column)), low,
                                         StoredLimits::kMaxSide - 1);
        };
        bounds.Left = edge("RectLeft", 0);
        bounds.Top = edge("RectTop", 0);
        bounds.Right = edge("RectRight", -1);
        bounds.Bottom = edge("RectBottom", -1);
        baseInfoId = query.Int(QStringLiteral("BaseInfoId"));
        displayInfoId = query.Int(QStringLiteral("DisplayInfoId"));
        flashBorderId = query.Int(QStringLiteral("FlashBorderId"));
        // The kind is fixed by the class that reads the row; a row of another kind is logged
        // and read as this kind.
        if (type != mRegionType)
            TLogHandler::Log(QStringLiteral("RegionParams %1: type %2 read as type %3")
                                 .arg(regionParamsId)
                                 .arg(type)
                                 .arg(mRegionType));
    } catch (const Exception& e) {
        Tdm::LogReadError(QStringLiteral("RegionParams"), regionParamsId, e);
        return 0;
    }
    mSyncPosition = false;
    SetBounds(bounds);
    mBaseInfo->LoadFrom(baseInfoId);
    mDisplayInfo->LoadFrom(displayInfoId);
    mFlashBorder->LoadFrom(flashBorderId);
    mSyncPosition = true;
    return kindRowId;
}

void TRegionInfo::CopyRowsInto(TRegionInfo& copy) const
{
    try {
        ScratchDatabase scratch(dm);
        const int id = dm.GetNextId(QStringLiteral("RegionParams"));
        dm.StartTransaction();
        try {
            SaveTo(id);
            dm.Commit();
        } catch (...) {
            dm.RollBack();
            throw;
        }
        copy.LoadFrom(id);
        copy.SetColorFilter(ColorFilter());
    } catch (const Exception& e) {
        throw ERegionCloneError(QStringLiteral("region \"%1\": %2").arg(Name(), e.Detail()));
    } catch (const std::exception& e) {
        throw ERegionCloneError(
            QStringLiteral("region \"%1\": %2").arg(Name(), QString::fromLocal8Bit(e.what())));
    }
}
