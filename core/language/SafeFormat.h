// Filling texts that come from language files with arguments. Such texts use the format
// specifiers "%s", "%d", "%u", "%x", "%f", "%e", "%g", "%n" with optional "index:", "-",
// width and ".precision", and "%%" for a percent sign. A text is only ever read, never trusted:
// a specifier that has no argument, does not fit its argument's kind or is not understood
// makes the whole text unusable instead of reading past the arguments.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace SafeFormat {

// Fills the format with the arguments into `result`; false (and `result` untouched) when the
// format does not fit them. Arguments left over are ignored.
bool TryFormat(const QString& format, const QVariantList& arguments, QString& result);

// The text filled with the arguments; when it does not fit, the fallback filled with them;
// when neither fits, the fallback as it stands.
QString Format(const QString& text, const QString& fallback, const QVariantList& arguments);

} // namespace SafeFormat
