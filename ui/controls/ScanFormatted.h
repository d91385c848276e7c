// The small text scanner that reads colour texts such as "RGB(12,34,56)" back: conversions
// "%d" (32-bit integer), "%f" (real) and "%s" (a word without blanks) into typed destinations,
// so no format can write past or beside them.
#pragma once

#include <QString>

#include <span>
#include <variant>

using ScanDestination = std::variant<int*, double*, QString*>;

// Walks the format: blanks are skipped; a literal character skips the input up to and past its
// next occurrence; a conversion skips blanks, takes the longest run of its characters and
// stores it in the next destination. The scan ends at an empty run, a run that does not
// convert, a destination of another type, a "%" before any other character, a literal the
// input lacks (or holds only as its last character), when every destination is filled, or at
// the format's last character, which is never processed. Returns the number of fields stored.
int ScanFormatted(const QString& input, const QString& format,
                  std::span<const ScanDestination> destinations);
