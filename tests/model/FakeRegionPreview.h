// A preview control and player without widgets or threads for the region tests: they record
// what the region asked of them and act as the control would (geometry, limits, events).
#pragma once

#include "core/database/Tdm.h"
#include "core/database/DbQuery.h"
#include "core/database/EDatabaseError.h"
#include "model/regions/IRegionPreview.h"
#include "model/regions/TRegionInfo.h"

#include <QStringList>

#include <vector>

// Records each Play together with the frame delay and stay time in force at that moment, counts
// Stop calls, and keeps the page source and handlers in public fields so a test can invoke them
// itself.
class FakeRegionPlayer : public IRegionPlayer
{
public:
    // One entry per Play call; delay and stay time are copied when Play runs, so later setter
    // calls leave recorded entries unchanged.
    struct PlayCall
    {
        int type = -1;
        int frameDelay = 0;
        int stayTime = 0;
        // Records only whether a first page was passed, not the bitmap.
        bool hadFirstPage = false;
    };

    void SetFrameDelay(int frameDelay) override { mFrameDelay = frameDelay; }
    int FrameDelay() const override { return mFrameDelay; }
    void SetStayTime(int stayTime) override { mStayTime = stayTime; }
    int StayTime() const override { return mStayTime; }
    void Play(int animateType, const TLedBitmap* firstPage, PageSource pageSource) override
    {
        plays.push_back({animateType, mFrameDelay, mStayTime, firstPage != nullptr});
        // Only the source of the most recent Play is kept.
        source = std::move(pageSource);
    }
    void Stop() override { ++stops; }
    void SetOnFrame(FrameHandler handler) override { onFrame = std::move(handler); }
    void SetOnFinished(std::function<void()> handler) override { onFinished = std::move(handler); }

    std::vector<PlayCall> plays;
    int stops = 0;
    PageSource source;
    FrameHandler onFrame;
    std::function<void()> onFinished;

private:
    int mFrameDelay = 0;
    int mStayTime = 0;
};

// Holds geometry as a plain QRect, fires Resized as the real control would when the size changes,
// and stores or counts every other request in public fields for the tests to read.
class FakeRegionPreview : public IRegionPreview
{
public:
    QRect Geometry() const override { return mGeometry; }
    void SetGeometry(const QRect& rect) override
    {
        // Only a change of size fires Resized: moving (0,0,10,10) to (5,5,10,10) fires nothing.
        const bool resized = rect.size() != mGeometry.size();
        mGeometry = rect;
        if (resized)
            FireResized();
    }
    // Moves keep width and height, so SetLeft and SetTop never fire Resized.
    void SetLeft(int left) override { mGeometry.moveLeft(left); }
    void SetTop(int top) override { mGeometry.moveTop(top); }
    // Goes through SetGeometry so a new width fires Resized; the current width again fires
    // nothing.
    void SetWidth(int width) override
    {
        SetGeometry(QRect(mGeometry.topLeft(), QSize(width, mGeometry.height())));
    }
    void SetHeight(int height) override
    {
        SetGeometry(QRect(mGeometry.topLeft(), QSize(mGeometry.width(), height)));
    }
    // The limits are ignored: the fake never clamps a size.
    void SetMinimumSize(int, int) override {}
    void SetMaximumSize(int, int) override {}
    void SetLimitRect(const QRect& ledRect) override { limitRect = ledRect; }
    void SetZoom(int zoom) override { this->zoom = zoom; }
    bool Selected() const override { return selected; }
    void SetSelected(bool on) override { selected = on; }
    bool IsShown() const override { return shown; }
    void SetShown(bool on) override { shown = on; }
    void SetPlaying(bool on) override { playing = on; }
    void SetFlashBorderVisible(bool visible) override { borderVisible = visible; }
    void SetFlashBorderBitmap(const QImage& strip) override
    {
        this->strip = strip;
        ++stripsSet;
    }
    void SetBorderSpeed(int speed) override { borderSpeed = speed; }
    void SetBorderMode(int direction) override { borderMode = direction; }
    void UpdateBitmapSizes() override { ++bitmapUpdates; }
    // A reference to the member image, so what the region draws into it stays there for the test
    // to inspect.
    QImage& ContentBitmap() override { return content; }
    void Repaint() override { ++repaints; }
    void ShowFrame(const QImage& frame) override { frames.push_back(frame); }
    void SetEvents(Events events) override { this->events = std::move(events); }
    void SetResizeEventEnabled(bool enabled) override { resizeEnabled = enabled; }
    // A new fake with default state; nothing is copied from this one.
    std::unique_ptr<IRegionPreview> CreateSibling() const override
    {
        return std::make_unique<FakeRegionPreview>();
    }
    std::unique_ptr<IRegionPlayer> CreatePlayer(int frameDelay, int stayTime) override
    {
        auto made = std::make_unique<FakeRegionPlayer>();
        made->SetFrameDelay(frameDelay);
        made->SetStayTime(stayTime);
        // Keeps a non-owning pointer to the latest player; it is valid only while the caller keeps
        // the returned object.
        player = made.get();
        return made;
    }

