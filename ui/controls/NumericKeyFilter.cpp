// The key filter of the numeric edits, on the text and caret of the edit.
#include "ui/controls/NumericKeyFilter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

bool FilterNumericKey(const QLineEdit& edit, QChar& key)
{
    const QString text = edit.text();
    const int caret = edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
    bool accepted = false;
    if (key == QLatin1Char('\b') || (key >= QLatin1Char('0') && key <= QLatin1Char('9')))
        accepted = true;
    else if (key == QLatin1Char('-'))
        accepted = !text.contains(QLatin1Char('-')) && caret == 0;
    else if (key == QLatin1Char('.'))
        accepted =
            !text.contains(QLatin1Char('.')) && (!text.contains(QLatin1Char('-')) || caret != 0);
    if (!accepted)
        key = QChar(0);
    return accepted;
}

namespace {

class NumericKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* edit = qobject_cast<QLineEdit*>(watched);
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (!edit || typed.size() != 1)
            return false;
        QChar key = typed[0];
        // Editing keys (arrows, delete) and shortcuts carry no printable text: the edit handles
        // them as usual.
        if (key != QLatin1Char('\b') && !key.isPrint())
            return false;
        return !FilterNumericKey(*edit, key);
    }
};

} // namespace

void InstallNumericKeyFilter(QLineEdit* edit)
{
    if (edit)
        edit->installEventFilter(new NumericKeyFilter(edit));
}
