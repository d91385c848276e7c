// The program's play options and animated background: what each control writes into the
// program, and that showing a program writes nothing.
#include "ui/frames/TFrameOptionDynamicBackground.h"
#include "ui/frames/TFrameOptionProgram.h"

#include "model/project/TProgramInfo.h"
#include "tests/ui/frames/LanguageScope.h"
#include "ui/frames/TFrameOptionTiming.h"
#include "ui/controls/TEasySpinEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace {

// A program that counts its modified events.
struct CountedProgram
{
    // Tests ProgramOptionRules' week-day bit and date helpers and its rule for when handlers may
    // write. It then tests TFrameOptionProgram and TFrameOptionDynamicBackground against real
    // TProgramInfo objects. CountedProgram hooks SetOnModified so every change notice increments
    // modified. Tests zero that counter after their own setup, so only the frame's writes are
    // counted. The language tests check that switching languages relabels the controls, keeps the
    // current choices, and sets the locale the date edits use.
    CountedProgram() : program(nullptr, 32, 128)
    {
        program.SetOnModified([this](const void*) { ++modified; });
    }
    TProgramInfo program;
    int modified = 0;
};

} // namespace

TEST(ProgramOptionRulesTest, WeekDayBitsKeepBitSeven)
{
    struct Case
    {
        std::uint8_t stored;
        std::uint8_t boxes;
        std::uint8_t written;
    };
    // ReplaceWeekDays keeps bit 7 of the stored value and takes the low seven bits from the boxes.
    // For example, 0xFF with boxes 0x77 gives 0x80 | 0x77 = 0xF7, and 0x41 with boxes 0xFF gives
    // 0x00 | 0x7F = 0x7F.
    const Case cases[] = {
        {0xFF, 0x77, 0xF7}, // Wednesday unticked, bit 7 kept
        {0x7F, 0x77, 0x77},
        {0x80, 0x41, 0xC1},
        {0x41, 0xFF, 0x7F}, // a box can never set bit 7
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.stored));
        EXPECT_EQ(ProgramOptionRules::ReplaceWeekDays(c.stored, c.boxes), c.written);
    }
    // WeekDayChecked reads bit day. Bit 7 reads as unchecked even in 0xFF, so only days 0 to 6 are
    // boxes.
    EXPECT_TRUE(ProgramOptionRules::WeekDayChecked(0x41, 0));
    EXPECT_TRUE(ProgramOptionRules::WeekDayChecked(0x41, 6));
    EXPECT_FALSE(ProgramOptionRules::WeekDayChecked(0x41, 3));
    EXPECT_FALSE(ProgramOptionRules::WeekDayChecked(0xFF, 7));

    // Joining a date and a time drops the milliseconds: 07:05:04.321 becomes 07:05:04.
    EXPECT_EQ(ProgramOptionRules::JoinDateTime(QDate(2026, 3, 9), QTime(7, 5, 4, 321)),
              QDateTime(QDate(2026, 3, 9), QTime(7, 5, 4)));
}

TEST(ProgramOptionRulesTest, HandlersWriteOnlyWhileActiveVisibleAndShowing)
{
    CountedProgram counted;
    ProgramOptionRules rules;
    // With no program set, nothing can be written.
    rules.PlayModeChosen(2); // no program
    rules.SetProgram(&counted.program);
    bool visible = false;
    rules.SetVisibleQuery([&] { return visible; });
    // A program is set, but the visible query returns false, so there is still no write. The next
    // step makes the frame visible but inactive, which also blocks writing.
    rules.PlayModeChosen(2);
    visible = true;
    rules.SetActive(false);
    rules.PlayModeChosen(2);
    EXPECT_EQ(counted.modified, 0);
    rules.SetActive(true);
    // Only with a program, a visible frame and the active flag set do the two handlers write,
    // giving exactly two modified notices.
    rules.PlayModeChosen(2);
    rules.HeartIntervalChanged(30);
    EXPECT_EQ(counted.program.PlayMode(), 2);
    EXPECT_EQ(counted.program.HeartInterval(), 30);
    EXPECT_EQ(counted.modified, 2);
}

class TFrameOptionProgramTest : public ::testing::Test
{
protected:
    // The frame is shown up front, because handlers write only while the frame is visible.
    void SetUp() override { frame.show(); }
    TFrameOptionProgram frame;
};

