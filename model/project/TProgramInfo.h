// A program: one page of content of a screen, the regions shown together on the screen's area,
// its play mode (in turn, fixed length, or by date, time and week day), an optional flash border
// round the whole area and an optional dynamic background. Writes and reads its own rows.
#pragma once

#include "core/lists/TAutoFreeList.h"
#include "core/settings/ChangeHandler.h"
#include "model/regions/IRegionPreview.h"
#include "model/regions/TRegionFlashBorder.h"
#include "model/regions/TRegionList.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TLedFactory;

class TProgramInfo
{
public:
    // Makes the control of a region the loader creates; null gives regions without controls.
    using PreviewMaker = std::function<std::unique_ptr<IRegionPreview>()>;

    static constexpr std::uint8_t kEveryDay = 127;

    // `canvas` (may be null) is the program's area on the main window, sized width x height.
    TProgramInfo(std::unique_ptr<IRegionPreview> canvas, int height, int width,
                 PreviewMaker previewMaker = {});
    ~TProgramInfo();
    TProgramInfo(const TProgramInfo&) = delete;
    TProgramInfo& operator=(const TProgramInfo&) = delete;

    TLedFactory* Screen() const { return mScreen; }
    void SetScreen(TLedFactory* screen) { mScreen = screen; }
    IRegionPreview* Canvas() const { return mCanvas.get(); }
    TRegionFlashBorder* FlashBorder() const { return mFlashBorder.get(); }
    TRegionList& Regions() { return mRegions; }
    const TRegionList& Regions() const { return mRegions; }
    const PreviewMaker& GetPreviewMaker() const { return mPreviewMaker; }

    const QString& Name() const { return mName; }
    void SetName(const QString& value);
    std::uint8_t PlayMode() const { return mPlayMode; }
    void SetPlayMode(std::uint8_t value);
    int HeartInterval() const { return mHeartInterval; }
    void SetHeartInterval(int value);
    const QDateTime& StartDateTime() const { return mStartDateTime; }
    void SetStartDateTime(const QDateTime& value);
    const QDateTime& EndDateTime() const { return mEndDateTime; }
    void SetEndDateTime(const QDateTime& value);
    // Bit 0 Sunday to bit 6 Saturday; bit 7 is never reported.
    std::uint8_t GetPlayWeekDays() const { return mPlayWeekDays & 0x7F; }
    // The whole byte as last set, bit 7 included (the option frame keeps it when it replaces
    // the week days).
    std::uint8_t PlayWeekDays() const { return mPlayWeekDays; }
    void SetPlayWeekDays(std::uint8_t value);
    bool EnabledDynamicBackground() const { return mEnabledDynamicBackground; }
    void SetEnabledDynamicBackground(bool value);
    int DynamicBackgroundStyle() const { return mDynamicBackgroundStyle; }
    void SetDynamicBackgroundStyle(int value);
    int DynamicBackgroundSpeed() const { return mDynamicBackgroundSpeed; }
    void SetDynamicBackgroundSpeed(int value);
    // The names of the program's files on the card ("s_p%d.pcf", "s_p%d_b.bcf"), given by the
    // last content build of its screen; not part of the project file.
    const QString& PcfFileName() const { return mPcfFileName; }
    void SetPcfFileName(const QString& name) { mPcfFileName = name; }
    const QString& BcfFileName() const { return mBcfFileName; }
    void SetBcfFileName(const QString& name) { mBcfFileName = name; }

    int Zoom() const { return mZoom; }
    void SetZoom(int factor);
    bool Previewing() const { return mPreviewing; }
    void SetPreviewing(bool on);
    bool Visible() const { return mVisible; }
    void SetVisible(bool visible);

    // The canvas size in screen pixels (LED pixels times `Zoom`).
    int CanvasWidth() const { return mCanvasWidth; }
    int CanvasHeight() const { return mCanvasHeight; }
    // The area inside an enabled flash border, inclusive, in LED pixels.
    TRegionBounds GetContentRect() const;
    int GetContentMinSide() const;
    // Gives an added region the screen's colour filter, the content rectangle, the callback and
    // the zoom.
    void RegionAdded(TRegionInfo* region);
    // The program's size in LED pixels; every region gets the new content rectangle.
    void SetSize(int width, int height);
    void ClearCanvas();
    void RebuildAll();

    const TChangeHandler& OnModified() const { return mOnModified; }
    void SetOnModified(TChangeHandler handler);

    // Writes the program's rows (`ProgramInfo`, `FlashBorderInfo`, `ProgramParams`, then every
    // region) under `programId`. Raises EDatabaseError at the first failed statement, so the
    // project save can roll back as a whole.
    void SaveTo(int screenId, int programId) const;
    // Reads the program's rows and its regions in the order of their ids. A failure is logged
    // and leaves what was read.
    void LoadFrom(int programId);
    // After a committed save: every region's `AfterSave`.
    void AfterSave();
    // A copy with the same settings and copies of the regions, made through the rows in a
    // private database; the open project file is neither written nor read. Raises
    // ERegionCloneError when a part cannot be copied.
    std::unique_ptr<TProgramInfo> Clone() const;

private:
    void DoModified(const void* sender);
    // The program's own rows, without its regions.
    void SaveOwnRows(int screenId, int programId) const;
    void LoadOwnRows(int programId);
    void UpdateRegionBounds();

    TLedFactory* mScreen = nullptr;
    // While LoadFrom adds the regions it read: the screen's filter, made once for them.
    const TColorFilter* mLoadingFilter = nullptr;
    std::unique_ptr<IRegionPreview> mCanvas;
    std::unique_ptr<TRegionFlashBorder> mFlashBorder;
    PreviewMaker mPreviewMaker;
    TRegionList mRegions;
    QString mName;
    std::uint8_t mPlayMode = 0;
    int mHeartInterval = 600;
    QDateTime mStartDateTime;
    QDateTime mEndDateTime;
    std::uint8_t mPlayWeekDays = kEveryDay;
    bool mEnabledDynamicBackground = false;
    int mDynamicBackgroundStyle = 0;
    int mDynamicBackgroundSpeed = 5;
    QString mPcfFileName;
    QString mBcfFileName;
    int mZoom = 1;
    bool mPreviewing = false;
    bool mVisible = true;
    int mCanvasWidth = 0;
    int mCanvasHeight = 0;
    TChangeHandler mOnModified;
};

// A screen's programs: tells the project when a program comes or goes and hands every program
// the project's modified callback.
class TProgramList : public TAutoFreeList<TProgramInfo>
{
public:
    TProgramList();
    TProgramInfo* GetItem(int index) const { return Items(index); }
    void SetVisible(bool visible);
    const TChangeHandler& OnModified() const { return mOnModified; }
    void SetOnModified(TChangeHandler handler);

private:
    TChangeHandler mOnModified;
};
