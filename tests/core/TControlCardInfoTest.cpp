// Card information: the card-query reply (malformed replies included), the grey code and Assign.
#include "core/database/EDatabaseError.h"
#include "core/settings/ECardReplyError.h"
#include "core/settings/TControlCardInfo.h"
#include "tests/core/ProjectDatabaseFixture.h"

#include <gtest/gtest.h>

namespace {

// Flattens every readable field of a card, including each key in kReplyValueKeys, into one
// '|'-separated string. The tests compare whole cards, or a card before and after a reply, with a
// single expectation.
QString Snapshot(const TControlCardInfo& card)
{
    // arg(Model, Version) fills %1 and %2 in one call, and each later arg fills the next
    // placeholder, %3 to %6, in order.
    QString text = QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(card.Model(), card.Version())
                       .arg(card.Capacity())
                       .arg(card.Id())
                       .arg(card.ColorCount())
                       .arg(card.GreyScale());
    for (char key : TControlCardInfo::kReplyValueKeys)
        text += QStringLiteral("|%1").arg(card.ReplyValue(key));
    return text;
}

} // namespace

// A reply is a comma-separated list whose items start with a one-letter key followed by the value.
// "PMB5" gives the model MB5, and the 18-digit S item is cut to its first 15 characters.
TEST(TControlCardInfoTest, CardReplySetsModelIdAndGreyCode)
{
    TControlCardInfo card;
    card.ParseCardInfo(QStringLiteral("PMB5,S123456789012345678,g5,"));
    EXPECT_EQ(card.Model(), QStringLiteral("MB5"));
    EXPECT_EQ(card.Id(), QStringLiteral("123456789012345"));
    // 32 grey levels, held as the grey code the card-model table is searched by.
    EXPECT_EQ(card.GreyScale(), 1);
    EXPECT_EQ(card.GreyLevels(), 32);

    // A later reply holding only a g item still updates the grey code. Card number 8 gives code 2
    // (256 levels), and 6 gives code 0.
    card.ParseCardInfo(QStringLiteral("g8,"));
    EXPECT_EQ(card.GreyScale(), 2);
    EXPECT_EQ(card.GreyLevels(), 256);
    card.ParseCardInfo(QStringLiteral("g6,"));
    EXPECT_EQ(card.GreyScale(), 0);
    EXPECT_EQ(card.GreyLevels(), 0);
}

// The reply has 14 items, and each one raises one change event.
TEST(TControlCardInfoTest, FullReplyFillsEveryField)
{
    TControlCardInfo card;
    int events = 0;
    card.SetOnChange([&events](const void*) { ++events; });
    card.ParseCardInfo(
        QStringLiteral("PMA2,V3.12,D4194304,d1,w2,b3,T4,I5,i6,SCARD01,W1024,H128,c3,g8,"));
    EXPECT_EQ(card.Model(), QStringLiteral("MA2"));
    EXPECT_EQ(card.Version(), QStringLiteral("3.12"));
    EXPECT_EQ(card.Capacity(), 4194304);
    EXPECT_EQ(card.Id(), QStringLiteral("CARD01"));
    EXPECT_EQ(card.ColorCount(), 3);
    EXPECT_EQ(card.GreyScale(), 2);
    EXPECT_EQ(card.ReplyValue('d'), 1);
    EXPECT_EQ(card.ReplyValue('w'), 2);
    EXPECT_EQ(card.ReplyValue('b'), 3);
    EXPECT_EQ(card.ReplyValue('T'), 4);
    EXPECT_EQ(card.ReplyValue('I'), 5);
    EXPECT_EQ(card.ReplyValue('i'), 6);
    EXPECT_EQ(card.ReplyValue('W'), 1024);
    EXPECT_EQ(card.ReplyValue('H'), 128);
    EXPECT_EQ(events, 14);
}

// Items with a key but no value ("P", "D", "c"), unknown keys ("x9", "Zabc") and empty items are
// passed over. No exception is raised and the snapshot is unchanged.
TEST(TControlCardInfoTest, OneCharacterAndUnknownItemsAreSkipped)
{
    TControlCardInfo card;
    const QString before = Snapshot(card);
    card.ParseCardInfo(QStringLiteral("P,D,c,x9,Zabc,,"));
    EXPECT_EQ(Snapshot(card), before);
}