TEST_F(TFrameOptionProgramTest, ShowingProgramsWritesNothing)
{
    CountedProgram first;
    first.program.SetPlayMode(2);
    first.program.SetPlayWeekDays(0x7F);
    first.program.SetHeartInterval(45);
    first.program.SetStartDateTime(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    CountedProgram second;
    second.program.SetPlayMode(1);
    second.program.SetPlayWeekDays(0x41);
    first.modified = second.modified = 0;

    frame.SetProgram(&first.program);
    EXPECT_TRUE(frame.PlayModeButton(2)->isChecked());
    EXPECT_EQ(frame.HeartInterval()->Value(), 45);
    EXPECT_EQ(frame.StartDate()->date(), QDate(2026, 1, 2));
    EXPECT_EQ(frame.StartTime()->time(), QTime(3, 4, 5));
    // Loading a second program must neither write into the first one nor write into itself, and
    // leaves the frame active.
    frame.SetProgram(&second.program);
    EXPECT_EQ(first.modified, 0);
    EXPECT_EQ(second.modified, 0);
    EXPECT_TRUE(frame.Active());

    // 0x41 checks Sunday and Saturday only, whatever the first program had.
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE(day);
        EXPECT_EQ(frame.WeekDayBox(day)->isChecked(), day == 0 || day == 6);
    }
    // A fixed length: the interval is enabled, the time window is not.
    EXPECT_TRUE(frame.PlayModeButton(1)->isChecked());
    EXPECT_TRUE(frame.HeartInterval()->Enabled());
    EXPECT_FALSE(frame.SetTimeParams()->isEnabled());
    EXPECT_FALSE(frame.StartDate()->isEnabled());
}

TEST_F(TFrameOptionProgramTest, ControlsWriteIntoTheProgram)
{
    CountedProgram counted;
    counted.program.SetPlayWeekDays(0xFF);
    frame.SetProgram(&counted.program);
    counted.modified = 0;

    frame.WeekDayBox(3)->setChecked(false); // Wednesday
    // Unticking Wednesday, box 3, keeps bit 7: 0xFF becomes 0xF7. GetPlayWeekDays reports the same
    // value without bit 7, as 0x77.
    EXPECT_EQ(counted.program.PlayWeekDays(), 0xF7);
    EXPECT_EQ(counted.program.GetPlayWeekDays(), 0x77);

    frame.PlayModeButton(2)->setChecked(true);
    EXPECT_EQ(counted.program.PlayMode(), 2);
    EXPECT_FALSE(frame.HeartInterval()->Enabled());
    EXPECT_TRUE(frame.SetTimeParams()->isEnabled());

    frame.EndDate()->setDate(QDate(2027, 5, 6));
    frame.EndTime()->setTime(QTime(22, 30, 0));
    // The end date and end time edits are joined into one end date-time in the program.
    EXPECT_EQ(counted.program.EndDateTime(), QDateTime(QDate(2027, 5, 6), QTime(22, 30, 0)));

    frame.PlayModeButton(1)->setChecked(true);
    frame.HeartInterval()->SetValue(120);
    EXPECT_EQ(counted.program.PlayMode(), 1);
    EXPECT_EQ(counted.program.HeartInterval(), 120);
    // The mode changes, the week day, the end date, the end time and the interval each wrote, so
    // the count is at least 5.
    EXPECT_GE(counted.modified, 5);

    // A hidden frame writes nothing.
    frame.hide();
    frame.PlayModeButton(0)->setChecked(true);
    EXPECT_EQ(counted.program.PlayMode(), 1);
}

