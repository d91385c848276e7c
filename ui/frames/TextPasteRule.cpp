/*
 * Detects and trims line and paragraph breaks at the end of a text; breaks inside it are kept.
 */
#include "ui/frames/TextPasteRule.h"

namespace TextPasteRule {

namespace {

bool IsBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::ParagraphSeparator ||
           c == QChar::LineSeparator;
}

} // namespace

bool EndsInBreaks(const QString& text)
{
    return !text.isEmpty() && IsBreak(text.back());
}

QString StripTrailingBreaks(const QString& text)
{
    qsizetype end = text.size();
    // Walks back over the whole run of breaks: "ab\r\n" stops at 2 and gives "ab", and a text of
    // only breaks gives an empty string.
    while (end > 0 && IsBreak(text.at(end - 1)))
        --end;
    return text.left(end);
}

} // namespace TextPasteRule
