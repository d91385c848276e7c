// A program of a screen and its rows.
#include "model/project/TProgramInfo.h"

#include "model/project/TLedFactory.h"

#include "core/database/DbQuery.h"
#include "core/helpers/NowSource.h"
#include "core/database/EDatabaseError.h"
#include "core/database/ScratchDatabase.h"
#include "core/database/Tdm.h"
#include "model/project/RegionFactory.h"
#include "model/regions/PreviewControlDeferral.h"
#include "model/regions/StoredLimits.h"
#include "render/effects/dynamic/DynamicEffectType.h"

#include <QScopeGuard>

#include <algorithm>
#include <climits>
#include <optional>

namespace {
// A screen side below this is raised to it for the canvas.
constexpr int kMinCanvasSide = 8;
// The size a loaded region's control starts with, before the program gives it its bounds.
constexpr int kNewRegionMaxSide = 8;
// In turn, fixed length, timed.
constexpr int kPlayModeCount = 3;
// The speeds the dynamic background list offers.
constexpr int kMinDynamicBackgroundSpeed = 1;
constexpr int kMaxDynamicBackgroundSpeed = 20;
} // namespace

TProgramInfo::TProgramInfo(std::unique_ptr<IRegionPreview> canvas, int height, int width,
                           PreviewMaker previewMaker)
    : mCanvas(std::move(canvas)), mPreviewMaker(std::move(previewMaker))
{
    const TRegionList::Handler listAdded = mRegions.OnAdd();
    // The list's own add handler is kept and run first, then this program sets up the region.
    mRegions.SetOnAdd([this, listAdded](TRegionInfo* region) {
        if (listAdded)
            listAdded(region);
        RegionAdded(region);
    });
    // E.g. a screen 128 wide and 4 high gets a canvas 128 x 8.
    mCanvasWidth = std::max(width, kMinCanvasSide);
    mCanvasHeight = std::max(height, kMinCanvasSide);
    if (mCanvas) {
        mCanvas->SetMinimumSize(kMinCanvasSide, kMinCanvasSide);
        mCanvas->SetMaximumSize(mCanvasWidth, mCanvasHeight);
        mCanvas->SetGeometry(QRect(0, 0, mCanvasWidth, mCanvasHeight));
        mCanvas->SetShown(true);
    }
    // The flash border is made even without a canvas; it gets a null canvas then.
    mFlashBorder = std::make_unique<TRegionFlashBorder>(mCanvas.get());
    mStartDateTime = NowSource::Now();
    // The start is now with its milliseconds dropped; the end is the same moment a day later.
    mStartDateTime.setTime(QTime(mStartDateTime.time().hour(), mStartDateTime.time().minute(),
                                 mStartDateTime.time().second()));
    mEndDateTime = mStartDateTime.addDays(1);
    ClearCanvas();
}

TProgramInfo::~TProgramInfo()
{
    // The regions' controls lie on the canvas: free them first.
    mRegions.Clear();
}

void TProgramInfo::DoModified(const void* sender)
{
    // sender is the object that changed; nothing is reported while no handler is set.
    if (mOnModified)
        mOnModified(sender);
}

// Each setter does nothing on an equal value, so reassigning the same value reports no change.
#define DORVESSA_PROGRAM_SETTER(Setter, field, Type)                                               \
    void TProgramInfo::Setter(Type value)                                                          \
    {                                                                                              \
        if (field == value)                                                                        \
            return;                                                                                \
        field = value;                                                                             \
        DoModified(this);                                                                          \
    }

DORVESSA_PROGRAM_SETTER(SetName, mName, const QString&)
DORVESSA_PROGRAM_SETTER(SetPlayMode, mPlayMode, std::uint8_t)
DORVESSA_PROGRAM_SETTER(SetHeartInterval, mHeartInterval, int)
DORVESSA_PROGRAM_SETTER(SetStartDateTime, mStartDateTime, const QDateTime&)
DORVESSA_PROGRAM_SETTER(SetEndDateTime, mEndDateTime, const QDateTime&)
DORVESSA_PROGRAM_SETTER(SetPlayWeekDays, mPlayWeekDays, std::uint8_t)
DORVESSA_PROGRAM_SETTER(SetEnabledDynamicBackground, mEnabledDynamicBackground, bool)
DORVESSA_PROGRAM_SETTER(SetDynamicBackgroundStyle, mDynamicBackgroundStyle, int)
DORVESSA_PROGRAM_SETTER(SetDynamicBackgroundSpeed, mDynamicBackgroundSpeed, int)

#undef DORVESSA_PROGRAM_SETTER

