// The text scanner of the colour lists.
#include "ui/controls/ScanFormatted.h"

namespace {

// Only space and tab count as blanks; a newline or other white space is an ordinary character,
// both for literals and inside "%s" runs.
bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// These are the characters a conversion's run may hold. A run is taken greedily, so "+-3" or
// "1.2.3" forms one run, which then fails to convert in Store and ends the scan.
bool Allowed(QChar conversion, QChar c)
{
    const bool digitOrSign = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                             c == QLatin1Char('+') || c == QLatin1Char('-');
    switch (conversion.unicode()) {
    case 'd':
        return digitOrSign;
    case 'f':
        return digitOrSign || c == QLatin1Char('.') || c == QLatin1Char('E') ||
               c == QLatin1Char('e');
    default: // 's'
        return !IsBlank(c);
    }
}

// Stores the run in the destination; false when it does not convert or the types differ.
bool Store(QChar conversion, const QString& run, const ScanDestination& destination)
{
    bool ok = false;
    switch (conversion.unicode()) {
    case 'd': {
        int* const* target = std::get_if<int*>(&destination);
        const int value = run.toInt(&ok, 10);
        if (!target || !*target || !ok)
            return false;
        **target = value;
        return true;
    }
    case 'f': {
        double* const* target = std::get_if<double*>(&destination);
        const double value = run.toDouble(&ok);
        if (!target || !*target || !ok)
            return false;
        **target = value;
        return true;
    }
    default: {
        QString* const* target = std::get_if<QString*>(&destination);
        if (!target || !*target)
            return false;
        **target = run;
        return true;
    }
    }
}

} // namespace

// For ParseColor's "RGB(12,34,56)" with format "RGB(%d,%d,%d)": the literals R, G, B and "(" move
// the input to 4, "%d" takes "12" and stops at the comma, and the comma literal moves past it.
// "34" and "56" follow the same way, and with three destinations filled the loop ends before ")"
// and returns 3.
int ScanFormatted(const QString& input, const QString& format,
                  std::span<const ScanDestination> destinations)
{
    qsizetype in = 0;  // input position, 0-based
    qsizetype fmt = 0; // format position, 0-based
    int count = 0;
    const qsizetype inputLength = input.size();
    // The format's last character is never processed.
    while (fmt < format.size() - 1) {
        // This is checked first, so an empty span returns 0 without reading the format.
        if (std::size_t(count) >= destinations.size())
            break;
        const QChar f = format.at(fmt);
        if (IsBlank(f)) {
            ++fmt;
            continue;
        }
        if (f == QLatin1Char('%')) {
            // Reading fmt + 1 stays in range because the loop keeps fmt below the format's last
            // index.
            const QChar conversion = format.at(fmt + 1);
            if (conversion != QLatin1Char('d') && conversion != QLatin1Char('f') &&
                conversion != QLatin1Char('s'))
                break;
            fmt += 2;
            while (in < inputLength && IsBlank(input.at(in)))
                ++in;
            const qsizetype start = in;
            while (in < inputLength && Allowed(conversion, input.at(in)))
                ++in;
            // An empty run, as with "%d" against "x", ends the scan and leaves the destination
            // untouched.
            if (in == start)
                break;
            if (!Store(conversion, input.mid(start, in - start), destinations[std::size_t(count)]))
                break;
            ++count;
            continue;
        }
        // A literal: skip to its next occurrence and past it.
        const qsizetype found = input.indexOf(f, in);
        // A literal found only as the input's last character also ends the scan, since nothing
        // could follow it.
        if (found < 0 || found == inputLength - 1)
            break;
        in = found + 1;
        ++fmt;
    }
    return count;
}
