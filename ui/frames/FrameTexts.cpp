// Texts of frames and dialogs by control name.
#include "ui/frames/FrameTexts.h"

#include "core/language/TLanguageHandler.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QDomElement>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>

namespace {

// Builds the lookup key from the control's object name and a suffix: "btnTextLeft" with ".Hint"
// gives "btnTextLeft.Hint".
QString Key(const QWidget* control, const char* suffix)
{
    return control->objectName() + QLatin1String(suffix);
}

} // namespace

QString FrameTexts::Text(const QString& keyPath, const QString& defaultValue) const
{
    // An entry that exists but is empty also falls back to the default, so a control never shows a
    // blank text.
    const QString text = TLanguageHandler::Current().GetText(mSection, keyPath, defaultValue);
    return text.isEmpty() ? defaultValue : text;
}

void FrameTexts::Caption(QAbstractButton* control, const QString& defaultValue) const
{
    control->setText(Text(Key(control, ".Caption"), defaultValue));
}

void FrameTexts::Caption(QLabel* control, const QString& defaultValue) const
{
    control->setText(Text(Key(control, ".Caption"), defaultValue));
}

void FrameTexts::Caption(QGroupBox* control, const QString& defaultValue) const
{
    control->setTitle(Text(Key(control, ".Caption"), defaultValue));
}

void FrameTexts::Hint(QWidget* control, const QString& defaultValue) const
{
    control->setToolTip(Text(Key(control, ".Hint"), defaultValue));
}

void FrameTexts::Items(QComboBox* control, const QStringList& defaults) const
{
    QStringList texts;
    const QDomElement items =
        TLanguageHandler::Current().FindNode(mSection, Key(control, ".Items"));
    // Each child element of the list node is one item, in order, with its text trimmed. A null
    // node has no children, so all the defaults apply.
    for (QDomElement item = items.firstChildElement(); !item.isNull();
         item = item.nextSiblingElement())
        texts << item.text().trimmed();
    // Only existing items are renamed, so extra file or default entries add nothing. An empty file
    // entry takes the default at the same index, and an item past both lists keeps its current
    // text.
    for (int i = 0; i < control->count(); ++i) {
        if (i < texts.size() && !texts[i].isEmpty())
            control->setItemText(i, texts[i]);
        else if (i < defaults.size())
            control->setItemText(i, defaults[i]);
    }
}

void FrameTexts::DateInLanguage(QDateEdit* edit)
{
    // Without a language file the program speaks its built-in Simplified Chinese.
    QString code = TLanguageHandler::Current().GetLanguageCode();
    if (code.isEmpty())
        code = QStringLiteral("zh-CN");
    // QLocale expects an underscore in the name, so "zh-CN" becomes "zh_CN".
    const QLocale locale(code.replace(QLatin1Char('-'), QLatin1Char('_')));
    edit->setLocale(locale);
    const QString format = locale.dateFormat(QLocale::LongFormat);
    edit->setDisplayFormat(format);
    // A sample date rendered in the long format sets the minimum width, plus a 48-pixel margin.
    const QString widest = locale.toString(QDate(2026, 9, 30), format);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(widest) + 48);
}
