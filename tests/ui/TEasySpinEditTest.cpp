// The spin edits: writing and typing are not clamped, leaving the field is; the key filters.
#include "ui/controls/TEasySpinEdit.h"
#include "ui/controls/TEasySpinFloatEdit.h"
#include "ui/controls/TUpDown.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Sends a tab focus-out event straight to the edit, so the clamp done on leaving runs without a
// shown window or a real focus change.
void LeaveField(QLineEdit* edit)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &out);
}

} // namespace

TEST(TEasySpinEditTest, LeavingTheFieldClampsWhatWasTyped)
{
    // changesOnLeave counts only what leaving emits, since the spies are created after typing. The
    // empty text reads as 0 and is clamped to Min, giving "5".
    struct Case
    {
        const char* typed;
        int min;
        int max;
        const char* shown;
        int changesOnLeave;
    } cases[] = {
        {"3", 8, 100, "8", 1},     // below Min
        {"250", 0, 100, "100", 1}, // above Max
        {"42", 0, 100, "42", 0},   // inside
        {"", 5, 100, "5", 1},      // no number reads 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TEasySpinEdit spin;
        spin.SetMin(c.min);
        spin.SetMax(c.max);
        // The edit starts with text ("0" by default), so it is cleared before the keys are typed.
        spin.Edit()->clear();
        QTest::keyClicks(spin.Edit(), QString::fromLatin1(c.typed));
        QSignalSpy changes(&spin, &TEasySpinEdit::OnChange);
        QSignalSpy exits(&spin, &TEasySpinEdit::OnExit);
        LeaveField(spin.Edit());
        EXPECT_EQ(spin.Edit()->text(), QString::fromLatin1(c.shown));
        // After the clamp, Value agrees with the shown text.
        EXPECT_EQ(spin.Value(), spin.Edit()->text().toInt());
        EXPECT_EQ(changes.count(), c.changesOnLeave);
        EXPECT_EQ(exits.count(), 1);
    }
}

TEST(TEasySpinEditTest, TypedDigitsAreCheckedOnlyWhenTheyReplaceASelection)
{
    struct Case
    {
        int selectionStart;
        int selectionLength; // 0: caret at the end, no selection
        char key;
        const char* result;
    } cases[] = {
        {1, 1, '9', "25"},  // would give 29 > 25: dropped
        {1, 1, '0', "20"},  // gives 20: passes
        {0, 0, '9', "259"}, // no selection: passes, clamped later
        {0, 2, '7', "7"},   // whole text replaced
        {0, 0, 'a', "25"},  // not a digit
        {0, 0, '-', "25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " at " << c.selectionStart);
        TEasySpinEdit spin;
        spin.SetMax(25);
        spin.SetValue(25);
        QLineEdit* edit = spin.Edit();
        // Without a selection the caret goes to the end, so a typed character would be appended.
        if (c.selectionLength > 0)
            edit->setSelection(c.selectionStart, c.selectionLength);
        else
            edit->setCursorPosition(int(edit->text().size()));
        QTest::keyClick(edit, c.key);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.result));
    }
    TEasySpinEdit spin;
    spin.SetMax(25);
    spin.SetValue(25);
    spin.Edit()->setCursorPosition(2);
    // Backspace is not filtered: it leaves "2", below Max.
    QTest::keyClick(spin.Edit(), Qt::Key_Backspace);
    EXPECT_EQ(spin.Edit()->text(), QStringLiteral("2"));
}

TEST(TEasySpinEditTest, WritingValueAndLimits)
{
    TEasySpinEdit spin;
    EXPECT_EQ(spin.Edit()->text(), QStringLiteral("0"));
    EXPECT_EQ(spin.size(), QSize(57, 21));
    QSignalSpy changes(&spin, &TEasySpinEdit::OnChange);
    spin.SetValue(500); // beyond Max 100: shown until the field is left
    EXPECT_EQ(spin.Edit()->text(), QStringLiteral("500"));
    EXPECT_EQ(spin.Value(), 500);
    EXPECT_EQ(changes.count(), 1);
    // Writing the value already held emits no further change.
    spin.SetValue(500);
    EXPECT_EQ(changes.count(), 1);
    LeaveField(spin.Edit());
    EXPECT_EQ(spin.Value(), 100);

    // Unlike SetValue, changing a limit clamps at once.
    spin.SetMax(50); // the text's 100 is above the new maximum
    EXPECT_EQ(spin.Value(), 50);
    EXPECT_EQ(spin.Edit()->text(), QStringLiteral("50"));
    // Raising Min above the value lifts the value to the new Min.
    spin.SetMin(60);
    EXPECT_EQ(spin.Value(), 60);

    // The arrows step by the increment inside the limits and report it.
    TEasySpinEdit arrows;
    arrows.SetMax(10);
    arrows.SetIncrement(4);
    QSignalSpy upDowns(&arrows, &TEasySpinEdit::OnUpDown);
    // The value steps 0, 4, 8, then 10 rather than 12, because it stops at Max. Going down then
    // gives 6. Each of the four clicks emits OnUpDown, the capped one included.
    arrows.UpDownClick(true);
    arrows.UpDownClick(true);
    arrows.UpDownClick(true);
    EXPECT_EQ(arrows.Value(), 10);
    arrows.UpDownClick(false);
    EXPECT_EQ(arrows.Value(), 6);
    EXPECT_EQ(arrows.Edit()->text(), QStringLiteral("6"));
    EXPECT_EQ(upDowns.count(), 4);

    arrows.SetReadOnly(true);
    EXPECT_TRUE(arrows.Edit()->isReadOnly());
    arrows.SetEnabled(false);
    EXPECT_FALSE(arrows.Enabled());
}

