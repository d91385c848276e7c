// The flash-border pattern list and its item drawing.
#include "ui/controls/TFlashBorderComboBox.h"

#include "model/resources/ResourceHelper.h"
#include "model/resources/WaterBorderNames.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// The thickness at the left, the strip centred in the room that remains.
class BorderItemDelegate : public QStyledItemDelegate
{
public:
    explicit BorderItemDelegate(TFlashBorderComboBox* list) : QStyledItemDelegate(list), mList(list)
    {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        painter->fillRect(r, option.palette.base());
        painter->setPen(option.state & (QStyle::State_HasFocus | QStyle::State_Selected)
                            ? Qt::blue
                            : Qt::white);
        painter->drawRect(r.adjusted(0, 0, -1, -1));
        const QString text = index.data().toString();
        painter->setPen(option.palette.text().color());
        const QFontMetrics metrics(option.font);
        painter->drawText(QRect(r.left() + 2, r.top(), r.width() - 2, r.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, text);
        const TLedBitmap* strip = mList->ItemBitmap(index.row());
        if (!strip)
            return;
        const int textRoom =
            metrics.horizontalAdvance(text) + metrics.horizontalAdvance(QLatin1Char('8')) + 2;
        const int left = r.left() + textRoom;
        const int room = r.right() - left + 1;
        const QPoint at(left + (room - strip->width()) / 2,
                        r.top() + (r.height() - strip->height()) / 2);
        painter->drawImage(at, *strip);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), WaterBorder::kMaxThickness + 6));
        return size;
    }

private:
    TFlashBorderComboBox* mList;
};

} // namespace

TFlashBorderComboBox::TFlashBorderComboBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new BorderItemDelegate(this));
    FillItems(1);
}

void TFlashBorderComboBox::FillItems(quint8 style)
{
    clear();
    mBitmaps.clear();
    mStyle = style;
    for (int index = 0; index < WaterBorder::kPatternCount; ++index) {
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

const TLedBitmap* TFlashBorderComboBox::ItemBitmap(int index) const
{
    if (index < 0 || std::size_t(index) >= mBitmaps.size())
        return nullptr;
    return mBitmaps[std::size_t(index)].get();
}
