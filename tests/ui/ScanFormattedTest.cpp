// The text scanner of the colour texts.
#include "ui/controls/ScanFormatted.h"

#include <gtest/gtest.h>

TEST(ScanFormattedTest, ReadsTheFieldsItsFormatNames)
{
    struct Case
    {
        const char* input;
        const char* format;
        int count;
        int a, b, c;
    } cases[] = {
        {"RGB(12,34,56)", "RGB(%d,%d,%d)", 3, 12, 34, 56},
        {"RGB(,34,56)", "RGB(%d,%d,%d)", 0, -1, -1, -1},          // first number missing
        {"RGB( 1, -2,+3)", "RGB(%d,%d,%d)", 3, 1, -2, 3},         // blanks before numbers
        {"xxRGB(7,8,9)", "RGB(%d,%d,%d)", 3, 7, 8, 9},            // literals skip what lies before
        {"RGB(7,8", "RGB(%d,%d,%d)", 2, 7, 8, -1},                // no third comma
        {"RGB(7,", "RGB(%d,%d,%d)", 1, 7, -1, -1},                // the comma is the input's last
        {"RGB(99999999999,1,2)", "RGB(%d,%d,%d)", 0, -1, -1, -1}, // does not fit 32 bits
        {"5 6", "%d %d", 2, 5, 6, -1},
        {"5", "%d", 1, 5, -1, -1},
        {"5", "%x", 0, -1, -1, -1},             // unknown conversion ends the scan
        {"1,2,3,4", "%d,%d,%d,%d", 3, 1, 2, 3}, // three destinations only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        int a = -1, b = -1, d = -1;
        const ScanDestination fields[] = {&a, &b, &d};
        EXPECT_EQ(
            ScanFormatted(QString::fromLatin1(c.input), QString::fromLatin1(c.format), fields),
            c.count);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
        EXPECT_EQ(d, c.c);
    }
}

TEST(ScanFormattedTest, RealsWordsAndDestinationsOfTheWrongType)
{
    double real = 0;
    QString word;
    int number = 0;
    const ScanDestination fields[] = {&real, &word, &number};
    EXPECT_EQ(
        ScanFormatted(QStringLiteral("v=2.5e1 name 7;"), QStringLiteral("v=%f %s %d;"), fields), 3);
    EXPECT_DOUBLE_EQ(real, 25.0);
    EXPECT_EQ(word, QStringLiteral("name"));
    EXPECT_EQ(number, 7);

    // "%d" into a real is no field: the scan ends without writing.
    double untouched = -1;
    const ScanDestination wrong[] = {&untouched};
    EXPECT_EQ(ScanFormatted(QStringLiteral("12"), QStringLiteral("%d"), wrong), 0);
    EXPECT_DOUBLE_EQ(untouched, -1);
    EXPECT_EQ(ScanFormatted(QStringLiteral("12"), QString(), wrong), 0);
}