    // Public so a test can act as a user resizing; does nothing while resize events are disabled
    // or no Resized handler is set.
    void FireResized()
    {
        if (resizeEnabled && events.Resized)
            events.Resized();
    }

    QRect mGeometry;
    QRect limitRect;
    int zoom = 1;
    // Starts selected, and resize events start enabled.
    bool selected = true;
    bool shown = false;
    bool playing = false;
    bool borderVisible = false;
    QImage strip;
    int stripsSet = 0;
    int borderSpeed = 0;
    int borderMode = 0;
    int bitmapUpdates = 0;
    int repaints = 0;
    QImage content;
    std::vector<QImage> frames;
    Events events;
    bool resizeEnabled = true;
    FakeRegionPlayer* player = nullptr;
};

// The smallest region kind: draws nothing, stores one parameter row of its own (a text
// region's `TextRegionParams` with the alignment), and counts its content updates.
class TestRegion : public TRegionInfo
{
public:
    // The region kind defaults to a text region; preview, size limits and the copy source go
    // unchanged to TRegionInfo.
    TestRegion(std::unique_ptr<IRegionPreview> preview, int maxHeight, int maxWidth,
               const TRegionBaseInfo* copyFrom, std::uint8_t type = rtText)
        : TRegionInfo(type, std::move(preview), maxHeight, maxWidth, copyFrom)
    {}

    void Redraw() override { ++redraws; }
    void UpdateContent(TEasyOleRichEdit*) override { ++updates; }
    // Each call returns a new 4 by 4 bitmap, whatever the region holds.
    std::unique_ptr<TLedBitmap> GetNextFrame() override
    {
        return std::make_unique<TLedBitmap>(4, 4);
    }
    std::unique_ptr<TRegionInfo> Clone() const override { return CloneAs<TestRegion>(); }
    // With failSave set it throws before SaveParams or the insert, so nothing of this region is
    // written.
    void SaveTo(int regionParamsId) const override
    {
        if (failSave)
            throw EDatabaseError(QStringLiteral("disk full"));
        // Takes the next id of TextRegionParams, links the region's parameter row to it through
        // SaveParams, then writes the alignment under that id.
        const int rowId = dm.GetNextId(QStringLiteral("TextRegionParams"));
        SaveParams(regionParamsId, rowId);
        dm.ExecSQL(QStringLiteral("insert into TextRegionParams (ID, HorzAlignment) values (?, ?)"),
                   {rowId, horzAlignment});
    }
    void LoadFrom(int regionParamsId) override
    {
        // LoadParams gives the id of the linked row; when no row matches, horzAlignment keeps its
        // current value.
        const int rowId = LoadParams(regionParamsId);
        DbQuery query(dm.Connection(),
                      QStringLiteral("select HorzAlignment from TextRegionParams where ID = ?"),
                      {rowId});
        if (query.Next())
            horzAlignment = query.Int(QStringLiteral("HorzAlignment"));
    }
    // The casts assume the region was built with a FakeRegionPreview and that its animator came
    // from that preview's CreatePlayer.
    FakeRegionPreview* Fake() const { return static_cast<FakeRegionPreview*>(Preview()); }
    FakeRegionPlayer* FakePlayer() const { return static_cast<FakeRegionPlayer*>(Animator()); }

    int redraws = 0;
    int updates = 0;
    int horzAlignment = 0;
    bool failSave = false;
};
