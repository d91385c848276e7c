// The timing region's options.
#include "ui/frames/TFrameOptionTiming.h"

#include "core/language/TextSection.h"
#include "ui/frames/DateInLanguage.h"
#include "ui/frames/TimerFrameWiring.h"

#include <QDateEdit>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTimeEdit>

namespace {

// Unit check boxes' names and default captions in the order day, hour, minute, second. This order
// matches mUnits, its signal wiring and Fill.
const char* const kUnitNames[4] = {"chkShowDay", "chkShowHour", "chkShowMinute", "chkShowSecond"};
const char16_t* const kUnitTexts[4] = {u"天", u"时", u"分", u"秒"};

} // namespace

// mTwoLine is built from mFont, so mFont must stay declared before mTwoLine in the header. Members
// are initialised in declaration order.
TFrameOptionTiming::TFrameOptionTiming(QWidget* parent)
    : TimerRegionFrame(parent), mGroup(Named(new QGroupBox(this), "GroupBoxRegionInfo")),
      mCountDown(Named(new QRadioButton(mGroup), "optCountDown")),
      mCountUp(Named(new QRadioButton(mGroup), "optCountUp")),
      mDestLabel(Named(new QLabel(mGroup), "LabelDest")),
      mDestDate(Named(new QDateEdit(mGroup), "DestDate")),
      mDestTime(Named(new QTimeEdit(mGroup), "DestTime")),
      mFormatLabel(Named(new QLabel(mGroup), "LabelFormat")),
      mNumberColorLabel(Named(new QLabel(mGroup), "LabelNumberColor")),
      mNumberColor(Named(new TEasyColorComboBox(mGroup), "cmbNumberColor")),
      mUnitColorLabel(Named(new QLabel(mGroup), "LabelUnitColor")),
      mUnitColor(Named(new TEasyColorComboBox(mGroup), "cmbUnitColor")), mFont(this, true),
      mTwoLine(AddTwoLineBox(mFont))
{
    // Count-down is the default, checked before the signals are connected, so nothing is written
    // here.
    mCountDown->setChecked(true);
    mDestDate->setCalendarPopup(false);
    // The target time shows as a 24-hour clock with seconds.
    mDestTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    mDestLabel->setBuddy(mDestDate);
    // The four boxes are built in the body because they live in an array.
    for (int u = 0; u < 4; ++u)
        mUnits[u] = Named(new QCheckBox(mGroup), kUnitNames[u]);
    for (TEasyColorComboBox* list : {mNumberColor, mUnitColor, mFont.cmbFontColor})
        AddSingleColorList(list);

    auto* grid = new QGridLayout(mGroup);
    auto* modes = new QHBoxLayout;
    modes->addWidget(mCountDown);
    modes->addWidget(mCountUp);
    modes->addStretch(1);
    grid->addLayout(modes, 0, 0, 1, 3);
    // The time below the long date, so the frame leaves the row of the main window's panel
    // room for its other groups.
    grid->addWidget(mDestLabel, 1, 0);
    grid->addWidget(mDestDate, 1, 1, 1, 2, Qt::AlignLeft);
    grid->addWidget(mDestTime, 2, 1, Qt::AlignLeft);
    grid->addWidget(mFormatLabel, 3, 0);
    // The units two by two, for the same reason.
    auto* units = new QGridLayout;
    // u / 2 gives the row and u % 2 the column. Day goes to (0,0), hour to (0,1), minute to (1,0)
    // and second to (1,1).
    for (int u = 0; u < 4; ++u)
        units->addWidget(mUnits[u], u / 2, u % 2);
    // The empty column 2 takes the spare width, so the two columns of units stay side by side at
    // the left.
    units->setColumnStretch(2, 1);
    grid->addLayout(units, 3, 1, 1, 2);
    grid->addWidget(mNumberColorLabel, 4, 0);
    grid->addWidget(mNumberColor, 4, 1);
    grid->addWidget(mUnitColorLabel, 5, 0);
    grid->addWidget(mUnitColor, 5, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(6, 1);

    LayOutSides(mGroup, {mFont.GroupBoxFont, mFont.GroupBoxText});

    // Only the count-up button is connected. A switch between the two toggles it either way, so it
    // writes mode 1 when it becomes checked and mode 0 when it is unchecked.
    connect(mCountUp, &QRadioButton::toggled, this,
            [this](bool on) { mRules.ModeChosen(on ? 1 : 0); });
    // The target date and time are always written together. For example, changing only the time
    // still writes the date shown in mDestDate.
    const auto dest = [this] { mRules.DestChanged(mDestDate->date(), mDestTime->time()); };
    connect(mDestDate, &QDateEdit::dateChanged, this, dest);
    connect(mDestTime, &QTimeEdit::timeChanged, this, dest);
    connect(mUnits[0], &QCheckBox::toggled, this, [this](bool on) { mRules.ShowDayChanged(on); });
    connect(mUnits[1], &QCheckBox::toggled, this,
            [this](bool on) { mRules.ShowHourChanged(on); });
    connect(mUnits[2], &QCheckBox::toggled, this,
            [this](bool on) { mRules.ShowMinuteChanged(on); });
    connect(mUnits[3], &QCheckBox::toggled, this,
            [this](bool on) { mRules.ShowSecondChanged(on); });
    WireColorList(this, mNumberColor, [this](quint32 color) { mRules.NumberColorChosen(color); });
    WireColorList(this, mUnitColor, [this](quint32 color) { mRules.UnitColorChosen(color); });
    WireTwoLineText(this, mFont, mTwoLine, mRules, [this] { ApplyEnabled(); });
    WireFontControls(this, mFont, mRules);

    ApplyEnabled();
    Translate();
}

// Each caption is looked up in the current language's texts, with the Chinese text as the
// fallback.
void TFrameOptionTiming::Translate()
{
    const TextSection texts = Texts();
    mGroup->setTitle(texts.Caption(mGroup, QStringLiteral("计时属性")));
    mCountDown->setText(texts.Caption(mCountDown, QStringLiteral("倒计时")));
    mCountUp->setText(texts.Caption(mCountUp, QStringLiteral("正计时")));
    mDestLabel->setText(texts.Caption(mDestLabel, QStringLiteral("目标时间")));
    mFormatLabel->setText(texts.Caption(mFormatLabel, QStringLiteral("显示格式")));
    for (int u = 0; u < 4; ++u)
        mUnits[u]->setText(texts.Caption(mUnits[u], QString::fromUtf16(kUnitTexts[u])));
    mNumberColorLabel->setText(texts.Caption(mNumberColorLabel, QStringLiteral("数字颜色")));
    mUnitColorLabel->setText(texts.Caption(mUnitColorLabel, QStringLiteral("单位颜色")));
    mTwoLine->setText(texts.Caption(mTwoLine, QStringLiteral("换行")));
    mFont.Translate(texts);
    // Called after the captions, so the target date's display also follows the language on each
    // translation.
    DateInLanguage(mDestDate);
}

void TFrameOptionTiming::ApplyEnabled()
{
    mFont.ApplyTextEnabled();
    mTwoLine->setEnabled(mFont.chkEnabledText->isChecked());
}

void TFrameOptionTiming::Fill(TTimingRegionInfo& region)
{
    mFont.Fill(region.Font(), region.FontColor(), region.EnabledText(), region.Text());
    (region.Mode() == 1 ? mCountUp : mCountDown)->setChecked(true);
    // The date is set before the time. A dateChanged at that moment reads the time still held by
    // mDestTime.
    mDestDate->setDate(region.DestDateTime().date());
    mDestTime->setTime(region.DestDateTime().time());
    mUnits[0]->setChecked(region.ShowDay());
    mUnits[1]->setChecked(region.ShowHour());
    mUnits[2]->setChecked(region.ShowMinute());
    mUnits[3]->setChecked(region.ShowSecond());
    mNumberColor->SetSelectedColor(region.NumberColor());
    mUnitColor->SetSelectedColor(region.UnitColor());
    // "换行" is filled last, after the fixed text that it depends on.
    mTwoLine->setChecked(region.TwoLine());
}
