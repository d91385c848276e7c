// The region content files.
#include "content/cardfiles/ACFBinaryFile.h"

#include "content/matrices/ClockBinaryMatrixInfo.h"
#include "content/matrices/DialBinaryMatrixInfo.h"
#include "content/matrices/DynamicBinaryMatrixInfo.h"
#include "content/matrices/HyperTextMatrixInfo.h"
#include "content/matrices/TempretureBinaryMatrixInfo.h"
#include "content/matrices/TimingBinaryMatrixInfo.h"
#include "core/Exception.h"
#include "core/cardfiles/DataStructBinaryWriter.h"
#include "core/language/TLanguageHandler.h"
#include "core/language/TextSection.h"

#include <QList>

namespace {

// Four one-byte fields, 4 bytes in all, in the order width, height, width2, height2. Clock, timing
// and temperature bodies write one before a glyph set's position and placeholder.
void WriteCell(IBuffer& buffer, quint8 width, quint8 height, quint8 width2, quint8 height2)
{
    buffer.PutByte(width);
    buffer.PutByte(height);
    buffer.PutByte(width2);
    buffer.PutByte(height2);
}

// Two 16-bit fields, X then Y, so each point takes 4 bytes.
void WritePoint(IBuffer& buffer, const MatrixPoint& point)
{
    buffer.PutInt16(point.X);
    buffer.PutInt16(point.Y);
}

// Copies each byte of the offset in order, as many as TimeOffsetBytes holds, with no count before
// them.
void WriteTimeOffset(IBuffer& buffer, const TimeOffsetBytes& offset)
{
    for (quint8 byte : offset)
        buffer.PutByte(byte);
}

// A frame list's rectangles, each followed by a placeholder for its words.
QList<qint64> WriteFrameTable(IBuffer& buffer, const QList<RECTANGULARPARADCB>& rects)
{
    // The returned positions are those of the placeholders, in rectangle order, so WritePages can
    // match the i-th with the i-th word list. For two rectangles the table is rect, 4 zero bytes,
    // rect, 4 zero bytes, and the list holds the positions of the two zero fields.
    QList<qint64> offsets;
    for (const RECTANGULARPARADCB& rect : rects) {
        DataStructBinaryWriter::WriteRect(buffer, rect);
        offsets.append(buffer.Position());
        buffer.PutInt32(0);
    }
    return offsets;
}

// A null word list counts as zero lists, so it passes only when there are no records. 0 records
// with null passes, while 3 records with 2 lists raises with the detail "3 records, 2 word lists".
// Every caller checks before writing the tables whose records it counts.
void CheckParallel(qint64 records, const WordLists* words, const QString& what)
{
    const qint64 lists = words ? qint64(words->Count()) : 0;
    if (records != lists)
        throw Exception(TLanguageHandler::Current().GetMessageFmt(
                            QStringLiteral("Comm.RecordsWithoutGlyphs"),
                            QStringLiteral(u"区域内容的%s记录 %d 个与字模 %d 组不符。"),
                            {what, records, lists}),
                        QStringLiteral("%1 records, %2 word lists").arg(records).arg(lists));
}

} // namespace

// Hands the base the tag ACF. The body length is set later by each kind's constructor through
// TakeSize.
ACFBinaryFile::ACFBinaryFile() : BinaryFileBase(QByteArrayLiteral("ACF")) {}

void ACFBinaryFile::ReadBody(IBuffer&)
{
    // No kind can be read back, so every call raises.
    throw ENotImplemented(QStringLiteral("NotImplemented"));
}

// Checked before Size is read, so a missing result raises the kind's own message instead of
// dereferencing null. Each kind calls this from its constructor, so the length is known before any
// body is written.
void ACFBinaryFile::TakeSize(const BinaryMatrixInfo* matrix, const QString& missing)
{
    if (!matrix)
        throw Exception(missing);
    SetContentSize(matrix->Size());
}

// The position is taken before the four zero bytes go out, so it names the placeholder itself.
// PatchOffset later writes the data's position there.
qint64 ACFBinaryFile::WritePlaceholder(IBuffer& buffer)
{
    const qint64 at = buffer.Position();
    buffer.PutInt32(0);
    return at;
}

