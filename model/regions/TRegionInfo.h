// The common part of every region of a program: name, position and size, entry effect, flash
// border, the preview control it owns and the preview animation, the effect code, the rows of
// `RegionParams` and its parts, and copying. The seven region kinds derive from it.
#pragma once

#include "core/Exception.h"
#include "core/color/TColorFilter.h"
#include "core/settings/ChangeHandler.h"
#include "core/types/TLedBitmap.h"
#include "model/regions/IRegionPreview.h"
#include "model/regions/TRegionBaseInfo.h"
#include "model/regions/TRegionDisplayInfo.h"
#include "model/regions/TRegionFlashBorder.h"

#include <QMutex>
#include <QObject>
#include <QRect>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class TEasyOleRichEdit;

// The region type codes as the project file and the card store them.
enum TRegionType : std::uint8_t
{
    rtText = 0,
    rtPicture = 1,
    rtClock = 2,
    rtWatch = 3,
    rtFlashText = 4,
    rtTiming = 5,
    rtTempreture = 6,
};

// A region could not be copied; the message is the user's.
class ERegionCloneError : public Exception
{
public:
    explicit ERegionCloneError(const QString& detail);
};

// The rectangle a region must stay in, inclusive.
struct TRegionBounds
{
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Right = 0;
    qint32 Bottom = 0;

    QRect ToRect() const { return QRect(QPoint(Left, Top), QPoint(Right, Bottom)); }
    bool operator==(const TRegionBounds&) const = default;
};

class TRegionInfo
{
public:
    using RegionHandler = std::function<void(TRegionInfo* sender)>;
    // A press on the region's control: the region asks to be selected.
    using SelectHandler = std::function<void(TRegionInfo* region)>;
    // Random numbers 0 .. bound - 1 for the preview's random effect.
    using RandomSource = std::function<int(int bound)>;

    // The kinds' constructors take the same arguments. `preview` may be null (a region without
    // a control, as the card builders use it). The preview is sized `maxWidth` x `maxHeight`
    // at most; `copyFrom` (may be null) gives the name, position and size of a copy.
    TRegionInfo(std::uint8_t regionType, std::unique_ptr<IRegionPreview> preview, int maxHeight,
                int maxWidth, const TRegionBaseInfo* copyFrom);
    virtual ~TRegionInfo();
    TRegionInfo(const TRegionInfo&) = delete;
    TRegionInfo& operator=(const TRegionInfo&) = delete;

    // --- The kinds' operations.
    virtual void SetPage(int page);
    virtual void Redraw() = 0;
    // A new frame for the player; called on the player's draw thread too. Null: no frame.
    virtual std::unique_ptr<TLedBitmap> GetNextFrame();
    virtual std::unique_ptr<TLedBitmap> MakeFrameBitmap();
    virtual void DrawTo(QImage& target);
    // Rebuilds the content and pages, then redraws; `richEdit` may be null.
    virtual void UpdateContent(TEasyOleRichEdit* richEdit) = 0;
    virtual void AfterSave();
    // A new region with the same settings, made through the region's own rows in a private
    // database (never the open project file). Raises ERegionCloneError when that fails.
    virtual std::unique_ptr<TRegionInfo> Clone() const = 0;
    // The kind's rows: its parameter row and `TRegionInfo::SaveParams` under `regionParamsId`.
    virtual void SaveTo(int regionParamsId) const = 0;
    virtual void LoadFrom(int regionParamsId) = 0;
    // A picture region's current entry, whose display settings the display info uses.
    virtual IRegionDisplayEntry* CurrentDisplayEntry() const { return nullptr; }

    // --- Parts and state.
    std::uint8_t RegionType() const { return mRegionType; }
    bool Ready() const { return mReady; }
    bool SyncPosition() const { return mSyncPosition; }
    TRegionBaseInfo* BaseInfo() const { return mBaseInfo.get(); }
    TRegionDisplayInfo* DisplayInfo() const { return mDisplayInfo.get(); }
    TRegionFlashBorder* GetFlashBorder() const { return mFlashBorder.get(); }
    IRegionPreview* Preview() const { return mPreview.get(); }
    IRegionPlayer* Animator() const { return mAnimator.get(); }

    const QString& Name() const { return mBaseInfo->Name(); }
    // Stores a different name; fires `OnPositionChanged` in any case.
    void SetName(const QString& name);
    int GetX() const { return mBaseInfo->X(); }
    int GetY() const { return mBaseInfo->Y(); }
    int GetWidth() const { return mBaseInfo->Width(); }
    int GetHeight() const { return mBaseInfo->Height(); }
    // (X, Y, Width, Height).
    QRect GetRect() const;
    // The rectangle less the border's thickness on each side while the border is enabled.
    QRect GetContentRect() const;

    const TRegionBounds& Bounds() const { return mBounds; }
    // Stores the bounds and hands them to the control as its limits.
    void SetBounds(const TRegionBounds& bounds);
    void AlignLeft();
    void AlignRight();
    void AlignTop();
    void AlignBottom();
    // Places and sizes the control at the region's rectangle times `Zoom`.
    void UpdateBounds();

    int Zoom() const { return mZoom; }
    void SetZoom(int zoom);
    void SetSelected(bool selected);
    bool Visible() const { return mVisible; }
    void SetVisible(bool visible);

    bool Previewing() const { return mPreviewing; }
    void SetPreviewing(bool on);
    // Starts the entry effect of the current page on the player.
    void StartEffect();
    // The code the player runs for the current settings (the random effect already drawn).
    int PreviewEffectCode();

    int CurrentPage() const { return mCurrentPage; }
    void SetCurrentPage(int page) { mCurrentPage = page; }
    int PageCount() const { return mPageCount; }
    void SetPageCount(int count) { mPageCount = count < 1 ? 1 : count; }

