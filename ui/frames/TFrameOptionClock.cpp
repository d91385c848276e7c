// The clock region's options.
#include "ui/frames/TFrameOptionClock.h"

#include "core/language/TextSection.h"
#include "ui/controls/TEasySpinEdit.h"
#include "ui/frames/TimerFrameWiring.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

// Builds every control under the group box, lays them out, then wires each one to mRules so a
// user's change reaches the rules. The lists are filled and the defaults set before any connection
// exists, so the first item becoming current while filling sends nothing to mRules.
TFrameOptionClock::TFrameOptionClock(QWidget* parent)
    : TimerRegionFrame(parent), mGroup(Named(new QGroupBox(this), "GroupBoxRegionInfo")),
      mOneLine(Named(new QRadioButton(mGroup), "optOneLine")),
      mMultiLine(Named(new QRadioButton(mGroup), "optMultiLine")),
      mFieldSpaceLabel(Named(new QLabel(mGroup), "LabelFieldSpace")),
      mFieldSpace(Named(new TEasySpinEdit(mGroup), "edtFieldSpace")),
      mDateWeekExchange(Named(new QCheckBox(mGroup), "chkDateWeekExchange")),
      mShowDate(Named(new QCheckBox(mGroup), "chkShowDate")),
      mDateFormat(Named(new QComboBox(mGroup), "cmbDateFormat")),
      mDateColor(Named(new TEasyColorComboBox(mGroup), "cmbDateColor")),
      mShowWeek(Named(new QCheckBox(mGroup), "chkShowWeek")),
      mWeekFormat(Named(new QComboBox(mGroup), "cmbWeekFormat")),
      mWeekColor(Named(new TEasyColorComboBox(mGroup), "cmbWeekColor")),
      mShowTime(Named(new QCheckBox(mGroup), "chkShowTime")),
      mTimeFormat(Named(new QComboBox(mGroup), "cmbTimeFormat")),
      mTimeColor(Named(new TEasyColorComboBox(mGroup), "cmbTimeColor")), mDelt(this),
      mFont(this, true)
{
    // The two radio buttons share mGroup as parent, so Qt makes them exclusive: checking one
    // unchecks the other, and one-line is the starting choice.
    mOneLine->setChecked(true);
    // Range 0 to 100 in steps of 1; the arrows cannot leave this range.
    mFieldSpace->SetMin(0);
    mFieldSpace->SetMax(100);
    mFieldSpace->SetIncrement(1);
    mFieldSpace->Edit()->setReadOnly(true); // set with the arrows only
    FitSpinEdit(mFieldSpace, 64);
    mFieldSpaceLabel->setBuddy(mFieldSpace);
    mDateFormat->addItems(ClockOptionRules::DateFormats());
    mWeekFormat->addItems(ClockOptionRules::WeekFormats());
    mTimeFormat->addItems(ClockOptionRules::TimeFormats());
    // The font's colour list gets the same start and registration as the three field colour lists.
    for (TEasyColorComboBox* list : {mDateColor, mWeekColor, mTimeColor, mFont.cmbFontColor}) {
        // A new clock frame starts single-colour with its first colour chosen.
        list->SetColorMode(0);
        list->SetColorGrayed(0);
        list->setCurrentIndex(0);
        list->setMinimumWidth(72);
        AddColorList(list);
    }

    // Row 0 holds the line choice and the spacing across all three columns, row 1 the exchange
    // box, and rows 2 to 4 each a show box, its format list and its colour list; column 1 takes
    // spare width and the empty row 5 takes spare height, so the rows stay at the top.
    auto* grid = new QGridLayout(mGroup);
    auto* lines = new QHBoxLayout;
    lines->addWidget(mOneLine);
    lines->addWidget(mMultiLine);
    lines->addStretch(1);
    lines->addWidget(mFieldSpaceLabel);
    lines->addWidget(mFieldSpace);
    grid->addLayout(lines, 0, 0, 1, 3);
    grid->addWidget(mDateWeekExchange, 1, 0, 1, 3);
    grid->addWidget(mShowDate, 2, 0);
    grid->addWidget(mDateFormat, 2, 1);
    grid->addWidget(mDateColor, 2, 2);
    grid->addWidget(mShowWeek, 3, 0);
    grid->addWidget(mWeekFormat, 3, 1);
    grid->addWidget(mWeekColor, 3, 2);
    grid->addWidget(mShowTime, 4, 0);
    grid->addWidget(mTimeFormat, 4, 1);
    grid->addWidget(mTimeColor, 4, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(5, 1);

    LayOutSides(mGroup, {mFont.GroupBoxFont, mFont.GroupBoxText, mDelt.GroupBoxTimeDiff});

    // Only the multi-line button is connected: with two exclusive buttons its own on or off
    // already says which mode is chosen, and each switch reaches the rules once.
    connect(mMultiLine, &QRadioButton::toggled, this,
            [this](bool on) { mRules.MultiLineChosen(on); });
    connect(mFieldSpace, &TEasySpinEdit::OnChange, this,
            [this] { mRules.FieldSpaceChanged(mFieldSpace->Value()); });
    connect(mDateWeekExchange, &QCheckBox::toggled, this,
            [this](bool on) { mRules.DateWeekExchangeChanged(on); });
    // The dependent lists are enabled or disabled first, then the rules get the new value; the
    // week and time boxes below do the same.
    connect(mShowDate, &QCheckBox::toggled, this, [this](bool on) {
        ApplyEnabled();
        mRules.ShowDateChanged(on);
    });
    connect(mShowWeek, &QCheckBox::toggled, this, [this](bool on) {
        ApplyEnabled();
        mRules.ShowWeekChanged(on);
    });
    connect(mShowTime, &QCheckBox::toggled, this, [this](bool on) {
        ApplyEnabled();
        mRules.ShowTimeChanged(on);
    });
    // qOverload picks the int form of currentIndexChanged; the item number, not the text, goes to
    // the rules.
    connect(mDateFormat, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int item) { mRules.DateFormatChosen(item); });
    connect(mWeekFormat, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int item) { mRules.WeekFormatChosen(item); });
    connect(mTimeFormat, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int item) { mRules.TimeFormatChosen(item); });
    WireColorList(this, mDateColor, [this](quint32 color) { mRules.DateColorChosen(color); });
    WireColorList(this, mWeekColor, [this](quint32 color) { mRules.WeekColorChosen(color); });
    WireColorList(this, mTimeColor, [this](quint32 color) { mRules.TimeColorChosen(color); });
    // Switching the fixed text on or off re-runs ApplyEnabled, so the font controls follow it.
    WireTextSwitch(this, mFont, mRules, [this](bool) { ApplyEnabled(); });
    WireFontControls(this, mFont, mRules);
    WireTimeDelt(this, mDelt, mRules);

    // Sets the starting enabled states from the boxes as they are now: the show boxes start
    // unchecked, so their format and colour lists start disabled.
    ApplyEnabled();
    Translate();
}

