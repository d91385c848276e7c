// The result of one exchange: its start state, the card's status numbers, and clones.
#include "comm/frames/TProtocolResult.h"

#include "tests/support/LanguageKeyScanner.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// A result built with no arguments starts as Fail, with number 0 and an empty name, so an exchange
// that never sets a state reads as failed.
TEST(TProtocolResultTest, StartsFailed)
{
    TProtocolResult result;
    EXPECT_EQ(result.State(), ResultCodeType::Fail);
    EXPECT_EQ(result.Number(), 0);
    EXPECT_TRUE(result.Name().isEmpty());
}

TEST(TProtocolResultTest, CardStatusIsNeverTakenForAnotherState)
{
    struct Case
    {
        int status;
        ResultCodeType state;
    };
    // 256 would read as Success and 6 as SocketError if the number were taken as the state.
    const Case cases[] = {{0, ResultCodeType::Success}, {1, ResultCodeType::Fail},
                          {6, ResultCodeType::Fail},    {256, ResultCodeType::Fail},
                          {-1, ResultCodeType::Fail},   {7, ResultCodeType::Fail}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Each case starts from Success, so only SetStatusReply can move the state: status 0 keeps
        // Success and any other number gives Fail.
        TProtocolResult result(ResultCodeType::Success);
        result.SetStatusReply(c.status);
        EXPECT_EQ(result.State(), c.state);
        // CardStatus returns the number exactly as it was given, whether it is negative or beyond
        // the state range.
        EXPECT_EQ(result.CardStatus(), c.status);
    }
}

TEST(TProtocolResultTest, CloneCopiesValuesAndSharesContext)
{
    int screen = 0;
    TProtocolResult result(ResultCodeType::Success);
    result.SetName(QStringLiteral("card 7"));
    result.SetNumber(7);
    result.SetReplyCode(5054);
    result.SetReplyData("PMA2,");
    result.SetErrorText(QStringLiteral("none"));
    // The list holds two values, a pointer to the local int and the int 1, so the clone must keep
    // both entries in the same order.
    result.SetObjects({&screen, 1});

    const auto clone = result.Clone();
    // Changing the original after cloning checks that the clone keeps its own reply data and does
    // not see the new bytes.
    result.SetReplyData("changed");
    EXPECT_EQ(clone->Name(), QStringLiteral("card 7"));
    EXPECT_EQ(clone->Number(), 7);
    EXPECT_EQ(clone->State(), ResultCodeType::Success);
    EXPECT_EQ(clone->ReplyCode(), 5054);
    EXPECT_EQ(clone->ReplyData(), "PMA2,");
    EXPECT_EQ(clone->ErrorText(), QStringLiteral("none"));
    ASSERT_EQ(clone->Objects().size(), 2u);
    // The clone holds the same pointer and not a copy of the int, so both results refer to the
    // same context object.
    EXPECT_EQ(std::any_cast<int*>(clone->Objects()[0]), &screen);
}

TEST(TProtocolResultTest, LanguageKeys)
{
    EXPECT_EQ(ResultCodeTypeLanguageKey(ResultCodeType::OpenPortFail), QStringLiteral("Comm.OpenPortFail"));
    EXPECT_EQ(ResultCodeTypeName(ResultCodeType::ColonyBusy), QStringLiteral("ColonyBusy"));
    // A number that matches no state gives an empty name, and the loop below relies on that to
    // stop.
    EXPECT_EQ(ResultCodeTypeName(ResultCodeType(42)), QString());
}

// The windows show a state through a key made from its name, which no scan of the sources can
// see: each state's text is in both shipped language files.
TEST(TProtocolResultTest, EveryStateHasItsTextInBothLanguageFiles)
{
    QList<LanguageLookup> lookups;
    // Names are probed from 0 upward until the first empty one, so states must be numbered without
    // gaps.
    for (int state = 0; !ResultCodeTypeName(ResultCodeType(state)).isEmpty(); ++state) {
        LanguageLookup lookup;
        lookup.Section = QStringLiteral("Messages");
        lookup.Key = ResultCodeTypeLanguageKey(ResultCodeType(state));
        lookup.File = QStringLiteral("comm/frames/ResultCodeType.cpp");
        lookup.DefaultValue = QStringLiteral(u"未知错误");
        lookups << lookup;
    }
    // Ten keys means states 0 to 9 have names and 10 does not; a new state changes this count.
    ASSERT_EQ(lookups.size(), 10);
    for (const char* name : {"Languages/zh-CN.xml", "Languages/en.xml"}) {
        SCOPED_TRACE(name);
        QString error;
        const QList<LanguageLookup> missing = MissingFromLanguageFile(
            lookups, QDir(QStringLiteral(DORVESSA_DATA_DIR)).filePath(QString::fromUtf8(name)),
            error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_TRUE(missing.isEmpty())
            << DescribeMissingKeys(QString::fromUtf8(name), missing).toStdString();
    }
}

} // namespace
