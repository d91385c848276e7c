// Qt's own texts in the program's language, from Qt's installed translations.
#include "ui/mainwindow/QtOwnTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

#include <memory>

namespace QtOwnTexts {

void Use(const QString& languageCode)
{
    static std::unique_ptr<QTranslator> installed;
    static QString installedCode;
    // Every installed or removed translation retranslates every window: only a change counts.
    // Without a language file the program speaks its built-in texts, which are Chinese.
    const QString code = languageCode.isEmpty() ? QStringLiteral("zh-CN") : languageCode;
    if (installedCode == code)
        return;
    installedCode = code;
    // "zh-CN" names the locale zh_CN, whose file is qtbase_zh_CN.qm.
    const QLocale locale(QString(code).replace(QLatin1Char('-'), QLatin1Char('_')));
    // Qt's dialogs take the kinds of files (the MIME comments), dates and numbers from the
    // default locale, which is otherwise the system's; a code that names no language leaves
    // them the system's.
    QLocale::setDefault(locale.language() == QLocale::C ? QLocale::system() : locale);
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (locale.language() == QLocale::C || locale.language() == QLocale::English)
        return;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
}

} // namespace QtOwnTexts