TRegionBounds TProgramInfo::GetContentRect() const
{
    // 64-bit, and the edges bounded to what fits: the canvas may be any size a caller gave.
    const qint64 zoom = std::max(mZoom, 1);
    // Canvas sides are stored zoomed, so dividing gives screen pixels, and the edges are
    // inclusive; e.g. a 2048 x 256 canvas at zoom 2 with a 2-pixel border gives Left 2, Top 2,
    // Right 1021, Bottom 125.
    const qint64 w = mCanvasWidth / zoom;
    const qint64 h = mCanvasHeight / zoom;
    const qint64 b = mFlashBorder->Enabled() ? mFlashBorder->GetWidth() : 0;
    const auto edge = [](qint64 value) {
        return qint32(std::clamp<qint64>(value, INT_MIN, INT_MAX));
    };
    return TRegionBounds{edge(b), edge(b), edge(w - b - 1), edge(h - b - 1)};
}

int TProgramInfo::GetContentMinSide() const
{
    const TRegionBounds r = GetContentRect();
    // The +1 is for inclusive edges: Left 2 to Right 1021 is 1020 wide.
    return std::min(r.Right - r.Left + 1, r.Bottom - r.Top + 1);
}

void TProgramInfo::RegionAdded(TRegionInfo* region)
{
    // During LoadFrom one prepared filter serves every region; otherwise it is built from the
    // screen's settings per region, and a program with no screen leaves the region's filter
    // unchanged.
    if (mLoadingFilter)
        region->SetColorFilter(*mLoadingFilter);
    else if (mScreen)
        region->SetColorFilter(mScreen->Settings().ApplyColorFilter());
    // Every region gets the whole content area as its bounds, the same value UpdateRegionBounds
    // gives after a resize.
    region->SetBounds(GetContentRect());
    region->SetOnModified(mOnModified);
    region->SetZoom(mZoom);
    DoModified(region);
}

void TProgramInfo::UpdateRegionBounds()
{
    const TRegionBounds bounds = GetContentRect();
    for (TRegionInfo* region : mRegions)
        region->SetBounds(bounds);
}

void TProgramInfo::SetSize(int width, int height)
{
    // The canvas never wraps: a side beyond what an int holds stays at the largest one.
    const auto zoomed = [this](int side) {
        // E.g. side 1,500,000,000 at zoom 2 is 3,000,000,000, capped at 2,147,483,647; a negative
        // side becomes 0.
        return int(std::clamp<qint64>(qint64(side) * mZoom, 0, INT_MAX));
    };
    mCanvasWidth = zoomed(width);
    mCanvasHeight = zoomed(height);
    if (mCanvas) {
        mCanvas->SetMaximumSize(mCanvasWidth, mCanvasHeight);
        // Only the size changes; the canvas keeps its position.
        QRect g = mCanvas->Geometry();
        g.setSize(QSize(mCanvasWidth, mCanvasHeight));
        mCanvas->SetGeometry(g);
    }
    // The content area depends on the new canvas size, so the bounds are set after it.
    UpdateRegionBounds();
}

void TProgramInfo::SetZoom(int factor)
{
    // A factor below 1 is ignored. The canvas sides are not rescaled here; SetSize applies the
    // zoom to them.
    if (factor == mZoom || factor < 1)
        return;
    mZoom = factor;
    if (mCanvas)
        mCanvas->SetZoom(factor);
    for (TRegionInfo* region : mRegions)
        region->SetZoom(factor);
}

void TProgramInfo::SetVisible(bool visible)
{
    mVisible = visible;
    if (mCanvas) {
        mCanvas->SetShown(visible);
        // Showing also clears the canvas to black; hiding leaves its bitmap.
        if (visible)
            ClearCanvas();
    }
    for (TRegionInfo* region : mRegions)
        region->SetVisible(visible);
}

void TProgramInfo::SetPreviewing(bool on)
{
    if (on == mPreviewing)
        return;
    if (mCanvas)
        mCanvas->SetPlaying(on);
    for (TRegionInfo* region : mRegions)
        region->SetPreviewing(on);
    mPreviewing = on;
}

void TProgramInfo::ClearCanvas()
{
    if (!mCanvas)
        return;
    // The canvas is filled black and repainted; RebuildAll has each region draw over it
    // afterwards.
    mCanvas->ContentBitmap().fill(Qt::black);
    mCanvas->Repaint();
}

void TProgramInfo::RebuildAll()
{
    ClearCanvas();
    for (TRegionInfo* region : mRegions)
        region->UpdateContent(nullptr);
}

void TProgramInfo::SetOnModified(TChangeHandler handler)
{
    mOnModified = std::move(handler);
    // The handler reaches the flash border and, through the list, every region.
    mFlashBorder->SetOnChange(mOnModified);
    mRegions.SetOnModified(mOnModified);
}

