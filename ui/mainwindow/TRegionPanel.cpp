/*
 * Builds the region panel's widgets in one row, gives each control a tag and routes all their
 * change signals into OptionChanged with that tag, so the owner tells controls apart by tag rather
 * than by pointer. Values move in and out as one Values set through Read and Fill, and ShowPart
 * and PartShown switch groups on and off. Option frames are reparented into two placeholder
 * panels, and each addition or refit calls FitHeight. FitHeight measures the tallest possible
 * layout, so the panel's fixed height does not change between selections. Retranslate reloads
 * labels, titles and list items from the TMainForm text section, passing a built-in caption with
 * each key.
 */
#include "ui/mainwindow/TRegionPanel.h"

#include "core/language/TLanguageHandler.h"
#include "core/language/TextSection.h"
#include "ui/controls/TEasySpinEdit.h"
#include "ui/controls/TFlashBorderComboBox.h"
#include "ui/mainwindow/TRegionOptionRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDomElement>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace
{
// Keys in this section are an object name plus a suffix such as .Caption or .Items.
const TextSection kTexts(QStringLiteral("TMainForm"));
// Dynamic property holding each control's tag; Tag reads it back and gives 0 where it is unset.
const char* const kTagProperty = "tag";

// Pairs a label's object name with its built-in caption; Retranslate matches labels to entries by
// that name.
struct LabelText
{
    const char* name;
    const char16_t* caption;
};

// Each of the twelve names given to NewLabel in the constructor has an entry here; a label whose
// name were missing would keep the empty text a new QLabel starts with.
const LabelText kLabelTexts[] = {
    {"lblRegionName", u"名称"},         {"lblRegionX", u"X"},
    {"lblRegionY", u"Y"},               {"lblRegionWidth", u"宽度"},
    {"lblRegionHeight", u"高度"},       {"lblDisplayMode", u"上屏方式"},
    {"lblDisplayStyle", u"样式"},       {"lblClearMode", u"清屏方式"},
    {"lblSpeed", u"速度"},              {"lblDisplayDelay", u"停留时间"},
    {"lblFlashBorderSpeed", u"游走速度"}, {"lblFlashBorderDirection", u"游走方向"},
};

// Replaces a list's items while keeping its selection where it still fits and without emitting
// change signals.
void SetItems(QComboBox* list, const QStringList& items)
{
    // Blocking signals keeps clear and setCurrentIndex from reaching OptionChanged, so a language
    // change is not taken for a user edit.
    const QSignalBlocker blocker(list);
    const int index = list->currentIndex();
    // With the same count only the texts change and the current item stays put; a different count
    // rebuilds the list.
    if (list->count() != items.size()) {
        list->clear();
        list->addItems(items);
    } else {
        for (int i = 0; i < items.size(); ++i)
            list->setItemText(i, items[i]);
    }
    // An index that no longer fits falls back to the first item: index 5 kept over a new
    // three-item list becomes 0, and a list that was empty (index -1) also ends on 0.
    list->setCurrentIndex(index >= 0 && index < items.size() ? index : 0);
}

// Builds a QStringList from UTF-16 literals, in the given order.
QStringList FromUtf16(std::initializer_list<const char16_t*> texts)
{
    QStringList list;
    for (const char16_t* text : texts)
        list.append(QString::fromUtf16(text));
    return list;
}
} // namespace

