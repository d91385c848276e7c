// The program file.
#include "content/cardfiles/PCFBinaryFile.h"

#include "content/matrices/BinaryMatrixInfo.h"
#include "core/Exception.h"
#include "core/cardfiles/DataStructBinaryWriter.h"
#include "core/language/TLanguageHandler.h"

namespace {

// When a program has no result, its border part is taken as kProgramFixed bytes; each region name
// takes kName16 bytes.
constexpr qint64 kProgramFixed = 10;
constexpr qint64 kName16 = 16;

} // namespace

// Program -----------------------------------------------------------------------------------

PCFBinaryFile::PCFBinaryFile(int programIndex, int regionCount,
                             std::unique_ptr<BinaryMatrixInfo> matrix)
    : BinaryFileBase(QByteArrayLiteral("PCF")), mProgramIndex(programIndex),
      mRegionCount(regionCount), mMatrix(std::move(matrix))
{
    // The count is written as a 16-bit word, so it is checked before anything is sized.
    if (regionCount < 0 || regionCount > 0xFFFF)
        throw Exception(TLanguageHandler::Current().GetMessageFmt(
            QStringLiteral("Comm.InvalidRegionCount"), QStringLiteral(u"节目的区域数 %s 无效。"),
            {QString::number(regionCount)}));
    // The content size is the border part plus 16 bytes per region: with no result and 3 regions
    // it is 10 + 48 = 58.
    const qint64 border = mMatrix ? qint64(mMatrix->Size()) : kProgramFixed;
    SetContentSize(border + kName16 * regionCount);
}

PCFBinaryFile::~PCFBinaryFile() = default;

QStringList PCFBinaryFile::RegionFileNames() const
{
    QStringList names;
    // Names come from the indices alone, so a name is listed for every region, empty or not.
    for (int j = 0; j < mRegionCount; ++j)
        names << RegionFileName(mProgramIndex, j);
    return names;
}

void PCFBinaryFile::ReadBody(IBuffer&)
{
    throw ENotImplemented(QStringLiteral("NotImplemented"));
}

void PCFBinaryFile::WriteBody(IBuffer& buffer)
{
    buffer.PutInt16(quint32(mRegionCount));
    // The border's position is kept and handed to PatchOffset once the names are written.
    const qint64 borderAt = buffer.Position();
    // Without a result, a default-constructed border record is written, and no word lists follow.
    DataStructBinaryWriter::WriteBorderPara(buffer, mMatrix ? mMatrix->Border() : BORDERPARADCB());
    for (int j = 0; j < mRegionCount; ++j)
        DataStructBinaryWriter::WriteName16(buffer, RegionFileName(mProgramIndex, j));
    PatchOffset(buffer, borderAt);
    if (mMatrix)
        WriteWordLists(buffer, mMatrix->BorderWords());
}

