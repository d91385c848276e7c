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
    if (installed && languageCode == installedCode)
        return;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (languageCode.isEmpty() || languageCode.startsWith(QLatin1String("en"), Qt::CaseInsensitive))
        return;
    auto translator = std::make_unique<QTranslator>();
    // "zh-CN" names the locale zh_CN, whose file is qtbase_zh_CN.qm.
    const QLocale locale(QString(languageCode).replace(QLatin1Char('-'), QLatin1Char('_')));
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    installedCode = languageCode;
}

} // namespace QtOwnTexts
