// Text regions: the single-line layout's slices converted page by page, with the region's
// display settings and the extents its alignment gives.
#include "content/matrices/TextMatrix.h"

#include "content/matrices/ClockMatrix.h"
#include "core/Exception.h"
#include "core/color/TColorFilter.h"
#include "model/regions/TRegionDisplayInfo.h"
#include "model/regions/TTextRegionInfo.h"
#include "render/effects/dynamic/DynamicEffect.h"
#include "core/language/TLanguageHandler.h"
#include "core/language/TextSection.h"

#include <algorithm>

namespace HyperTextPages {

// Accepts 0 through 65535; -1 or 65536 throws with the region's name and the value.
quint16 ExtentField(int value, const QString& regionName)
{
    if (value < 0 || value > 0xFFFF)
        throw Exception(
            TLanguageHandler::Current().GetMessageFmt(
                QStringLiteral("Comm.PageExtentOutOfRange"),
                QStringLiteral(u"区域 %s 的页面范围为 %s，超出控制卡允许的 0 到 65535。"),
                {regionName, QString::number(value)}),
            QStringLiteral("page extent %1 in region %2").arg(value).arg(regionName));
    return quint16(value);
}

// Once the count check passes, a page is always appended. A drawn page is converted as it is, and
// a missing one becomes a background-filled blank of `size`. With neither a usable page nor a
// positive size, the page gets an empty word list. The extents are checked only at the append,
// after the conversion.
void AddPage(MatrixBase& matrix, HyperTextMatrixInfo& result, const TLedBitmap* page,
             const QSize& size, const SHOWPARADCB& show, int extentX, int extentY, int colorMode,
             const QString& regionName)
{
    // The card counts pages in 16 bits: the page past the last it can count is refused before
    // any of it is made.
    if (result.PageCount() >= kMaxPages)
        throw Exception(
            TLanguageHandler::Current().GetMessageFmt(
                QStringLiteral("Comm.TooManyPages"),
                QStringLiteral(u"区域 %s 的页数超过控制卡允许的 65535 页。"), {regionName}),
            QStringLiteral("more than %1 pages in region %2").arg(kMaxPages).arg(regionName));
    const TLedColor background = matrix.ColorFilter().BackgroundColor();
    QImage frame;
    if (page && !page->isNull()) {
        frame = *page;
    } else if (size.width() > 0 && size.height() > 0) {
        // A page the maker could not draw goes to the card empty, so the pages keep their
        // places and extents.
        frame = QImage(size, QImage::Format_ARGB32);
        frame.fill(background.Argb());
    }
    auto words = std::make_unique<WordList>();
    // A null frame (no page and a zero or negative size) skips the conversion but still adds the
    // page record.
    if (!frame.isNull()) {
        MakeOpaqueOnBackground(frame);
        matrix.ConvertFrame(frame, background, colorMode, *words);
    }
    result.AddPage(
        show, std::move(words),
        SHOWPARAEXDCB::Create(ExtentField(extentX, regionName), ExtentField(extentY, regionName)));
}

// The extent is the page's own size. For no page it is `size` with negative sides raised to 0, so
// (-1, 10) gives (0, 10); the blank itself is still made from `size`.
void AddWholePage(MatrixBase& matrix, HyperTextMatrixInfo& result, const TLedBitmap* page,
                  const QSize& size, const SHOWPARADCB& show, int colorMode,
                  const QString& regionName)
{
    const QSize extent = page && !page->isNull() ? page->size() : size.expandedTo(QSize(0, 0));
    AddPage(matrix, result, page, size, show, extent.width(), extent.height(), colorMode,
            regionName);
}

} // namespace HyperTextPages

// Without rich-text info the alignments keep their defaults, 0 (left) and 1.
TextMatrixSource TextMatrix::SourceOf(const TTextRegionInfo& region)
{
    TextMatrixSource source;
    source.RegionName = region.Name();
    source.Rect = region.GetRect();
    source.Border = ClockMatrix::BorderOf(region);
    source.Rtf = region.Rtf();
    if (const TRtfInfo* rtf = region.RtfInfo()) {
        source.HorzAlignment = rtf->HorzAlignment();
        source.VertAlignment = rtf->VertAlignment();
    }
    const TRegionDisplayInfo* display = region.DisplayInfo();
    source.EffectCode = display->GetEffectCode();
    source.Speed = display->GetSpeed();
    source.Delay = display->GetStayTime();
    return source;
}

