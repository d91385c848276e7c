// Dial faces and hand frames for the card's own watch drawing.
#include "content/matrices/DialMatrix.h"

#include "content/matrices/ClockMatrix.h"
#include "core/Exception.h"
#include "core/color/TColorFilter.h"
#include "model/regions/TWatchRegionInfo.h"
#include "render/makers/TWatchMaker.h"
#include "core/language/TLanguageHandler.h"

#include <QPainter>

// Drawn with QPainter's default source-over mode, so a fully transparent pixel ends up exactly the
// background colour and partly transparent ones blend with it. The result keeps the frame's size.
QImage DialMatrix::OpaqueOn(const QImage& frame, TLedColor background)
{
    QImage opaque(frame.size(), QImage::Format_ARGB32);
    opaque.fill(background.Argb());
    QPainter painter(&opaque);
    painter.drawImage(0, 0, frame);
    return opaque;
}

std::unique_ptr<BinaryMatrixInfo> DialMatrix::Build(const MatrixSource& source, quint8 colorMode,
                                                    const QRect&)
{
    const TWatchRegionInfo* region = MatrixSourceAs<TWatchRegionInfo>(source);
    if (!region)
        return nullptr;
    // Read again at each build, so a changed filter background is picked up.
    SetBackColor(ColorFilter().BackgroundColor());
    const TLedColor back = BackColor();
    const QString& name = region->Name();
    const FlashBorderSettings border = ClockMatrix::BorderOf(*region);

    auto result = std::make_unique<DialBinaryMatrixInfo>();
    const TTimeDelt& delt = region->TimeDelt();
    result->SetTimeOffset(
        ClockMatrix::TimeOffsetOf(delt.Sign, delt.Hours, delt.Minutes, delt.Seconds, name));

    // The card reads 60 frames of each hand after the face: a dial with no room to draw them
    // would give a file without its hand tables, so it is refused.
    const QRect content = region->GetContentRect();
    if (content.width() <= 0 || content.height() <= 0)
        throw Exception(
            TLanguageHandler::Current().GetMessageFmt(
                QStringLiteral("Comm.DialWithoutRoom"),
                QStringLiteral(u"区域 %s 的表盘没有显示空间（%d x %d），请放大区域或减小边框。"),
                {name, content.width(), content.height()}),
            QStringLiteral("empty dial content area in region %1").arg(name));

    // A copy of the region's settings with the filter replaced, so the maker draws with this
    // matrix's current filter.
    WatchSettings settings = region->GetWatchSettings();
    settings.Filter = ColorFilter();
    // Sized to the content rect, which the check above has made non-empty.
    const TWatchMaker maker(settings, content.width(), content.height());
    // With no face frame, the face words stay unset.
    if (std::unique_ptr<TLedBitmap> face = maker.MakeFaceFrame())
        result->SetFaceWords(
            std::make_unique<WordList>(ConvertFrame(OpaqueOn(*face, back), back, colorMode)));

    // A null frame still adds an empty WordList, so each word list stays index-aligned with its
    // rectangle list.
    const auto convert = [&](const TAutoFreeList<TLedBitmap>& frames, WordLists& words) {
        for (const TLedBitmap* frame : frames)
            words.Add(std::make_unique<WordList>(
                frame ? ConvertFrame(OpaqueOn(*frame, back), back, colorMode) : WordList()));
    };
    // Each maker call fills the given rectangle list and returns the frames in the same order.
    convert(maker.MakeHourHandFrames(result->HourRects()), *result->HourWords());
    convert(maker.MakeMinuteHandFrames(result->MinuteRects()), *result->MinuteWords());
    convert(maker.MakeSecondHandFrames(result->SecondRects()), *result->SecondWords());
    // Checked only after all three hands are made; the first hand with a wrong count is the one
    // named.
    for (const QList<RECTANGULARPARADCB>* hand :
         {&result->HourRects(), &result->MinuteRects(), &result->SecondRects()})
        if (hand->size() != kHandFrames)
            throw Exception(TLanguageHandler::Current().GetMessageFmt(
                                QStringLiteral("Comm.DialHandsUnavailable"),
                                QStringLiteral(u"区域 %s 的表盘指针无法生成。"), {name}),
                            QStringLiteral("%1 hand frames instead of %2 in region %3")
                                .arg(hand->size())
                                .arg(kHandFrames)
                                .arg(name));

    // The region frame uses the whole region rect, while the dial used only the content rect.
    SetRegionFrame(*result, region->GetRect(), border, colorMode, name);
    return result;
}