// Returns the record's start, not the position after it. WriteBorderWords hands exactly this
// position to PatchOffset once the border words are reached.
qint64 ACFBinaryFile::WriteBorderRecord(IBuffer& buffer, const BinaryMatrixInfo& matrix)
{
    const qint64 at = buffer.Position();
    DataStructBinaryWriter::WriteBorderPara(buffer, matrix.Border());
    return at;
}

// Every kind calls this as the last step of WriteBody, so the border words sit at the end of the
// body, after every table and word list.
void ACFBinaryFile::WriteBorderWords(IBuffer& buffer, qint64 borderAt,
                                     const BinaryMatrixInfo& matrix)
{
    PatchOffset(buffer, borderAt);
    WriteWordLists(buffer, matrix.BorderWords());
}

// Both parallel counts are checked before any table byte goes out. Then come the element records,
// the icon records, each element's locus list and the icon words. With 2 elements and 1 icon the
// order is E0, E1, I0, loci of E0, loci of E1, words of I0.
void DynamicTables::Write(IBuffer& buffer, const DynamicBinaryMatrixInfo& matrix,
                          qint64 elementTableAt, qint64 iconTableAt)
{
    // Loci()[i] is read below for each element, so every element needs its own locus list. 3
    // elements with 2 locus lists raises here.
    if (matrix.Loci().size() != matrix.Elements().size())
        throw Exception(TLanguageHandler::Current().GetMessageFmt(
            QStringLiteral("Comm.ElementsWithoutLoci"),
            QStringLiteral(u"动态效果的元素 %d 个与轨迹 %d 组不符。"),
            {int(matrix.Elements().size()), int(matrix.Loci().size())}));
    CheckParallel(
        matrix.Icons().size(), matrix.IconWords(),
        TextSection::Messages().Text(QStringLiteral("Comm.RecordIcon"), QStringLiteral(u"图标")));
    // Patched just before the first element record, so the table offset names where the table
    // begins.
    BinaryFileBase::PatchOffset(buffer, elementTableAt);
    QList<qint64> elementOffsets;
    for (ELEMENTPARADCB element : matrix.Elements()) {
        elementOffsets.append(buffer.Position());
        // The loop works on a copy, so the matrix stays unchanged. The zero is replaced through
        // PatchOffset at this record's position once its locus list is reached.
        element.LocusOffset = 0;
        DataStructBinaryWriter::WriteElementPara(buffer, element);
    }
    // The icon table follows the element table at once, and its offset is patched the same way.
    BinaryFileBase::PatchOffset(buffer, iconTableAt);
    QList<qint64> iconOffsets;
    for (ICOPARADCB icon : matrix.Icons()) {
        iconOffsets.append(buffer.Position());
        // Zeroed on the copy. The record's position is handed to WritePages below along with this
        // icon's words.
        icon.ImageOffset = 0;
        DataStructBinaryWriter::WriteIcoPara(buffer, icon);
    }
    // Locus lists come only after both tables, in element order. Each element's record is patched
    // just before its own list.
    for (qsizetype i = 0; i < elementOffsets.size(); ++i) {
        BinaryFileBase::PatchOffset(buffer, elementOffsets[i]);
        for (const LOCUSPARADCB& locus : matrix.Loci()[i])
            DataStructBinaryWriter::WriteLocusPara(buffer, locus);
    }
    // Icons have no page extents, hence the null list. The icon word count was checked against the
    // icon count above.
    BinaryFileBase::WritePages(buffer, iconOffsets, static_cast<const QList<SHOWPARAEXDCB>*>(nullptr),
                               matrix.IconWords());
}

// Kind 1 ------------------------------------------------------------------------------------

TeleTextACFBinaryFile::TeleTextACFBinaryFile(const HyperTextMatrixInfo* matrix) : mMatrix(matrix)
{
    TakeSize(matrix, TextSection::Messages().Text(QStringLiteral("Comm.TeleTextMatrixMissing"),
                                                  QStringLiteral(u"图文二进制模型参数没有设置")));
}

