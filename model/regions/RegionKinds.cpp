// The model's row of every region kind.
#include "model/regions/RegionKinds.h"

#include "model/regions/TClockRegionInfo.h"
#include "model/regions/TFlashTextRegionInfo.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TTempretureRegionInfo.h"
#include "model/regions/TTextRegionInfo.h"
#include "model/regions/TTimingRegionInfo.h"
#include "model/regions/TWatchRegionInfo.h"

namespace {
template <typename T>
std::unique_ptr<TRegionInfo> MakeKind(std::unique_ptr<IRegionPreview> preview, int maxHeight,
                                      int maxWidth, const TRegionBaseInfo* place)
{
    return std::make_unique<T>(std::move(preview), maxHeight, maxWidth, nullptr, place);
}

using Card = TCardModelInfo;
} // namespace

namespace RegionKinds {

const QList<TRegionKind>& All()
{
    static const QList<TRegionKind> kinds = {
        {rtText, "Messages.RegionNameText", u"字幕%d", &MakeKind<TTextRegionInfo>, &Card::MaxText,
         &Card::TextEnabled},
        {rtPicture, "Messages.RegionNamePicture", u"图文%d", &MakeKind<TPictureRegionInfo>,
         &Card::MaxPicture, &Card::PictureEnabled},
        {rtClock, "Messages.RegionNameClock", u"时钟%d", &MakeKind<TClockRegionInfo>,
         &Card::MaxClock, &Card::ClockEnabled},
        {rtWatch, "Messages.RegionNameWatch", u"表盘%d", &MakeKind<TWatchRegionInfo>,
         &Card::MaxWatch, &Card::WatchEnabled},
        {rtFlashText, "Messages.RegionNameFlashText", u"炫动字%d", &MakeKind<TFlashTextRegionInfo>,
         &Card::MaxFlashText, &Card::FlashTextEnabled},
        {rtTiming, "Messages.RegionNameTiming", u"计时%d", &MakeKind<TTimingRegionInfo>,
         &Card::MaxTiming, nullptr},
        {rtTempreture, "Messages.RegionNameTempreture", u"温度%d", &MakeKind<TTempretureRegionInfo>,
         &Card::MaxTempreture, nullptr},
    };
    return kinds;
}

const TRegionKind* Find(int typeCode)
{
    return FindRow(All(), typeCode);
}

} // namespace RegionKinds
