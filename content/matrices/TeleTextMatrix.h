// Picture regions for the card: every entry of the region's list, in order, adds its pages:
// rich-text, Word and Excel files laid out in pages, a picture scaled to the content rectangle,
// every frame of a GIF, a stock picture, or a rendered grid cut into content-high pages.
//
// An entry whose file is missing adds nothing and is no error; the file's name is logged and
// kept in the result's MissingFiles() for the caller to tell the user. A file that is there but
// cannot be decoded ends the build with an error naming it.
#pragma once

#include "content/matrices/HyperTextMatrixInfo.h"
#include "content/matrices/IRichTextMaker.h"
#include "content/matrices/MatrixBase.h"

class TPictureRegionInfo;
class TRtfRegion;

class TeleTextMatrix : public MatrixBase
{
public:
    TeleTextMatrix() : mMakers(SafeRichTextMakerFactory()) {}

    // Where the paged rich-text makers come from (the UI-thread proxy unless a test gives its
    // own).
    void SetRichTextMakerFactory(RichTextMakerFactory factory) { mMakers = std::move(factory); }

protected:
    // The source is a TPictureRegionInfo; the rectangle is not used.
    std::unique_ptr<BinaryMatrixInfo> Build(const MatrixSource& source, quint8 colorMode,
                                            const QRect& bounds) override;

private:
    // The pages of one entry; whatever it makes is freed before the next entry.
    void AddEntry(const TPictureRegionInfo& region, const TRtfRegion& entry, const QSize& content,
                  int colorMode, HyperTextMatrixInfo& result);

    RichTextMakerFactory mMakers;
};