    bool Empty() const { return mEmpty; }
    void SetEmpty(bool empty) { mEmpty = empty; }
    std::uint8_t ColorMode() const { return mColorMode; }
    void SetColorMode(std::uint8_t mode) { mColorMode = mode; }
    // The colour filter of the region's screen, which its previews map frames with; given by
    // the screen (UI thread) whenever its colour settings change, read by the player's draw
    // thread too. Until a screen gives one: the filter of a screen with default settings.
    TColorFilter ColorFilter() const;
    void SetColorFilter(const TColorFilter& filter);
    // The name of the region's content file on the card ("p%d_r%d.acf"), given by the last
    // content build of its screen; not part of the project file.
    const QString& FileName() const { return mFileName; }
    void SetFileName(const QString& name) { mFileName = name; }

    // --- Events.
    const RegionHandler& OnPositionChanged() const { return mOnPositionChanged; }
    void SetOnPositionChanged(RegionHandler handler) { mOnPositionChanged = std::move(handler); }
    const RegionHandler& OnPagesChanged() const { return mOnPagesChanged; }
    void SetOnPagesChanged(RegionHandler handler) { mOnPagesChanged = std::move(handler); }
    void SetOnSelect(SelectHandler handler) { mOnSelect = std::move(handler); }
    void SetOnDblClick(RegionHandler handler) { mOnDblClick = std::move(handler); }
    const TChangeHandler& OnModified() const { return mOnModified; }
    // Stores the project's modified callback and hands it to the three parts.
    void SetOnModified(TChangeHandler handler);
    void DoModified();
    void DoPositionChanged();

    void SetRandomSource(RandomSource source) { mRandom = std::move(source); }

    // --- Rows.
    // Inserts the `RegionParams` row under `regionParamsId` with the kind's row id, then the
    // three part rows under their next ids. Raises EDatabaseError.
    void SaveParams(int regionParamsId, int kindRowId) const;
    // Reads the `RegionParams` row and the three parts; returns the kind's row id, 0 when the
    // row is missing (the values then stay).
    int LoadParams(int regionParamsId);

    // The preview control's feedback.
    void ImageResized();
    void ImageMoved();

protected:
    // `Clone` of a kind T: a new T beside this region, given this region's settings through
    // its rows in a private database.
    template <typename T> std::unique_ptr<TRegionInfo> CloneAs() const
    {
        std::unique_ptr<TRegionInfo> copy = std::make_unique<T>(
            mPreview ? mPreview->CreateSibling() : nullptr, mBounds.Bottom - mBounds.Top + 1,
            mBounds.Right - mBounds.Left + 1, mBaseInfo.get());
        CopyRowsInto(*copy);
        return copy;
    }
    // Writes this region's rows into a private database and reads them into `copy`; raises
    // ERegionCloneError, leaving the project file untouched.
    void CopyRowsInto(TRegionInfo& copy) const;

    void AnimationFinished();
    void AnimationFrame(const TLedBitmap& frame);
    // Ends the play the player runs, whatever its effect, from any thread: a kind calls it
    // where it answers no frame because its next pages belong to the next play (a picture
    // region's next entry, with that entry's own effect). An effect that takes a page on every
    // frame never ends by itself and would show the background in their place. The play's
    // later frames are not shown, and the UI thread starts the next play.
    void EndPlay();
    // Stops the player and waits until its draw thread has ended. A kind whose `GetNextFrame`
    // uses its own members calls it first in its destructor, so the draw thread never sees a
    // half-destroyed region; the base calls it again (then it does nothing).
    void ReleasePlayer();

    // The kinds' drawing cache: guarded by `mCacheLock` while the player's thread draws.
    std::unique_ptr<TLedBitmap> mCachedBitmap;
    QMutex mCacheLock;

private:
    void WirePreview();
    // On the UI thread: the next play follows `play` when a kind ended it and it still runs.
    void PlayEnded(int play);
    // Whether the play numbered `play` has ended or another has followed it (any thread).
    bool PlayOver(int play) const;
    // Marks every play up to `play` ended; false when they had been already.
    bool MarkEnded(int play);

    std::uint8_t mRegionType;
    bool mReady = false;
    bool mSyncPosition = false;
    std::atomic<bool> mPreviewing = false;
    int mCurrentPage = 1;
    int mPageCount = 1;
    TRegionBounds mBounds;
    int mZoom = 1;
    bool mVisible = true;
    bool mEmpty = false;
    std::uint8_t mColorMode = 255;
    mutable QMutex mFilterLock;
    TColorFilter mColorFilter;
    QString mFileName;

    std::unique_ptr<IRegionPreview> mPreview;
    std::unique_ptr<TRegionBaseInfo> mBaseInfo;
    std::unique_ptr<TRegionFlashBorder> mFlashBorder;
    std::unique_ptr<TRegionDisplayInfo> mDisplayInfo;
    std::unique_ptr<IRegionPlayer> mAnimator;
    // The number of the play the player runs (0 before the first), the last one that ended,
    // and the UI thread's receiver of the ends (made by the first play, on the UI thread).
    // Plays are numbered in the order they start and the ended number only grows, so every
    // play up to it is over: one that ended and was followed by another that ended too is
    // never seen as running again.
    std::atomic<int> mPlay = 0;
    std::atomic<int> mEndedPlay = 0;
    std::unique_ptr<QObject> mPlayEnds;

    RegionHandler mOnPositionChanged;
    RegionHandler mOnPagesChanged;
    SelectHandler mOnSelect;
    RegionHandler mOnDblClick;
    TChangeHandler mOnModified;
    RandomSource mRandom;
};