TEST(TEasySpinFloatEditTest, TypedTextIsReadAndKeptInsideTheLimits)
{
    struct Case
    {
        // Setting the text directly updates Value. Text that is not a number reads 0 and is shown
        // unchanged. A number beyond a limit is clamped and rewritten with one decimal ("4.5"
        // under Max 4 becomes "4.0", "-3" becomes "0.0"). A number inside the limits is kept as
        // typed, so "1e1" reads 10.
        const char* text;
        double max;
        double value;
        const char* shown;
    } cases[] = {
        {"4.5", 4, 4.0, "4.0"},       {"2.5", 4, 2.5, "2.5"}, {"-", 100, 0, "-"},
        {"1e1", 100, 10, "1e1"},      {"abc", 100, 0, "abc"}, {"", 100, 0, ""},
        {"-3", 100, 0, "0.0"}, // below Min 0
        {" 7.2 ", 100, 7.2, " 7.2 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TEasySpinFloatEdit spin;
        spin.SetMax(c.max);
        // The start value of 1.0 differs from every case's result, so each setText counts as
        // exactly one change.
        spin.SetValue(1.0);
        QSignalSpy changes(&spin, &TEasySpinFloatEdit::OnChange);
        spin.Edit()->setText(QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(spin.Value(), c.value);
        EXPECT_EQ(spin.Edit()->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(changes.count(), 1);
    }
}

TEST(TEasySpinFloatEditTest, KeyFilterAndWritingValue)
{
    struct Case
    {
        // The cases show a minus passing only at the caret's start with no minus already there,
        // and one point only, never before a minus. The letter e is refused, though text such as
        // "1e1" is still read when it is set directly.
        const char* text;
        int caret;
        char key;
        bool passes;
    } cases[] = {
        {"12", 2, '5', true},   {"12", 2, 'x', false},  {"12", 0, '-', true},
        {"12", 1, '-', false},  {"-12", 0, '-', false}, {"12", 1, '.', true},
        {"1.2", 2, '.', false}, {"-12", 0, '.', false}, {"-12", 2, '.', true},
        {"", 0, 'e', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.key);
        TEasySpinFloatEdit spin;
        spin.SetMin(-100);
        spin.Edit()->setText(QString::fromLatin1(c.text));
        spin.Edit()->setCursorPosition(c.caret);
        EXPECT_EQ(spin.FloatKeyFilter(QLatin1Char(c.key)), c.passes);
    }

    TEasySpinFloatEdit spin;
    EXPECT_EQ(spin.Edit()->text(), QStringLiteral("0.0"));
    spin.SetMax(4);
    QSignalSpy changes(&spin, &TEasySpinFloatEdit::OnChange);
    // The value is rounded to one decimal, both shown and held: 2.26 becomes 2.3.
    spin.SetValue(2.26); // one decimal
    EXPECT_EQ(spin.Edit()->text(), QStringLiteral("2.3"));
    EXPECT_DOUBLE_EQ(spin.Value(), 2.3);
    spin.SetValue(50); // writing is not limited
    EXPECT_DOUBLE_EQ(spin.Value(), 50);
    // Two changes, one for 2.3 and one for 50.
    EXPECT_EQ(changes.count(), 2);

    spin.SetValue(3.9);
    // The arrows step by 0.1: 3.9 becomes 4.0, the next step to 4.1 is refused, and a step down
    // gives 3.9.
    spin.UpDownClick(true);
    EXPECT_EQ(spin.Edit()->text(), QStringLiteral("4.0"));
    spin.UpDownClick(true); // 4.1 is above Max
    EXPECT_EQ(spin.Edit()->text(), QStringLiteral("4.0"));
    spin.UpDownClick(false);
    EXPECT_DOUBLE_EQ(spin.Value(), 3.9);
}

TEST(TEasySpinEditTest, ArrowsAreAsHighAsTheEditInALayout)
{
    // In a form the arrows used to take the height of two tool buttons, twice the edit's, and
    // the edit sat centred beside them.
    QWidget form;
    auto* layout = new QFormLayout(&form);
    auto* whole = new TEasySpinEdit(&form);
    auto* tenth = new TEasySpinFloatEdit(&form);
    auto* line = new QLineEdit(&form);
    layout->addRow(QStringLiteral("a"), whole);
    layout->addRow(QStringLiteral("b"), tenth);
    layout->addRow(QStringLiteral("c"), line);
    form.resize(240, 200);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    struct Case
    {
        const char* name;
        TEasySpinBase* spin;
        int arrowsTop;    // in the edit's coordinates
        // The integer edit's arrows fill the edit exactly. The one-decimal edit's arrows start one
        // pixel lower and are two pixels shorter.
        int arrowsMargin; // edit height less the arrows' height
    } cases[] = {{"integer", whole, 0, 0}, {"one decimal", tenth, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.spin->height(), line->height());
        EXPECT_EQ(c.spin->Edit()->height(), line->height());
        // The arrows' top-left minus the edit's top-left, both mapped into the same window so that
        // widgets with different parents can be compared.
        const QPoint top = c.spin->UpDown()->mapTo(c.spin->Edit()->window(), QPoint(0, 0)) -
                           c.spin->Edit()->mapTo(c.spin->Edit()->window(), QPoint(0, 0));
        EXPECT_EQ(top.y(), c.arrowsTop);
        EXPECT_EQ(c.spin->UpDown()->height(), c.spin->Edit()->height() - c.arrowsMargin);
    }
}