// Take 3 pages of 100 pixels and a 30-pixel tail. Left gives 100, 100, 70; right gives 70, 100,
// 100; centred gives 85, 100, 85. A single page is both first and last, so centred it loses the
// half only once (85). Any other alignment code keeps every page at 100.
int TextMatrix::PageExtentX(int index, int count, int width, int tailWidth, int horzAlignment)
{
    const bool first = index == 0;
    const bool last = index == count - 1;
    int x = width;
    switch (horzAlignment) {
    case 0:
        if (last)
            x = width - tailWidth;
        break;
    case 1:
        if (first)
            x = width - tailWidth;
        break;
    case 2:
        if (first || last)
            x = width - tailWidth / 2;
        break;
    default:
        break;
    }
    // A tail wider than the page would give a negative extent; it becomes 0.
    return std::max(x, 0);
}

// Height 32 with text 16 gives 8 + 16 = 24. Text taller than the page lowers it: height 16 with
// text 20 gives -2 + 20 = 18.
int TextMatrix::PageExtentY(int height, int textHeight)
{
    return (height - textHeight) / 2 + textHeight;
}

// A TextMatrixSource is taken as is and a TTextRegionInfo goes through SourceOf; any other source
// gives null.
std::unique_ptr<BinaryMatrixInfo> TextMatrix::Build(const MatrixSource& source, quint8 colorMode,
                                                    const QRect&)
{
    TextMatrixSource region;
    if (const auto* plain = MatrixSourceAs<TextMatrixSource>(source))
        region = *plain;
    else if (const auto* info = MatrixSourceAs<TTextRegionInfo>(source))
        region = SourceOf(*info);
    else
        return nullptr;
    const QString& name = region.RegionName;

    auto result = std::make_unique<HyperTextMatrixInfo>();
    SetRegionFrame(*result, region.Rect, region.Border, colorMode, name);
    const QRect inner = GetInnerRect(region.Rect, region.Border);

    // For the continuous left and up moves the stay byte is 0, whatever the region's delay.
    const bool continuous = region.EffectCode == TRegionDisplayInfo::kContinuousLeftCode ||
                            region.EffectCode == TRegionDisplayInfo::kContinuousUpCode;
    // Effect and speed must each fit a byte. ToByteField refuses them naming the translated field
    // label and the region.
    const SHOWPARADCB show = SHOWPARADCB::Create(
        ToByteField(region.EffectCode,
                    TextSection::Messages().Text(QStringLiteral("Comm.FieldEffect"),
                                                 QStringLiteral(u"特效")),
                    name),
        0,
        ToByteField(region.Speed,
                    TextSection::Messages().Text(QStringLiteral("Comm.FieldSpeed"),
                                                 QStringLiteral(u"速度")),
                    name),
        StayByte(continuous ? 0 : region.Delay, name));

    // The maker and its pages are freed on every way out, errors included.
    const std::unique_ptr<IRichTextMaker> maker = mMakers(true, true, ColorFilter());
    maker->LoadRtf(region.Rtf, inner.width(), inner.height(), false);
    const int tail = maker->GetTailWidth();
    // A maker that reports no text height falls back to the inner height. A page as high as the
    // inner rectangle then gets that height as its y extent.
    int textHeight = maker->GetTextHeight();
    if (textHeight <= 0)
        textHeight = inner.height();

    // Each slice is converted as it comes, so a long text holds a few of its slices at once.
    maker->TakeScrollPages(region.VertAlignment, [&](int i, int count, const TLedBitmap* page) {
        // A missing page is measured as the inner rectangle, the same size AddPage gives its
        // blank.
        const QSize size = page && !page->isNull() ? page->size() : inner.size();
        HyperTextPages::AddPage(*this, *result, page, inner.size(), show,
                                PageExtentX(i, count, size.width(), tail, region.HorzAlignment),
                                PageExtentY(size.height(), textHeight), colorMode, name);
    });
    return result;
}
