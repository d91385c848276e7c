// Picture regions: each entry's pages by its type, converted in entry order.
#include "content/matrices/TeleTextMatrix.h"

#include "content/matrices/ClockMatrix.h"
#include "content/matrices/TextMatrix.h"
#include "core/Exception.h"
#include "core/language/TLanguageHandler.h"
#include "core/log/TLogHandler.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TRegionDisplayInfo.h"
#include "model/regions/TRtfRegion.h"
#include "model/resources/ResourceHelper.h"
#include "render/makers/ImageMaker.h"
#include "render/office/TOfficeHandler.h"
#include "core/language/TextSection.h"

#include <QFile>

namespace {

// The frames of an animation are its pages: an animation whose frames would take the region past
// the pages the card counts is refused before any of its frames is decoded.
void CheckFramePages(const HyperTextMatrixInfo& result, const QString& regionName,
                     const QString& picture, int frames)
{
    // The sum is taken in 64 bits so that a large frame count cannot overflow. Reaching exactly
    // kMaxPages passes; one page more throws. For example, 10 pages plus 5 frames passes only when
    // 15 <= kMaxPages.
    if (qint64(result.PageCount()) + frames <= HyperTextPages::kMaxPages)
        return;
    // The exception carries a localized user message and an untranslated detail string with the
    // same four values.
    throw Exception(
        TLanguageHandler::Current().GetMessageFmt(
            QStringLiteral("Comm.AnimationTooManyPages"),
            QStringLiteral(u"区域 %s 的动画 %s 有 %d 帧，加上之前的 %d 页超过控制卡允许的 65535 页。"),
            {regionName, picture, frames, result.PageCount()}),
        QStringLiteral("%1 frames of %2 after %3 pages in region %4")
            .arg(frames)
            .arg(picture)
            .arg(result.PageCount())
            .arg(regionName));
}

void ReportMissing(HyperTextMatrixInfo& result, const QString& regionName, const QString& fileName)
{
    // A missing file is logged and recorded rather than thrown, so the remaining entries still
    // build. The caller reads the name back from the result.
    TLogHandler::Log(QStringLiteral("Picture region %1: \"%2\" is missing; its entry adds no page")
                         .arg(regionName, fileName));
    result.AddMissingFile(fileName);
}

} // namespace

std::unique_ptr<BinaryMatrixInfo> TeleTextMatrix::Build(const MatrixSource& source,
                                                        quint8 colorMode, const QRect&)
{
    const TPictureRegionInfo* region = MatrixSourceAs<TPictureRegionInfo>(source);
    if (!region)
        return nullptr;
    // The border is computed once and used for both the frame and the inner rectangle, so the page
    // size matches the space SetRegionFrame reserves.
    const FlashBorderSettings border = ClockMatrix::BorderOf(*region);
    auto result = std::make_unique<HyperTextMatrixInfo>();
    SetRegionFrame(*result, region->GetRect(), border, colorMode, region->Name());
    // The content size is the region less the border on every side. A 64x32 region with an enabled
    // 2-pixel border gives 60x28.
    const QSize content = GetInnerRect(region->GetRect(), border).size();
    // Null entries are skipped, and the others append their pages in list order.
    for (const TRtfRegion* entry : region->Entries())
        if (entry)
            AddEntry(*region, *entry, content, colorMode, *result);
    return result;
}

