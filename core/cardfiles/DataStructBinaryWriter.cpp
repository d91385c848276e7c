// Field-by-field writing of the card-file records.
#include "core/cardfiles/DataStructBinaryWriter.h"

#include "core/buffers/IBuffer.h"

void DataStructBinaryWriter::WriteRect(IBuffer& buffer, const RECTANGULARPARADCB& rect)
{
    // The fields are written in file order X, Y, Width, Height, and the cast keeps the bit
    // pattern, so X = -1 goes out as 0xFFFF.
    buffer.PutInt16(static_cast<quint16>(rect.X));
    buffer.PutInt16(static_cast<quint16>(rect.Y));
    buffer.PutInt16(static_cast<quint16>(rect.Width));
    buffer.PutInt16(static_cast<quint16>(rect.Height));
}

void DataStructBinaryWriter::WriteBorderPara(IBuffer& buffer, const BORDERPARADCB& border)
{
    // The frames offset is always a placeholder here; the file writer patches it.
    buffer.PutInt32(0);
    // The record's own FramesOffset is ignored; 4 bytes of offset plus these four single bytes
    // make the 8-byte record.
    buffer.PutByte(border.Width);
    buffer.PutByte(border.Height);
    buffer.PutByte(border.Speed);
    buffer.PutByte(border.Flags);
}

void DataStructBinaryWriter::WriteShowPara(IBuffer& buffer, const SHOWPARADCB& show)
{
    // Unlike the border and the file entry, the held PageOffset is written as it is; 4 + 4 + 4
    // bytes make the 12-byte record.
    buffer.PutInt32(show.PageOffset);
    buffer.PutByte(show.Effect);
    buffer.PutByte(show.Reserved);
    buffer.PutByte(show.Speed);
    buffer.PutByte(show.Stay);
    for (quint8 b : show.Extra)
        buffer.PutByte(b);
}

void DataStructBinaryWriter::WriteShowParaEx(IBuffer& buffer, const SHOWPARAEXDCB& extent)
{
    buffer.PutInt16(extent.ExtentX);
    buffer.PutInt16(extent.ExtentY);
    buffer.PutInt16(extent.Reserved1);
    buffer.PutInt16(extent.Reserved2);
}

void DataStructBinaryWriter::WriteIcoPara(IBuffer& buffer, const ICOPARADCB& icon)
{
    buffer.PutInt32(icon.ImageOffset);
    buffer.PutInt16(icon.Width);
    buffer.PutInt16(icon.Height);
}

void DataStructBinaryWriter::WriteElementPara(IBuffer& buffer, const ELEMENTPARADCB& element)
{
    buffer.PutInt32(element.LocusOffset);
    buffer.PutInt16(element.LocusCount);
    // X and Y go out as their two's complement bits, for example -5 as 0xFFFB.
    buffer.PutInt16(static_cast<quint16>(element.X));
    buffer.PutInt16(static_cast<quint16>(element.Y));
    buffer.PutInt16(element.IconIndex);
}

void DataStructBinaryWriter::WriteLocusPara(IBuffer& buffer, const LOCUSPARADCB& locus)
{
    buffer.PutInt16(locus.IconIndex);
    // Each move is one signed byte, so -3 is written as 0xFD.
    buffer.PutByte(static_cast<quint8>(locus.DeltaX));
    buffer.PutByte(static_cast<quint8>(locus.DeltaY));
    buffer.PutByte(locus.SetIcon);
    buffer.PutByte(locus.Reserved);
    buffer.PutInt16(locus.Repeat);
}

void DataStructBinaryWriter::WriteDateTime(IBuffer& buffer, const DATETIMEPARADCB& value)
{
    // This is exactly 8 bytes: 2 for the year and 6 single bytes.
    buffer.PutInt16(value.Year);
    buffer.PutByte(value.Month);
    buffer.PutByte(value.Day);
    buffer.PutByte(value.Weekday);
    buffer.PutByte(value.Hour);
    buffer.PutByte(value.Minute);
    buffer.PutByte(value.Second);
}

void DataStructBinaryWriter::WriteDateTimePair(IBuffer& buffer, const DATETIMEPARADCB& start,
                                               const DATETIMEPARADCB& end)
{
    WriteDateTime(buffer, start);
    WriteDateTime(buffer, end);
}

void DataStructBinaryWriter::WritePlayTime(IBuffer& buffer, const PLAYTIMES& times, quint16 timed)
{
    // Both branches give 16 bytes (8 + 8, or 4 + 12), so Timed always lands at offset 16. Length
    // is ignored when timed, and Start and End when not.
    if (timed != 0) {
        WriteDateTimePair(buffer, times.Start, times.End);
        return;
    }
    static const quint8 kZeros[12] = {};
    buffer.PutInt32(times.Length);
    buffer.PutRawBytes(kZeros, sizeof kZeros);
}

void DataStructBinaryWriter::WritePlayPara(IBuffer& buffer, const PLAYPARADCB& play)
{
    WritePlayTime(buffer, play.Times, play.Timed);
    // Timed is written after the times it chose between, giving 16 + 2 + 2 = 20 bytes.
    buffer.PutInt16(play.Timed);
    buffer.PutInt16(play.Reserved);
}

void DataStructBinaryWriter::WriteFileEntry(IBuffer& buffer, const FILEPARADCB& entry)
{
    // The file offset is always a placeholder here; the container patches it.
    buffer.PutInt32(0);
    // Name is always 16 bytes, so each entry is 20 bytes.
    buffer.PutRawBytes(entry.Name.data(), static_cast<qint64>(entry.Name.size()));
}

QByteArray DataStructBinaryWriter::ToName16(const QString& name)
{
    // The array starts as 16 zero bytes, so everything after the copied characters is zero without
    // further writes.
    QByteArray bytes(16, '\0');
    const qsizetype count = std::min<qsizetype>(name.size(), 15);
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t c = name.at(i).unicode();
        if (c == 0)
            break;
        // Only the low byte survives: 'A' (0x0041) gives 0x41, and U+00E9 gives 0xE9. "ABC"
        // becomes 41 42 43 followed by 13 zeros.
        bytes[i] = static_cast<char>(c & 0xFF);
    }
    return bytes;
}

void DataStructBinaryWriter::WriteName16(IBuffer& buffer, const QString& name)
{
    WriteBytes(buffer, ToName16(name));
}

void DataStructBinaryWriter::WriteBytes(IBuffer& buffer, const QByteArray& bytes)
{
    // No length prefix or terminator is added; the buffer receives exactly bytes.size() bytes.
    buffer.PutRawBytes(reinterpret_cast<const quint8*>(bytes.constData()), bytes.size());
}
