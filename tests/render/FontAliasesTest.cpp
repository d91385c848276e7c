// Face names stored in projects resolve to installed fonts.
#include "render/makers/FontAliases.h"

#include <QFont>
#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

// Each stored face name, Chinese or Latin, must resolve both through the alias table and through
// Qt's own font matching, so the mapped family must also be installed.
TEST(FontAliasesTest, StoredFaceNamesResolveToInstalledFonts)
{
    FontAliases::Install();
    FontAliases::Install(); // a second call changes nothing
    struct Case
    {
        const char16_t* face;
        const char* family;
    };
    const Case cases[] = {
        {u"宋体", "AR PL UMing CN"},
        {u"SimSun", "AR PL UMing CN"},
        {u"黑体", "WenQuanYi Zen Hei"},
        {u"SimHei", "WenQuanYi Zen Hei"},
        {u"楷体", "AR PL UKai CN"},
        {u"KaiTi", "AR PL UKai CN"},
        {u"微软雅黑", "WenQuanYi Micro Hei"},
        {u"Arial", "Liberation Sans"},
        {u"Times New Roman", "Liberation Serif"},
    };
    for (const Case& c : cases) {
        const QString face = QString::fromUtf16(c.face);
        SCOPED_TRACE(face.toStdString());
        // value(0) gives an empty string for a face with no substitutes, so a missing alias fails
        // the comparison instead of reading past the list.
        EXPECT_EQ(FontAliases::SubstitutesOf(face).value(0), QString::fromLatin1(c.family));
        EXPECT_EQ(QFontInfo(QFont(face)).family(), QString::fromLatin1(c.family));
    }
    // Qt keeps the table in lower case.
    EXPECT_EQ(QFont::substitutes(QStringLiteral("Arial"))
                  .filter(QStringLiteral("Liberation Sans"), Qt::CaseInsensitive)
                  .size(),
              1);
    // A face outside the table has no substitutes at all.
    EXPECT_TRUE(FontAliases::SubstitutesOf(QStringLiteral("No Such Face")).isEmpty());
}

} // namespace