TEST(TFrameOptionDynamicBackgroundTest, ShowsAndWritesTheBackground)
{
    TFrameOptionDynamicBackground frame;
    frame.show();
    // There are 12 styles and 20 speeds. Without a program the enable box is off, so the lists are
    // disabled.
    EXPECT_EQ(frame.StyleList()->count(), 12);
    EXPECT_EQ(frame.SpeedList()->count(), 20);
    EXPECT_FALSE(frame.StyleList()->isEnabled()); // no program: the check is off

    CountedProgram first;
    first.program.SetEnabledDynamicBackground(true);
    first.program.SetDynamicBackgroundStyle(11);
    first.program.SetDynamicBackgroundSpeed(20);
    CountedProgram second;
    first.modified = 0;
    frame.SetProgram(&first.program);
    EXPECT_TRUE(frame.EnabledBox()->isChecked());
    EXPECT_TRUE(frame.StyleList()->isEnabled());
    EXPECT_EQ(frame.StyleList()->currentIndex(), 11);
    // Speed 20 is shown at index 19, because item 0 is speed 1.
    EXPECT_EQ(frame.SpeedList()->currentIndex(), 19);
    frame.SetProgram(&second.program);
    EXPECT_FALSE(frame.EnabledBox()->isChecked());
    EXPECT_FALSE(frame.SpeedList()->isEnabled());
    // A fresh program shows index 4, which is speed 5 by the same mapping. Its lists are disabled.
    // Neither loaded program was written.
    EXPECT_EQ(frame.SpeedList()->currentIndex(), 4);
    EXPECT_EQ(first.modified, 0);
    EXPECT_EQ(second.modified, 0);

    frame.EnabledBox()->setChecked(true);
    frame.StyleList()->setCurrentIndex(3);
    frame.SpeedList()->setCurrentIndex(0);
    EXPECT_TRUE(second.program.EnabledDynamicBackground());
    EXPECT_EQ(second.program.DynamicBackgroundStyle(), 3);
    EXPECT_EQ(second.program.DynamicBackgroundSpeed(), 1); // the first item is speed 1
    // The enable box, the style and the speed each wrote once, giving three notices.
    EXPECT_EQ(second.modified, 3);
}

TEST(ProgramFramesLanguageTest, FramesFollowTheLanguage)
{
    LanguageScope language;
    TFrameOptionProgram program;
    TFrameOptionDynamicBackground background;
    background.StyleList()->setCurrentIndex(4);
    // Switching the language relabels both frames and keeps the chosen style at index 4.
    language.Switch(QStringLiteral("en"));
    EXPECT_EQ(program.PlayModeButton(1)->text(), QStringLiteral("Fixed length (s)"));
    EXPECT_EQ(program.WeekDayBox(4)->text(), QStringLiteral("Thursday"));
    EXPECT_EQ(background.StyleList()->itemText(11), QStringLiteral("Single-line scan"));
    EXPECT_EQ(background.StyleList()->currentIndex(), 4);
    language.Switch(QStringLiteral("zh-CN"));
    EXPECT_EQ(program.WeekDayBox(4)->text(), QStringLiteral("星期四"));
    EXPECT_EQ(background.StyleList()->itemText(11), QStringLiteral("单线扫描"));
    // No language switch raised a message box.
    EXPECT_TRUE(language.Boxes().Shown().isEmpty());
}

TEST(ProgramFramesLanguageTest, DatesAreWrittenInTheProgramsLanguage)
{
    LanguageScope language;
    TFrameOptionProgram program;
    TFrameOptionTiming timing;
    // Two date edits from the program frame and the target date from the timing frame. Each is
    // looked up by object name, so a missing one fails the ASSERT below.
    QDateEdit* const dates[] = {program.StartDate(),
                                program.findChild<QDateEdit*>(QStringLiteral("dtEnd")),
                                timing.findChild<QDateEdit*>(QStringLiteral("DestDate"))};
    struct Case
    {
        const char* code;
        QLocale::Language language;
    };
    // Whatever the system's locale, the dates speak the language chosen in the program.
    const Case cases[] = {
        {"zh-CN", QLocale::Chinese}, {"en", QLocale::English}, {"zh-CN", QLocale::Chinese}};
    // Chinese, English, then Chinese again, so switching back is checked as well as switching
    // away.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        language.Switch(QString::fromLatin1(c.code));
        for (QDateEdit* date : dates) {
            ASSERT_NE(date, nullptr);
            SCOPED_TRACE(date->objectName().toStdString());
            date->setDate(QDate(2026, 3, 14));
            const QLocale locale(c.language);
            EXPECT_EQ(date->locale().language(), c.language);
            // Each edit uses the chosen language's locale and shows the long date format. Its
            // minimum width is wide enough for the whole text.
            EXPECT_EQ(date->text(),
                      locale.toString(QDate(2026, 3, 14), locale.dateFormat(QLocale::LongFormat)));
            EXPECT_GE(date->minimumWidth(), date->fontMetrics().horizontalAdvance(date->text()));
        }
    }
}
