// The proxy behind the matrices' rich-text seam.
#include "content/matrices/IRichTextMaker.h"

#include "render/richtext/SafeRtfMaker.h"

namespace {

class SafeRichTextMaker : public IRichTextMaker
{
public:
    SafeRichTextMaker(bool singleLine, bool measure, const TColorFilter& filter)
        : mMaker(singleLine, measure, filter)
    {
    }

    int LoadRtf(const QString& rtf, int width, int height, bool continuous) override
    {
        return mMaker.LoadRtf(rtf, width, height, continuous);
    }
    int LoadFile(const QString& fileName, int width, int height, bool continuous, int pageIndex,
                 IOfficePages* officeHandler) override
    {
        return mMaker.LoadFile(fileName, width, height, continuous, pageIndex, officeHandler);
    }
    std::unique_ptr<TAutoFreeList<TLedBitmap>> GetScrollPages(int vertAlignment) override
    {
        return mMaker.GetScrollPages(vertAlignment);
    }
    std::unique_ptr<TAutoFreeList<TLedBitmap>> GetPages(int vertAlignment, bool continuous) override
    {
        return mMaker.GetPages(vertAlignment, continuous);
    }
    int GetTailWidth() override { return mMaker.GetTailWidth(); }
    int GetTextHeight() override { return mMaker.GetTextHeight(); }

private:
    SafeRtfMaker mMaker;
};

} // namespace

RichTextMakerFactory SafeRichTextMakerFactory()
{
    return [](bool singleLine, bool measure,
              const TColorFilter& filter) -> std::unique_ptr<IRichTextMaker> {
        return std::make_unique<SafeRichTextMaker>(singleLine, measure, filter);
    };
}
