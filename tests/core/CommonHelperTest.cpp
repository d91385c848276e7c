/*
 * Checks that the comma, dash and character splitters drop empty parts except a trailing one, and
 * that the bit table holds thirteen doubling values from 2 to 8192.
 */
#include "core/helpers/CommonHelper.h"

#include <gtest/gtest.h>

namespace {

QStringList Parts(std::initializer_list<const char*> parts)
{
    QStringList list;
    for (const char* p : parts)
        list.append(QString::fromUtf8(p));
    return list;
}

} // namespace

TEST(CommonHelperTest, SplittersSkipEmptyPartsButKeepAnEmptyLastOne)
{
    struct Case
    {
        const char* name;
        QStringList (*split)(const QString&);
        const char* text;
        QStringList parts;
    };
    // A leading dash is skipped, so -1 gives just 1, while 1- keeps its empty last part.
    const Case cases[] = {
        {"comma", CommonHelper::SplitByComma, "a,,b", Parts({"a", "b"})},
        {"comma", CommonHelper::SplitByComma, "a,b,", Parts({"a", "b", ""})},
        {"comma", CommonHelper::SplitByComma, "", {}},
        {"dash", CommonHelper::SplitByDash, "2012-5-6-7-8-9",
         Parts({"2012", "5", "6", "7", "8", "9"})},
        {"dash", CommonHelper::SplitByDash, "1-", Parts({"1", ""})},
        {"dash", CommonHelper::SplitByDash, "-1", Parts({"1"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.text);
        EXPECT_EQ(c.split(QString::fromUtf8(c.text)), c.parts);
    }
    EXPECT_EQ(CommonHelper::SplitByChars(QStringLiteral("a;;b;"), QLatin1Char(';')),
              Parts({"a", "b", ""}));
}

TEST(CommonHelperTest, BitTableHoldsTheThirteenTimerBits)
{
    const QList<quint16> table = CommonHelper::GetBitTable();
    ASSERT_EQ(table.size(), 13);
    EXPECT_EQ(table.first(), 2);
    EXPECT_EQ(table[1], 4);
    EXPECT_EQ(table.last(), 8192);
    // Each entry doubles the one before, so starting at 2 the thirteenth is 2 * 2^12 = 8192.
    for (int i = 1; i < table.size(); ++i)
        EXPECT_EQ(table[i], table[i - 1] * 2);
}
