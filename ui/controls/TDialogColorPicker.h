// The drop-down colour picker of the colour lists: 40 swatches, eight to a row, and a "more"
// button that opens the standard colour dialog. Colours are Windows colour values (red in the
// low byte).
#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;

// One swatch: 18 x 18, hand cursor, framed when selected or under the mouse.
class TColorPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSize = 18;

    TColorPanel(quint32 color, QWidget* parent);

    quint32 Color() const { return mColor; }
    bool Selected() const { return mSelected; }
    void SetSelected(bool value);
    bool Hover() const { return mHover; }

signals:
    void Clicked(TColorPanel* panel);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    quint32 mColor;
    bool mSelected = false;
    bool mHover = false;
};

// Owns no swatches itself; the panel of colours owns them as children, the list only finds them.
using TColorPanelList = std::vector<TColorPanel*>;

class TDialogColorPicker : public QWidget
{
    Q_OBJECT

public:
    using ColorPickedHandler = std::function<void(quint32 color, const QString& text)>;
    // The standard colour dialog: true and the colour when the user confirms.
    using ColorDialog = std::function<bool(QWidget* parent, quint32& color)>;

    static constexpr int kSwatchCount = 40;
    static const quint32 kSwatchColors[kSwatchCount];

    explicit TDialogColorPicker(QWidget* parent = nullptr);

    // The swatch of `color` becomes the selected one; a colour of no swatch keeps the current.
    void SelectColor(quint32 color);
    quint32 CurrentColor() const { return mCurrentColor; }
    const TColorPanelList& Panels() const { return mPanels; }
    QWidget* PanelColors() const { return mPanelColors; }
    QLabel* PanelMoreColor() const { return mPanelMoreColor; }

    void SetOnColorPicked(ColorPickedHandler handler) { mOnColorPicked = std::move(handler); }
    void SetColorDialog(ColorDialog dialog) { mColorDialog = std::move(dialog); }

    // "RGB(r,g,b)" with the decimal bytes, red first.
    static QString FormatRgb(quint32 color);

    void PanelClick(TColorPanel* panel);
    void PanelMoreColorClick();
    // The "more colours" text in the current language.
    void Retranslate();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TColorPanel* FindPanel(quint32 color) const;

    QWidget* mPanelColors;
    QLabel* mPanelMoreColor;
    TColorPanelList mPanels;
    quint32 mCurrentColor = 0;
    ColorPickedHandler mOnColorPicked;
    ColorDialog mColorDialog;
};
