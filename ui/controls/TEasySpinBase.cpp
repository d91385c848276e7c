// The spin edits' shared field, arrows and key filter.
#include "ui/controls/TEasySpinBase.h"

#include "ui/controls/TUpDown.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Characters that only edit or move (Ctrl+C, Tab, Enter ...) are no typed text.
bool IsCommandCharacter(QChar c)
{
    // This covers control characters and DEL: Ctrl+C yields "\x03" and Enter yields "\r", and
    // these reach the edit unfiltered.
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

} // namespace

// mEdit is declared before mUpDown, so the edit already exists when the arrows take it as their
// parent. When placed inside, the arrows are the edit's child and add no width.
TEasySpinBase::TEasySpinBase(QWidget* parent, ArrowPlace place)
    : QWidget(parent), mEdit(new QLineEdit(this)),
      mUpDown(new TUpDown(place == ArrowPlace::Inside ? static_cast<QWidget*>(mEdit) : this)),
      mPlace(place)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // This is only an initial size; layouts use sizeHint.
    resize(57, 21);
    mEdit->installEventFilter(this);
    connect(mUpDown, &TUpDown::Clicked, this, [this](bool up) { UpDownClick(up); });
}

int TEasySpinBase::ArrowRoom() const
{
    return mPlace == ArrowPlace::Beside ? TUpDown::kWidth : 0;
}

QSize TEasySpinBase::sizeHint() const
{
    const QSize edit = mEdit->sizeHint();
    return {edit.width() + ArrowRoom(), edit.height()};
}

QSize TEasySpinBase::minimumSizeHint() const
{
    const QSize edit = mEdit->minimumSizeHint();
    // The minimum height is the edit's preferred height, so the field never shrinks vertically.
    return {edit.width() + ArrowRoom(), mEdit->sizeHint().height()};
}

bool TEasySpinBase::ReadOnly() const
{
    return mEdit->isReadOnly();
}

void TEasySpinBase::SetReadOnly(bool value)
{
    mEdit->setReadOnly(value);
    // The arrows work only while the field is both enabled and writable; SetEnabled keeps the same
    // rule.
    mUpDown->setEnabled(!value && mEdit->isEnabled());
}

bool TEasySpinBase::Enabled() const
{
    return mEdit->isEnabled();
}

void TEasySpinBase::SetEnabled(bool value)
{
    mEdit->setEnabled(value);
    mUpDown->setEnabled(value && !mEdit->isReadOnly());
}

bool TEasySpinBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mEdit) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            if (text.size() == 1 && key->key() == Qt::Key_Backspace)
                break;
            // Returning true swallows a printable character the subclass rejects. Key texts with
            // more or fewer than one character pass unchecked.
            if (text.size() == 1 && !IsCommandCharacter(text.at(0)) && !AcceptsKey(text.at(0)))
                return true;
            break;
        }
        // Focus changes of the inner edit become the control's OnEnter and the subclass's
        // FieldLeft; the event still goes on to the edit.
        case QEvent::FocusIn:
            emit OnEnter();
            break;
        case QEvent::FocusOut:
            FieldLeft();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