void TeleTextMatrix::AddEntry(const TPictureRegionInfo& region, const TRtfRegion& entry,
                              const QSize& content, int colorMode, HyperTextMatrixInfo& result)
{
    const QString& name = region.Name();
    const QString file = entry.GetFullFileName();
    // The entry's own display settings.
    const SHOWPARADCB own = SHOWPARADCB::Create(
        ToByteField(entry.GetEffectCode(),
                    TextSection::Messages().Text(QStringLiteral("Comm.FieldEffect"),
                                                 QStringLiteral(u"特效")),
                    name),
        0,
        ToByteField(entry.Speed(),
                    TextSection::Messages().Text(QStringLiteral("Comm.FieldSpeed"),
                                                 QStringLiteral(u"速度")),
                    name),
        StayByte(entry.GetDelay(), name));
    // Animated pictures play their frames with the card's effect 1 and no speed; the region's
    // speed goes in the stay byte.
    const auto animated = [&] {
        // The region's speed goes through ToByteField, so a speed outside 0..255 throws as soon as
        // an animated entry asks for these settings.
        return SHOWPARADCB::Create(
            1, 0, 0,
            ToByteField(region.DisplayInfo()->GetSpeed(),
                        TextSection::Messages().Text(QStringLiteral("Comm.FieldSpeed"),
                                                     QStringLiteral(u"速度")),
                        name));
    };
    // Pictures are scaled to the content size and pass the filter of the screen set by
    // SetDisplayParams.
    const ImageMaker pictures(content.width(), content.height(), ColorFilter());
    const auto addFrames = [&](const ImageMaker::FrameList* frames, const SHOWPARADCB& show) {
        if (frames)
            for (const TLedBitmap* frame : *frames)
                HyperTextPages::AddWholePage(*this, result, frame, content, show, colorMode, name);
    };
    // Each frame of an animation becomes its page's words as it is made, so that the build
    // holds one frame at the content's size, never the whole animation.
    const auto addFrame = [&](const SHOWPARADCB& show) {
        // The settings are captured by copy because animated() returns a temporary; a reference
        // would dangle once addFrame has returned its callback.
        return [&, show](std::unique_ptr<TLedBitmap> frame) {
            HyperTextPages::AddWholePage(*this, result, frame.get(), content, show, colorMode,
                                         name);
        };
    };

    // The top bit of the type code is masked off, so the choice depends only on the low seven
    // bits.
    switch (entry.GetRtfType() & 0x7F) {
    case rtfRtf:
    case rtfWord:
    case rtfExcel: {
        if (!QFile::exists(file)) {
            ReportMissing(result, name, file);
            return;
        }
        // Only the continuous-up effect code turns on continuous layout; the flag is passed to
        // both LoadFile and TakePages.
        const bool continuous = entry.GetEffectCode() == TRegionDisplayInfo::kContinuousUpCode;
        // Plain RTF gets no office handler; Word and Excel files use the entry's own.
        IOfficePages* office =
            (entry.GetRtfType() & 0x7F) == rtfRtf ? nullptr : entry.OfficeHandler();
        // A new maker is made for each entry and freed when this case returns.
        const std::unique_ptr<IRichTextMaker> maker = mMakers(false, true, ColorFilter());
        maker->LoadFile(file, content.width(), content.height(), continuous, -1, office);
        const int textHeight = maker->GetTextHeight();
        const int vert = entry.RtfInfo() ? entry.RtfInfo()->VertAlignment() : 0;
        maker->TakePages(vert, continuous, [&](int i, int count, const TLedBitmap* page) {
            // A null or empty page counts as having the content size.
            const QSize size = page && !page->isNull() ? page->size() : content;
            // Only the last page takes the text height instead of its own height. With 3 pages, i
            // == 2 uses textHeight.
            HyperTextPages::AddPage(*this, result, page, content, own, size.width(),
                                    i == count - 1 ? textHeight : size.height(), colorMode, name);
        });
        return;
    }
    case rtfPicture: {
        if (!QFile::exists(file)) {
            ReportMissing(result, name, file);
            return;
        }
        const std::unique_ptr<TLedBitmap> picture = pictures.GetPicture(file);
        HyperTextPages::AddWholePage(*this, result, picture.get(), content, own, colorMode, name);
        return;
    }
    case rtfGif: {
        if (!QFile::exists(file)) {
            ReportMissing(result, name, file);
            return;
        }
        // The frame count is checked before TakeAllFrames decodes anything, so an oversized
        // animation fails before it adds any page.
        CheckFramePages(result, name, file, pictures.GetFrameCount(file));
        pictures.TakeAllFrames(file, addFrame(animated()));
        return;
    }
    case rtfSystem: {
        QByteArray bytes;
        // Stock pictures come from the resource library by name, so they get no file-existence
        // check; a failed load counts as missing.
        if (!ResourceHelper::LoadImageByName(entry.FileName(), bytes)) {
            ReportMissing(result, name, entry.FileName());
            return;
        }
        if (entry.IsAnimated()) {
            CheckFramePages(result, name, entry.FileName(), ImageMaker::GetImageFrameCount(bytes));
            // A false return from TakeAllImageFrames is also reported as missing, not thrown.
            if (!pictures.TakeAllImageFrames(bytes, addFrame(animated())))
                ReportMissing(result, name, entry.FileName());
        } else {
            // A still stock picture uses frame 1 of its image data; a null result counts as
            // missing.
            const std::unique_ptr<TLedBitmap> picture = pictures.GetImageFrame(bytes, 1);
            if (!picture)
                ReportMissing(result, name, entry.FileName());
            else
                HyperTextPages::AddWholePage(*this, result, picture.get(), content, own, colorMode,
                                             name);
        }
        return;
    }
    case rtfGrid: {
        // A grid is drawn from its rendered bitmap file, not from the entry's full file name.
        const QString bitmap = entry.GetBitmapFileName();
        if (!QFile::exists(bitmap)) {
            ReportMissing(result, name, bitmap);
            return;
        }
        // The bitmap is cut into content-high pages; addFrames adds nothing when the list is null.
        const std::unique_ptr<ImageMaker::FrameList> pages = pictures.SplitPages(bitmap, false);
        addFrames(pages.get(), own);
        return;
    }
    default:
        // Any other type adds no page and is not reported.
        return;
    }
}
