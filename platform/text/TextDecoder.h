// The one place where bytes from files made elsewhere become text: byte-order marks first,
// then UTF-8 when the bytes are valid UTF-8, else the Chinese legacy code page (GBK).
#pragma once

#include <QByteArray>
#include <QString>

namespace TextDecoder {

// Decodes a whole file's bytes (BOM, UTF-8, else GBK).
QString DecodeAuto(const QByteArray& bytes);

// Decodes bytes known to be in the legacy code page (RTF \'hh escapes, ANSI files).
QString DecodeLegacy(const QByteArray& bytes);

// Decodes bytes in a Windows code page (1252, 936, 950 ...), multi-byte sequences together; an
// incomplete sequence at the end becomes a replacement character, never nothing. A code page
// this system cannot decode falls back to the legacy code page.
QString DecodeCodePage(const QByteArray& bytes, int codePage);

// Encodes text into the legacy code page; characters it cannot hold become '?'.
QByteArray EncodeLegacy(const QString& text);

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(const QByteArray& bytes);

} // namespace TextDecoder
