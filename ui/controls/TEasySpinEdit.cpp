// The integer spin edit and its key filter.
#include "ui/controls/TEasySpinEdit.h"

#include "ui/controls/TUpDown.h"

#include <QHBoxLayout>
#include <QLineEdit>

#include <algorithm>
#include <climits>

// The edit takes all the spare width and the arrows keep their fixed width; zero margins and
// spacing make the pair read as one field.
TEasySpinEdit::TEasySpinEdit(QWidget* parent)
    : TEasySpinBase(parent, ArrowPlace::Beside)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mEdit, 1);
    layout->addWidget(mUpDown);
    mEdit->setText(QStringLiteral("0"));
    // Every text change, whether typed or written by code, reaches EditChange, which ignores
    // writes made through SetPositionAndText.
    connect(mEdit, &QLineEdit::textChanged, this, [this] { EditChange(); });
}

int TEasySpinEdit::TextNumber() const
{
    bool ok = false;
    // The text is trimmed first, so " 12 " reads as 12, while "" or "abc" reads as 0.
    const int value = mEdit->text().trimmed().toInt(&ok);
    return ok ? value : 0;
}

void TEasySpinEdit::SetPositionAndText(int value)
{
    mPosition = value;
    // The flag is raised around setText so the textChanged handler returns at once; each caller
    // then emits OnChange itself, exactly once.
    mSettingText = true;
    mEdit->setText(QString::number(value));
    mSettingText = false;
}

void TEasySpinEdit::SetValue(int value)
{
    // An equal value writes no text and fires no OnChange.
    if (value == mPosition)
        return;
    SetPositionAndText(value);
    emit OnChange();
}

void TEasySpinEdit::SetMin(int value)
{
    mMin = value;
    // This compares the number in the text, not mPosition: with the text "3", SetMin(5) writes "5"
    // and fires OnChange, while a text of "7" is left alone.
    if (TextNumber() < value) {
        SetPositionAndText(value);
        emit OnChange();
    }
}

void TEasySpinEdit::SetMax(int value)
{
    mMax = value;
    if (TextNumber() > value) {
        SetPositionAndText(value);
        emit OnChange();
    }
}

void TEasySpinEdit::EditChange()
{
    // Writes made by code are already reported by their callers.
    if (mSettingText)
        return;
    // The arrows follow the text while it holds a number.
    bool ok = false;
    const int value = mEdit->text().trimmed().toInt(&ok);
    // A text that is no number leaves the position at its last number, yet OnChange still fires.
    if (ok)
        mPosition = value;
    emit OnChange();
}

bool TEasySpinEdit::EditKeyPress(QChar key) const
{
    // Backspace (0x08) always passes.
    if (key == QChar(0x08))
        return true;
    // isDigit also accepts digits of other scripts; the 0x7F check keeps only '0' to '9'.
    if (!key.isDigit() || key.unicode() > 0x7F)
        return false;
    // Without a selection, any digit passes, so the text may go above Max until EditExit clamps
    // it.
    if (!mEdit->hasSelectedText())
        return true;
    const QString text = mEdit->text();
    const int start = mEdit->selectionStart();
    // This builds the text the key would produce. For example, "150" with the "5" selected (start
    // 1) and key '2' gives "120", which is refused when Max is 100.
    const QString result = text.left(start) + key + text.mid(start + mEdit->selectedText().size());
    bool ok = false;
    const int value = result.toInt(&ok);
    // toInt fails on overflow, so a result beyond the int range is refused as well.
    return ok && value <= mMax;
}

void TEasySpinEdit::EditExit()
{
    // Max is tested before Min. With Min 0 and Max 100, "250" becomes "100", and an empty text
    // reads 0, which becomes Min if Min is above 0.
    const int n = TextNumber();
    if (n > mMax) {
        SetPositionAndText(mMax);
        emit OnChange();
    } else if (n < mMin) {
        SetPositionAndText(mMin);
        emit OnChange();
    }
    // OnExit fires after any OnChange from the clamp.
    emit OnExit();
}

void TEasySpinEdit::UpDownClick(bool up)
{
    // The arrows keep the position inside Min..Max, as arrow buttons do.
    const qint64 next = qint64(mPosition) + (up ? mIncrement : -mIncrement);
    // Taking std::min(mMin, mMax) as the lower bound keeps std::clamp's low bound at or below its
    // high bound; with Min 10 and Max 5 the range is 5..5. With position 98, increment 5 and Max
    // 100, the up arrow gives 103, clamped to 100.
    const int clamped = int(std::clamp<qint64>(next, std::min(mMin, mMax), mMax));
    // At a limit, no text is written and no OnChange fires, but OnUpDown still does.
    if (clamped != mPosition) {
        SetPositionAndText(clamped);
        emit OnChange();
    }
    emit OnUpDown();
}
