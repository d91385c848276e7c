// The card data's registry of region kinds, filled at start-up by the program's table of kinds,
// and the flash text's own result and file.
#include "content/cardfiles/RegionContentKinds.h"

#include "content/cardfiles/ACFBinaryFile.h"
#include "content/matrices/DynamicBinaryMatrixInfo.h"
#include "content/matrices/DynamicTextMatrix.h"
#include "core/Exception.h"
#include "core/language/TLanguageHandler.h"
#include "model/regions/RegionKinds.h"
#include "model/regions/TFlashTextRegionInfo.h"

namespace {

QList<TRegionContentKind>& Kinds()
{
    // One list is shared by every caller; it is built on first use, so a start-up Register call
    // finds it ready.
    static QList<TRegionContentKind> kinds;
    return kinds;
}

// The error is returned by value, for Get to throw.
Exception UnsupportedRegion()
{
    return Exception(TLanguageHandler::Current().GetMessage(
        QStringLiteral("Comm.UnsupportedRegionType"), QStringLiteral(u"不支持的区域类型。")));
}

} // namespace

namespace RegionContentKinds {

const QList<TRegionContentKind>& All()
{
    return Kinds();
}

const TRegionContentKind& Get(int typeCode)
{
    // A type code that was never registered, or was unregistered, raises the unsupported-type
    // error.
    if (const TRegionContentKind* kind = RegionKinds::FindRow(All(), typeCode))
        return *kind;
    throw UnsupportedRegion();
}

void Register(const TRegionContentKind& kind)
{
    // PutRow adds the kind, or replaces the row that has the same type code.
    RegionKinds::PutRow(Kinds(), kind);
}

void Unregister(int typeCode)
{
    RegionKinds::RemoveRow(Kinds(), typeCode);
}

void RefuseRegion(const TRegionInfo& region)
{
    // The user message names the region; the second argument carries the type code.
    throw Exception(TLanguageHandler::Current().GetMessageFmt(
                        QStringLiteral("Comm.RegionTypeMismatch"),
                        QStringLiteral(u"区域 %s 的类型与其内容不符。"), {region.Name()}),
                    QStringLiteral("type code %1").arg(int(region.RegionType())));
}

std::unique_ptr<BinaryMatrixInfo> FlashTextResult(const TRegionInfo& region,
                                                  const TRegionContentKind::ResultMaker& make)
{
    // A region of another class goes to RefuseRegion, which never returns, so flashText is not
    // null past this point.
    const auto* flashText = dynamic_cast<const TFlashTextRegionInfo*>(&region);
    if (!flashText)
        RefuseRegion(region);
    // The source is local to this call, so make runs while it still exists.
    const DynamicTextSource source = DynamicTextMatrix::SourceOf(*flashText);
    return make(MatrixSource(&source));
}

std::unique_ptr<ACFBinaryFile> FlashTextFile(const BinaryMatrixInfo* result)
{
    // A result that is not dynamic, or that is a background, is passed as null, so the file raises
    // its own missing-result error.
    const auto* dynamic = dynamic_cast<const DynamicBinaryMatrixInfo*>(result);
    return std::make_unique<DynamicTextACFBinaryFile>(
        dynamic && !dynamic->IsBackground() ? dynamic : nullptr);
}

} // namespace RegionContentKinds
