// The colour picker and its swatches.
#include "ui/controls/TDialogColorPicker.h"

#include "core/language/TLanguageHandler.h"

#include <QColorDialog>
#include <QEnterEvent>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Windows colour values keep red in the low byte, then green, then blue, so 0x0000FF becomes red
// 255, green 0, blue 0.
QColor FromWindowsColor(quint32 color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// This is the inverse of FromWindowsColor; the alpha channel is dropped.
quint32 ToWindowsColor(const QColor& color)
{
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

// This is the number of swatches per row, so the 40 swatches make five rows.
constexpr int kPerRow = 8;
constexpr int kMoreHeight = 25;
constexpr quint32 kHoverColor = 0xCFF0FF;

} // namespace

const quint32 TDialogColorPicker::kSwatchColors[kSwatchCount] = {
    0x010101, 0x003399, 0x003333, 0x003300, 0x663300, 0x800000, 0x993333, 0x333333,
    0x000080, 0x0066FF, 0x008080, 0x00FF00, 0x808000, 0xFF0000, 0x996666, 0x808080,
    0x0000FF, 0x0099FF, 0x00CC99, 0x669933, 0xCCCC33, 0xFF6633, 0x800080, 0x999999,
    0xFF00FF, 0x00CCFF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFFCC00, 0x663399, 0xC0C0C0,
    0xCC99FF, 0x99CCFF, 0x99FFFF, 0xCCFFCC, 0xFFFFCC, 0xFFCC99, 0xFF99CC, 0xFFFFFF,
};

TColorPanel::TColorPanel(quint32 color, QWidget* parent) : QWidget(parent), mColor(color)
{
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
}

void TColorPanel::SetSelected(bool value)
{
    // The swatch repaints only when the state really changes.
    if (value == mSelected)
        return;
    mSelected = value;
    update();
}

void TColorPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    // The layers go from the outside in. A 1-pixel edge is filled only while the swatch is
    // selected or hovered, otherwise the background shows. Inside it come a 2-pixel frame whose
    // colour depends on both states, a 1-pixel grey ring, and the colour itself in the inner 10 x
    // 10 pixels of the 18 x 18 swatch.
    if (mSelected || mHover)
        painter.fillRect(r, FromWindowsColor(0x800000));
    const quint32 frame = mSelected && mHover ? 0x3E80FE
                          : mSelected         ? 0x30B3F9
                          : mHover            ? kHoverColor
                                              : 0xFFFFFF;
    painter.fillRect(r.adjusted(1, 1, -1, -1), FromWindowsColor(frame));
    painter.fillRect(r.adjusted(3, 3, -3, -3), FromWindowsColor(0xA9A9A9));
    painter.fillRect(r.adjusted(4, 4, -4, -4), FromWindowsColor(mColor));
}

void TColorPanel::enterEvent(QEnterEvent* event)
{
    mHover = true;
    update();
    QWidget::enterEvent(event);
}

void TColorPanel::leaveEvent(QEvent* event)
{
    mHover = false;
    update();
    QWidget::leaveEvent(event);
}

void TColorPanel::mousePressEvent(QMouseEvent* event)
{
    // Clicked goes out on the press, not on the release; PanelClick then hides the picker.
    if (event->button() == Qt::LeftButton)
        emit Clicked(this);
    QWidget::mousePressEvent(event);
}

