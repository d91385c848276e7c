// The entry effect of a region: display mode, speed, stay time and the continuous moves, the
// effect code the card and the preview play, and the `RegionDisplayInfo` row.
#pragma once

#include "core/settings/ChangeHandler.h"

class TRegionInfo;

// The display settings that a picture region's current entry keeps for itself; the display
// info reads and writes them there while the entry exists.
class IRegionDisplayEntry
{
public:
    virtual ~IRegionDisplayEntry() = default;
    virtual int DisplayModeIndex() const = 0;
    virtual void SetDisplayModeIndex(int value) = 0;
    virtual int DisplaySpeed() const = 0;
    virtual void SetDisplaySpeed(int value) = 0;
    virtual int DisplayDelay() const = 0;
    virtual void SetDisplayDelay(int value) = 0;
    virtual bool ContinuousTop() const = 0;
    virtual void SetContinuousTop(bool value) = 0;
    // The entry's own effect code (52 for a continuous move up).
    virtual int GetEffectCode() const = 0;
    // The entry type code (2 GIF, 3 animated library picture ...).
    virtual int EntryType() const = 0;
};

class TRegionDisplayInfo
{
public:
    static constexpr int kModeCount = 51; // display modes 0..50
    static constexpr int kContinuousLeftCode = 51;
    static constexpr int kContinuousUpCode = 52;

    explicit TRegionDisplayInfo(TRegionInfo* owner);
    TRegionDisplayInfo(const TRegionDisplayInfo&) = delete;
    TRegionDisplayInfo& operator=(const TRegionDisplayInfo&) = delete;

    // Redirected to a picture region's current entry when it has one. Each setter does
    // nothing for an unchanged value, else stores it and fires `OnChange`.
    int GetModeIndex() const;
    void SetModeIndex(int value);
    int GetSpeed() const;
    void SetSpeed(int value);
    int GetDelay() const;
    void SetDelay(int value);

    int Style() const { return mStyle; }
    void SetStyle(int value);
    int ClearMode() const { return mClearMode; }
    void SetClearMode(int value);

    // A text region's continuous move left; false, and not settable, for other kinds.
    bool GetContinuousLeft() const;
    void SetContinuousLeft(bool value);
    // Sets the flag without an event (the text region reads it from its own row).
    void LoadContinuousLeft(bool value) { mContinuousLeft = value; }
    // A picture region's current entry's continuous move up; false without an entry.
    bool GetContinuousTop() const;
    void SetContinuousTop(bool value);

    // 51 for a text region in mode 3 moving continuously left, 52 in mode 5 when the current
    // picture entry moves continuously up, else the stored mode (0 for one outside 0..50).
    int GetEffectCode() const;
    // The stay time sent with the effect: 0 for the continuous moves, else `Delay`.
    int GetStayTime() const;

    // The object's own fields, whatever a picture entry holds.
    int OwnModeIndex() const { return mModeIndex; }
    int OwnSpeed() const { return mSpeed; }
    int OwnDelay() const { return mDelay; }

    const TChangeHandler& OnChange() const { return mOnChange; }
    void SetOnChange(TChangeHandler handler) { mOnChange = std::move(handler); }

    // The row holds the object's own fields. Saving raises EDatabaseError; loading sets the
    // fields without events and leaves them when the row is missing or unreadable.
    void SaveTo(int id) const;
    void LoadFrom(int id);

private:
    IRegionDisplayEntry* Entry() const;
    void DoChange();

    TRegionInfo* mOwner;
    int mModeIndex = 3;
    int mStyle = 0;
    int mClearMode = 0;
    int mSpeed = 1;
    int mDelay = 0;
    bool mContinuousLeft = false;
    TChangeHandler mOnChange;
};