// Each caption is looked up for its control in the section from Texts(), with the literal passed
// as the default; the time-offset and font parts translate their own controls.
void TFrameOptionClock::Translate()
{
    const TextSection texts = Texts();
    mGroup->setTitle(texts.Caption(mGroup, QStringLiteral("时钟属性")));
    mOneLine->setText(texts.Caption(mOneLine, QStringLiteral("单行显示")));
    mMultiLine->setText(texts.Caption(mMultiLine, QStringLiteral("多行显示")));
    mFieldSpaceLabel->setText(texts.Caption(mFieldSpaceLabel, QStringLiteral("间距")));
    mDateWeekExchange->setText(
        texts.Caption(mDateWeekExchange, QStringLiteral("日期与星期位置互换")));
    mShowDate->setText(texts.Caption(mShowDate, QStringLiteral("显示日期")));
    mShowWeek->setText(texts.Caption(mShowWeek, QStringLiteral("显示星期")));
    mShowTime->setText(texts.Caption(mShowTime, QStringLiteral("显示时间")));
    mDelt.Translate(texts);
    mFont.Translate(texts);
}

// Each format list and colour list follows its own show box; the font part decides its controls
// itself.
void TFrameOptionClock::ApplyEnabled()
{
    mDateFormat->setEnabled(mShowDate->isChecked());
    mDateColor->setEnabled(mShowDate->isChecked());
    mWeekFormat->setEnabled(mShowWeek->isChecked());
    mWeekColor->setEnabled(mShowWeek->isChecked());
    mTimeFormat->setEnabled(mShowTime->isChecked());
    mTimeColor->setEnabled(mShowTime->isChecked());
    mFont.ApplyTextEnabled();
}

// Copies the region's values into the controls; checking one radio button unchecks the other, so
// one setChecked sets the line mode.
void TFrameOptionClock::Fill(TClockRegionInfo& region)
{
    (region.MultiLine() ? mMultiLine : mOneLine)->setChecked(true);
    mFieldSpace->SetValue(region.FieldSpace());
    mDateWeekExchange->setChecked(region.DateWeekExchange());
    mShowDate->setChecked(region.ShowDate());
    // The stored date format is turned into a list item by FormatItem against the same list the
    // combo was filled from; the time format below goes the same way.
    mDateFormat->setCurrentIndex(FormatItem(ClockOptionRules::DateFormats(), region.DateFormat()));
    mDateColor->SetSelectedColor(region.DateColor());
    mShowWeek->setChecked(region.ShowWeek());
    // The week format is used as the item number directly; a value past the list, such as 5 with
    // three items, gives -1 and leaves no item selected.
    mWeekFormat->setCurrentIndex(region.WeekFormat() < mWeekFormat->count() ? region.WeekFormat()
                                                                            : -1);
    mWeekColor->SetSelectedColor(region.WeekColor());
    mShowTime->setChecked(region.ShowTime());
    mTimeFormat->setCurrentIndex(FormatItem(ClockOptionRules::TimeFormats(), region.TimeFormat()));
    mTimeColor->SetSelectedColor(region.TimeColor());
    mDelt.Fill(region.TimeDelt());
    mFont.Fill(region.Font(), region.FontColor(), region.EnabledText(), region.Text());
}