void TProgramInfo::SaveOwnRows(int screenId, int programId) const
{
    // Both ids are taken first because the ProgramInfo row refers to them.
    const int flashBorderId = dm.GetNextId(QStringLiteral("FlashBorderInfo"));
    const int paramsId = dm.GetNextId(QStringLiteral("ProgramParams"));
    dm.ExecSQL(QStringLiteral("insert into ProgramInfo (ID, ScreenId, Name, Mode, FlashBorderId, "
                              "ProgramParamId) values (?, ?, ?, ?, ?, ?)"),
               {programId, screenId, mName, 0, flashBorderId, paramsId});
    mFlashBorder->SaveTo(flashBorderId);
    // Background mode, image file, image style and colour are written as 0 or empty; LoadOwnRows
    // does not read them back.
    dm.ExecSQL(QStringLiteral("insert into ProgramParams (ID, PlayMode, HeartInterval, "
                              "StartDateTime, EndDateTime, PlayWeekDays, EnabledDynamicBackground, "
                              "DynamicBackgroundStyle, DynamicBackgroundSpeed, BackgroundMode, "
                              "BackgroundImageFileName, BackgroundImageStyle, BackgroundColor) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {paramsId, int(mPlayMode), mHeartInterval, DbQuery::DateTimeText(mStartDateTime),
                DbQuery::DateTimeText(mEndDateTime), int(GetPlayWeekDays()),
                mEnabledDynamicBackground ? 1 : 0, mDynamicBackgroundStyle, mDynamicBackgroundSpeed,
                0, QString(), 0, 0});
}

void TProgramInfo::SaveTo(int screenId, int programId) const
{
    SaveOwnRows(screenId, programId);
    for (const TRegionInfo* region : mRegions) {
        // Each region takes the next RegionInfo and RegionParams ids; RegionInfo keeps the type so
        // the loader can make the right kind.
        const int regionInfoId = dm.GetNextId(QStringLiteral("RegionInfo"));
        const int regionParamsId = dm.GetNextId(QStringLiteral("RegionParams"));
        dm.ExecSQL(QStringLiteral("insert into RegionInfo (ID, ProgramId, Type, RegionParamId) "
                                  "values (?, ?, ?, ?)"),
                   {regionInfoId, programId, int(region->RegionType()), regionParamsId});
        region->SaveTo(regionParamsId);
    }
}

void TProgramInfo::LoadOwnRows(int programId)
{
    int paramsId = 0;
    {
        static const DbLookup program(QStringLiteral("ProgramInfo"), QStringLiteral("*"));
        DbQuery query(dm.Connection(), program, programId);
        // A missing program row leaves the values the constructor gave.
        if (!query.Next())
            return;
        mName = query.Text(QStringLiteral("Name"));
        mFlashBorder->LoadFrom(query.Int(QStringLiteral("FlashBorderId")));
        paramsId = query.Int(QStringLiteral("ProgramParamId"));
    }
    static const DbLookup programParams(QStringLiteral("ProgramParams"), QStringLiteral("*"));
    DbQuery params(dm.Connection(), programParams, paramsId);
    if (!params.Next())
        return;
    // Bounded as the program's option frames bound them; a replacement is logged.
    const QString table = QStringLiteral("ProgramParams");
    // Stored values outside what the options allow are replaced through StoredLimits; the play
    // mode must index one of the three modes, and the values are read as 64 bits before they are
    // checked.
    mPlayMode = std::uint8_t(StoredLimits::Indexed(
        table, paramsId, "PlayMode", params.Int64(QStringLiteral("PlayMode")), kPlayModeCount, 0));
    mHeartInterval = StoredLimits::Bounded(table, paramsId, "HeartInterval",
                                           params.Int64(QStringLiteral("HeartInterval")), 1,
                                           INT_MAX);
    mStartDateTime = params.DateTime(QStringLiteral("StartDateTime"));
    mEndDateTime = params.DateTime(QStringLiteral("EndDateTime"));
    // Only the low seven bits come from the row; the top bit of the current value is kept.
    mPlayWeekDays =
        std::uint8_t((mPlayWeekDays & 0x80) | (params.Int(QStringLiteral("PlayWeekDays")) & 0x7F));
    mEnabledDynamicBackground = params.Bool(QStringLiteral("EnabledDynamicBackground"));
    // The style must index one of the dynamic effect types, and the speed lies in 1 .. 20.
    mDynamicBackgroundStyle = StoredLimits::Indexed(
        table, paramsId, "DynamicBackgroundStyle",
        params.Int64(QStringLiteral("DynamicBackgroundStyle")), kDynamicBackgroundEffectTypeCount,
        0);
    mDynamicBackgroundSpeed = StoredLimits::Bounded(
        table, paramsId, "DynamicBackgroundSpeed",
        params.Int64(QStringLiteral("DynamicBackgroundSpeed")), kMinDynamicBackgroundSpeed,
        kMaxDynamicBackgroundSpeed);
}

