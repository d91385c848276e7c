// The text frame keeps its text one paragraph: what a paste leaves at the end in line breaks
// is taken off again.
#pragma once

#include <QString>

namespace TextPasteRule {

// True when the text ends in carriage returns, line feeds or paragraph breaks.
bool EndsInBreaks(const QString& text);
// The text without its trailing breaks.
QString StripTrailingBreaks(const QString& text);

} // namespace TextPasteRule
