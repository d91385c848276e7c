// A date edit in the program's language.
#include "ui/frames/DateInLanguage.h"

#include "core/language/TLanguageHandler.h"

#include <QDateEdit>
#include <QLocale>

void DateInLanguage(QDateEdit* edit)
{
    // Without a language file the program speaks its built-in Simplified Chinese.
    QString code = TLanguageHandler::Current().GetLanguageCode();
    if (code.isEmpty())
        code = QStringLiteral("zh-CN");
    const QLocale locale(code.replace(QLatin1Char('-'), QLatin1Char('_')));
    edit->setLocale(locale);
    const QString format = locale.dateFormat(QLocale::LongFormat);
    edit->setDisplayFormat(format);
    const QString widest = locale.toString(QDate(2026, 9, 30), format);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(widest) + 48);
}
