// The program's play options.
#include "ui/frames/TFrameOptionProgram.h"

#include "core/language/TextSection.h"
#include "model/project/TProgramInfo.h"
#include "ui/controls/TEasySpinEdit.h"
#include "ui/frames/DateInLanguage.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// The names of the week-day boxes from Sunday; Thursday's box keeps its stored name.
constexpr const char* kWeekDayNames[7] = {
    "chkWeekDaysSunday",   "chkWeekDaysMonday", "chkWeekDaysTuesday",  "chkWeekDaysWednesday",
    "chkWeekDaysThurday", "chkWeekDaysFriday", "chkWeekDaysSaturday",
};
// Default captions of the week-day boxes, indexed from Sunday like kWeekDayNames; Translate shows
// them when the language section has no caption for a box.
const char16_t* const kWeekDayTexts[7] = {u"星期日", u"星期一", u"星期二", u"星期三",
                                          u"星期四", u"星期五", u"星期六"};

// Date editors are typed into rather than picked from a popup calendar; DateInLanguage is applied
// here and again in Translate, so the date format follows a language switch.
QDateEdit* NewDateEdit(QWidget* parent, const char* name)
{
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setCalendarPopup(false);
    DateInLanguage(edit);
    return edit;
}

QTimeEdit* NewTimeEdit(QWidget* parent, const char* name)
{
    auto* edit = new QTimeEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // A 24-hour clock with seconds, so a time such as 18:05:30 is stored and shown exactly.
    edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return edit;
}

// Active off while the controls are filled, on again even when filling fails.
class Filling
{
public:
    // A scoped guard: the constructor turns the guard inactive and the destructor turns it active
    // again, so an early return or an exception still restores it.
    explicit Filling(ProgramFrameGuard& guard) : mGuard(guard) { mGuard.SetActive(false); }
    ~Filling() { mGuard.SetActive(true); }
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;

private:
    ProgramFrameGuard& mGuard;
};

} // namespace

// The date, time and week-day controls are children of mSetTimeParams, so disabling that panel in
// ApplyEnabled disables all of them together.
TFrameOptionProgram::TFrameOptionProgram(QWidget* parent)
    : QFrame(parent), mGroup(new QGroupBox(this)), mHeartInterval(new TEasySpinEdit(mGroup)),
      mSetTimeParams(new QWidget(mGroup)), mStartLabel(new QLabel(mSetTimeParams)),
      mStartDate(NewDateEdit(mSetTimeParams, "dtStart")),
      mStartTime(NewTimeEdit(mSetTimeParams, "timeStart")), mEndLabel(new QLabel(mSetTimeParams)),
      mEndDate(NewDateEdit(mSetTimeParams, "dtEnd")),
      mEndTime(NewTimeEdit(mSetTimeParams, "timeEnd"))
{
    // The rules ask through this lambda whether the frame is shown, instead of holding the widget.
    mRules.SetVisibleQuery([this] { return isVisible(); });
    mGroup->setObjectName(QStringLiteral("GroupBoxProgramInfo"));
    const char* modeNames[3] = {"optPlayModeNormal", "optPlayModeHeart", "optPlayModeSetTime"};
    for (int mode = 0; mode < 3; ++mode) {
        mPlayModes[mode] = new QRadioButton(mGroup);
        mPlayModes[mode]->setObjectName(QLatin1String(modeNames[mode]));
        // Switching buttons emits toggled(false) on the old one and toggled(true) on the new one;
        // only the latter passes, so each switch calls PlayModeClicked once, with the button's
        // index 0–2 as the mode.
        connect(mPlayModes[mode], &QRadioButton::toggled, this, [this, mode](bool on) {
            if (on)
                PlayModeClicked(mode);
        });
    }
    mHeartInterval->setObjectName(QStringLiteral("edtHeartInterval"));
    mHeartInterval->SetMin(ProgramOptionRules::kMinHeartInterval);
    mHeartInterval->SetMax(ProgramOptionRules::kMaxHeartInterval);
    mHeartInterval->SetIncrement(1);
    // 600 is shown until SetProgram loads a program's interval; the range comes from the rules'
    // constants.
    mHeartInterval->SetValue(600);
    mSetTimeParams->setObjectName(QStringLiteral("PanelSetTimeParams"));
    mStartLabel->setObjectName(QStringLiteral("LabelStartDateTime"));
    mEndLabel->setObjectName(QStringLiteral("LabelEndDateTime"));
    for (int day = 0; day < 7; ++day) {
        mWeekDays[day] = new QCheckBox(mSetTimeParams);
        mWeekDays[day]->setObjectName(QLatin1String(kWeekDayNames[day]));
        // Each toggle reports the whole mask from WeekDayBoxes, not just the day that changed.
        connect(mWeekDays[day], &QCheckBox::toggled, this,
                [this] { mRules.WeekDaysChanged(WeekDayBoxes()); });
    }

    auto* heartRow = new QHBoxLayout;
    heartRow->addWidget(mPlayModes[1]);
    heartRow->addWidget(mHeartInterval);
    heartRow->addStretch(1);

    auto* times = new QGridLayout(mSetTimeParams);
    times->setContentsMargins(16, 0, 0, 0);
    times->addWidget(mStartLabel, 0, 0);
    times->addWidget(mStartDate, 0, 1);
    times->addWidget(mStartTime, 0, 2);
    times->addWidget(mEndLabel, 1, 0);
    times->addWidget(mEndDate, 1, 1);
    times->addWidget(mEndTime, 1, 2);
    auto* days = new QGridLayout;
    for (int day = 0; day < 7; ++day)
        days->addWidget(mWeekDays[day], day / 4, day % 4);
    // The day grid spans the four columns, and the stretch on column 3 keeps the controls packed
    // to the left.
    times->addLayout(days, 2, 0, 1, 4);
    times->setColumnStretch(3, 1);

    auto* group = new QVBoxLayout(mGroup);
    group->addWidget(mPlayModes[0]);
    group->addLayout(heartRow);
    group->addWidget(mPlayModes[2]);
    group->addWidget(mSetTimeParams);
    group->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mGroup);

    connect(mHeartInterval, &TEasySpinEdit::OnChange, this,
            [this] { mRules.HeartIntervalChanged(mHeartInterval->Value()); });
    // One lambda serves both the date and the time signal, so the rules always receive the full
    // date and time pair.
    const auto start = [this] { mRules.StartChanged(mStartDate->date(), mStartTime->time()); };
    const auto end = [this] { mRules.EndChanged(mEndDate->date(), mEndTime->time()); };
    connect(mStartDate, &QDateEdit::dateChanged, this, start);
    connect(mStartTime, &QTimeEdit::timeChanged, this, start);
    connect(mEndDate, &QDateEdit::dateChanged, this, end);
    connect(mEndTime, &QTimeEdit::timeChanged, this, end);

    {
        // No button is checked yet, so this emits toggled and PlayModeClicked applies the enabled
        // state for mode 0 while the guard is inactive.
        Filling filling(mRules);
        mPlayModes[0]->setChecked(true);
    }
    Translate();
}

