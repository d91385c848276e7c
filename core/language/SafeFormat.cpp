// The format filler of language texts.
#include "core/language/SafeFormat.h"

#include <QLocale>

#include <limits>

namespace SafeFormat {

namespace {

// Widths and precisions beyond this come only from a broken text; refusing them keeps a
// text from asking for gigabytes of padding.
constexpr int kLargestWidth = 1024;

// Only these integer types are accepted; a bool, or a number held as text, is refused by d, u and
// x and makes the text fail.
bool IsInteger(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool IsFloat(const QVariant& value)
{
    const int id = value.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float;
}

bool IsText(const QVariant& value)
{
    return value.metaType().id() == QMetaType::QString;
}

// Reads decimal digits at pos; false when there are too many.
bool ReadNumber(const QString& format, qsizetype& pos, int& number)
{
    number = 0;
    // The check comes after each digit, so "1025" fails at its last digit, and no run of digits
    // can overflow int.
    while (pos < format.size() && format.at(pos).isDigit()) {
        number = number * 10 + format.at(pos).digitValue();
        if (number > kLargestWidth)
            return false;
        ++pos;
    }
    return true;
}

QString Pad(const QString& text, int width, bool leftAlign)
{
    // Width only pads and never cuts a longer text.
    if (width <= text.size())
        return text;
    const QString fill(width - text.size(), QLatin1Char(' '));
    return leftAlign ? text + fill : fill + text;
}

// A whole number with at least `precision` digits, the sign in front.
QString IntegerText(qint64 value, int precision)
{
    const bool negative = value < 0;
    // The magnitude of the smallest value does not fit a qint64.
    const quint64 magnitude =
        negative ? quint64(0) - static_cast<quint64>(value) : static_cast<quint64>(value);
    QString digits = QString::number(magnitude);
    if (precision > digits.size())
        digits.prepend(QString(precision - digits.size(), QLatin1Char('0')));
    return negative ? QLatin1Char('-') + digits : digits;
}

QString DigitsWithPrecision(QString digits, int precision)
{
    if (precision > digits.size())
        digits.prepend(QString(precision - digits.size(), QLatin1Char('0')));
    return digits;
}

// The converted argument for one specifier; false when it does not fit.
bool Convert(QChar kind, const QVariant& value, int precision, bool hasPrecision, QString& out)
{
    const QLocale c = QLocale::c();
    switch (kind.toLower().toLatin1()) {
    case 'd':
        if (!IsInteger(value))
            return false;
        // Only an unsigned 64-bit value above the qint64 maximum takes this path, because
        // toLongLong would read it as negative.
        if (value.metaType().id() == QMetaType::ULongLong &&
            value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            out = DigitsWithPrecision(QString::number(value.toULongLong()), precision);
        else
            out = IntegerText(value.toLongLong(), precision);
        return true;
    case 'u':
        if (!IsInteger(value))
            return false;
        // A negative 32-bit value shows as its unsigned 32-bit reading.
        out = DigitsWithPrecision(
            QString::number(value.toLongLong() < 0 ? quint64(quint32(value.toLongLong()))
                                                   : value.toULongLong()),
            precision);
        return true;
    case 'x':
        if (!IsInteger(value))
            return false;
        // Hex uses upper-case digits, and a negative value uses its 32-bit form: -1 gives
        // "FFFFFFFF".
        out = DigitsWithPrecision(
            QString::number(value.toLongLong() < 0 ? quint64(quint32(value.toLongLong()))
                                                   : value.toULongLong(),
                            16)
                .toUpper(),
            precision);
        return true;
    case 's':
        if (!IsText(value))
            return false;
        out = value.toString();
        // Precision cuts text: "%.3s" of "abcdef" gives "abc"; without a precision the whole
        // string is kept.
        if (hasPrecision && precision < out.size())
            out.truncate(precision);
        return true;
    case 'f':
    case 'n':
    case 'e':
    case 'g': {
        if (!IsInteger(value) && !IsFloat(value))
            return false;
        const double number = value.toDouble();
        const char k = kind.toLower().toLatin1();
        if (k == 'f') {
            // The C locale always writes '.' as the decimal point; with no precision, 3.14159
            // gives "3.14".
            out = c.toString(number, 'f', hasPrecision ? precision : 2);
        } else if (k == 'n') {
            QLocale grouped = c;
            // The C locale omits group separators by default; the default options turn them on, so
            // 1234567 gives "1,234,567.00".
            grouped.setNumberOptions(QLocale::DefaultNumberOptions);
            out = grouped.toString(number, 'f', hasPrecision ? precision : 2);
        } else if (k == 'e') {
            // A precision p gives p - 1 fraction digits, which means p significant digits: "%.3e"
            // of 1234.5 gives "1.23E+03". Without a precision it uses 14 fraction digits.
            out = QString::number(number, 'E', hasPrecision ? qMax(0, precision - 1) : 14);
        } else {
            // A precision of 0 is raised to 1, because 'g' needs at least one significant digit.
            out = QString::number(number, 'g', hasPrecision ? qMax(1, precision) : 15);
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace

bool TryFormat(const QString& format, const QVariantList& arguments, QString& result)
{
    QString out;
    out.reserve(format.size() + 32);
    qsizetype next = 0; // the argument the next specifier without index takes
    qsizetype pos = 0;
    while (pos < format.size()) {
        const QChar ch = format.at(pos);
        if (ch != QLatin1Char('%')) {
            out += ch;
            ++pos;
            continue;
        }
        ++pos;
        // A lone '%' at the end of the text fails the whole format.
        if (pos >= format.size())
            return false;
        if (format.at(pos) == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++pos;
            continue;
        }
        // [index ":"] ["-"] [width] ["." precision] kind
        int number = 0;
        const qsizetype numberStart = pos;
        if (!ReadNumber(format, pos, number))
            return false;
        // Indexes count from 0: "%1:d" takes the second argument, and any following specifiers
        // without an index continue from the third.
        if (pos < format.size() && format.at(pos) == QLatin1Char(':')) {
            // A ':' with no digits before it is refused.
            if (pos == numberStart)
                return false;
            next = number;
            ++pos;
        } else {
            // Without a ':' the digits were a width, so the position goes back so they are read
            // again as one.
            pos = numberStart;
        }
        bool leftAlign = false;
        if (pos < format.size() && format.at(pos) == QLatin1Char('-')) {
            leftAlign = true;
            ++pos;
        }
        int width = 0;
        if (!ReadNumber(format, pos, width))
            return false;
        int precision = 0;
        bool hasPrecision = false;
        if (pos < format.size() && format.at(pos) == QLatin1Char('.')) {
            ++pos;
            hasPrecision = true;
            if (!ReadNumber(format, pos, precision))
                return false;
        }
        // The format fails when the kind letter is missing or there are not enough arguments.
        if (pos >= format.size() || next >= arguments.size())
            return false;
        QString piece;
        // The kind is the single character after width and precision; an unknown letter, or an
        // argument of the wrong type, fails the whole text.
        if (!Convert(format.at(pos), arguments.at(next), precision, hasPrecision, piece))
            return false;
        ++pos;
        ++next;
        out += Pad(piece, width, leftAlign);
    }
    // `result` is written only on success, so after a failure the caller's value is left
    // untouched.
    result = out;
    return true;
}

// The text is tried first, then the fallback with the same arguments. If both fail, the fallback
// is returned as it stands, with its specifiers unfilled, so a broken text never produces an
// exception or an empty string.
QString Format(const QString& text, const QString& fallback, const QVariantList& arguments)
{
    QString result;
    if (TryFormat(text, arguments, result))
        return result;
    if (TryFormat(fallback, arguments, result))
        return result;
    return fallback;
}

} // namespace SafeFormat