// Read and Fill exchange the item index, so the position of each name here is the value stored for
// that mode; reordering would change which mode an index selects.
QStringList TRegionPanel::DisplayModeNames()
{
    return FromUtf16({u"随机显示", u"立即显示", u"从左到右移入", u"从右到左移入", u"从上到下移入",
                      u"从下到上移入", u"从左到右覆盖", u"从右到左覆盖", u"从上到下覆盖",
                      u"从下到上覆盖", u"水平中心开幕", u"垂直中心开门", u"垂直左右闭幕",
                      u"水平上下闭幕", u"水平右百叶", u"水平左百叶", u"垂直向下百叶",
                      u"垂直向上百叶", u"闪烁", u"从左到右刷字", u"从右到左刷字", u"从上到下刷字",
                      u"从下到上刷字", u"左翻页", u"右翻页", u"扇形展开", u"扇形合并",
                      u"顺时针展开", u"逆时针展开", u"水平穿插", u"垂直穿插", u"向下卷帘",
                      u"向右卷帘", u"画格", u"反白闪烁", u"盒装展开(矩形展开)",
                      u"盒装收缩(矩形收缩)", u"菱形展开", u"菱形收缩", u"十字展开", u"十字收缩",
                      u"矩形左下边角覆盖", u"矩形左上边角覆盖", u"矩形右下边角覆盖",
                      u"矩形右上边角覆盖", u"三角形左下边角覆盖", u"三角形左上边角覆盖",
                      u"三角形右下边角覆盖", u"三角形右上边角覆盖", u"下沙", u"纵向画格"});
}

// Same index rule as the display modes: Read reports the position in this list.
QStringList TRegionPanel::DisplayStyleNames()
{
    return FromUtf16({u"心跳", u"圆舞曲", u"漂移", u"电磁波", u"镁光灯", u"弹簧", u"翻滚", u"骨牌"});
}

// Same index rule: the direction value is the position in this list.
QStringList TRegionPanel::BorderDirectionNames()
{
    return FromUtf16({u"固定显示", u"顺时针转动", u"逆时针转动", u"闪烁", u"闪烁+顺时针转动",
                      u"闪烁+逆时针转动"});
}

