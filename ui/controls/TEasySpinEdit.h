// The integer spin edit of the dialogs and option frames: a text field with arrow buttons. The
// value is not limited while it is written or typed; leaving the field clamps it to Min..Max.
#pragma once

#include "ui/controls/TEasySpinBase.h"

class TEasySpinEdit : public TEasySpinBase
{
    Q_OBJECT

public:
    explicit TEasySpinEdit(QWidget* parent = nullptr);

    // The arrows' position, which follows the text.
    int Value() const { return mPosition; }
    // A different value becomes the position and the text; `OnChange`. Not clamped.
    void SetValue(int value);
    int Min() const { return mMin; }
    // A number in the text below the new minimum becomes the minimum (`OnChange`).
    void SetMin(int value);
    int Max() const { return mMax; }
    // A number in the text above the new maximum becomes the maximum (`OnChange`).
    void SetMax(int value);
    int Increment() const { return mIncrement; }
    void SetIncrement(int value) { mIncrement = value; }
    // Whether a typed character passes: backspace always; a digit unless it replaces a
    // selection and the text so made is no number or above `Max`; nothing else.
    bool EditKeyPress(QChar key) const;
    // Leaving the field: the number in the text (0 when none) clamped to Min..Max, `OnExit`.
    void EditExit();
    void UpDownClick(bool up) override;

signals:
    void OnUpDown();

protected:
    bool AcceptsKey(QChar key) const override { return EditKeyPress(key); }
    void FieldLeft() override { EditExit(); }

private:
    void EditChange();
    // The number in the text; 0 when it is none.
    int TextNumber() const;
    void SetPositionAndText(int value);

    int mMin = 0;
    int mMax = 100;
    int mIncrement = 1;
    int mPosition = 0;
    bool mSettingText = false;
};
