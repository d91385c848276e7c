// Qt's own texts in the program's language, from Qt's installed translations.
#include "ui/mainwindow/QtOwnTexts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

#include <memory>

namespace {

// Qt's file dialog writes the sizes and dates of its list in the system's locale, whatever the
// default one is: this view of its model writes them in the default locale.
class FileListInLanguage : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role == Qt::DisplayRole && files) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == 1 && !files->isDir(source))
                return QLocale().formattedDataSize(files->size(source));
            if (index.column() == 3)
                return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Gives each of Qt's own file dialogs that view before it first shows.
class FileDialogWatcher : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QFileDialog*>(watched))
                if (!dialog->proxyModel())
                    dialog->setProxyModel(new FileListInLanguage(dialog));
        return false;
    }
};

} // namespace

namespace QtOwnTexts {

void Use(const QString& languageCode)
{
    static FileDialogWatcher* watcher = nullptr;
    if (!watcher && QCoreApplication::instance()) {
        watcher = new FileDialogWatcher(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watcher);
    }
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
