// The picture region (type 1): a list of entries played one after the other, each laid out in
// pages of the content rectangle with its own entry effect, speed and stay time.
#pragma once

#include "core/lists/TAutoFreeList.h"
#include "model/regions/TRegionInfo.h"
#include "model/regions/TRtfRegion.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class RtfMaker;

class TPictureRegionInfo : public TRegionInfo
{
public:
    // Renders a grid file without its editor: the image and the offsets of its content.
    struct GridImage
    {
        QImage image;
        int offsetX = 0;
        int offsetY = 0;
    };
    using GridRenderer = std::function<bool(const QString& gridFile, int colorMode, GridImage&)>;

    TPictureRegionInfo(std::unique_ptr<IRegionPreview> preview, int maxHeight, int maxWidth,
                       const TRegionBaseInfo* copyFrom);
    ~TPictureRegionInfo() override;

    // Draws grid files in place of the grid library (tests); empty: the grid library.
    static void SetGridRenderer(GridRenderer renderer);

    const TRtfRegionList& Entries() const { return mEntries; }
    int CurrentIndex() const { return mCurrentIndex; }
    TRtfRegion* GetCurrentRtfRegion() const;
    IRegionDisplayEntry* CurrentDisplayEntry() const override { return GetCurrentRtfRegion(); }

    // A new entry of the type (null for a code without a kind), made current; fires OnModified.
    TRtfRegion* AddRtfRegion(int typeCode, const QString& fileName, bool owned, bool rebuild);
    // Makes the entry at `index` current; with `rebuild` its pages are laid out and drawn.
    void SetCurrentIndex(int index, bool rebuild = true);
    void DeleteCurrent();
    // Swaps two entries of the play order and fires OnModified; indexes outside the list change
    // nothing. The current index stays where it was.
    void ExchangeEntries(int index1, int index2);
    // Renders the grid entry at `index`, or with -1 every grid entry and then the content.
    void RefreshGridEntries(int index);
    // The receiver of a rendered grid: the part right of and below the offsets is saved as the
    // entry's 24-bit ".bmp" — only inside the Project folder; false when refused or failed.
    bool SaveGridBitmap(const TRtfRegion& entry, const GridImage& grid) const;

    void MakePages(bool redraw, const QString& richText, const QImage* gridBitmap);
    void MakeRtfPages();

    RtfMaker& Maker() const { return *mMaker; }

    void SetPage(int page) override;
    void Redraw() override;
    std::unique_ptr<TLedBitmap> GetNextFrame() override;
    std::unique_ptr<TLedBitmap> MakeFrameBitmap() override;
    void DrawTo(QImage& target) override;
    void UpdateContent(TEasyOleRichEdit* richEdit) override;
    // The grid bitmap form of UpdateContent.
    void UpdateContentWithGrid(const QImage& gridBitmap);
    void AfterSave() override;
    std::unique_ptr<TRegionInfo> Clone() const override;
    void SaveTo(int regionParamsId) const override;
    void LoadFrom(int regionParamsId) override;

private:
    // With mCacheLock held.
    void MakePagesLocked(const QString& richText, const QImage* gridBitmap);
    void MakeRtfPagesLocked();
    void DrawToLocked(QImage& target);
    bool ContinuousUp(const TRtfRegion& entry) const;
    QSize ContentSize() const;
    bool QuantiseColours() const { return ColorMode() != 2; }

    bool mPictureReady = false;
    int mCurrentIndex = -1;
    TRtfRegionList mEntries;
    std::unique_ptr<RtfMaker> mMaker;
    // Guarded by mCacheLock: the player's thread draws from them.
    QImage mPicture;
    QByteArray mLibraryPicture;
    TAutoFreeList<TLedBitmap> mFrames;
    TAutoFreeList<TLedBitmap> mGridPages;
    // The next entry's pages wait for the UI thread.
    bool mPagesStale = false;
};
