// The list of flash-border patterns of one family: each item shows the border's thickness and
// its pattern strip. The strips come from the resource library, which also serves them to the
// regions' borders.
#pragma once

#include "core/types/TLedBitmap.h"

#include <QComboBox>

#include <memory>
#include <vector>

class TFlashBorderComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TFlashBorderComboBox(QWidget* parent = nullptr);

    // 1 one colour, any other value flash colours.
    quint8 Style() const { return mStyle; }
    // Empties the list and adds the 61 patterns of the family; each item's text is the
    // pattern's thickness ("1" to "8"). Item 0 is selected.
    void FillItems(quint8 style);

    // The resource name of pattern `index` of family `style`; empty outside 0..60.
    static QString GetResourceName(int style, int index);
    // A new strip of that pattern; null when the name is empty or the strip missing.
    static std::unique_ptr<TLedBitmap> GetBorderBitmap(int style, int index);

    // The strip drawn for an item; null for an item without one.
    const TLedBitmap* ItemBitmap(int index) const;

    // Wide enough for the thickness and the widest strip.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    quint8 mStyle = 1;
    std::vector<std::unique_ptr<TLedBitmap>> mBitmaps;
};
