// The entries of a picture region: rich-text files, pictures, GIFs, stock-library pictures,
// Word documents, Excel workbooks and grids, each with its own entry effect, speed and stay
// time. An entry the rich-text editor created since the last save owns its files and deletes
// them when it is removed.
#pragma once

#include "core/lists/TAutoFreeList.h"
#include "core/settings/ChangeHandler.h"
#include "model/regions/TRegionDisplayInfo.h"
#include "model/regions/TRtfInfo.h"

#include <QString>

#include <cstdint>
#include <memory>

class TPictureRegionInfo;
class TOfficeHandler;

// Entry type codes; only the low seven bits count.
enum TRtfType : std::uint8_t
{
    rtfRtf = 0,
    rtfPicture = 1,
    rtfGif = 2,
    rtfSystem = 3,
    rtfWord = 5,
    rtfExcel = 6,
    rtfGrid = 10,
};

class TRtfRegion : public IRegionDisplayEntry
{
public:
    explicit TRtfRegion(TPictureRegionInfo* owner, std::uint8_t rtfType);
    ~TRtfRegion() override;
    TRtfRegion(const TRtfRegion&) = delete;
    TRtfRegion& operator=(const TRtfRegion&) = delete;

    // The entry of a type code (its low seven bits); null for a code without an entry kind.
    static std::unique_ptr<TRtfRegion> Create(TPictureRegionInfo* owner, int typeCode);
    static bool IsRichTextType(int rtfType);

    TPictureRegionInfo* Owner() const { return mOwner; }
    std::uint8_t GetRtfType() const { return mRtfType; }
    bool IsRichText() const { return IsRichTextType(mRtfType); }
    // Rich-text entries (0, 5, 6) only; null for the others.
    TRtfInfo* RtfInfo() const { return mRtfInfo.get(); }
    TOfficeHandler* OfficeHandler() const { return mOfficeHandler.get(); }

    int ModeIndex() const { return mModeIndex; }
    // No event; mode 5 with ContinuousTop sets the text to the top and the stay time to 0.
    void SetModeIndex(int mode);
    int Delay() const { return mDelay; }
    void SetDelay(int delay) { mDelay = delay; }
    // 0 while the entry moves up continuously.
    int GetDelay() const;
    int Speed() const { return mSpeed; }
    void SetSpeed(int speed) { mSpeed = speed; }
    bool ContinuousTop() const override { return mContinuousTop; }
    void SetContinuousTop(bool value) override;
    int GetEffectCode() const override;
    int EntryType() const override { return mRtfType; }

    // The display info's redirection.
    int DisplayModeIndex() const override { return mModeIndex; }
    void SetDisplayModeIndex(int value) override;
    int DisplaySpeed() const override { return mSpeed; }
    void SetDisplaySpeed(int value) override;
    int DisplayDelay() const override { return GetDelay(); }
    void SetDisplayDelay(int value) override;

    const QString& FileName() const { return mFileName; }
    // A stock-library entry also takes its category and picture index from the name.
    void SetFileName(const QString& name);
    // An absolute name as it is; a relative one inside the Project folder.
    QString GetFullFileName() const;
    QString GetBitmapFileName() const { return GetFullFileName() + QStringLiteral(".bmp"); }
    bool IsAnimated() const;

    bool Owned() const { return mOwned; }
    void SetOwned(bool owned) { mOwned = owned; }
    // Deletes the owned files (the file, its ".rvf" and a grid's ".bmp") that lie inside the
    // Project folder; nothing without the mark.
    void DeleteOwnedFiles() const;

    // The stock-library picture of a type 3 entry (255 / -1 when the name has none).
    std::uint8_t Category() const { return mCategory; }
    int PictureIndex() const { return mPictureIndex; }

    void SetOnChange(TChangeHandler handler) { mOnChange = std::move(handler); }

private:
    void ContinuousUpAdjust();
    void DoChange();

    TPictureRegionInfo* mOwner;
    std::uint8_t mRtfType;
    int mModeIndex = 5;
    int mDelay = 0;
    int mSpeed = 0;
    bool mContinuousTop = false;
    QString mFileName;
    bool mOwned = false;
    std::uint8_t mCategory = 255;
    int mPictureIndex = -1;
    std::unique_ptr<TRtfInfo> mRtfInfo;
    std::unique_ptr<TOfficeHandler> mOfficeHandler;
    TChangeHandler mOnChange;
};

// The entry list: removing an owned entry deletes its files first.
class TRtfRegionList : public TAutoFreeList<TRtfRegion>
{
public:
    TRtfRegionList();
};

// The names the project stores: inside the Project folder relative to it, elsewhere whole; and
// whether a path lies inside the Project folder (the only place the program writes content).
namespace ProjectPaths {
QString StoredName(const QString& fullName);
QString FullName(const QString& storedName);
bool IsInsideProject(const QString& path);
} // namespace ProjectPaths
