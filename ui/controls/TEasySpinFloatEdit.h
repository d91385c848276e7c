// The one-decimal spin edit: a text field with arrow buttons inside its right end. Typing is
// read at once and kept inside Min..Max; writing `Value` is not limited.
#pragma once

#include "ui/controls/TEasySpinBase.h"

class TEasySpinFloatEdit : public TEasySpinBase
{
    Q_OBJECT

public:
    explicit TEasySpinFloatEdit(QWidget* parent = nullptr);

    double Value() const { return mValue; }
    // A different value is shown with one decimal and read back from that text; `OnChange`.
    void SetValue(double value);
    double Min() const { return mMin; }
    void SetMin(double value) { mMin = value; }
    double Max() const { return mMax; }
    void SetMax(double value) { mMax = value; }
    // Stored only: the arrows always step by 0.1.
    double Increment() const { return mIncrement; }
    void SetIncrement(double value) { mIncrement = value; }
    // The value in fixed-point notation with one decimal.
    static QString FormatValue(double value);

    // The text is read as a number (empty or no number: 0), kept inside Min..Max (the text
    // then shows the limit), and `OnChange` fires.
    void EditChange();
    // Whether a typed character passes: backspace and digits; "-" once, at the start; "." once,
    // not before a "-".
    bool FloatKeyFilter(QChar key) const;
    // The text's number plus or minus 0.1.
    void UpDownClick(bool up) override;

protected:
    bool AcceptsKey(QChar key) const override { return FloatKeyFilter(key); }
    void FieldLeft() override { emit OnExit(); }
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetTextQuietly(const QString& text);

    double mMin = 0;
    double mMax = 100;
    double mValue = 0;
    double mIncrement = 0.1;
    bool mSettingText = false;
};
