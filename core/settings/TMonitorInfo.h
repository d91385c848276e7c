// A screen's settings: name, size, colour mode and grey levels, threshold, scan timing, gamma,
// scan set, and the display, link and card settings it owns; yields the screen's colour filter,
// and writes and reads the screen's rows of the project file.
#pragma once

#include "core/cardmodels/TCardModelInfo.h"
#include "core/color/TColorFilter.h"
#include "core/config/TScanSetInfo.h"
#include "core/settings/ChangeHandler.h"
#include "core/settings/ProtocolParameterInfo.h"
#include "core/settings/TCommunicationParameter.h"
#include "core/settings/TControlCardInfo.h"
#include "core/settings/TDisplayInfo.h"

#include <QList>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TMonitorInfo
{
public:
    static constexpr int kDefaultWidth = 1024;
    static constexpr int kDefaultHeight = 128;
    static constexpr int kDefaultThreshold = 32;
    static constexpr float kDefaultGamma = 3.0f;

    TMonitorInfo();
    ~TMonitorInfo();
    TMonitorInfo(const TMonitorInfo&) = delete;
    TMonitorInfo& operator=(const TMonitorInfo&) = delete;

    const QString& Name() const { return mName; }
    // Stores the name and fires OnChange, also when unchanged. A TAB separates the card id in
    // the stored form, so a TAB in the name becomes a blank.
    void SetName(const QString& value);
    // The card's id (GPRS modem id, the serial number a query reported, or the terminal id);
    // set directly, no event.
    const QString& CardId() const { return mCardId; }
    void SetCardId(const QString& value) { mCardId = value; }

    int Width() const { return mWidth; }
    void SetWidth(int value);
    int Height() const { return mHeight; }
    void SetHeight(int value);
    // 0 single colour, 1 dual colour, 2 full colour.
    uint8_t ColorMode() const { return mColorMode; }
    void SetColorMode(uint8_t value);
    // The grey code: 0 no grey levels, 1 for 32 levels, 2 for 256 levels.
    uint8_t ColorGrayed() const { return mColorGrayed; }
    void SetColorGrayed(uint8_t value);
    // The colour filter's match limit.
    int Threshold() const { return mThreshold; }
    void SetThreshold(int value);

    // The value for the width while the automatic flag is set, else the stored one.
    int GetDotFrequency() const;
    int GetLineBlanking() const;
    int DotFrequency() const { return mDotFrequency; }
    void SetDotFrequency(int value);
    int LineBlanking() const { return mLineBlanking; }
    void SetLineBlanking(int value);
    bool AutoDotFrequency() const { return mAutoDotFrequency; }
    void SetAutoDotFrequency(bool value);
    bool AutoLineBlanking() const { return mAutoLineBlanking; }
    void SetAutoLineBlanking(bool value);
    // Both automatic flags at once (the card search turns them off when it stores a longer
    // delay); OnChange once.
    void SetAutoAdvancedConfig(bool value);
    static int DefaultDotFrequency(int width);
    static int DefaultLineBlanking(int width);

    int InterlaceControl() const { return mInterlaceControl; }
    void SetInterlaceControl(int value);
    float GammaReviseValue() const { return mGammaReviseValue; }
    void SetGammaReviseValue(float value);
    bool UseAdvancedConfig() const { return mUseAdvancedConfig; }
    void SetUseAdvancedConfig(bool value);
    // 2 puts the corresponding part into the display-settings file.
    uint8_t TimingStatus() const { return mTimingStatus; }
    void SetTimingStatus(uint8_t value);
    uint8_t BrightnessStatus() const { return mBrightnessStatus; }
    void SetBrightnessStatus(uint8_t value);
    uint8_t OcStatus() const { return mOcStatus; }
    void SetOcStatus(uint8_t value);

    // The index into the installation's scan-set list, and a copy of that entry.
    int ScanSetIndex() const { return mScanSetIndex; }
    // Nothing when unchanged. The entry comes from `sets`, the installation's list as the
    // caller's configuration holds it; an index outside it selects entry 0 (an empty list
    // changes nothing). OnChange follows either way.
    void SetScanSetIndex(int value, const QList<TScanSetInfo>& sets);
    const TScanSetInfo& ScanSet() const { return mScanSet; }
    // The other's index and its copy of the entry as they stand, without a look-up; OnChange
    // when the index differs.
    void AssignScanSet(const TMonitorInfo& other);

    TDisplayInfo& DisplayInfo() { return *mDisplayInfo; }
    const TDisplayInfo& DisplayInfo() const { return *mDisplayInfo; }
    TCommunicationParameter& CommunicationParameter() { return *mCommunicationParameter; }
    const TCommunicationParameter& CommunicationParameter() const
    {
        return *mCommunicationParameter;
    }
    TControlCardInfo& ControlCardInfo() { return *mControlCardInfo; }
    const TControlCardInfo& ControlCardInfo() const { return *mControlCardInfo; }

    QRect GetBounds() const { return QRect(0, 0, mWidth, mHeight); }
    // The settings of the link kind in use; nullptr for an unknown kind.
    ProtocolParameterInfo* GetProtocolParameterInfo();
    // The card-model record of the card's model in this colour mode and grey level.
    TCardModelInfo GetCardModelInfo() const;
    QString GetColorModeName() const;
    static bool IsValidGammaReviseValue(float value) { return value >= 1.0f && value <= 4.0f; }

    // This screen's colour filter (its colour mode, grey code and threshold, both temporary
    // switches off): the value every build and preview of the screen filters with.
    TColorFilter ApplyColorFilter() const;

    // Events. OnChange is the project's modified handler; OnColorModeChange gets the new mode.
    const TChangeHandler& OnChange() const { return mOnChange; }
    void SetOnChange(TChangeHandler handler) { mOnChange = std::move(handler); }
    void SetOnColorModeChange(std::function<void(int)> handler)
    {
        mOnColorModeChange = std::move(handler);
    }
    void SetOnSizeChange(std::function<void()> handler) { mOnSizeChange = std::move(handler); }
    // After the colour mode, the grey code or the threshold changed: the filter changed.
    void SetOnColorFilterChange(std::function<void()> handler)
    {
        mOnColorFilterChange = std::move(handler);
    }
    // The handler becomes OnChange of this object and of the three owned settings.
    void SetOnModified(const TChangeHandler& handler);

    // The other's values through the setters (with their events), then the rest.
    void Assign(const TMonitorInfo& other);

    // Writes the screen's rows under Id inside the project's save transaction; a failed insert
    // raises EDatabaseError so the save rolls back.
    void SaveTo(int id) const;
    // Reads the screen's rows with Id, without events; errors are logged and leave what was
    // read before them. The stored scan-set index selects its entry from `scanSets` as
    // SetScanSetIndex does.
    void LoadFrom(int id, const QList<TScanSetInfo>& scanSets);

private:
    void DoChange();

    QString mName;
    QString mCardId;
    int mWidth = kDefaultWidth;
    int mHeight = kDefaultHeight;
    uint8_t mColorMode = 0;
    uint8_t mColorGrayed = 0;
    int mThreshold = kDefaultThreshold;
    int mDotFrequency = DefaultDotFrequency(kDefaultWidth);
    int mLineBlanking = DefaultLineBlanking(kDefaultWidth);
    bool mAutoDotFrequency = true;
    bool mAutoLineBlanking = true;
    int mInterlaceControl = 0;
    float mGammaReviseValue = kDefaultGamma;
    bool mUseAdvancedConfig = false;
    uint8_t mTimingStatus = 0;
    uint8_t mBrightnessStatus = 0;
    uint8_t mOcStatus = 0;
    int mScanSetIndex = -1;
    TScanSetInfo mScanSet;
    std::unique_ptr<TDisplayInfo> mDisplayInfo;
    std::unique_ptr<TCommunicationParameter> mCommunicationParameter;
    std::unique_ptr<TControlCardInfo> mControlCardInfo;
    TChangeHandler mOnChange;
    std::function<void(int)> mOnColorModeChange;
    std::function<void()> mOnSizeChange;
    std::function<void()> mOnColorFilterChange;
};
