/*
 * Checks that TLedFont carries a QFont's face, size, colour and its bold, italic and underline
 * flags into fixed fields and back again. ToFont must overwrite only those attributes of its
 * target. SetFaceName must cut a face name to eighty UTF-16 units without splitting a surrogate
 * pair.
 */
#include "core/types/TLedFont.h"

#include <gtest/gtest.h>

TEST(TLedFontTest, RoundTripThroughAFont)
{
    QFont font(QStringLiteral("WenQuanYi Micro Hei"), 12);
    font.setBold(true);
    font.setUnderline(true);
    const TLedFont stored = TLedFont::FromFont(font, 0x0000FF);
    EXPECT_EQ(stored.FaceName(), QStringLiteral("WenQuanYi Micro Hei"));
    EXPECT_EQ(stored.Size, 12);
    EXPECT_EQ(stored.Color, 0x0000FFu);
    EXPECT_EQ(stored.Bold, 1);
    EXPECT_EQ(stored.Italic, 0);
    EXPECT_EQ(stored.Underline, 1);
    // The face name here is nineteen units long, so unit 19 is the first padding zero.
    EXPECT_EQ(stored.Name[19], u'\0'); // zero-padded after the name

    QFont target(QStringLiteral("DejaVu Sans"), 30);
    target.setItalic(true);
    quint32 color = 0;
    // The target starts with another family, size 30 and italic on. Each is replaced by the stored
    // value, and the colour comes back through the out parameter.
    stored.ToFont(target, color);
    EXPECT_EQ(target.family(), QStringLiteral("WenQuanYi Micro Hei"));
    EXPECT_EQ(target.pointSize(), 12);
    EXPECT_TRUE(target.bold());
    EXPECT_FALSE(target.italic());
    EXPECT_TRUE(target.underline());
    EXPECT_EQ(color, 0x0000FFu);
}

TEST(TLedFontTest, ToFontLeavesStrikeOutAlone)
{
    TLedFont stored;
    stored.SetFaceName(QStringLiteral("DejaVu Sans"));
    stored.Size = 9;
    for (bool struck : {true, false}) {
        SCOPED_TRACE(struck);
        QFont font;
        font.setStrikeOut(struck);
        // Called here without a colour argument; only the strike-out flag is checked afterwards.
        stored.ToFont(font);
        EXPECT_EQ(font.strikeOut(), struck);
    }
}

TEST(TLedFontTest, NamesAreCutAtEightyCharacters)
{
    struct Case
    {
        QString name;
        QString stored;
    };
    const QString eighty(80, QLatin1Char('a'));
    const QString surrogatePair = QString::fromUtf8("\xF0\xA0\x80\x80"); // one character, two units
    const Case cases[] = {
        {QStringLiteral("宋体"), QStringLiteral("宋体")},
        {eighty, eighty},
        {eighty + QStringLiteral("bc"), eighty},
        // the 80th unit would be half a character: it is left out
        {QString(79, QLatin1Char('a')) + surrogatePair, QString(79, QLatin1Char('a'))},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.size());
        TLedFont font;
        // The buffer is filled first to show that SetFaceName rewrites all of it: a leftover x
        // would show up in FaceName.
        font.Name.fill(u'x');
        font.SetFaceName(c.name);
        EXPECT_EQ(font.FaceName(), c.stored);
    }
}
