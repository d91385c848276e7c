// The one-decimal spin edit and its key filter.
#include "ui/controls/TEasySpinFloatEdit.h"

#include "ui/controls/TUpDown.h"

#include "core/helpers/CommonFunctions.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace {

bool IsCommandCharacter(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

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
    : QWidget(parent), mEdit(new QLineEdit(this)), mUpDown(new TUpDown(mEdit))
{
    resize(57, 21);
    mEdit->setText(FormatValue(0));
    mEdit->installEventFilter(this);
    connect(mEdit, &QLineEdit::textChanged, this, [this] {
        if (!mSettingText)
            EditChange();
    });
    connect(mUpDown, &TUpDown::Clicked, this, &TEasySpinFloatEdit::UpDownClick);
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

bool TEasySpinFloatEdit::ReadOnly() const
{
    return mEdit->isReadOnly();
}

void TEasySpinFloatEdit::SetReadOnly(bool value)
{
    mEdit->setReadOnly(value);
    mUpDown->setEnabled(!value && mEdit->isEnabled());
}

bool TEasySpinFloatEdit::Enabled() const
{
    return mEdit->isEnabled();
}

void TEasySpinFloatEdit::SetEnabled(bool value)
{
    mEdit->setEnabled(value);
    mUpDown->setEnabled(value && !mEdit->isReadOnly());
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

bool TEasySpinFloatEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mEdit) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            if (text.size() == 1 && key->key() == Qt::Key_Backspace)
                break;
            if (text.size() == 1 && !IsCommandCharacter(text.at(0)) && !FloatKeyFilter(text.at(0)))
                return true;
            break;
        }
        case QEvent::FocusIn:
            emit OnEnter();
            break;
        case QEvent::FocusOut:
            emit OnExit();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