// Each reply holds one bad number: text, a blank, a value too large for a 32-bit int, or trailing
// characters. The whole reply is rejected with ECardReplyError, and even the valid "PMB5" before
// it is not applied and raises no event.
TEST(TControlCardInfoTest, MalformedRepliesChangeNothing)
{
    const char* cases[] = {
        "PMB5,Dlots,",
        "PMB5,c3,g ,", // a blank is no number
        "PMB5,W1024,Hx,", "SABC,D99999999999,", "PMB5,c3x,",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        TControlCardInfo card;
        const QString before = Snapshot(card);
        int events = 0;
        card.SetOnChange([&events](const void*) { ++events; });
        EXPECT_THROW(card.ParseCardInfo(QString::fromLatin1(text)), ECardReplyError);
        EXPECT_EQ(Snapshot(card), before);
        EXPECT_EQ(events, 0);
    }
}

TEST(TControlCardInfoTest, GreyNumbersAndCodes)
{
    struct Case
    {
        int cardNumber;
        int levels;
        int code;
    };
    // Card number 5 gives 32 levels and code 1, and 8 gives 256 levels and code 2. Any other
    // number, including 0, 6 and -5, gives 0 for both.
    const Case cases[] = {{5, 32, 1}, {8, 256, 2}, {0, 0, 0}, {6, 0, 0}, {-5, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cardNumber);
        EXPECT_EQ(TControlCardInfo::GreyCodeToLevels(c.cardNumber), c.levels);
        EXPECT_EQ(TControlCardInfo::GreyLevelsToGreyCode(c.levels), c.code);
    }
}

// Unlike TCommunicationParameter::Assign, which fires once per value, this Assign copies every
// field with no events. The copy constructor gives the same snapshot.
TEST(TControlCardInfoTest, AssignCopiesEveryFieldWithoutEvents)
{
    TControlCardInfo source;
    source.ParseCardInfo(QStringLiteral("PMC1,V2,D100,SID9,c2,g5,H64,w7,"));
    TControlCardInfo target;
    int events = 0;
    target.SetOnChange([&events](const void*) { ++events; });
    target.Assign(source);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(Snapshot(target), Snapshot(source));
    EXPECT_EQ(Snapshot(TControlCardInfo(source)), Snapshot(source));
}

// --- Rows in the project file.

class TControlCardInfoRowsTest : public ProjectDatabaseTest
{};

// Only the model (Unicode included), colour count and grey code are stored. Saving again at id 1
// collides with the existing row and throws.
TEST_F(TControlCardInfoRowsTest, SavedCardLoadsBackItsStoredFields)
{
    OpenNewProject();
    TControlCardInfo source;
    source.ParseCardInfo(QStringLiteral("P型号 MX,V4,D2048,SID1,c3,g8,W64,"));
    source.SaveToDb(1);

    TControlCardInfo loaded;
    int events = 0;
    loaded.SetOnChange([&events](const void*) { ++events; });
    loaded.LoadFromDb(1);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(loaded.Model(), QStringLiteral("型号 MX"));
    EXPECT_EQ(loaded.ColorCount(), 3);
    EXPECT_EQ(loaded.GreyScale(), 2);
    // Version, capacity, id and the further values are not stored.
    EXPECT_TRUE(loaded.Version().isEmpty());
    EXPECT_EQ(loaded.Capacity(), 0);
    EXPECT_EQ(loaded.ReplyValue('W'), 0);
    EXPECT_THROW(source.SaveToDb(1), EDatabaseError);
}

// Stored values 32 and 256 are read as grey codes 1 and 2, while 0, 1 and 2 are kept as they are.
TEST_F(TControlCardInfoRowsTest, GreyLevelsOfOlderFilesReadAsGreyCodes)
{
    OpenNewProject();
    const int stored[][2] = {{0, 0}, {1, 1}, {2, 2}, {32, 1}, {256, 2}};
    for (const auto& c : stored) {
        SCOPED_TRACE(c[0]);
        const int id = dm.GetNextId(QStringLiteral("ControlCardInfo"));
        dm.ExecSQL(QStringLiteral("insert into ControlCardInfo (ID, Model, ColorCount, "
                                  "GreyScale) values (?, ?, ?, ?)"),
                   {id, QStringLiteral("MA2"), 1, c[0]});
        TControlCardInfo card;
        card.LoadFromDb(id);
        EXPECT_EQ(card.GreyScale(), c[1]);
    }
}