void TFrameOptionProgram::Translate()
{
    // Each Caption looks up the widget's text in the current language section and falls back to
    // the default given here.
    const TextSection texts = TextSection::Of(this);
    mGroup->setTitle(texts.Caption(mGroup, QStringLiteral("播放型式")));
    mPlayModes[0]->setText(texts.Caption(mPlayModes[0], QStringLiteral("顺序播放")));
    mPlayModes[1]->setText(texts.Caption(mPlayModes[1], QStringLiteral("定长播放(秒)")));
    mPlayModes[2]->setText(texts.Caption(mPlayModes[2], QStringLiteral("定时播放")));
    mStartLabel->setText(texts.Caption(mStartLabel, QStringLiteral("开始时间")));
    mEndLabel->setText(texts.Caption(mEndLabel, QStringLiteral("结束时间")));
    for (int day = 0; day < 7; ++day)
        mWeekDays[day]->setText(
            texts.Caption(mWeekDays[day], QString::fromUtf16(kWeekDayTexts[day])));
    DateInLanguage(mStartDate);
    DateInLanguage(mEndDate);
}

void TFrameOptionProgram::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Translate();
    QFrame::changeEvent(event);
}

// The enabled state depends only on the mode, through the rules' static tests.
void TFrameOptionProgram::ApplyEnabled(int playMode)
{
    mHeartInterval->SetEnabled(ProgramOptionRules::HeartIntervalEnabled(playMode));
    mSetTimeParams->setEnabled(ProgramOptionRules::TimeParamsEnabled(playMode));
}

void TFrameOptionProgram::PlayModeClicked(int playMode)
{
    ApplyEnabled(playMode);
    mRules.PlayModeChosen(playMode);
}

// Bit n stands for day n counted from Sunday; Monday and Friday checked give 2 + 32 = 34.
std::uint8_t TFrameOptionProgram::WeekDayBoxes() const
{
    std::uint8_t boxes = 0;
    for (int day = 0; day < 7; ++day)
        if (mWeekDays[day]->isChecked())
            boxes |= std::uint8_t(1u << day);
    return boxes;
}

void TFrameOptionProgram::SetProgram(TProgramInfo* program)
{
    // The rules get the program even when it is null; the controls then keep their last values.
    mRules.SetProgram(program);
    if (!program)
        return;
    // Every setter below emits its change signal while the guard is inactive; the guard turns
    // active again on return.
    Filling filling(mRules);
    const int mode = program->PlayMode();
    if (mode < 3) {
        mPlayModes[mode]->setChecked(true);
    } else {
        // A mode this frame does not offer: no button checked.
        for (QRadioButton* button : mPlayModes)
            button->setAutoExclusive(false);
        for (QRadioButton* button : mPlayModes)
            button->setChecked(false);
        for (QRadioButton* button : mPlayModes)
            button->setAutoExclusive(true);
    }
    // Checking a button that is already checked emits nothing, so the enabled state is applied
    // here explicitly.
    ApplyEnabled(mode);
    mHeartInterval->SetValue(program->HeartInterval());
    const std::uint8_t weekDays = program->GetPlayWeekDays();
    for (int day = 0; day < 7; ++day)
        mWeekDays[day]->setChecked(ProgramOptionRules::WeekDayChecked(weekDays, day));
    // Setting the date fires the start lambda with the old time, and setting the time fires it
    // again with both new values.
    mStartDate->setDate(program->StartDateTime().date());
    mStartTime->setTime(program->StartDateTime().time());
    mEndDate->setDate(program->EndDateTime().date());
    mEndTime->setTime(program->EndDateTime().time());
}