void TProgramInfo::LoadFrom(int programId)
{
    try {
        // The program's own rows are read first, so its name and parameters are set even when
        // reading the regions fails.
        LoadOwnRows(programId);
        // Regions come back in the order they were written, which is their play order.
        struct Row
        {
            int type;
            int paramsId;
        };
        std::vector<Row> rows;
        {
            static const DbLookup regions(QStringLiteral("RegionInfo"), QStringLiteral("*"),
                                          QStringLiteral("ProgramId"), true);
            DbQuery query(dm.Connection(), regions, programId);
            while (query.Next())
                rows.push_back({query.Int(QStringLiteral("Type")),
                                query.Int(QStringLiteral("RegionParamId"))});
        }
        // The screen's settings cannot change while its regions are read: its filter is made
        // once for all of them.
        std::optional<TColorFilter> filter;
        if (mScreen)
            filter = mScreen->Settings().ApplyColorFilter();
        // The pointer is to the local optional; the guard, made after it, clears the pointer
        // before the optional goes away, also when an exception leaves.
        mLoadingFilter = filter ? &*filter : nullptr;
        const auto done = qScopeGuard([this] { mLoadingFilter = nullptr; });
        // A region read is hidden until its program is shown: its control is made only then.
        const PreviewControlDeferral deferred;
        for (const Row& row : rows) {
            // Each region starts 8 x 8 with a control from the preview maker, if any; the program
            // gives it its real bounds as it is added.
            std::unique_ptr<TRegionInfo> region =
                RegionFactory::Create(row.type, mPreviewMaker ? mPreviewMaker() : nullptr,
                                      kNewRegionMaxSide, kNewRegionMaxSide);
            // A row of a type the factory does not know is skipped.
            if (!region)
                continue;
            // Hidden before it reads its rows, so it lays out and draws nothing until its
            // program is shown: an open reads the project's data, not its pictures.
            region->SetVisible(false);
            region->LoadFrom(row.paramsId);
            region->SetSelected(false);
            // Adding runs RegionAdded, which applies the loading filter, bounds, handler and zoom.
            mRegions.Add(std::move(region));
        }
    } catch (const Exception& e) {
        // Logged, not rethrown: the regions added before the failure stay.
        Tdm::LogReadError(QStringLiteral("ProgramInfo"), programId, e);
    }
}

void TProgramInfo::AfterSave()
{
    for (TRegionInfo* region : mRegions)
        region->AfterSave();
}

std::unique_ptr<TProgramInfo> TProgramInfo::Clone() const
{
    // The stored canvas sides are zoomed, so they are divided back to screen pixels for the
    // constructor.
    auto copy = std::make_unique<TProgramInfo>(mCanvas ? mCanvas->CreateSibling() : nullptr,
                                               mCanvasHeight / std::max(mZoom, 1),
                                               mCanvasWidth / std::max(mZoom, 1), mPreviewMaker);
    // The screen is set before any region is added, so added regions take its filter.
    copy->SetScreen(mScreen);
    try {
        ScratchDatabase scratch(dm);
        dm.StartTransaction();
        try {
            // Only the program's own rows go through the scratch database, as program 1 of screen
            // 1, and are read back into the copy.
            SaveOwnRows(1, 1);
            dm.Commit();
        } catch (...) {
            dm.RollBack();
            throw;
        }
        copy->LoadOwnRows(1);
    } catch (const Exception& e) {
        // Any database failure becomes a clone error naming the program.
        throw ERegionCloneError(QStringLiteral("program \"%1\": %2").arg(mName, e.Detail()));
    }
    // Each region copies itself (and the content files it owns) through its own rows.
    for (const TRegionInfo* region : mRegions)
        copy->mRegions.Add(region->Clone());
    return copy;
}

TProgramList::TProgramList()
{
    // Adding a program reports the list as changed and hands it the list's handler; freeing one
    // only reports.
    SetOnAdd([this](TProgramInfo* program) {
        if (mOnModified)
            mOnModified(this);
        program->SetOnModified(mOnModified);
    });
    SetOnFree([this](TProgramInfo*) {
        if (mOnModified)
            mOnModified(this);
    });
}

void TProgramList::SetVisible(bool visible)
{
    for (TProgramInfo* program : *this)
        program->SetVisible(visible);
}

void TProgramList::SetOnModified(TChangeHandler handler)
{
    mOnModified = std::move(handler);
    for (TProgramInfo* program : *this)
        program->SetOnModified(mOnModified);
}
