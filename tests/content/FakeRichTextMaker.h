// A rich-text maker for the text and picture matrix tests: it hands out the pages, tail width
// and text height it is given and records how the matrix called it, also after the matrix has
// freed it.
#pragma once

#include "content/matrices/IRichTextMaker.h"
#include "core/Exception.h"

#include <QImage>
#include <QList>

#include <memory>

namespace MatrixTest {

// The script is shared by the test, the factory and every maker it makes, so what was recorded
// stays readable after a maker is freed. The fields above the second comment are inputs; the rest
// are outputs.
struct FakeMakerScript
{
    // What the maker hands out.
    QList<QImage> Pages;
    int TailWidth = 0;
    int TextHeight = 0;
    // When set, both GetPages and GetScrollPages throw instead of handing out pages.
    bool FailOnPages = false;

    // What the matrix asked for.
    int Made = 0;
    // The destructor adds one here, so Made minus Freed counts the makers still alive.
    int Freed = 0;
    bool SingleLine = false;
    bool Measure = false;
    QString Loaded;
    QString FileName;
    // -1 here means no load call has reached the maker yet.
    int Width = -1;
    int Height = -1;
    bool Continuous = false;
    int PageIndex = 0;
    const IOfficePages* Office = nullptr;
    int VertAlignment = -1;
    bool ScrollPages = false;
};

class FakeRichTextMaker : public IRichTextMaker
{
public:
    explicit FakeRichTextMaker(std::shared_ptr<FakeMakerScript> script) : mScript(script) {}
    ~FakeRichTextMaker() override { ++mScript->Freed; }

    int LoadRtf(const QString& rtf, int width, int height, bool continuous) override
    {
        mScript->Loaded = rtf;
        Sized(width, height, continuous);
        // The page count reported is the number of scripted pages, whatever the RTF holds.
        return int(mScript->Pages.size());
    }
    int LoadFile(const QString& fileName, int width, int height, bool continuous, int pageIndex,
                 IOfficePages* officeHandler) override
    {
        mScript->FileName = fileName;
        mScript->PageIndex = pageIndex;
        mScript->Office = officeHandler;
        Sized(width, height, continuous);
        return int(mScript->Pages.size());
    }
    std::unique_ptr<TAutoFreeList<TLedBitmap>> GetScrollPages(int vertAlignment) override
    {
        // This flag is the only thing that tells a scroll-page request apart from a GetPages
        // request, since both go through Pages.
        mScript->ScrollPages = true;
        return Pages(vertAlignment);
    }
    std::unique_ptr<TAutoFreeList<TLedBitmap>> GetPages(int vertAlignment, bool) override
    {
        return Pages(vertAlignment);
    }
    int GetTailWidth() override { return mScript->TailWidth; }
    int GetTextHeight() override { return mScript->TextHeight; }

    // Each call of the returned factory counts one more Made and records the single-line and
    // measure flags. The colour filter is ignored.
    static RichTextMakerFactory Factory(std::shared_ptr<FakeMakerScript> script)
    {
        return [script](bool singleLine, bool measure,
                        const TColorFilter&) -> std::unique_ptr<IRichTextMaker> {
            ++script->Made;
            script->SingleLine = singleLine;
            script->Measure = measure;
            return std::make_unique<FakeRichTextMaker>(script);
        };
    }

private:
    void Sized(int width, int height, bool continuous)
    {
        mScript->Width = width;
        mScript->Height = height;
        mScript->Continuous = continuous;
    }
    std::unique_ptr<TAutoFreeList<TLedBitmap>> Pages(int vertAlignment)
    {
        // The alignment is recorded before the failure check, so it is visible even when the call
        // throws.
        mScript->VertAlignment = vertAlignment;
        if (mScript->FailOnPages)
            throw Exception(QStringLiteral("页面无法生成。"), QStringLiteral("fake maker"));
        // Each call builds a new list with its own copy of every scripted image. The caller owns
        // the result, and repeated calls never share bitmaps.
        auto pages = std::make_unique<TAutoFreeList<TLedBitmap>>();
        for (const QImage& page : mScript->Pages)
            pages->Add(std::make_unique<TLedBitmap>(page));
        return pages;
    }

    std::shared_ptr<FakeMakerScript> mScript;
};

} // namespace MatrixTest
