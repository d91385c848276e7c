// Filling language texts with arguments: texts that fit, and texts that must never crash.
#include "core/language/SafeFormat.h"

#include <gtest/gtest.h>

namespace {

// fits is the expected answer of TryFormat, and expected is the text it should produce.
struct Case
{
    const char* format;
    QVariantList arguments;
    bool fits;
    const char* expected;
};

} // namespace

TEST(SafeFormatTest, FillsTheSpecifiersOfTheTextsInUse)
{
    // Worked values: -1 under %u prints as 4294967295, and %x prints uppercase hex. In "%1:s %0:s
    // %s" the indexed specifiers give b and a, and the plain %s continues after index 0, giving b
    // again. %n adds thousands separators and two decimals.
    const Case cases[] = {
        {"文件%s不存在", {QStringLiteral("a.rtf")}, true, "文件a.rtf不存在"},
        {"%s - %s - %s", {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, true,
         "A - B - C"},
        {"%d%%", {42}, true, "42%"},
        {"%d/%u", {-5, -1}, true, "-5/4294967295"},
        {"%.3d|%5d|%-5d|", {7, 12, 12}, true, "007|   12|12   |"},
        {"%x %.4x", {255, 10}, true, "FF 000A"},
        {"%1:s %0:s %s", {QStringLiteral("a"), QStringLiteral("b")}, true, "b a b"},
        {"%.2s", {QStringLiteral("abcdef")}, true, "ab"},
        {"%f %.1f %.0f", {1.5, 2, 2.4}, true, "1.50 2.0 2"},
        {"%n", {1234567.891}, true, "1,234,567.89"},
        {"no specifier", {}, true, "no specifier"},
        {"extra arguments are left over", {1, 2}, true, "extra arguments are left over"},
        {"%d", {qlonglong(-9223372036854775807LL - 1)}, true, "-9223372036854775808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        QString result;
        // ASSERT stops the loop at the first case whose fit differs, so later comparisons are not
        // made against a wrong result.
        ASSERT_EQ(SafeFormat::TryFormat(QString::fromUtf8(c.format), c.arguments, result), c.fits);
        EXPECT_EQ(result, QString::fromUtf8(c.expected));
    }
}

TEST(SafeFormatTest, RefusesTextsThatDoNotFitTheirArguments)
{
    const Case cases[] = {
        {"%s %s", {QStringLiteral("one")}, false, ""},     // more specifiers than arguments
        {"%d", {QStringLiteral("text")}, false, ""},       // kind does not fit
        {"%s", {42}, false, ""},
        {"%f", {QStringLiteral("1.5")}, false, ""},
        {"50%", {}, false, ""},                             // lone percent at the end
        {"%p", {42}, false, ""},                            // a pointer is never printed
        {"%*d", {5, 1}, false, ""},                         // widths from arguments
        {"%q", {1}, false, ""},
        {"%99999999999d", {1}, false, ""},                  // absurd width
        {"%.99999999999s", {QStringLiteral("a")}, false, ""},
        {"%5:s", {QStringLiteral("a")}, false, ""},         // index past the arguments
        {"%:s", {QStringLiteral("a")}, false, ""},
        {"%-", {1}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // The result starts as "untouched" to prove that a refused text leaves the output as it
        // was.
        QString result = QStringLiteral("untouched");
        EXPECT_FALSE(SafeFormat::TryFormat(QString::fromUtf8(c.format), c.arguments, result));
        EXPECT_EQ(result, QStringLiteral("untouched"));
    }
}

TEST(SafeFormatTest, FallsBackToTheDefaultFilledAndThenAsItStands)
{
    const QVariantList args{QStringLiteral("COM3")};
    // The first text fits, so it is filled and the second is ignored.
    EXPECT_EQ(SafeFormat::Format(QStringLiteral("Port %s busy"), QStringLiteral("端口%s忙"), args),
              QStringLiteral("Port COM3 busy"));
    // %d does not fit the string argument, so the second text is filled instead.
    EXPECT_EQ(SafeFormat::Format(QStringLiteral("Port %d busy %s"), QString::fromUtf8("端口%s忙"),
                                 args),
              QString::fromUtf8("端口COM3忙"));
    // Neither text fits a string under %d, so the second comes back unfilled.
    EXPECT_EQ(SafeFormat::Format(QStringLiteral("%d"), QStringLiteral("%d too"), args),
              QStringLiteral("%d too"));
}
