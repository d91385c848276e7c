// The card data's row of every region kind.
#include "content/cardfiles/RegionContentKinds.h"

#include "content/cardfiles/ACFBinaryFile.h"
#include "content/matrices/ClockBinaryMatrixInfo.h"
#include "content/matrices/DialBinaryMatrixInfo.h"
#include "content/matrices/DynamicBinaryMatrixInfo.h"
#include "content/matrices/DynamicTextMatrix.h"
#include "content/matrices/HyperTextMatrixInfo.h"
#include "content/matrices/TempretureBinaryMatrixInfo.h"
#include "content/matrices/TimingBinaryMatrixInfo.h"
#include "core/Exception.h"
#include "core/language/TLanguageHandler.h"
#include "model/regions/RegionKinds.h"
#include "model/regions/TClockRegionInfo.h"
#include "model/regions/TFlashTextRegionInfo.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TTempretureRegionInfo.h"
#include "model/regions/TTextRegionInfo.h"
#include "model/regions/TTimingRegionInfo.h"
#include "model/regions/TWatchRegionInfo.h"

namespace {

// The region as the class its type code names; a region of another class under that code
// would be read as no source and silently left out, so it is refused.
template <typename T> const T& RegionAs(const TRegionInfo& region)
{
    const T* typed = dynamic_cast<const T*>(&region);
    if (!typed)
        throw Exception(TLanguageHandler::Current().GetMessageFmt(
                            QStringLiteral("Comm.RegionTypeMismatch"),
                            QStringLiteral(u"区域 %s 的类型与其内容不符。"), {region.Name()}),
                        QStringLiteral("type code %1").arg(int(region.RegionType())));
    return *typed;
}

// Kinds whose matrix reads the region itself.
template <typename T>
std::unique_ptr<BinaryMatrixInfo> ResultOf(const TRegionInfo& region,
                                           const TRegionContentKind::ResultMaker& make)
{
    return make(MatrixSource(&RegionAs<T>(region)));
}

// The flash-text matrix reads a value taken from the region.
std::unique_ptr<BinaryMatrixInfo> FlashTextResult(const TRegionInfo& region,
                                                  const TRegionContentKind::ResultMaker& make)
{
    const DynamicTextSource source =
        DynamicTextMatrix::SourceOf(RegionAs<TFlashTextRegionInfo>(region));
    return make(MatrixSource(&source));
}

template <typename File, typename Result>
std::unique_ptr<ACFBinaryFile> FileOf(const BinaryMatrixInfo* result)
{
    return std::make_unique<File>(dynamic_cast<const Result*>(result));
}

// A background result is no flash text's.
std::unique_ptr<ACFBinaryFile> FlashTextFile(const BinaryMatrixInfo* result)
{
    const auto* dynamic = dynamic_cast<const DynamicBinaryMatrixInfo*>(result);
    return std::make_unique<DynamicTextACFBinaryFile>(
        dynamic && !dynamic->IsBackground() ? dynamic : nullptr);
}

Exception UnsupportedRegion()
{
    return Exception(TLanguageHandler::Current().GetMessage(
        QStringLiteral("Comm.UnsupportedRegionType"), QStringLiteral(u"不支持的区域类型。")));
}

} // namespace

namespace RegionContentKinds {

const QList<TRegionContentKind>& All()
{
    static const QList<TRegionContentKind> kinds = {
        {rtText, mtText, &ResultOf<TTextRegionInfo>,
         &FileOf<TeleTextACFBinaryFile, HyperTextMatrixInfo>},
        {rtPicture, mtTeleText, &ResultOf<TPictureRegionInfo>,
         &FileOf<TeleTextACFBinaryFile, HyperTextMatrixInfo>},
        {rtClock, mtClock, &ResultOf<TClockRegionInfo>,
         &FileOf<ClockACFBinaryFile, ClockBinaryMatrixInfo>},
        {rtWatch, mtDial, &ResultOf<TWatchRegionInfo>,
         &FileOf<DialACFBinaryFile, DialBinaryMatrixInfo>},
        {rtFlashText, mtDynamicText, &FlashTextResult, &FlashTextFile},
        {rtTiming, mtTiming, &ResultOf<TTimingRegionInfo>,
         &FileOf<TimingACFBinaryFile, TimingBinaryMatrixInfo>},
        {rtTempreture, mtTempreture, &ResultOf<TTempretureRegionInfo>,
         &FileOf<TempretureACFBinaryFile, TempretureBinaryMatrixInfo>},
    };
    return kinds;
}

const TRegionContentKind& Get(int typeCode)
{
    if (const TRegionContentKind* kind = RegionKinds::FindRow(All(), typeCode))
        return *kind;
    throw UnsupportedRegion();
}

} // namespace RegionContentKinds