TRegionPanel::TRegionPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelRegionParams"));
    // The groups stand in one row as tall as the panel; a window narrower than the row scrolls
    // it sideways, so no group is ever cut or pushed below the canvas's share of the window.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(6);

    // Each spin edit reports its OnChange with its tag and gets a minimum width of 80.
    auto spin = [this](const char* name, int tag, int min, int max, int step) {
        auto* edit = new TEasySpinEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->SetMin(min);
        edit->SetMax(max);
        edit->SetIncrement(step);
        edit->setMinimumWidth(80);
        Tagged(edit, tag);
        connect(edit, &TEasySpinEdit::OnChange, this, [this, tag] { emit OptionChanged(tag); });
        return edit;
    };
    // Lists report every index change, including those made by setCurrentIndex in Fill; only
    // SetItems blocks them.
    auto list = [this](const char* name, int tag) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(QLatin1String(name));
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        Tagged(combo, tag);
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, tag] { emit OptionChanged(tag); });
        return combo;
    };
    // Generic so that both check boxes and radio buttons pass through it; clicked fires on user
    // clicks, not on setChecked from Fill.
    auto check = [this](auto* box, const char* name, int tag) {
        box->setObjectName(QLatin1String(name));
        Tagged(box, tag);
        connect(box, &QAbstractButton::clicked, this, [this, tag] { emit OptionChanged(tag); });
        return box;
    };

    // Base information.
    GroupBoxBaseInfo = new QGroupBox(this);
    GroupBoxBaseInfo->setObjectName(QStringLiteral("GroupBoxBaseInfo"));
    auto* base = new QGridLayout(GroupBoxBaseInfo);
    edtRegionName = new QLineEdit(this);
    edtRegionName->setObjectName(QStringLiteral("edtRegionName"));
    edtRegionName->setMinimumWidth(110);
    Tagged(edtRegionName, TRegionOptionRules::kName);
    // editingFinished fires on Return or on focus loss, so a rename is reported once per edit, not
    // per keystroke.
    connect(edtRegionName, &QLineEdit::editingFinished, this,
            [this] { emit OptionChanged(TRegionOptionRules::kName); });
    edtRegionX = spin("edtRegionX", TRegionOptionRules::kX, 0, 9999, 1);
    edtRegionY = spin("edtRegionY", TRegionOptionRules::kY, 0, 9999, 1);
    // Width and height have a floor of 8 and step by 4; BelowSmallest lets the owner spot a number
    // under 8 that is still being typed.
    edtRegionWidth = spin("edtRegionWidth", TRegionOptionRules::kWidth, 8, 9999, 4);
    edtRegionHeight = spin("edtRegionHeight", TRegionOptionRules::kHeight, 8, 9999, 4);
    // Name, then position and size two by two, so the group stays low.
    base->addWidget(NewLabel("lblRegionName"), 0, 0);
    base->addWidget(edtRegionName, 0, 1, 1, 3);
    base->addWidget(NewLabel("lblRegionX"), 1, 0);
    base->addWidget(edtRegionX, 1, 1);
    base->addWidget(NewLabel("lblRegionY"), 1, 2);
    base->addWidget(edtRegionY, 1, 3);
    base->addWidget(NewLabel("lblRegionWidth"), 2, 0);
    base->addWidget(edtRegionWidth, 2, 1);
    base->addWidget(NewLabel("lblRegionHeight"), 2, 2);
    base->addWidget(edtRegionHeight, 2, 3);
    // The stretch row under the fields keeps them at the top when the column is taller.
    base->setRowStretch(3, 1);
    // The base information and the flash border share one column, one above the other: with
    // the kind's frame and the display settings beside them, the row fits a window of 1024
    // pixels in either language, whatever kind is shown.
    PanelBaseAndBorder = new QWidget(this);
    PanelBaseAndBorder->setObjectName(QStringLiteral("PanelBaseAndBorder"));
    mBaseAndBorderLayout = new QVBoxLayout(PanelBaseAndBorder);
    mBaseAndBorderLayout->setContentsMargins(0, 0, 0, 0);
    mBaseAndBorderLayout->setSpacing(2);
    mBaseAndBorderLayout->addWidget(GroupBoxBaseInfo);
    row->addWidget(PanelBaseAndBorder);

    // The kind's option frame (or the program frame).
    PanelRegionInfo = new QWidget(this);
    PanelRegionInfo->setObjectName(QStringLiteral("PanelRegionInfo"));
    mRegionInfoLayout = new QHBoxLayout(PanelRegionInfo);
    mRegionInfoLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(PanelRegionInfo);

    // Display settings.
    GroupBoxDisplayInfo = new QGroupBox(this);
    GroupBoxDisplayInfo->setObjectName(QStringLiteral("GroupBoxDisplayInfo"));
    auto* display = new QGridLayout(GroupBoxDisplayInfo);
    lblDisplayMode = NewLabel("lblDisplayMode");
    cmbDisplayMode = list("cmbDisplayMode", TRegionOptionRules::kDisplayMode);
    cmbDisplayMode->addItems(DisplayModeNames());
    cmbDisplayMode->setMaxVisibleItems(20);
    lblDisplayStyle = NewLabel("lblDisplayStyle");
    cmbDisplayStyle = list("cmbDisplayStyle", TRegionOptionRules::kDisplayStyle);
    cmbDisplayStyle->addItems(DisplayStyleNames());
    lblClearMode = NewLabel("lblClearMode");
    cmbClearMode = list("cmbClearMode", TRegionOptionRules::kClearMode);
    // The clear-mode row is read and filled but stays hidden: ShowPart has no part for it.
    lblClearMode->hide();
    cmbClearMode->hide();
    cmbSpeed = list("cmbSpeed", TRegionOptionRules::kSpeed);
    edtDisplayDelay = spin("edtDisplayDelay", TRegionOptionRules::kDelay, 0, 65535, 1);
    chkContinuousLeft = check(new QCheckBox(this), "chkContinuousLeft",
                              TRegionOptionRules::kContinuousLeft);
    chkContinuousTop = check(new QCheckBox(this), "chkContinuousTop",
                             TRegionOptionRules::kContinuousTop);
    // Hidden until ShowPart shows them for the kinds that use them.
    chkContinuousLeft->hide();
    chkContinuousTop->hide();
    display->addWidget(lblDisplayMode, 0, 0);
    display->addWidget(cmbDisplayMode, 0, 1);
    display->addWidget(lblDisplayStyle, 1, 0);
    display->addWidget(cmbDisplayStyle, 1, 1);
    display->addWidget(lblClearMode, 2, 0);
    display->addWidget(cmbClearMode, 2, 1);
    display->addWidget(NewLabel("lblSpeed"), 3, 0);
    display->addWidget(cmbSpeed, 3, 1);
    display->addWidget(NewLabel("lblDisplayDelay"), 4, 0);
    display->addWidget(edtDisplayDelay, 4, 1);
    display->addWidget(chkContinuousLeft, 5, 0, 1, 2);
    display->addWidget(chkContinuousTop, 6, 0, 1, 2);
    display->setRowStretch(7, 1);
    row->addWidget(GroupBoxDisplayInfo);

    // Flash border: every control starts disabled but the switch.
    GroupBoxFlashBorder = new QGroupBox(this);
    GroupBoxFlashBorder->setObjectName(QStringLiteral("GroupBoxFlashBorder"));
    auto* border = new QGridLayout(GroupBoxFlashBorder);
    chkFlashBorderEnabled = check(new QCheckBox(this), "chkFlashBorderEnabled",
                                  TRegionOptionRules::kBorderEnabled);
    optFlashBorderOneColor = check(new QRadioButton(this), "optFlashBorderOneColor",
                                   TRegionOptionRules::kBorderOneColor);
    // One colour is the default choice, so Read gives BorderOneColor true until a fill or a click
    // changes it.
    optFlashBorderOneColor->setChecked(true);
    optFlashBorderFlashColor = check(new QRadioButton(this), "optFlashBorderFlashColor",
                                     TRegionOptionRules::kBorderFlashColor);
    cmbFlashBorderOneColor = new TFlashBorderComboBox(this);
    cmbFlashBorderOneColor->setObjectName(QStringLiteral("cmbFlashBorderOneColor"));
    Tagged(cmbFlashBorderOneColor, TRegionOptionRules::kBorderOneColorList);
    // activated rather than currentIndexChanged: only a user's pick is reported, not the
    // setCurrentIndex calls of Fill or FillBorderPatterns.
    connect(cmbFlashBorderOneColor, &QComboBox::activated, this,
            [this] { emit OptionChanged(TRegionOptionRules::kBorderOneColorList); });
    cmbFlashBorderFlashColor = new TFlashBorderComboBox(this);
    cmbFlashBorderFlashColor->setObjectName(QStringLiteral("cmbFlashBorderFlashColor"));
    Tagged(cmbFlashBorderFlashColor, TRegionOptionRules::kBorderFlashColorList);
    connect(cmbFlashBorderFlashColor, &QComboBox::activated, this,
            [this] { emit OptionChanged(TRegionOptionRules::kBorderFlashColorList); });
    cmbFlashBorderSpeed = list("cmbFlashBorderSpeed", TRegionOptionRules::kBorderSpeed);
    cmbFlashBorderDirection = list("cmbFlashBorderDirection", TRegionOptionRules::kBorderDirection);
    cmbFlashBorderDirection->addItems(BorderDirectionNames());
    // The direction list's hint is its current text, whoever changed it.
    connect(cmbFlashBorderDirection, &QComboBox::currentIndexChanged, this, [this] {
        cmbFlashBorderDirection->setToolTip(cmbFlashBorderDirection->currentText());
    });
    border->addWidget(chkFlashBorderEnabled, 0, 0, 1, 2);
    border->addWidget(optFlashBorderOneColor, 1, 0);
    border->addWidget(cmbFlashBorderOneColor, 1, 1);
    border->addWidget(optFlashBorderFlashColor, 2, 0);
    border->addWidget(cmbFlashBorderFlashColor, 2, 1);
    border->addWidget(NewLabel("lblFlashBorderSpeed"), 3, 0);
    border->addWidget(cmbFlashBorderSpeed, 3, 1);
    border->addWidget(NewLabel("lblFlashBorderDirection"), 4, 0);
    border->addWidget(cmbFlashBorderDirection, 4, 1);
    border->setRowStretch(5, 1);
    // Only the switch starts enabled, which matches what BorderControls gives for a switched-off
    // border.
    for (QWidget* control :
         {static_cast<QWidget*>(optFlashBorderOneColor), static_cast<QWidget*>(cmbFlashBorderOneColor),
          static_cast<QWidget*>(optFlashBorderFlashColor), static_cast<QWidget*>(cmbFlashBorderFlashColor),
          static_cast<QWidget*>(cmbFlashBorderSpeed), static_cast<QWidget*>(cmbFlashBorderDirection)})
        control->setEnabled(false);
    // Stretch 1 lets the border group take the column's spare height below the base information.
    mBaseAndBorderLayout->addWidget(GroupBoxFlashBorder, 1);

    // The program's dynamic background.
    PanelDynamicBackground = new QWidget(this);
    PanelDynamicBackground->setObjectName(QStringLiteral("PanelDynamicBackground"));
    mDynamicBackgroundLayout = new QHBoxLayout(PanelDynamicBackground);
    mDynamicBackgroundLayout->setContentsMargins(0, 0, 0, 0);
    PanelDynamicBackground->hide();
    row->addWidget(PanelDynamicBackground);
    // The trailing stretch takes leftover width, so the groups keep their size at the left.
    row->addStretch(1);
    // A row narrower than the window scrolls: no group of lists is squeezed below the width
    // its items ask for. The base information holds only edits and short labels, and gives
    // up its spare width first.
    for (QWidget* group : {static_cast<QWidget*>(GroupBoxDisplayInfo),
                           static_cast<QWidget*>(PanelDynamicBackground)})
        group->setSizePolicy(QSizePolicy::Fixed, group->sizePolicy().verticalPolicy());
    // The base information holds only edits and short labels: its column gives up its spare
    // width first, down to what the base information and the border's lists need.
    GroupBoxBaseInfo->setSizePolicy(QSizePolicy::Maximum,
                                    GroupBoxBaseInfo->sizePolicy().verticalPolicy());
    // Maximum lets the column shrink to its size hint but never grow past it.
    PanelBaseAndBorder->setSizePolicy(QSizePolicy::Maximum,
                                      PanelBaseAndBorder->sizePolicy().verticalPolicy());

    // Labels only got object names above; this gives every label, title and list its text.
    Retranslate();
}