// Three checks run before any byte: one word list per page, at most 65535 pages for the 16-bit
// count, and one extent per page. After the fixed part come the page table, the pages' data and
// the border words. For example, 70000 pages raise at the second check.
void TeleTextACFBinaryFile::WriteBody(IBuffer& buffer)
{
    const HyperTextMatrixInfo& m = *mMatrix;
    CheckParallel(
        m.PageCount(), m.PageWords(),
        TextSection::Messages().Text(QStringLiteral("Comm.RecordPage"), QStringLiteral(u"页面")));
    if (m.PageCount() > 0xFFFF)
        throw Exception(TLanguageHandler::Current().GetMessageFmt(
            QStringLiteral("Comm.ContentTooManyPages"),
            QStringLiteral(u"区域内容的页数 %d 超过 65535。"), {m.PageCount()}));
    if (m.ShowParaExs().size() != m.PageCount())
        throw Exception(TLanguageHandler::Current().GetMessageFmt(
            QStringLiteral("Comm.PagesWithoutExtents"),
            QStringLiteral(u"区域内容的页面 %d 个与页面范围 %d 个不符。"),
            {m.PageCount(), int(m.ShowParaExs().size())}));
    buffer.PutInt16(kKind);
    DataStructBinaryWriter::WriteRect(buffer, m.Rect());
    const qint64 pageTableAt = WritePlaceholder(buffer);
    const qint64 borderAt = WriteBorderRecord(buffer, m);
    buffer.PutInt16(quint32(m.PageCount()));
    buffer.PutInt16(0);
    buffer.PutInt32(0);
    buffer.PutInt32(0);
    PatchOffset(buffer, pageTableAt);
    QList<qint64> pageOffsets;
    // Each page record is written from a copy with a zero page offset. Its position is kept for
    // WritePages.
    for (SHOWPARADCB show : m.ShowParas()) {
        pageOffsets.append(buffer.Position());
        show.PageOffset = 0;
        DataStructBinaryWriter::WriteShowPara(buffer, show);
    }
    // Passes the record positions together with one extent and one word list per page, as the
    // checks above require.
    WritePages(buffer, pageOffsets, &m.ShowParaExs(), m.PageWords());
    WriteBorderWords(buffer, borderAt, m);
}

// Kind 2 ------------------------------------------------------------------------------------

ClockACFBinaryFile::ClockACFBinaryFile(const ClockBinaryMatrixInfo* matrix) : mMatrix(matrix)
{
    TakeSize(matrix, TextSection::Messages().Text(QStringLiteral("Comm.ClockMatrixMissing"),
                                                  QStringLiteral(u"时钟二进制模型参数没有设置")));
}

// Besides the face placeholder, the fixed part holds one placeholder per glyph set, each right
// after its set's cell sizes and positions. The data then follow as face, date, week, time and
// border, each placeholder patched just before its data.
void ClockACFBinaryFile::WriteBody(IBuffer& buffer)
{
    const ClockBinaryMatrixInfo& m = *mMatrix;
    // Writes a glyph set's four cell sizes. Used for the date, week and time sets.
    const auto cell = [&](const DateTimeCharactersInfo& glyphs) {
        WriteCell(buffer, glyphs.CellWidth(), glyphs.CellHeight(), glyphs.CellWidth2(),
                  glyphs.CellHeight2());
    };
    buffer.PutInt16(kKind);
    DataStructBinaryWriter::WriteRect(buffer, m.Rect());
    const qint64 faceAt = WritePlaceholder(buffer);
    const qint64 borderAt = WriteBorderRecord(buffer, m);
    buffer.PutInt16(ClockBinaryMatrixInfo::kReserved1);
    buffer.PutInt16(ClockBinaryMatrixInfo::kReserved2);
    WriteTimeOffset(buffer, m.TimeOffset());
    buffer.PutInt16(0);
    buffer.PutInt16(m.Flags());
    cell(m.DateGlyphs());
    // One 4-byte point per date position, with no count written before them.
    for (const MatrixPoint& point : m.DatePositions())
        WritePoint(buffer, point);
    const qint64 dateAt = WritePlaceholder(buffer);
    cell(m.WeekGlyphs());
    WritePoint(buffer, m.WeekPosition());
    const qint64 weekAt = WritePlaceholder(buffer);
    cell(m.TimeGlyphs());
    for (const MatrixPoint& point : m.TimePositions())
        WritePoint(buffer, point);
    const qint64 timeAt = WritePlaceholder(buffer);

    // Offsets are absolute, so each is patched right before its data even though the placeholders
    // lie back in the fixed part.
    PatchOffset(buffer, faceAt);
    WriteWords(buffer, m.FaceWords());
    PatchOffset(buffer, dateAt);
    WriteWordLists(buffer, m.DateGlyphs().Glyphs());
    PatchOffset(buffer, weekAt);
    WriteWordLists(buffer, m.WeekGlyphs().Glyphs());
    PatchOffset(buffer, timeAt);
    WriteWordLists(buffer, m.TimeGlyphs().Glyphs());
    WriteBorderWords(buffer, borderAt, m);
}

