// The option frames of clock, watch, timing and temperature regions: what each control writes
// into the region, that showing a region writes nothing, and how stored values are shown.
#include "ui/frames/TFrameOptionClock.h"
#include "ui/frames/TFrameOptionTempreture.h"
#include "ui/frames/TFrameOptionTiming.h"
#include "ui/frames/TFrameOptionWatch.h"

#include "tests/model/FakeRegionPreview.h"
#include "tests/ui/frames/LanguageScope.h"
#include "ui/controls/TEasyColorComboBox.h"
#include "ui/controls/TEasySpinEdit.h"
#include "ui/controls/TEasySpinFloatEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A region of kind R with a preview that counts repaints and a counter of modified events.
template <class R>
struct Counted
{
    Counted()
    {
        // The raw preview pointer is taken before the unique_ptr is moved into the region, so the
        // test can still read the preview's repaint count once the region owns it.
        auto made = std::make_unique<FakeRegionPreview>();
        preview = made.get();
        region = std::make_unique<R>(std::move(made), 32, 128, nullptr);
        // The lambda captures this, so a Counted must stay where it was built: a moved copy would
        // leave the region counting into the old object.
        region->SetOnModified([this](const void*) { ++modified; });
        region->BaseInfo()->SetWidth(64);
        region->BaseInfo()->SetHeight(32);
        // UpdateBounds runs only after both the width and the height are set.
        region->UpdateBounds();
    }
    std::unique_ptr<R> region;
    FakeRegionPreview* preview = nullptr;
    // Counts modified events since construction; tests take a snapshot or reset it to zero before
    // the step they check.
    int modified = 0;
};

template <class T>
T* Child(const QWidget& frame, const char* name)
{
    // A missing child records a non-fatal failure naming it and returns nullptr, so the test goes
    // on.
    T* child = frame.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Shows region a then region b on a new frame of kind F; neither may be written.
template <class F, class R>
void ExpectFillingWritesNothing(void (*vary)(R&))
{
    Counted<R> a;
    Counted<R> b;
    // Only b is varied; a keeps its defaults, so the two regions differ in every control that vary
    // touches.
    vary(*b.region);
    // The setters in vary fire modified events themselves, so both counters are reset before the
    // frame sees either region.
    a.modified = b.modified = 0;
    F frame;
    // The colour mode is set before any region, so the colour lists are already filled when the
    // region values are shown in them.
    frame.SetColorMode(1);
    // Going a, b, a makes each control change value twice; any control whose change signal wrote
    // back while being filled would raise a counter.
    frame.SetRegion(a.region.get());
    frame.SetRegion(b.region.get());
    frame.SetRegion(a.region.get());
    EXPECT_EQ(a.modified, 0);
    EXPECT_EQ(b.modified, 0);
    EXPECT_TRUE(frame.Active());
    // After the switches the frame is active again and holds the region it was last given.
    EXPECT_EQ(frame.Region(), a.region.get());
}

} // namespace

TEST(TimerOptionFramesTest, SelectingRegionsWritesNothing)
{
    ExpectFillingWritesNothing<TFrameOptionClock, TClockRegionInfo>([](TClockRegionInfo& r) {
        r.SetMultiLine(false);
        r.SetFieldSpace(9);
        r.SetShowWeek(false);
        r.SetTimeFormat(QStringLiteral("HH時MM分"));
        r.SetTimeColor(0x00FFFF);
        r.SetEnabledText(true);
        r.SetText(QStringLiteral("北京"));
        r.SetTimeDeltSign(false);
        r.SetTimeDeltHour(8);
        // Bold and an odd family name give the font controls values that differ from a's.
        QFont font = r.Font();
        font.setBold(true);
        font.setFamily(QStringLiteral("NoSuchFace"));
        r.SetFont(font, 0x00FF00);
    });
    ExpectFillingWritesNothing<TFrameOptionWatch, TWatchRegionInfo>([](TWatchRegionInfo& r) {
        r.SetDrawHourHand(4, 0x00FF00);
        r.SetDrawSecondHand(0, 0x00FFFF);
        r.SetTimeDeltMinute(30);
        r.SetEnabledText(true);
    });
    ExpectFillingWritesNothing<TFrameOptionTiming, TTimingRegionInfo>([](TTimingRegionInfo& r) {
        r.SetMode(1);
        r.SetDestDateTime(QDateTime(QDate(2030, 1, 1), QTime(0, 0, 0)));
        r.SetShowDay(false);
        r.SetEnabledText(true);
        r.SetTwoLine(true);
        r.SetUnitColor(0x00FF00);
    });
    ExpectFillingWritesNothing<TFrameOptionTempreture, TTempretureRegionInfo>(
        [](TTempretureRegionInfo& r) {
            r.SetMode(2);
            // A negative fractional correction checks that filling the float spin edit writes
            // nothing back.
            r.SetDelt(-3.5);
            r.SetEnabledText(true);
            r.SetTwoLine(true);
            r.SetNumberColor(0x00FFFF);
        });
}

