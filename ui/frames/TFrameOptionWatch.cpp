// The watch region's options.
#include "ui/frames/TFrameOptionWatch.h"

#include "core/language/TextSection.h"
#include "ui/controls/TEasySpinEdit.h"
#include "ui/frames/TimerFrameWiring.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

// Per row of width and colour: the object names of its label, width edit and colour list, and the
// label's default caption.
struct PairNames
{
    const char* label;
    const char* width;
    const char* color;
    const char16_t* text;
};
// Indexed by p, the same index passed to WatchOptionRules::Pair(p). The order here therefore has
// to follow the rules' pair numbering.
constexpr PairNames kPairNames[WatchOptionRules::kPairCount] = {
    {"LabelHourTickWidth", "edtHourTickWidth", "cmbHourTickColor", u"整点属性"},
    {"Label369TickWidth", "edt369TickWidth", "cmb369TickColor", u"3.6.9点属性"},
    {"LabelMinuteTickWidth", "edtMinuteTickWidth", "cmbMinuteTickColor", u"分点属性"},
    {"LabelHourLineWidth", "edtHourLineWidth", "cmbHourLineColor", u"时针"},
    {"LabelMinuteLineWidth", "edtMinuteLineWidth", "cmbMinuteLineColor", u"分针"},
    {"LabelSecondLineWidth", "edtSecondLineWidth", "cmbSecondLineColor", u"秒针"},
};

struct MoveNames
{
    const char* name;
    const char16_t* glyph;
    const char16_t* hint;
};
// Per text-move button: its object name, the glyph shown as its text, and the default tool tip.
// Indexed by m, the number passed to WatchOptionRules::Move(m).
constexpr MoveNames kMoveNames[WatchOptionRules::kMoveCount] = {
    {"btnTextLeft", u"←", u"左移"},  {"btnTextUp", u"↑", u"上移"},
    {"btnTextRight", u"→", u"右移"}, {"btnTextDown", u"↓", u"下移"},
    {"btnTextCenter", u"+", u"居中"},
};

// The headers above the tick rows (width, colour) and above the hand rows (width, colour).
const char* const kColumnNames[4] = {"LabelTickWidth", "LabelTickColor", "LabelLineWidth",
                                     "LabelLineColor"};

} // namespace

TFrameOptionWatch::TFrameOptionWatch(QWidget* parent)
    : TimerRegionFrame(parent), mGroup(Named(new QGroupBox(this), "GroupBoxRegionInfo")),
      mStyleLabel(Named(new QLabel(mGroup), "LabelStyle")),
      mStyle(Named(new QComboBox(mGroup), "cmbStyle")), mFont(this, false), mDelt(this)
{
    // The style list has one item. Translate replaces its text in the current language.
    mStyle->addItem(QStringLiteral("传统"));
    mStyleLabel->setBuddy(mStyle);
    for (int i = 0; i < 4; ++i)
        mColumnLabels[i] = Named(new QLabel(mGroup), kColumnNames[i]);
    auto* grid = new QGridLayout(mGroup);
    grid->addWidget(mStyleLabel, 0, 0);
    grid->addWidget(mStyle, 0, 1, 1, 2);
    int row = 1;
    // A header row goes in before the hour-tick row (labels 0 and 1) and before the hour-hand row
    // (labels 2 and 3). In kPairNames order, headers take row 1, the ticks rows 2–4, headers row
    // 5, the hands rows 6–8, and row 9 stretches.
    for (int p = 0; p < WatchOptionRules::kPairCount; ++p) {
        const auto pair = WatchOptionRules::Pair(p);
        if (pair == WatchOptionRules::HourTick || pair == WatchOptionRules::HourHand) {
            const int first = pair == WatchOptionRules::HourTick ? 0 : 2;
            grid->addWidget(mColumnLabels[first], row, 1);
            grid->addWidget(mColumnLabels[first + 1], row, 2);
            ++row;
        }
        PairRow& r = mPairs[p];
        r.label = Named(new QLabel(mGroup), kPairNames[p].label);
        r.width = Named(new TEasySpinEdit(mGroup), kPairNames[p].width);
        r.width->SetMin(0);
        // Each pair's width runs from 0 to the maximum the rules give for that pair.
        r.width->SetMax(WatchOptionRules::MaxWidth(pair));
        r.width->SetIncrement(1);
        FitSpinEdit(r.width, 56);
        r.color = Named(new TEasyColorComboBox(mGroup), kPairNames[p].color);
        AddSingleColorList(r.color);
        r.label->setBuddy(r.width);
        grid->addWidget(r.label, row, 0);
        grid->addWidget(r.width, row, 1);
        grid->addWidget(r.color, row, 2);
        ++row;
        // pair and the edit pointer are captured by value, so each row writes only its own pair. r
        // itself is a reference into mPairs and is not captured.
        connect(r.width, &TEasySpinEdit::OnChange, this, [this, pair, edit = r.width] {
            mRules.PairWidthChanged(pair, edit->Value());
        });
        WireColorList(this, r.color,
                      [this, pair](quint32 color) { mRules.PairColorChanged(pair, color); });
    }
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);
    // The font colour list gets AddColorList here, while the pair lists get AddSingleColorList.
    AddColorList(mFont.cmbFontColor);

    // The move buttons below the fixed text.
    auto* moves = new QHBoxLayout;
    for (int m = 0; m < WatchOptionRules::kMoveCount; ++m) {
        // The move buttons go into the fixed-text group box, on row 3 of its grid, spanning two
        // columns. The static_cast relies on that box's layout being a QGridLayout.
        mMoves[m] = Named(new QToolButton(mFont.GroupBoxText), kMoveNames[m].name);
        mMoves[m]->setText(QString::fromUtf16(kMoveNames[m].glyph));
        moves->addWidget(mMoves[m]);
        // m is captured by value, so each button sends its own move.
        connect(mMoves[m], &QToolButton::clicked, this,
                [this, m] { mRules.TextMoved(WatchOptionRules::Move(m)); });
    }
    moves->addStretch(1);
    static_cast<QGridLayout*>(mFont.GroupBoxText->layout())->addLayout(moves, 3, 0, 1, 2);

    LayOutSides(mGroup, {mFont.GroupBoxText, mDelt.GroupBoxTimeDiff});

    // The combo box's index is written as the style.
    connect(mStyle, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int item) { mRules.StyleChosen(item); });
    WireTextSwitch(this, mFont, mRules, [this](bool) { ApplyEnabled(); });
    WireFontControls(this, mFont, mRules);
    WireTimeDelt(this, mDelt, mRules);

    ApplyEnabled();
    Translate();
}