// Kind 3 ------------------------------------------------------------------------------------

DialACFBinaryFile::DialACFBinaryFile(const DialBinaryMatrixInfo* matrix) : mMatrix(matrix)
{
    TakeSize(matrix, TextSection::Messages().Text(QStringLiteral("Comm.DialMatrixMissing"),
                                                  QStringLiteral(u"表盘二进制模型参数没有设置")));
}

// All three hands are checked for one word list per frame before any byte is written. After the
// time offset come the hour, minute and second frame tables back to back and a 16-bit zero. Then
// follow the face words, each hand's frame words and the border words.
void DialACFBinaryFile::WriteBody(IBuffer& buffer)
{
    const DialBinaryMatrixInfo& m = *mMatrix;
    CheckParallel(m.HourRects().size(), m.HourWords(),
                  TextSection::Messages().Text(QStringLiteral("Comm.RecordHourHand"),
                                               QStringLiteral(u"时针")));
    CheckParallel(m.MinuteRects().size(), m.MinuteWords(),
                  TextSection::Messages().Text(QStringLiteral("Comm.RecordMinuteHand"),
                                               QStringLiteral(u"分针")));
    CheckParallel(m.SecondRects().size(), m.SecondWords(),
                  TextSection::Messages().Text(QStringLiteral("Comm.RecordSecondHand"),
                                               QStringLiteral(u"秒针")));
    buffer.PutInt16(kKind);
    DataStructBinaryWriter::WriteRect(buffer, m.Rect());
    const qint64 faceAt = WritePlaceholder(buffer);
    const qint64 borderAt = WriteBorderRecord(buffer, m);
    const qint64 handsAt = WritePlaceholder(buffer);
    WriteTimeOffset(buffer, m.TimeOffset());
    // Patched right after the time offset, so the hands offset names the start of the hour frame
    // table. The minute and second tables follow it without offsets of their own.
    PatchOffset(buffer, handsAt);
    const QList<qint64> hourOffsets = WriteFrameTable(buffer, m.HourRects());
    const QList<qint64> minuteOffsets = WriteFrameTable(buffer, m.MinuteRects());
    const QList<qint64> secondOffsets = WriteFrameTable(buffer, m.SecondRects());
    buffer.PutInt16(0);
    PatchOffset(buffer, faceAt);
    WriteWords(buffer, m.FaceWords());
    // Hand frames have no page extents.
    const auto* noExtents = static_cast<const QList<SHOWPARAEXDCB>*>(nullptr);
    WritePages(buffer, hourOffsets, noExtents, m.HourWords());
    WritePages(buffer, minuteOffsets, noExtents, m.MinuteWords());
    WritePages(buffer, secondOffsets, noExtents, m.SecondWords());
    WriteBorderWords(buffer, borderAt, m);
}

// Kind 4 ------------------------------------------------------------------------------------

TimingACFBinaryFile::TimingACFBinaryFile(const TimingBinaryMatrixInfo* matrix) : mMatrix(matrix)
{
    TakeSize(matrix, TextSection::Messages().Text(QStringLiteral("Comm.TimingMatrixMissing"),
                                                  QStringLiteral(u"计时二进制模型参数没有设置")));
}

// No count checks run here. The fixed part holds the label widths (one byte each), a zero, the
// flags, the target date-time, the digit cell sizes and position, a digits placeholder, the strip
// size and a strip placeholder. The data follow as face, strip, digit glyphs and border.
void TimingACFBinaryFile::WriteBody(IBuffer& buffer)
{
    const TimingBinaryMatrixInfo& m = *mMatrix;
    const DigitalsInfo& digits = m.Digits();
    buffer.PutInt16(kKind);
    DataStructBinaryWriter::WriteRect(buffer, m.Rect());
    const qint64 faceAt = WritePlaceholder(buffer);
    const qint64 borderAt = WriteBorderRecord(buffer, m);
    for (quint8 width : m.LabelWidths())
        buffer.PutByte(width);
    buffer.PutInt16(0);
    buffer.PutInt16(m.Flags());
    // 16-bit year, then month, day, day of week, hour, minute, second.
    DataStructBinaryWriter::WriteDateTime(buffer, m.Target());
    WriteCell(buffer, digits.CellWidth(), digits.CellHeight(), digits.CellWidth2(),
              digits.CellHeight2());
    // If X or Y is negative, the cast writes its value modulo 65536, so -1 goes out as 65535.
    buffer.PutInt16(quint16(digits.X()));
    buffer.PutInt16(quint16(digits.Y()));
    const qint64 digitsAt = WritePlaceholder(buffer);
    buffer.PutInt16(m.StripWidth());
    buffer.PutInt16(m.StripHeight());
    const qint64 stripAt = WritePlaceholder(buffer);

    PatchOffset(buffer, faceAt);
    WriteWords(buffer, m.FaceWords());
    // The strip words come before the digit glyphs even though their placeholder was written
    // later. Because offsets are absolute, the data order is free.
    PatchOffset(buffer, stripAt);
    WriteWords(buffer, m.StripWords());
    PatchOffset(buffer, digitsAt);
    WriteWordLists(buffer, digits.Glyphs());
    WriteBorderWords(buffer, borderAt, m);
}