int TRegionPanel::UniformHeight() const
{
    // The display group at its tallest: every row a kind may show.
    QWidget* const optional[] = {lblDisplayMode,    cmbDisplayMode,   lblDisplayStyle,
                                 cmbDisplayStyle,   chkContinuousLeft, chkContinuousTop};
    // Remembers which optional rows were hidden, so they can be put back after measuring.
    bool hidden[std::size(optional)];
    for (size_t i = 0; i < std::size(optional); ++i) {
        hidden[i] = optional[i]->isHidden();
        // Though the method is const, it briefly shows every optional row; the loop below restores
        // each row before returning.
        optional[i]->setHidden(false);
    }
    // invalidate drops the cached size hint so the measurement sees the rows just shown; the
    // second invalidate does the same after they are restored.
    GroupBoxDisplayInfo->layout()->invalidate();
    int height = GroupBoxDisplayInfo->sizeHint().height();
    for (size_t i = 0; i < std::size(optional); ++i)
        optional[i]->setHidden(hidden[i]);
    GroupBoxDisplayInfo->layout()->invalidate();

    // The left column stacks the base information, the column's spacing and the border group.
    height =
        std::max(height, GroupBoxBaseInfo->sizeHint().height() + mBaseAndBorderLayout->spacing() +
                             GroupBoxFlashBorder->sizeHint().height());
    // Every frame added to either place counts, shown or hidden, so the height is the same
    // whichever kind is selected.
    for (const QWidget* place : {PanelRegionInfo, PanelDynamicBackground})
        for (const QWidget* frame : place->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            height = std::max(height, frame->sizeHint().height());
    // Adds the panel's own top and bottom margins of 4 pixels set in the constructor.
    const QMargins margins = layout()->contentsMargins();
    return height + margins.top() + margins.bottom();
}

void TRegionPanel::FitHeight()
{
    // A fixed height keeps the layout above from resizing the panel as groups are shown or hidden.
    setFixedHeight(UniformHeight());
}

int TRegionPanel::Tag(const QObject* control)
{
    // Null or untagged objects give 0; no tag constant is 0, so 0 never names a control.
    return control ? control->property(kTagProperty).toInt() : 0;
}

QObject* TRegionPanel::Control(int tag) const
{
    // Searches all descendants in child order, so objects inside added frames are candidates too;
    // the first with the tag wins, and null comes back when none has it.
    for (QObject* child : findChildren<QObject*>())
        if (Tag(child) == tag)
            return child;
    return nullptr;
}

void TRegionPanel::Tagged(QObject* control, int tag)
{
    control->setProperty(kTagProperty, tag);
}

TEasySpinEdit* TRegionPanel::SpinOf(int tag) const
{
    // Only the five spin edits have entries; any other tag gives null, which BelowSmallest treats
    // as not below.
    switch (tag) {
    case TRegionOptionRules::kX:
        return edtRegionX;
    case TRegionOptionRules::kY:
        return edtRegionY;
    case TRegionOptionRules::kWidth:
        return edtRegionWidth;
    case TRegionOptionRules::kHeight:
        return edtRegionHeight;
    case TRegionOptionRules::kDelay:
        return edtDisplayDelay;
    default:
        return nullptr;
    }
}

TRegionPanel::Values TRegionPanel::Read() const
{
    Values values;
    values.Name = edtRegionName->text();
    values.X = edtRegionX->Value();
    values.Y = edtRegionY->Value();
    values.Width = edtRegionWidth->Value();
    values.Height = edtRegionHeight->Value();
    // Lists give their item index, not the item text.
    values.DisplayMode = cmbDisplayMode->currentIndex();
    values.DisplayStyle = cmbDisplayStyle->currentIndex();
    values.ClearMode = cmbClearMode->currentIndex();
    values.Speed = cmbSpeed->currentIndex();
    values.Delay = edtDisplayDelay->Value();
    values.ContinuousLeft = chkContinuousLeft->isChecked();
    values.ContinuousTop = chkContinuousTop->isChecked();
    values.BorderEnabled = chkFlashBorderEnabled->isChecked();
    values.BorderOneColor = optFlashBorderOneColor->isChecked();
    values.BorderOneColorPattern = cmbFlashBorderOneColor->currentIndex();
    values.BorderFlashColorPattern = cmbFlashBorderFlashColor->currentIndex();
    values.BorderSpeed = cmbFlashBorderSpeed->currentIndex();
    values.BorderDirection = cmbFlashBorderDirection->currentIndex();
    return values;
}

void TRegionPanel::Fill(const Values& values)
{
    // In the controls' order, so the changes they report come in the order they always did.
    if (values.Name)
        edtRegionName->setText(*values.Name);
    // Pointers to the optionals let one loop skip the values left unset.
    const std::pair<TEasySpinEdit*, const std::optional<int>*> spins[] = {
        {edtRegionX, &values.X},
        {edtRegionY, &values.Y},
        {edtRegionWidth, &values.Width},
        {edtRegionHeight, &values.Height},
    };
    for (const auto& [edit, value] : spins)
        if (*value)
            edit->SetValue(**value);
    const std::pair<QComboBox*, const std::optional<int>*> lists[] = {
        {cmbDisplayMode, &values.DisplayMode},
        {cmbDisplayStyle, &values.DisplayStyle},
        {cmbClearMode, &values.ClearMode},
        {cmbSpeed, &values.Speed},
    };
    for (const auto& [list, value] : lists)
        if (*value)
            list->setCurrentIndex(**value);
    if (values.Delay)
        edtDisplayDelay->SetValue(*values.Delay);
    if (values.ContinuousLeft)
        chkContinuousLeft->setChecked(*values.ContinuousLeft);
    if (values.ContinuousTop)
        chkContinuousTop->setChecked(*values.ContinuousTop);
    // false checks the flash-colour button; checking either button unchecks the other, since both
    // sit in the same group box.
    if (values.BorderOneColor)
        (*values.BorderOneColor ? optFlashBorderOneColor : optFlashBorderFlashColor)
            ->setChecked(true);
    if (values.BorderOneColorPattern)
        cmbFlashBorderOneColor->setCurrentIndex(*values.BorderOneColorPattern);
    if (values.BorderFlashColorPattern)
        cmbFlashBorderFlashColor->setCurrentIndex(*values.BorderFlashColorPattern);
    // setChecked does not emit clicked, so this does not reach OptionChanged, unlike the lists
    // above, whose currentIndexChanged does.
    if (values.BorderEnabled)
        chkFlashBorderEnabled->setChecked(*values.BorderEnabled);
    if (values.BorderSpeed)
        cmbFlashBorderSpeed->setCurrentIndex(*values.BorderSpeed);
    if (values.BorderDirection)
        cmbFlashBorderDirection->setCurrentIndex(*values.BorderDirection);
}

bool TRegionPanel::BelowSmallest(int tag) const
{
    const TEasySpinEdit* edit = SpinOf(tag);
    // A width field with minimum 8 holding 5 gives true; a tag with no spin edit gives false.
    return edit && edit->Value() < edit->Min();
}

void TRegionPanel::ShowPart(Part part, bool shown)
{
    switch (part) {
    case Part::BaseInfo:
        GroupBoxBaseInfo->setVisible(shown);
        break;
    case Part::RegionFrame:
        PanelRegionInfo->setVisible(shown);
        break;
    case Part::DisplayInfo:
        GroupBoxDisplayInfo->setVisible(shown);
        break;
    case Part::ModeList:
        // The label goes with its list, so the row collapses fully.
        lblDisplayMode->setVisible(shown);
        cmbDisplayMode->setVisible(shown);
        break;
    case Part::StyleList:
        lblDisplayStyle->setVisible(shown);
        cmbDisplayStyle->setVisible(shown);
        break;
    case Part::ContinuousLeft:
        chkContinuousLeft->setVisible(shown);
        break;
    case Part::ContinuousTop:
        chkContinuousTop->setVisible(shown);
        break;
    case Part::FlashBorder:
        GroupBoxFlashBorder->setVisible(shown);
        break;
    case Part::DynamicBackground:
        PanelDynamicBackground->setVisible(shown);
        break;
    }
}

bool TRegionPanel::PartShown(Part part) const
{
    // The order must follow the Part enum, because the enum's value indexes this array; ModeList
    // and StyleList are judged by their list, not by their label.
    const QWidget* widgets[] = {GroupBoxBaseInfo, PanelRegionInfo,     GroupBoxDisplayInfo,
                                cmbDisplayMode,   cmbDisplayStyle,     chkContinuousLeft,
                                chkContinuousTop, GroupBoxFlashBorder, PanelDynamicBackground};
    // isVisibleTo(this) ignores whether the panel itself is on screen, so the answer holds while
    // the panel is hidden.
    return widgets[int(part)]->isVisibleTo(this);
}

void TRegionPanel::SetBorderEnables(const TRegionOptionRules::BorderEnables& enables)
{
    // Both radio buttons and the speed and direction lists share one state; each pattern list has
    // its own.
    optFlashBorderOneColor->setEnabled(enables.Options);
    optFlashBorderFlashColor->setEnabled(enables.Options);
    cmbFlashBorderSpeed->setEnabled(enables.Options);
    cmbFlashBorderDirection->setEnabled(enables.Options);
    cmbFlashBorderOneColor->setEnabled(enables.OneColorList);
    cmbFlashBorderFlashColor->setEnabled(enables.FlashColorList);
}

QLabel* TRegionPanel::NewLabel(const char* name)
{
    auto* label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    // Collected for Retranslate, which sets the text of each label kept here.
    mLabels.append(label);
    return label;
}

void TRegionPanel::AddRegionFrame(QWidget* frame)
{
    // Reparenting gives the panel ownership of the frame; it starts hidden, so a frame shows only
    // when it is shown later.
    frame->setParent(PanelRegionInfo);
    frame->hide();
    mRegionInfoLayout->addWidget(frame);
    // Refitting after the frame joins makes it count in UniformHeight.
    FitHeight();
}

void TRegionPanel::AddDynamicBackgroundFrame(QWidget* frame)
{
    // Unlike a region frame, this frame is not hidden on entry; its place starts hidden instead.
    frame->setParent(PanelDynamicBackground);
    mDynamicBackgroundLayout->addWidget(frame);
    FitHeight();
}

void TRegionPanel::FillSpeedList(QComboBox* list, const QStringList& items)
{
    // SetItems keeps the selected speed and blocks change signals while the texts are replaced.
    SetItems(list, items);
}

QList<QComboBox*> TRegionPanel::SpeedLists() const
{
    // Border list first, then the region's.
    return {cmbFlashBorderSpeed, cmbSpeed};
}

void TRegionPanel::FillBorderPatterns()
{
    cmbFlashBorderOneColor->FillItems(1);
    cmbFlashBorderFlashColor->FillItems(2);
    // setCurrentIndex does not fire activated, so selecting the first pattern is not reported as a
    // change.
    cmbFlashBorderOneColor->setCurrentIndex(0);
    cmbFlashBorderFlashColor->setCurrentIndex(0);
}

void TRegionPanel::FitRegionFrame(QWidget* frame)
{
    // updateGeometry on each descendant drops size hints left from texts set while hidden, before
    // the width is read.
    for (QWidget* control : frame->findChildren<QWidget*>())
        control->updateGeometry();
    // A fixed width stops the frame's place from growing or shrinking with the row.
    PanelRegionInfo->setFixedWidth(frame->sizeHint().width());
    // The frames of the other kinds took their new texts too.
    FitHeight();
}

void TRegionPanel::Retranslate()
{
    // Labels are matched by object name; the text key is that name plus .Caption.
    for (QLabel* label : mLabels)
        for (const LabelText& text : kLabelTexts)
            if (label->objectName() == QLatin1String(text.name))
                label->setText(
                    kTexts.Text(label->objectName() + QStringLiteral(".Caption"), text.caption));
    GroupBoxBaseInfo->setTitle(
        kTexts.Text(QStringLiteral("GroupBoxBaseInfo.Caption"), u"基本属性"));
    GroupBoxDisplayInfo->setTitle(
        kTexts.Text(QStringLiteral("GroupBoxDisplayInfo.Caption"), u"显示属性"));
    GroupBoxFlashBorder->setTitle(
        kTexts.Text(QStringLiteral("GroupBoxFlashBorder.Caption"), u"动感边框"));
    chkContinuousLeft->setText(
        kTexts.Text(QStringLiteral("chkContinuousLeft.Caption"), u"连续左移"));
    chkContinuousTop->setText(kTexts.Text(QStringLiteral("chkContinuousTop.Caption"), u"连续上移"));
    chkFlashBorderEnabled->setText(
        kTexts.Text(QStringLiteral("chkFlashBorderEnabled.Caption"), u"显示动感边框"));
    optFlashBorderOneColor->setText(
        kTexts.Text(QStringLiteral("optFlashBorderOneColor.Caption"), u"单色"));
    optFlashBorderFlashColor->setText(
        kTexts.Text(QStringLiteral("optFlashBorderFlashColor.Caption"), u"炫色"));
    // SetItems keeps each list's selection and blocks change signals, so retranslating reports no
    // option change.
    SetItems(cmbDisplayMode,
             kTexts.Items(QStringLiteral("cmbDisplayMode.Items"), DisplayModeNames()));
    SetItems(cmbDisplayStyle,
             kTexts.Items(QStringLiteral("cmbDisplayStyle.Items"), DisplayStyleNames()));
    SetItems(cmbFlashBorderDirection,
             kTexts.Items(QStringLiteral("cmbFlashBorderDirection.Items"), BorderDirectionNames()));
    // Set here because SetItems blocked the signal that normally keeps the tooltip current.
    cmbFlashBorderDirection->setToolTip(cmbFlashBorderDirection->currentText());
}
