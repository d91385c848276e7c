// The one-decimal spin edit and its key filter.
#include "ui/controls/TEasySpinFloatEdit.h"

#include "ui/controls/NumericKeyFilter.h"
#include "ui/controls/TUpDown.h"

#include "core/helpers/CommonFunctions.h"

#include <QLineEdit>

#include <algorithm>

namespace {

// The text as a number in the program's fixed notation (a "." decimal point, an exponent
// allowed); false when it is none.
bool ReadNumber(const QString& text, double& value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok;
}

} // namespace

TEasySpinFloatEdit::TEasySpinFloatEdit(QWidget* parent)
    : TEasySpinBase(parent, ArrowPlace::Inside)
{
    mEdit->setText(FormatValue(0));
    connect(mEdit, &QLineEdit::textChanged, this, [this] {
        if (!mSettingText)
            EditChange();
    });
}

QString TEasySpinFloatEdit::FormatValue(double value)
{
    return QString::number(value, 'f', 1);
}

void TEasySpinFloatEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The arrows lie inside the field's right end.
    mEdit->setGeometry(rect());
    const int h = std::max(0, mEdit->height() - 2);
    mUpDown->setGeometry(mEdit->width() - TUpDown::kWidth - 1, 1, TUpDown::kWidth, h);
    mEdit->setTextMargins(0, 0, TUpDown::kWidth + 1, 0);
}

void TEasySpinFloatEdit::SetTextQuietly(const QString& text)
{
    mSettingText = true;
    mEdit->setText(text);
    mSettingText = false;
}

void TEasySpinFloatEdit::SetValue(double value)
{
    if (value == mValue)
        return;
    const QString text = FormatValue(value);
    SetTextQuietly(text);
    mValue = text.toDouble();
    emit OnChange();
}

void TEasySpinFloatEdit::EditChange()
{
    const QString t = mEdit->text().trimmed();
    double value = 0;
    if (t.isEmpty() || !ReadNumber(t, value)) {
        mValue = 0;
    } else if (value < mMin) {
        mValue = mMin;
        SetTextQuietly(FormatValue(mMin));
    } else if (value > mMax) {
        mValue = mMax;
        SetTextQuietly(FormatValue(mMax));
    } else {
        mValue = value;
    }
    emit OnChange();
}

bool TEasySpinFloatEdit::FloatKeyFilter(QChar key) const
{
    // The numeric edits' one key rule.
    return FilterNumericKey(*mEdit, key);
}

void TEasySpinFloatEdit::UpDownClick(bool up)
{
    double value = 0;
    ReadNumber(mEdit->text().trimmed(), value);
    // The change handling of the text reads, clamps and reports the value.
    mEdit->setText(FormatValue(value + (up ? 0.1 : -0.1)));
}
