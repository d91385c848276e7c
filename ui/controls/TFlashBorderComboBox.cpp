// The flash-border pattern list and its item drawing.
#include "ui/controls/TFlashBorderComboBox.h"

#include "model/resources/ResourceHelper.h"
#include "model/resources/WaterBorderNames.h"

#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace {

// One item: an outline (blue when it has the focus), the thickness at the left and the strip
// centred in the room that remains after the text, one more "8" and 2 pixels.
void PaintItem(QPainter* painter, const QRect& r, const QString& text, const TLedBitmap* strip,
               const QFont& font, const QPalette& palette, bool focused)
{
    // save/restore keeps the pen, font and clip set here from leaking into the caller's painter,
    // which paintEvent goes on using.
    painter->save();
    painter->fillRect(r, palette.base());
    painter->setPen(focused ? Qt::blue : Qt::white);
    // Shrinking the rectangle by one pixel keeps the outline inside r.
    painter->drawRect(r.adjusted(0, 0, -1, -1));
    painter->setFont(font);
    painter->setPen(palette.text().color());
    const QFontMetrics metrics(font);
    painter->drawText(QRect(r.left() + 2, r.top(), r.width() - 2, r.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, text);
    if (strip) {
        // Example: with "3" and "8" each 7 px wide, textRoom is 7 + 7 + 2 = 16 px, and the strip
        // is centred in the remaining width.
        const int textRoom =
            metrics.horizontalAdvance(text) + metrics.horizontalAdvance(QLatin1Char('8')) + 2;
        const int left = r.left() + textRoom;
        const int room = r.right() - left + 1;
        const QPoint at(left + (room - strip->width()) / 2,
                        r.top() + (r.height() - strip->height()) / 2);
        // A strip wider than the remaining room gets a negative offset; the clip keeps it inside
        // the item.
        painter->setClipRect(r);
        painter->drawImage(at, *strip);
    }
    painter->restore();
}

// Draws each row of the open list with PaintItem, taking the strip from the combo box by row.
class BorderItemDelegate : public QStyledItemDelegate
{
public:
    explicit BorderItemDelegate(TFlashBorderComboBox* list) : QStyledItemDelegate(list), mList(list)
    {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // Either focus or selection counts as focused, so the current row is outlined in blue.
        PaintItem(painter, option.rect, index.data().toString(), mList->ItemBitmap(index.row()),
                  option.font, option.palette,
                  option.state & (QStyle::State_HasFocus | QStyle::State_Selected));
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Rows are at least kMaxThickness + 6 px high, so the thickest strip fits inside its
        // outline.
        size.setHeight(std::max(size.height(), WaterBorder::kMaxThickness + 6));
        return size;
    }

private:
    // Not owned: the delegate is a child of this combo box.
    TFlashBorderComboBox* mList;
};

} // namespace

TFlashBorderComboBox::TFlashBorderComboBox(QWidget* parent) : QComboBox(parent)
{
    // The delegate is parented to the combo box and is destroyed with it.
    setItemDelegate(new BorderItemDelegate(this));
    FillItems(1);
}

void TFlashBorderComboBox::FillItems(quint8 style)
{
    // The items and the strips are emptied together so that row n keeps matching mBitmaps[n].
    clear();
    mBitmaps.clear();
    mStyle = style;
    for (int index = 0; index < WaterBorder::kPatternCount; ++index) {
        // A missing strip is stored as null and its item is still added, so the indexes stay
        // aligned.
        mBitmaps.push_back(GetBorderBitmap(style, index));
        addItem(QString::number(WaterBorder::Thickness(index)));
    }
    setCurrentIndex(0);
}

QString TFlashBorderComboBox::GetResourceName(int style, int index)
{
    return ResourceHelper::GetBorderResourceName(style, index);
}

std::unique_ptr<TLedBitmap> TFlashBorderComboBox::GetBorderBitmap(int style, int index)
{
    return ResourceHelper::GetBorderBitmap(style, index);
}

QSize TFlashBorderComboBox::sizeHint() const
{
    // Room for the widest thickness, one more "8", 2 pixels and the widest strip.
    const QFontMetrics metrics(font());
    // Null strips are skipped.
    int stripWidth = 0;
    for (const auto& strip : mBitmaps)
        if (strip)
            stripWidth = std::max(stripWidth, strip->width());
    // Two "8" widths, 2 px of gap, the widest strip and 4 px. For example, 7 px digits and a 60 px
    // strip give 14 + 2 + 60 + 4 = 80 px.
    const int content = 2 * metrics.horizontalAdvance(QLatin1Char('8')) + 2 + stripWidth + 4;
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QSize base = QComboBox::sizeHint();
    // The style adds its frame and drop-down arrow around the content size.
    const QSize wanted = style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                                   QSize(content, base.height()), this);
    // The width is never less than the standard hint; the height stays standard.
    return {std::max(base.width(), wanted.width()), base.height()};
}

QSize TFlashBorderComboBox::minimumSizeHint() const
{
    // The minimum equals the hint, so layouts cannot squeeze the strip.
    return sizeHint();
}

void TFlashBorderComboBox::paintEvent(QPaintEvent*)
{
    // The closed list shows the selected item as the open one draws it, so the pattern is
    // seen without opening the list.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The text and icon are cleared so the style draws only the frame and arrow; PaintItem draws
    // the content.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const int index = currentIndex();
    // With no selection (-1), only the empty frame shows.
    if (index < 0)
        return;
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    PaintItem(&painter, field, itemText(index), ItemBitmap(index), font(), palette(), hasFocus());
}

const TLedBitmap* TFlashBorderComboBox::ItemBitmap(int index) const
{
    // Out-of-range rows, including -1, yield null.
    if (index < 0 || std::size_t(index) >= mBitmaps.size())
        return nullptr;
    return mBitmaps[std::size_t(index)].get();
}
