// The colour list, its swatch drawing and its picker.
#include "ui/controls/TEasyColorComboBox.h"

#include "ui/controls/ScanFormatted.h"
#include "ui/controls/TDialogColorPicker.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace {

QColor FromWindowsColor(quint32 color)
{
    // This uses the same byte order as the picker, with red in the low byte.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// The colour names the lists and stored texts use, as Windows colour values.
struct NamedColor
{
    const char* name;
    quint32 color;
};
// ParseColor looks these names up case-insensitively. The values use the same Windows byte order,
// so "clRed" is 0x0000FF.
constexpr NamedColor kNamedColors[] = {
    {"clBlack", 0x000000},  {"clMaroon", 0x000080},  {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000},   {"clPurple", 0x800080},  {"clTeal", 0x808000},  {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF},     {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},   {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
};

// Every item is its colour filled over the whole item, framed blue when it has the focus.
class ColorItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // Unknown texts (clNone) are drawn black. The pen is blue when the item is focused or
        // selected, else white, and traces one pixel inside the item's edge.
        const quint32 color = TEasyColorComboBox::ParseColor(index.data().toString());
        const QRect r = option.rect;
        painter->fillRect(r, FromWindowsColor(color == TEasyColorComboBox::clNone ? 0 : color));
        painter->setPen(option.state & (QStyle::State_HasFocus | QStyle::State_Selected)
                            ? Qt::blue
                            : Qt::white);
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
};

} // namespace

TEasyColorComboBox::TEasyColorComboBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new ColorItemDelegate(this));
    // activated fires only on a choice made in the list, so programmatic setCurrentIndex calls
    // raise no OnChange.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this] { emit OnChange(); });
}

TEasyColorComboBox::~TEasyColorComboBox() = default;

quint32 TEasyColorComboBox::ParseColor(const QString& text)
{
    // A text holding "RGB" is scanned. Fields the scan does not reach stay 0, and each field is
    // cut to its low byte, so "RGB(300,0,0)" gives red 44.
    if (text.contains(QLatin1String("RGB"))) {
        int r = 0;
        int g = 0;
        int b = 0;
        const ScanDestination fields[] = {&r, &g, &b};
        ScanFormatted(text, QStringLiteral("RGB(%d,%d,%d)"), fields);
        return quint32(r & 0xFF) | (quint32(g & 0xFF) << 8) | (quint32(b & 0xFF) << 16);
    }
    // Surrounding blanks and case are ignored, so " clred " gives 0x0000FF.
    const QString name = text.trimmed();
    for (const NamedColor& named : kNamedColors)
        if (name.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0)
            return named.color;
    return clNone;
}

int TEasyColorComboBox::IndexOfColor(quint32 color) const
{
    // Every item is parsed on each call, and the first item of the colour wins, so a named item
    // listed before an "RGB" item of the same colour is the one found.
    for (int i = 0; i < count(); ++i)
        if (ParseColor(itemText(i)) == color)
            return i;
    return -1;
}

quint32 TEasyColorComboBox::SelectedColor() const
{
    const int index = currentIndex();
    if (index < 0 || index >= count())
        return clNone;
    return ParseColor(itemText(index));
}

void TEasyColorComboBox::SetSelectedColor(quint32 color)
{
    int index = IndexOfColor(color);
    // A colour not yet in the list is kept by appending its text: 0x332211 becomes
    // "RGB(17,34,51)".
    if (index < 0) {
        addItem(TDialogColorPicker::FormatRgb(color));
        index = count() - 1;
    }
    setCurrentIndex(index);
}

void TEasyColorComboBox::FillItems()
{
    // A list that already holds items is left as it is; SetColorMode and SetColorGrayed clear the
    // list before calling this.
    if (count() > 0)
        return;
    // Mode 1 gives three colours, mode 2 gives white or red by mUseWhite, and any other mode, the
    // unset one included, gives only red.
    switch (mColorMode) {
    case 1:
        addItems({QStringLiteral("clRed"), QStringLiteral("clYellow"), QStringLiteral("clLime")});
        break;
    case 2:
        addItem(mUseWhite ? QStringLiteral("clWhite") : QStringLiteral("clRed"));
        break;
    default:
        addItem(QStringLiteral("clRed"));
        break;
    }
    setCurrentIndex(0);
}

