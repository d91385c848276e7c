// The language ids under which the language code list is keyed (the numbers the card
// software's installations have always used, 2052 for Simplified Chinese) for a locale.
#pragma once

#include <QLocale>

namespace WindowsLanguageId {

// The id of the locale's language and country; the id of the language's main country when
// the country is not listed; 0 for a language not listed (and for the "C" locale).
int FromLocale(const QLocale& locale);

// The id of the system's locale.
int System();

} // namespace WindowsLanguageId
