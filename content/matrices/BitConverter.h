// Small conversions on byte arrays, bounds-checked. The matrices and card files read and write
// their fields through the byte buffers (core/buffers) instead, so nothing in the program
// includes this header; only the matrices' tests do.
#pragma once

#include <QByteArray>
#include <QtGlobal>

class BitConverter
{
public:
    BitConverter() = delete;

    // `count` bytes from `index` when index >= 0 and index .. index + count - 1 lie inside the
    // array; otherwise nothing (an empty array).
    static QByteArray CopyBytes(const QByteArray& source, int index, int count);
    // The two bytes at index, first byte low. An index without two bytes behind it gives 0.
    static quint16 ToUInt16(const QByteArray& bytes, int index);
};