void TFrameOptionWatch::Translate()
{
    const TextSection texts = Texts();
    mGroup->setTitle(texts.Caption(mGroup, QStringLiteral("表盘属性")));
    mStyleLabel->setText(texts.Caption(mStyleLabel, QStringLiteral("样式")));
    // Only as many items are renamed as both the list and the translated texts have. Missing texts
    // leave the current item text.
    const QStringList styles = texts.Items(mStyle, {QStringLiteral("传统")});
    for (int i = 0; i < mStyle->count() && i < styles.size(); ++i)
        mStyle->setItemText(i, styles.at(i));
    // The width and colour headers appear twice, once above the ticks and once above the hands.
    mColumnLabels[0]->setText(texts.Caption(mColumnLabels[0], QStringLiteral("宽度")));
    mColumnLabels[1]->setText(texts.Caption(mColumnLabels[1], QStringLiteral("颜色")));
    mColumnLabels[2]->setText(texts.Caption(mColumnLabels[2], QStringLiteral("宽度")));
    mColumnLabels[3]->setText(texts.Caption(mColumnLabels[3], QStringLiteral("颜色")));
    for (int p = 0; p < WatchOptionRules::kPairCount; ++p)
        mPairs[p].label->setText(
            texts.Caption(mPairs[p].label, QString::fromUtf16(kPairNames[p].text)));
    for (int m = 0; m < WatchOptionRules::kMoveCount; ++m)
        mMoves[m]->setToolTip(texts.Hint(mMoves[m], QString::fromUtf16(kMoveNames[m].hint)));
    mFont.Translate(texts);
    mDelt.Translate(texts);
}

void TFrameOptionWatch::ApplyEnabled()
{
    mFont.ApplyTextEnabled();
    // Moving the fixed text only makes sense when it is shown, so the move buttons follow the text
    // switch.
    for (QToolButton* button : mMoves)
        button->setEnabled(mFont.chkEnabledText->isChecked());
}

void TFrameOptionWatch::Fill(TWatchRegionInfo& region)
{
    // A stored style beyond the list shows no selection (index -1) rather than another item.
    mStyle->setCurrentIndex(region.Style() < mStyle->count() ? region.Style() : -1);
    for (int p = 0; p < WatchOptionRules::kPairCount; ++p) {
        // Each row's width and colour are read through the rules, by the same pair number the row
        // writes with.
        const TWidthColor value = WatchOptionRules::Value(region, WatchOptionRules::Pair(p));
        mPairs[p].width->SetValue(value.Width);
        mPairs[p].color->SetSelectedColor(value.Color);
    }
    mDelt.Fill(region.TimeDelt());
    mFont.Fill(region.Font(), region.FontColor(), region.EnabledText(), region.Text());
}