TEST(TimerOptionFramesTest, ClockControlsWriteTheirFields)
{
    Counted<TClockRegionInfo> counted;
    TClockRegionInfo& clock = *counted.region;
    // The rules are driven here without any frame widgets, straight from the region.
    ClockOptionRules rules;
    rules.SetRegion(&clock);
    struct Case
    {
        const char* what;
        std::function<void()> act;
        std::function<bool()> holds;
    };
    // The cases run in order on one region, so later checks rely on earlier ones: the font colour
    // case still expects the italic set just before it.
    const Case cases[] = {
        {"time format 3", [&] { rules.TimeFormatChosen(3); },
         [&] {
             // Choosing index 3 stores both the format string and its index.
             return clock.TimeFormat() == QStringLiteral("HH时MM分") &&
                    clock.TimeFormatIndex() == 3;
         }},
        {"date format 3", [&] { rules.DateFormatChosen(3); },
         [&] {
             return clock.DateFormat() == QStringLiteral("YYYY年MM月DD日") &&
                    clock.DateFormatIndex() == 3;
         }},
        {"multi-line", [&] { rules.MultiLineChosen(false); }, [&] { return !clock.MultiLine(); }},
        {"field space", [&] { rules.FieldSpaceChanged(7); }, [&] { return clock.FieldSpace() == 7; }},
        {"week format", [&] { rules.WeekFormatChosen(2); }, [&] { return clock.WeekFormat() == 2; }},
        {"week colour", [&] { rules.WeekColorChosen(0x00FF00); },
         [&] { return clock.WeekColor() == 0x00FF00; }},
        {"show date", [&] { rules.ShowDateChanged(false); }, [&] { return !clock.ShowDate(); }},
        {"offset sign", [&] { rules.DeltSignChosen(0); }, [&] { return !clock.TimeDelt().Sign; }},
        {"offset hours", [&] { rules.DeltHourChosen(12); },
         [&] { return clock.TimeDelt().Hours == 12; }},
        {"font size", [&] { rules.FontSizeChosen(QStringLiteral("24")); },
         [&] { return clock.Font().pointSize() == 24; }},
        {"italic", [&] { rules.FontStyleToggled(kStyleItalic, true); },
         [&] { return clock.Font().italic() && !clock.Font().bold(); }},
        {"font colour", [&] { rules.FontColorChosen(0x00FFFF); },
         [&] { return clock.FontColor() == 0x00FFFF && clock.Font().italic(); }},
        {"fixed text", [&] { rules.TextChanged(QStringLiteral("上海")); },
         [&] { return clock.Text() == QStringLiteral("上海"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Snapshots taken before each act: every case must add at least one modified event and at
        // least one repaint.
        const int modified = counted.modified;
        const int repaints = counted.preview->repaints;
        c.act();
        EXPECT_TRUE(c.holds());
        EXPECT_GT(counted.modified, modified);
        // Every change redraws the region's preview.
        EXPECT_GT(counted.preview->repaints, repaints);
    }
    // Not active: nothing is written.
    rules.SetActive(false);
    const int modified = counted.modified;
    rules.TimeFormatChosen(0);
    rules.FontSizeChosen(QStringLiteral("9"));
    EXPECT_EQ(counted.modified, modified);
    // The index is still the 3 set by the first case, not the 0 just chosen.
    EXPECT_EQ(clock.TimeFormatIndex(), 3);
}

TEST(TimerOptionFramesTest, ClockFrameShowsStoredFormats)
{
    Counted<TClockRegionInfo> counted;
    counted.region->SetDateFormat(QStringLiteral("YY.MM.DD")); // none of the four
    counted.region->SetTimeFormat(QStringLiteral("HH时MM分"));
    counted.region->SetWeekFormat(1);
    TFrameOptionClock frame;
    frame.SetRegion(counted.region.get());
    // A stored date format that matches no list entry shows no selection (-1) rather than a wrong
    // entry.
    EXPECT_EQ(Child<QComboBox>(frame, "cmbDateFormat")->currentIndex(), -1);
    EXPECT_EQ(Child<QComboBox>(frame, "cmbTimeFormat")->currentIndex(), 3);
    EXPECT_EQ(Child<QComboBox>(frame, "cmbWeekFormat")->currentIndex(), 1);
    // The region's default is multi-line, so the multi-line option is checked.
    EXPECT_TRUE(Child<QRadioButton>(frame, "optMultiLine")->isChecked());

    // Choosing in the list writes through the frame's rules.
    counted.modified = 0;
    Child<QComboBox>(frame, "cmbTimeFormat")->setCurrentIndex(0);
    EXPECT_EQ(counted.region->TimeFormat(), QStringLiteral("HH:MM:SS"));
    EXPECT_EQ(counted.region->TimeFormatIndex(), 0);
    Child<QCheckBox>(frame, "chkShowTime")->setChecked(false);
    // Unchecking Show time disables the time format list as well as storing false.
    EXPECT_FALSE(Child<QComboBox>(frame, "cmbTimeFormat")->isEnabled());
    EXPECT_FALSE(counted.region->ShowTime());
    Child<QToolButton>(frame, "ToolButtonBold")->setChecked(true);
    EXPECT_TRUE(counted.region->Font().bold());
    // One event for each of the three controls; disabling the time format list adds none.
    EXPECT_EQ(counted.modified, 3);

    // The colour lists follow the screen's colour mode.
    frame.SetColorMode(1);
    EXPECT_EQ(frame.ColorMode(), 1);
    // In colour mode 1 the date colour list holds three entries, and the font colour list takes
    // the same mode.
    EXPECT_EQ(Child<TEasyColorComboBox>(frame, "cmbDateColor")->count(), 3);
    EXPECT_EQ(Child<TEasyColorComboBox>(frame, "cmbFontColor")->ColorMode(), 1);
}

TEST(TimerOptionFramesTest, WatchPairsAndTextMoves)
{
    Counted<TWatchRegionInfo> counted;
    TWatchRegionInfo& watch = *counted.region;
    watch.SetDrawHourHand(3, 0x0000FF);
    WatchOptionRules rules;
    rules.SetRegion(&watch);
    // Changing the width keeps the colour of the pair: 3 then 5 wide, still 0x0000FF.
    rules.PairWidthChanged(WatchOptionRules::HourHand, 5);
    EXPECT_EQ(watch.DrawHourHand(), (TWidthColor{5, 0x0000FF}));
    rules.PairColorChanged(WatchOptionRules::HourHand, 0x00FF00);
    EXPECT_EQ(watch.DrawHourHand(), (TWidthColor{5, 0x00FF00}));
    // A width of 0 is accepted and stored for the tick pair.
    rules.PairWidthChanged(WatchOptionRules::Tick369, 0);
    EXPECT_EQ(watch.Draw369Tick().Width, 0);
    // The widest allowed value differs per pair: 1 for the second hand, 9 for the hour tick.
    EXPECT_EQ(WatchOptionRules::MaxWidth(WatchOptionRules::SecondHand), 1);
    EXPECT_EQ(WatchOptionRules::MaxWidth(WatchOptionRules::HourTick), 9);

    struct Case
    {
        WatchOptionRules::Move move;
        TTextRect after;
    };
    // Moves build on each other: each move raises one field of the rect by one (left the first, up
    // the second, right the third, down the fourth), so left twice gives 2, and centre returns all
    // four to 0.
    const Case cases[] = {
        {WatchOptionRules::MoveLeft, {1, 0, 0, 0}},   {WatchOptionRules::MoveLeft, {2, 0, 0, 0}},
        {WatchOptionRules::MoveUp, {2, 1, 0, 0}},     {WatchOptionRules::MoveRight, {2, 1, 1, 0}},
        {WatchOptionRules::MoveDown, {2, 1, 1, 1}},   {WatchOptionRules::MoveCenter, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.move));
        rules.TextMoved(c.move);
        EXPECT_EQ(watch.TextRect(), c.after);
    }

    // On the frame: the move buttons follow the fixed-text switch; "+" centres the text.
    watch.SetTextRect(TTextRect{3, 4, 5, 6});
    TFrameOptionWatch frame;
    frame.SetRegion(&watch);
    auto* center = Child<QToolButton>(frame, "btnTextCenter");
    // With fixed text off the move buttons are disabled; checking the box enables them and writes
    // EnabledText.
    EXPECT_FALSE(center->isEnabled());
    Child<QCheckBox>(frame, "chkEnabledText")->setChecked(true);
    EXPECT_TRUE(center->isEnabled());
    EXPECT_TRUE(watch.EnabledText());
    center->click();
    EXPECT_EQ(watch.TextRect(), (TTextRect{0, 0, 0, 0}));
    // The hour width spin shows the 5 written earlier through the rules.
    EXPECT_EQ(Child<TEasySpinEdit>(frame, "edtHourLineWidth")->Value(), 5);
}

TEST(TimerOptionFramesTest, FixedTextOffTakesTheTextOffItsLine)
{
    Counted<TTimingRegionInfo> first;
    first.region->SetEnabledText(true);
    first.region->SetTwoLine(true);
    Counted<TTimingRegionInfo> second;
    second.region->SetEnabledText(true);
    second.region->SetTwoLine(true);
    TFrameOptionTiming frame;
    frame.SetRegion(first.region.get());
    auto* twoLine = Child<QCheckBox>(frame, "chkTwoLine");
    auto* enabledText = Child<QCheckBox>(frame, "chkEnabledText");
    EXPECT_TRUE(twoLine->isChecked());
    EXPECT_TRUE(twoLine->isEnabled());

    // Turning fixed text off also unchecks and disables Own line and writes both flags off into
    // the region.
    enabledText->setChecked(false);
    EXPECT_FALSE(twoLine->isChecked());
    EXPECT_FALSE(twoLine->isEnabled());
    EXPECT_FALSE(first.region->EnabledText());
    EXPECT_FALSE(first.region->TwoLine());

    // Another region shows its own value.
    frame.SetRegion(second.region.get());
    // The frame fills from the new region: its TwoLine stays true and is shown checked, not
    // carried over from the first region's cleared state.
    EXPECT_TRUE(twoLine->isChecked());
    EXPECT_TRUE(second.region->TwoLine());

    // The rules alone do the same, as do those of the temperature frame.
    TimingOptionRules timing;
    timing.SetRegion(second.region.get());
    // The timing rules alone clear TwoLine when fixed text is turned off.
    timing.EnabledTextChanged(false);
    EXPECT_FALSE(second.region->TwoLine());
    Counted<TTempretureRegionInfo> temperature;
    temperature.region->SetEnabledText(true);
    temperature.region->SetTwoLine(true);
    TempretureOptionRules rules;
    rules.SetRegion(temperature.region.get());
    rules.EnabledTextChanged(false);
    EXPECT_FALSE(temperature.region->EnabledText());
    EXPECT_FALSE(temperature.region->TwoLine());
}

TEST(TimerOptionFramesTest, TimingAndTemperatureControls)
{
    Counted<TTimingRegionInfo> timing;
    TFrameOptionTiming timingFrame;
    timingFrame.SetRegion(timing.region.get());
    // The count-up option stores mode 1.
    Child<QRadioButton>(timingFrame, "optCountUp")->setChecked(true);
    EXPECT_EQ(timing.region->Mode(), 1);
    TimingOptionRules timingRules;
    timingRules.SetRegion(timing.region.get());
    // Milliseconds are dropped: 4:05:06.700 is stored as 4:05:06.
    timingRules.DestChanged(QDate(2031, 2, 3), QTime(4, 5, 6, 700));
    EXPECT_EQ(timing.region->DestDateTime(), QDateTime(QDate(2031, 2, 3), QTime(4, 5, 6)));
    Child<QCheckBox>(timingFrame, "chkShowSecond")->setChecked(false);
    EXPECT_FALSE(timing.region->ShowSecond());

    Counted<TTempretureRegionInfo> degrees;
    degrees.region->SetMode(2);
    degrees.region->SetDelt(-1.5);
    TFrameOptionTempreture frame;
    frame.SetRegion(degrees.region.get());
    // The degree-sign mode has no button: neither unit is checked.
    EXPECT_FALSE(Child<QRadioButton>(frame, "optCelsius")->isChecked());
    EXPECT_FALSE(Child<QRadioButton>(frame, "optFahrenheit")->isChecked());
    EXPECT_DOUBLE_EQ(Child<TEasySpinFloatEdit>(frame, "edtDelt")->Value(), -1.5);
    EXPECT_EQ(degrees.region->Mode(), 2);

    Child<QRadioButton>(frame, "optFahrenheit")->setChecked(true);
    // Choosing Fahrenheit stores mode 1 in place of the 2 set above.
    EXPECT_EQ(degrees.region->Mode(), 1);
    Child<TEasySpinFloatEdit>(frame, "edtDelt")->SetValue(2.5);
    EXPECT_DOUBLE_EQ(degrees.region->Delt(), 2.5);
    // A fresh region, with no mode set, shows Celsius checked on the same frame.
    Counted<TTempretureRegionInfo> celsius;
    frame.SetRegion(celsius.region.get());
    EXPECT_TRUE(Child<QRadioButton>(frame, "optCelsius")->isChecked());
}

TEST(TimerOptionFramesTest, FramesFollowTheLanguage)
{
    LanguageScope language;
    // Any message box raised while the language scope starts fails the test, with its text
    // reported.
    for (const MessageBoxService::Request& box : language.Boxes().Shown())
        ADD_FAILURE() << box.text.toStdString();
    TFrameOptionClock clock;
    TFrameOptionWatch watch;
    TFrameOptionTiming timing;
    TFrameOptionTempreture temperature;
    // Each kind's group carries its own title, so a timer is never taken for a clock.
    struct Case {
        QWidget* frame;
        QString chinese;
        QString english;
    };
    // The Chinese title of each kind's group is shown first, then the English one after the
    // switch.
    const Case titles[] = {
        {&clock, QStringLiteral("时钟属性"), QStringLiteral("Clock")},
        {&watch, QStringLiteral("表盘属性"), QStringLiteral("Watch")},
        {&timing, QStringLiteral("计时属性"), QStringLiteral("Timer")},
        {&temperature, QStringLiteral("温度属性"), QStringLiteral("Temperature")},
    };
    for (const Case& c : titles) {
        SCOPED_TRACE(c.english.toStdString());
        EXPECT_EQ(Child<QGroupBox>(*c.frame, "GroupBoxRegionInfo")->title(), c.chinese);
    }
    // Frames built before the switch are retitled in place.
    language.Switch(QStringLiteral("en"));
    for (const Case& c : titles) {
        SCOPED_TRACE(c.english.toStdString());
        EXPECT_EQ(Child<QGroupBox>(*c.frame, "GroupBoxRegionInfo")->title(), c.english);
    }
    EXPECT_EQ(Child<QCheckBox>(clock, "chkEnabledText")->text(),
              QStringLiteral("Use a fixed text"));
    EXPECT_EQ(Child<QLabel>(watch, "LabelSecondLineWidth")->text(),
              QStringLiteral("Second hand"));
    EXPECT_EQ(Child<QCheckBox>(timing, "chkTwoLine")->text(), QStringLiteral("Own line"));
    EXPECT_EQ(Child<QLabel>(temperature, "LabelDelt")->text(), QStringLiteral("Correction"));
    // The format lists hold what the region stores: never translated.
    EXPECT_EQ(Child<QComboBox>(clock, "cmbTimeFormat")->itemText(3), QStringLiteral("HH时MM分"));
    // Switching back restores the Chinese texts on the same frames.
    language.Switch(QStringLiteral("zh-CN"));
    EXPECT_EQ(Child<QCheckBox>(clock, "chkEnabledText")->text(), QStringLiteral("使用固定文本"));
}
