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

// Encodes text into the legacy code page; characters it cannot hold become '?'.
QByteArray EncodeLegacy(const QString& text);

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(const QByteArray& bytes);

} // namespace TextDecoder
