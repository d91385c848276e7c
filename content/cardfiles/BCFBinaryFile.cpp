// The background file.
#include "content/cardfiles/BCFBinaryFile.h"

#include "content/cardfiles/ACFBinaryFile.h"
#include "content/matrices/DynamicBinaryMatrixInfo.h"
#include "core/Exception.h"
#include "core/language/TLanguageHandler.h"

// Background --------------------------------------------------------------------------------

BCFBinaryFile::BCFBinaryFile(const DynamicBinaryMatrixInfo* matrix)
    : BinaryFileBase(QByteArrayLiteral("BCF")), mMatrix(matrix)
{
    // Checked before Size is read, so a missing background raises its message instead of
    // dereferencing null.
    if (!matrix)
        throw Exception(
            TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.BackgroundMatrixMissing"),
                                                   QStringLiteral(u"背景二进制模型参数没有设置")));
    SetContentSize(matrix->Size());
}

void BCFBinaryFile::ReadBody(IBuffer&)
{
    throw ENotImplemented(QStringLiteral("NotImplemented"));
}

// Same tables as a kind-7 region, but with no kind code, rectangle or border. A 16-bit zero leads,
// a zero byte stands where kind 7 writes its stay, and no border words follow the tables.
void BCFBinaryFile::WriteBody(IBuffer& buffer)
{
    const DynamicBinaryMatrixInfo& m = *mMatrix;
    buffer.PutInt16(0);
    buffer.PutInt16(m.FrameCount());
    buffer.PutInt16(quint32(m.Elements().size()));
    buffer.PutInt16(quint32(m.Icons().size()));
    buffer.PutByte(m.Speed());
    buffer.PutByte(0);
    // Both placeholder positions go to DynamicTables::Write, which patches each as its table
    // begins.
    const qint64 elementTableAt = buffer.Position();
    buffer.PutInt32(0);
    const qint64 iconTableAt = buffer.Position();
    buffer.PutInt32(0);
    DynamicTables::Write(buffer, m, elementTableAt, iconTableAt);
}
