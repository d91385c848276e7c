// The content container.
#include "content/cardfiles/RCFBinaryFile.h"

#include "content/cardfiles/ACFBinaryFile.h"
#include "content/cardfiles/BCFBinaryFile.h"
#include "content/cardfiles/PCFBinaryFile.h"
#include "content/cardfiles/RegionContentKinds.h"
#include "content/matrices/DynamicBinaryMatrixInfo.h"
#include "core/Exception.h"
#include "core/cardfiles/DataStructBinaryWriter.h"
#include "core/language/TLanguageHandler.h"

namespace {

// Each member also costs one directory entry: a 4-byte offset and a 16-byte name.
constexpr qint64 kEntrySize = 20;

QByteArray BytesOf(BinaryFileBase& file)
{
    return file.MakeBytes();
}

} // namespace

MatrixType RCFBinaryFile::MatrixTypeOf(int regionType)
{
    return RegionContentKinds::Get(regionType).Matrix;
}

std::unique_ptr<ACFBinaryFile> RCFBinaryFile::MakeContentFile(int regionType,
                                                              const BinaryMatrixInfo* result)
{
    return RegionContentKinds::Get(regionType).MakeContentFile(result);
}

RCFBinaryFile::RCFBinaryFile(const QList<ContentProgram>& programs, WordOrders orders)
    : BinaryFileBase(QByteArrayLiteral("RCF")), mOrders(orders)
{
    // The size starts with the 2-byte member count; AddMember adds each member's bytes plus 20, so
    // one 100-byte member gives 2 + 120 = 122.
    SetContentSize(2);
    QList<ProgramPlayValues> plays;
    for (const ContentProgram& program : programs)
        plays.append(program.Play);

    // The catalogue chooses the program and background names; both lists are indexed by program
    // position below.
    CCFBinaryFile catalogue(plays);
    mFileNames.CatalogueName = CCFBinaryFile::FileName();
    mFileNames.PcfFileNames = catalogue.PcfFileNames();
    mFileNames.BcfFileNames = catalogue.BcfFileNames();
    AddMember(mFileNames.CatalogueName, catalogue);

    for (int i = 0; i < programs.size(); ++i) {
        const ContentProgram& program = programs[i];
        // The program file takes ownership of the program's result, if there is one.
        PCFBinaryFile programFile(i, int(program.Regions.size()),
                                  program.MakeProgramResult ? program.MakeProgramResult()
                                                            : nullptr);
        // Names are appended for every region, so RegionFileNames[i][j] always matches region j,
        // even when that region writes no member.
        mFileNames.RegionFileNames.append(programFile.RegionFileNames());
        AddMember(mFileNames.PcfFileNames[i], programFile);

        // A background member is added only when the background is enabled, a maker is set and the
        // maker returns a result; the catalogue's background name is kept in any case.
        if (program.EnabledDynamicBackground && program.MakeBackground) {
            const std::unique_ptr<DynamicBinaryMatrixInfo> background = program.MakeBackground();
            if (background) {
                BCFBinaryFile backgroundFile(background.get());
                AddMember(mFileNames.BcfFileNames[i], backgroundFile);
            }
        }

        for (int j = 0; j < program.Regions.size(); ++j) {
            const ContentRegion& region = program.Regions[j];
            // Empty regions keep their name but add no member.
            if (region.Empty)
                continue;
            MatrixTypeOf(region.Type); // an unknown type fails before any result is made
            const std::unique_ptr<BinaryMatrixInfo> result =
                region.MakeResult ? region.MakeResult() : nullptr;
            // A region whose maker is missing or returns null is silently left out.
            if (!result)
                continue;
            // The file borrows the result, which lives until AddMember has made the bytes.
            const std::unique_ptr<ACFBinaryFile> file = MakeContentFile(region.Type, result.get());
            AddMember(mFileNames.RegionFileNames[i][j], *file);
        }
    }
}

void RCFBinaryFile::AddMember(const QString& name, BinaryFileBase& file)
{
    QByteArray bytes;
    // Both lists get one entry per call, so Members and SecondMembers stay the same length and in
    // the same order as the names.
    if (mOrders.BothWordOrders) {
        // Built once with words most significant byte first; the other order differs only
        // inside the word areas, whose byte pairs are swapped.
        QList<WordArea> areas;
        // The first list is forced to most-significant-byte-first words, so the swapped copy is
        // always the little-endian one.
        file.SetBigEndianWords(true);
        bytes = file.MakeBytes(&areas);
        mSecondMembers.append(ByteArrayWriteBuffer::SwapWordAreas(bytes, areas));
    } else {
        file.SetBigEndianWords(mOrders.BigEndianWords);
        bytes = BytesOf(file);
    }
    // The size is counted once per member, since swapping bytes does not change the length.
    mContentSize += bytes.size() + kEntrySize;
    mMembers.append(std::move(bytes));
    mNames.append(name);
}

const QList<QByteArray>& RCFBinaryFile::Written() const
{
    // SetUseSecondMembers alone has no effect unless both orders were built.
    return mOrders.BothWordOrders && mUseSecondMembers ? mSecondMembers : mMembers;
}

QByteArray RCFBinaryFile::MakeContainer(bool bigEndianWords)
{
    if (!mOrders.BothWordOrders)
        throw Exception(TLanguageHandler::Current().GetMessage(
            QStringLiteral("Comm.ContainerOneWordOrder"),
            QStringLiteral(u"内容包只以一种字序生成，不能写出两种字序的文件。")));
    // The switch is undone on both the normal and the error path, so the caller's choice of list
    // survives a failed write.
    const bool saved = mUseSecondMembers;
    mUseSecondMembers = !bigEndianWords;
    QByteArray bytes;
    try {
        bytes = MakeBytes();
    } catch (...) {
        mUseSecondMembers = saved;
        throw;
    }
    mUseSecondMembers = saved;
    return bytes;
}

qint64 RCFBinaryFile::GetContentSize() const
{
    qint64 total = 0;
    // Only the first list is summed; when both orders are built the second has the same sizes.
    for (const QByteArray& member : mMembers)
        total += member.size();
    return total;
}

void RCFBinaryFile::ReadBody(IBuffer&)
{
    throw ENotImplemented(QStringLiteral("NotImplemented"));
}

void RCFBinaryFile::WriteBody(IBuffer& buffer)
{
    const QList<QByteArray>& members = Written();
    // The count is written as a 16-bit word, and entry i must pair with member i.
    if (members.size() != mNames.size() || members.size() > 0xFFFF)
        throw Exception(TLanguageHandler::Current().GetMessageFmt(
            QStringLiteral("Comm.ContainerMembersWithoutNames"),
            QStringLiteral(u"内容包的成员 %d 个与名称 %d 个不符。"),
            {int(members.size()), int(mNames.size())}));
    buffer.PutInt16(quint32(mNames.size()));
    QList<qint64> entries;
    // All entries are written first and their positions kept, then the members follow in the same
    // order.
    for (const QString& name : mNames) {
        entries.append(buffer.Position());
        FILEPARADCB entry;
        entry.SetName(name);
        DataStructBinaryWriter::WriteFileEntry(buffer, entry);
    }
    for (qsizetype i = 0; i < members.size(); ++i) {
        // Entry i is patched right before member i's bytes are put, which ties the entry to where
        // that member begins.
        PatchOffset(buffer, entries[i]);
        buffer.PutBytes(members[i]);
    }
}
