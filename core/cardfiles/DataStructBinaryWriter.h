// Writes the card-file records into a buffer field by field, each multi-byte field with the
// buffer's 16- and 32-bit writes (card-file buffers are little-endian).
#pragma once

#include "core/cardfiles/DataStruct.h"

#include <QByteArray>
#include <QString>

class IBuffer;

class DataStructBinaryWriter
{
public:
    DataStructBinaryWriter() = delete;

    static void WriteRect(IBuffer& buffer, const RECTANGULARPARADCB& rect);
    static void WriteBorderPara(IBuffer& buffer, const BORDERPARADCB& border);
    static void WriteShowPara(IBuffer& buffer, const SHOWPARADCB& show);
    static void WriteShowParaEx(IBuffer& buffer, const SHOWPARAEXDCB& extent);
    static void WriteIcoPara(IBuffer& buffer, const ICOPARADCB& icon);
    static void WriteElementPara(IBuffer& buffer, const ELEMENTPARADCB& element);
    static void WriteLocusPara(IBuffer& buffer, const LOCUSPARADCB& locus);
    static void WriteDateTime(IBuffer& buffer, const DATETIMEPARADCB& value);
    static void WriteDateTimePair(IBuffer& buffer, const DATETIMEPARADCB& start,
                                  const DATETIMEPARADCB& end);
    // With timed non-zero the two date-times, otherwise the play length and 12 zero bytes.
    static void WritePlayTime(IBuffer& buffer, const PLAYTIMES& times, quint16 timed);
    static void WritePlayPara(IBuffer& buffer, const PLAYPARADCB& play);
    static void WriteFileEntry(IBuffer& buffer, const FILEPARADCB& entry);

    // The 16-byte name of catalogue and container files: the low byte of each character, at
    // most 15, stopping at a character 0; the rest zero, so byte 15 is always 0.
    static QByteArray ToName16(const QString& name);
    static void WriteName16(IBuffer& buffer, const QString& name);
    // Each byte in order (file signatures, names).
    static void WriteBytes(IBuffer& buffer, const QByteArray& bytes);
};