// Kind 7 ------------------------------------------------------------------------------------

DynamicTextACFBinaryFile::DynamicTextACFBinaryFile(const DynamicBinaryMatrixInfo* matrix)
    : mMatrix(matrix)
{
    TakeSize(matrix,
             TextSection::Messages().Text(QStringLiteral("Comm.DynamicTextMatrixMissing"),
                                          QStringLiteral(u"动态文字二进制模型参数没有设置")));
}

// Unlike the other kinds there is no face placeholder. The fixed part is the border record, frame,
// element and icon counts, the speed and stay bytes and the two table placeholders, which
// DynamicTables::Write patches as it reaches each table. The border words come after all of it.
void DynamicTextACFBinaryFile::WriteBody(IBuffer& buffer)
{
    const DynamicBinaryMatrixInfo& m = *mMatrix;
    buffer.PutInt16(kKind);
    DataStructBinaryWriter::WriteRect(buffer, m.Rect());
    const qint64 borderAt = WriteBorderRecord(buffer, m);
    buffer.PutInt16(m.FrameCount());
    buffer.PutInt16(quint32(m.Elements().size()));
    buffer.PutInt16(quint32(m.Icons().size()));
    buffer.PutByte(m.Speed());
    buffer.PutByte(m.Stay());
    const qint64 elementTableAt = WritePlaceholder(buffer);
    const qint64 iconTableAt = WritePlaceholder(buffer);
    DynamicTables::Write(buffer, m, elementTableAt, iconTableAt);
    WriteBorderWords(buffer, borderAt, m);
}

// Kind 8 ------------------------------------------------------------------------------------

TempretureACFBinaryFile::TempretureACFBinaryFile(const TempretureBinaryMatrixInfo* matrix)
    : mMatrix(matrix)
{
    TakeSize(matrix, TextSection::Messages().Text(QStringLiteral("Comm.TempretureMatrixMissing"),
                                                  QStringLiteral(u"温度二进制模型参数没有设置")));
}

void TempretureACFBinaryFile::WriteBody(IBuffer& buffer)
{
    const TempretureBinaryMatrixInfo& m = *mMatrix;
    const DigitalsInfo& digits = m.Digits();
    buffer.PutInt16(kKind);
    DataStructBinaryWriter::WriteRect(buffer, m.Rect());
    const qint64 faceAt = WritePlaceholder(buffer);
    const qint64 borderAt = WriteBorderRecord(buffer, m);
    buffer.PutInt16(quint16(m.Delt()));
    buffer.PutInt16(m.Flags());
    WriteCell(buffer, digits.CellWidth(), digits.CellHeight(), digits.CellWidth2(),
              digits.CellHeight2());
    buffer.PutInt16(quint16(digits.X()));
    buffer.PutInt16(quint16(digits.Y()));
    const qint64 digitsAt = WritePlaceholder(buffer);
    buffer.PutInt16(m.UnitWidth());
    buffer.PutInt16(m.UnitHeight());
    const qint64 unitAt = WritePlaceholder(buffer);

    PatchOffset(buffer, faceAt);
    WriteWords(buffer, m.FaceWords());
    PatchOffset(buffer, unitAt);
    WriteWords(buffer, m.UnitWords());
    PatchOffset(buffer, digitsAt);
    WriteWordLists(buffer, digits.Glyphs());
    WriteBorderWords(buffer, borderAt, m);
}
