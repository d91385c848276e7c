// Qt's own texts in the program's language, from Qt's installed translations.
#include "ui/mainwindow/QtOwnTexts.h"

#include "core/language/TLanguageHandler.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QString>
#include <QStyle>
#include <QTranslator>
#include <QTreeView>

#include <algorithm>
#include <memory>

namespace {

const QString kQtTextsSection = QStringLiteral("QtOwnTexts");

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
            // Qt's translation leaves a folder's kind in English.
            if (index.column() == 2 && files->isDir(source) && !files->fileInfo(source).isRoot())
                return TLanguageHandler::Current().GetText(
                    kQtTextsSection, QStringLiteral("Folder"), QStringLiteral(u"文件夹"));
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Qt sizes the file list's columns for short English samples ("128.88 GB", "10/29/81
// 02:02PM"), which cuts the sizes and dates the list writes in the program's locale, and the
// dialog's width leaves the last columns past the list's edge. The columns take the room of
// the widest size and date the locale writes (the kind column that of the kinds listed), and
// the dialog grows, within its screen, until every column shows.
void FitFileColumns(QFileDialog* dialog)
{
    auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list || !list->header() || list->header()->count() < 4)
        return;
    QHeaderView* header = list->header();
    const QFontMetrics metrics = list->fontMetrics();
    // The item's own margins on both sides and the header's.
    const int padding =
        2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) +
        2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QLocale locale;
    int sizeWidth = 0;
    for (qint64 unit = 1024; unit <= Q_INT64_C(1) << 40; unit *= 1024)
        sizeWidth = std::max(sizeWidth, metrics.horizontalAdvance(locale.formattedDataSize(
                                            1023 * unit + unit * 99 / 100)));
    const int dateWidth = metrics.horizontalAdvance(
        locale.toString(QDateTime(QDate(2028, 12, 28), QTime(22, 58)), QLocale::ShortFormat));
    const auto atLeast = [header](int section, int width) {
        if (header->sectionSize(section) < width)
            header->resizeSection(section, width);
    };
    for (int section = 1; section < 4; ++section) {
        const QString title =
            header->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
        atLeast(section, metrics.horizontalAdvance(title) + padding);
    }
    atLeast(1, sizeWidth + padding);
    atLeast(3, dateWidth + padding);
    const auto fitKinds = [list, atLeast, padding] {
        const QAbstractItemModel* rows = list->model();
        if (!rows)
            return;
        int widest = 0;
        const QModelIndex folder = list->rootIndex();
        for (int row = 0; row < rows->rowCount(folder); ++row)
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(
                                          rows->index(row, 2, folder).data().toString()));
        atLeast(2, widest + padding);
    };
    fitKinds();
    if (auto* files = dialog->findChild<QFileSystemModel*>())
        QObject::connect(files, &QFileSystemModel::directoryLoaded, list, fitKinds,
                         Qt::QueuedConnection);
    // Room for every column beside the list's other parts (the side bar, the frames).
    const int around = dialog->width() - list->viewport()->width();
    const int wanted = around + header->length() +
                       list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    const QScreen* screen = dialog->screen();
    const int room = screen ? screen->availableGeometry().width() : wanted;
    if (wanted > dialog->width())
        dialog->resize(std::min(wanted, room), dialog->height());
}

// Gives each of Qt's own file dialogs that view and its columns' room before it first shows.
class FileDialogWatcher : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QFileDialog*>(watched))
                if (!dialog->proxyModel()) {
                    dialog->setProxyModel(new FileListInLanguage(dialog));
                    FitFileColumns(dialog);
                }
        return false;
    }
};

// Qt's texts that the program's language file says in its own words: the colour dialog's, so
// that an English window spells "colour" one way, as every text of the program does. A text
// the language file leaves out is Qt's (its translation's, or its own).
class OwnWordsTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* = nullptr,
                      int = -1) const override
    {
        struct Text
        {
            const char* context;
            const char* source;
            const char* key;
        };
        static const Text kTexts[] = {
            {"QColorDialog", "Select Color", "SelectColor"},
            {"QColorDialog", "&Basic colors", "BasicColors"},
            {"QColorDialog", "&Custom colors", "CustomColors"},
            {"QColorDialog", "&Add to Custom Colors", "AddToCustomColors"},
            {"QColorDialog", "&Pick Screen Color", "PickScreenColor"},
        };
        if (!context || !sourceText)
            return QString();
        for (const Text& text : kTexts)
            if (qstrcmp(context, text.context) == 0 && qstrcmp(sourceText, text.source) == 0)
                return TLanguageHandler::Current().GetText(kQtTextsSection, QLatin1String(text.key),
                                                           QString());
        return QString();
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
    static std::unique_ptr<QTranslator> ownWords;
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
    if (ownWords) {
        QCoreApplication::removeTranslator(ownWords.get());
        ownWords.reset();
    }
    if (locale.language() != QLocale::C && locale.language() != QLocale::English) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(translator.get());
            installed = std::move(translator);
        }
    }
    // Asked before Qt's translation, the one installed last being asked first.
    if (QCoreApplication::instance()) {
        ownWords = std::make_unique<OwnWordsTranslator>();
        QCoreApplication::installTranslator(ownWords.get());
    }
}

} // namespace QtOwnTexts