void TEasyColorComboBox::SetColorMode(quint8 mode)
{
    if (mode == mColorMode)
        return;
    mColorMode = mode;
    // Clearing drops appended "RGB" items and the selection; FillItems then selects item 0.
    clear();
    FillItems();
    UpdatePickerUse();
}

void TEasyColorComboBox::SetColorGrayed(quint8 grayed)
{
    if (grayed == mColorGrayed)
        return;
    // Without a colour mode the grey level is stored as none. The early return compares the
    // requested value, so a repeated request still refills the list when the stored value differs.
    mColorGrayed = mColorMode == kColorModeUnset ? quint8(COLORG_NONE) : grayed;
    clear();
    FillItems();
    UpdatePickerUse();
}

void TEasyColorComboBox::UpdatePickerUse()
{
    // Grey levels turn the picker on, and a set mode without grey levels turns it off. With
    // neither, the value from SetUsePicker stands.
    if (mColorGrayed != COLORG_NONE)
        mUsePicker = true;
    else if (mColorMode != kColorModeUnset)
        mUsePicker = false;
}

void TEasyColorComboBox::ResetColors(bool white)
{
    mUseWhite = white;
    // The mode has to come first: with the mode still unset, SetColorGrayed would store no grey
    // level. For white the list ends in mode 2 with COLORG_256, and so with the picker in use.
    SetColorMode(white ? 2 : 0);
    SetColorGrayed(white ? COLORG_256 : COLORG_NONE);
    if (count() > 0)
        setCurrentIndex(0);
}

TDialogColorPicker* TEasyColorComboBox::Picker()
{
    // The picker belongs beside a window the list sits in, never beside a free-standing list.
    if (!mPicker && window() != this) {
        mPicker = std::make_unique<TDialogColorPicker>();
        mPicker->hide();
        mPicker->SetOnColorPicked(
            [this](quint32 color, const QString& text) { ColorPicked(color, text); });
    }
    return mPicker.get();
}

void TEasyColorComboBox::ColorPicked(quint32 color, const QString& text)
{
    int index = IndexOfColor(color);
    if (index < 0) {
        // The picker's text is FormatRgb of the colour, so an appended item parses back to that
        // colour. OnChange goes out even when the colour was already selected.
        addItem(text);
        index = count() - 1;
    }
    setCurrentIndex(index);
    emit OnChange();
}

void TEasyColorComboBox::PlacePicker()
{
    TDialogColorPicker* picker = Picker();
    if (!picker)
        return;
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    // The picker sits above the list with their left edges aligned: a list at global (200, 500)
    // puts a 115-pixel-high picker at (200, 385).
    picker->move(topLeft.x(), topLeft.y() - picker->height());
}

void TEasyColorComboBox::TogglePicker()
{
    TDialogColorPicker* picker = Picker();
    if (!picker)
        return;
    if (picker->isVisible()) {
        picker->hide();
        return;
    }
    // The current colour is marked before showing. Activating the window is what lets the picker's
    // deactivation hide it again.
    picker->SelectColor(SelectedColor());
    picker->show();
    picker->raise();
    picker->activateWindow();
    picker->setFocus();
}

bool TEasyColorComboBox::TakePickerClick(QMouseEvent* event)
{
    // While the picker is in use and exists, a left click goes to it instead of the list's own
    // popup. Other buttons, and clicks while no picker can be made, go to QComboBox.
    if (event->button() != Qt::LeftButton || !mUsePicker || !Picker())
        return false;
    PlacePicker();
    TogglePicker();
    event->accept();
    return true;
}

void TEasyColorComboBox::mousePressEvent(QMouseEvent* event)
{
    if (!TakePickerClick(event))
        QComboBox::mousePressEvent(event);
}

void TEasyColorComboBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Double clicks are handled the same way, so a quick second click toggles the picker again
    // instead of opening the list.
    if (!TakePickerClick(event))
        QComboBox::mouseDoubleClickEvent(event);
}

void TEasyColorComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The frame and arrow are drawn without text, and then the edit field is filled with the
    // selected colour. An empty list, or one with no selection, shows only the bare frame.
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (count() == 0 || currentIndex() < 0)
        return;
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const quint32 color = SelectedColor();
    painter.fillRect(field, FromWindowsColor(color == clNone ? 0 : color));
    painter.setPen(hasFocus() ? Qt::blue : Qt::white);
    painter.drawRect(field.adjusted(0, 0, -1, -1));
}
