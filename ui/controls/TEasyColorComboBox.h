// The colour list of the option frames and editors: colour texts ("clRed", "RGB(1,2,3)")
// drawn as swatches, filled by the screen's colour mode, with a drop-down colour picker in
// place of the list when the screen has grey levels.
#pragma once

#include <QComboBox>

#include <memory>

class TDialogColorPicker;

enum TEasyColorGrayed : quint8
{
    COLORG_NONE = 0,
    COLORG_32 = 1,
    COLORG_256 = 2
};

class TEasyColorComboBox : public QComboBox
{
    Q_OBJECT

public:
    // The colour of no selection.
    static constexpr quint32 clNone = 0x1FFFFFFF;
    static constexpr quint8 kColorModeUnset = 255;

    explicit TEasyColorComboBox(QWidget* parent = nullptr);
    ~TEasyColorComboBox() override;

    // `clNone` without a selection, else the selected item's colour (a Windows colour value).
    quint32 SelectedColor() const;
    // Selects the first item of that colour; appends "RGB(r,g,b)" when there is none.
    void SetSelectedColor(quint32 color);

    quint8 ColorMode() const { return mColorMode; }
    void SetColorMode(quint8 mode);
    quint8 ColorGrayed() const { return mColorGrayed; }
    void SetColorGrayed(quint8 grayed);
    bool UseWhite() const { return mUseWhite; }
    bool UsePicker() const { return mUsePicker; }
    void SetUsePicker(bool value) { mUsePicker = value; }
    // The list as a new frame has it: full colour with grey levels when `white`, else single
    // colour; item 0 selected.
    void ResetColors(bool white);
    // Fills an empty list by the colour mode and selects item 0.
    void FillItems();

    // The colour of a colour text: "RGB(r,g,b)" or a colour name; `clNone` for an unknown name.
    static quint32 ParseColor(const QString& text);
    int IndexOfColor(quint32 color) const;

    // The picker, made on first use beside the window the list sits in; null when the list
    // has no window of its own yet.
    TDialogColorPicker* Picker();
    // A colour chosen in the picker: selected (appended when new), then `OnChange`.
    void ColorPicked(quint32 color, const QString& text);
    // The picker above the list, shown or hidden.
    void PlacePicker();
    void TogglePicker();

signals:
    // The user chose a colour, in the list or the picker.
    void OnChange();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdatePickerUse();
    bool TakePickerClick(QMouseEvent* event);

    bool mUseWhite = false;
    bool mUsePicker = false;
    quint8 mColorMode = kColorModeUnset;
    quint8 mColorGrayed = COLORG_NONE;
    std::unique_ptr<TDialogColorPicker> mPicker;
};