TDialogColorPicker::TDialogColorPicker(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      mPanelColors(new QWidget(this)), mPanelMoreColor(new QLabel(this)),
      mColorDialog([](QWidget* owner, quint32& color) {
          // In the default dialog, a cancelled choice gives an invalid colour, which leaves
          // `color` unchanged and yields false. SetColorDialog can replace this dialog.
          const QColor chosen = QColorDialog::getColor(FromWindowsColor(color), owner);
          if (!chosen.isValid())
              return false;
          color = ToWindowsColor(chosen);
          return true;
      })
{
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // 144 is eight swatches of 18 pixels; 115 is five rows of 18 (90) plus the 25-pixel "more"
    // label.
    setFixedSize(144, 115);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mPanelColors, 1);
    layout->addWidget(mPanelMoreColor);
    mPanelMoreColor->setFixedHeight(kMoreHeight);
    Retranslate();
    mPanelMoreColor->setAlignment(Qt::AlignCenter);
    mPanelMoreColor->setCursor(Qt::PointingHandCursor);
    // The label's hover look and its click are both handled in this picker's eventFilter.
    mPanelMoreColor->installEventFilter(this);

    mPanels.reserve(kSwatchCount);
    for (int i = 0; i < kSwatchCount; ++i) {
        auto* panel = new TColorPanel(kSwatchColors[i], mPanelColors);
        // Swatches are placed by hand, one pixel in from the panel's corner: swatch 9 sits in
        // column 1, row 1, at (19, 19).
        panel->move(1 + (i % kPerRow) * TColorPanel::kSize, 1 + (i / kPerRow) * TColorPanel::kSize);
        connect(panel, &TColorPanel::Clicked, this, &TDialogColorPicker::PanelClick);
        mPanels.push_back(panel);
    }
    // Colour 0 matches no entry of kSwatchColors, so this call leaves every swatch unselected.
    SelectColor(0);
}

TColorPanel* TDialogColorPicker::FindPanel(quint32 color) const
{
    // This is a linear search; when two swatches share a colour, the first one is returned.
    for (TColorPanel* panel : mPanels)
        if (panel->Color() == color)
            return panel;
    return nullptr;
}

void TDialogColorPicker::SelectColor(quint32 color)
{
    // The old swatch is cleared even when `color` has no swatch. In that case no swatch stays
    // selected, while mCurrentColor keeps its old value.
    if (TColorPanel* current = FindPanel(mCurrentColor))
        current->SetSelected(false);
    if (TColorPanel* panel = FindPanel(color)) {
        panel->SetSelected(true);
        mCurrentColor = color;
    }
}

QString TDialogColorPicker::FormatRgb(quint32 color)
{
    return QStringLiteral("RGB(%1,%2,%3)")
        .arg(color & 0xFF)
        .arg((color >> 8) & 0xFF)
        .arg((color >> 16) & 0xFF);
}

void TDialogColorPicker::PanelClick(TColorPanel* panel)
{
    // The handler hears of the colour before the selection moves and the picker hides.
    if (mOnColorPicked)
        mOnColorPicked(panel->Color(), FormatRgb(panel->Color()));
    if (TColorPanel* current = FindPanel(mCurrentColor))
        current->SetSelected(false);
    panel->SetSelected(true);
    mCurrentColor = panel->Color();
    hide();
}

void TDialogColorPicker::PanelMoreColorClick()
{
    // The dialog takes the focus, which closes the picker anyway.
    hide();
    // The dialog starts from the current colour. Its result goes to the handler but changes
    // neither mCurrentColor nor the selected swatch.
    quint32 color = mCurrentColor;
    if (mColorDialog && mColorDialog(parentWidget(), color) && mOnColorPicked)
        mOnColorPicked(color, FormatRgb(color));
}

void TDialogColorPicker::Retranslate()
{
    mPanelMoreColor->setText(TLanguageHandler::Current().GetText(
        QStringLiteral("TDialogColorPicker"), QStringLiteral("PanelMoreColor.Caption"),
        QStringLiteral(u"更多")));
}

bool TDialogColorPicker::event(QEvent* event)
{
    // Losing activation, as when the user clicks elsewhere, closes the picker; TogglePicker
    // activates it so that this can happen.
    if (event->type() == QEvent::WindowDeactivate)
        hide();
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    return QWidget::event(event);
}

bool TDialogColorPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mPanelMoreColor) {
        switch (event->type()) {
        case QEvent::Enter: {
            // The label is filled only while hovered; on leave it goes back to the picker's own
            // palette.
            mPanelMoreColor->setAutoFillBackground(true);
            QPalette hover = mPanelMoreColor->palette();
            hover.setColor(QPalette::Window, FromWindowsColor(kHoverColor));
            mPanelMoreColor->setPalette(hover);
            break;
        }
        case QEvent::Leave:
            mPanelMoreColor->setAutoFillBackground(false);
            mPanelMoreColor->setPalette(palette());
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                PanelMoreColorClick();
            // Every button release on the label is consumed, but only the left button opens the
            // dialog.
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
