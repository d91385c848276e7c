// Byte-array conversions.
#include "content/matrices/BitConverter.h"

QByteArray BitConverter::CopyBytes(const QByteArray& source, int index, int count)
{
    // Widening to qint64 keeps index + count from overflowing int. A zero or negative count also
    // gives an empty array.
    if (index < 0 || count <= 0 || qint64(index) + count > source.size())
        return QByteArray();
    return source.mid(index, count);
}

quint16 BitConverter::ToUInt16(const QByteArray& bytes, int index)
{
    if (index < 0 || qint64(index) + 2 > bytes.size())
        return 0;
    // First byte low: the bytes 0x34, 0x12 give 0x1234.
    return quint16(quint8(bytes[index]) | (quint8(bytes[index + 1]) << 8));
}
