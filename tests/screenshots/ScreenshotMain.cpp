// The screenshots program: renders every registered shot in Simplified Chinese and in English
// into <output>/<language>/<name>.png, on whatever platform Qt runs (offscreen by default). Each
// language runs in an installation of its own, as a user of that language has. It fails when a
// window cannot be built or saved, when a picture is missing in a language, when the English
// pass shows Chinese text or the Chinese pass shows words of the English language file that are
// not the shot's own content (in labels, buttons, group titles, tabs, menus, combo boxes, item
// views and their headers), or when a label, button, group title, combo box or header section
// is narrower than its text.
//
//     dorvessa_screenshots [output folder] [part of a shot name ...]
#include "tests/screenshots/ScreenshotRegistry.h"

#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/language/TLanguageHandler.h"
#include "ui/RegisterProgramKinds.h"
#include "ui/mainwindow/QtOwnTexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QStyleOptionComboBox>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <cstdio>

struct ShotContext::Private
{
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/dorvessa-shot-XXXXXX")};
    QString appFolder;
    QString language;
};

ShotContext::ShotContext() : d(std::make_unique<Private>()) {}

ShotContext::~ShotContext()
{
    // Later objects may refer to earlier ones: free them in the reverse order of keeping.
    while (!mKept.empty())
        mKept.pop_back();
}

QString ShotContext::Folder() const { return d->folder.path(); }
QString ShotContext::AppFolder() const { return d->appFolder; }
QString ShotContext::Language() const { return d->language; }

namespace {

std::vector<ScreenshotRegistry::Shot>& Shots()
{
    static std::vector<ScreenshotRegistry::Shot> shots;
    return shots;
}

bool CopyFolder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(target))
                return false;
        } else if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target)) {
            return false;
        }
    }
    return true;
}

void RunEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool HasChinese(const QString& text)
{
    for (const QChar ch : text)
        if ((ch.unicode() >= 0x3400 && ch.unicode() <= 0x9FFF) ||
            (ch.unicode() >= 0x3000 && ch.unicode() <= 0x303F) ||
            (ch.unicode() >= 0xFF00 && ch.unicode() <= 0xFFEF))
            return true;
    return false;
}

const QStringList kContentLists{QStringLiteral("cmbWeekFormat"), QStringLiteral("cmbTimeFormat"),
                                QStringLiteral("cmbDateFormat"), QStringLiteral("cmbFontName")};

// A word: a run of Latin letters standing alone, not part of a file name, a path, a made name
// (Faces_0_3) or a number; a full stop may end it.
const QRegularExpression& WordPattern()
{
    static const QRegularExpression kWord(
        QStringLiteral("(?<![A-Za-z0-9_./\\\\-])[A-Za-z]{2,}(?![A-Za-z0-9_/\\\\-]|\\.[A-Za-z0-9])"));
    return kWord;
}

// The words (lower case) of every text in a language file.
QSet<QString> LanguageFileWords(const QString& fileName)
{
    QSet<QString> words;
    QFile file(fileName);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return words;
    QList<QDomNode> pending{document.documentElement()};
    while (!pending.isEmpty()) {
        const QDomNode node = pending.takeLast();
        if (node.isText()) {
            for (auto it = WordPattern().globalMatch(node.nodeValue()); it.hasNext();)
                words.insert(it.next().captured().toLower());
            continue;
        }
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
            pending.append(child);
    }
    return words;
}

// The English words a Chinese window must not show: those of the English language file that
// the Chinese file does not use itself (names such as GPRS, RGB or Excel read the same in both).
QSet<QString> EnglishOnlyWords(const QString& languagesFolder)
{
    QSet<QString> words = LanguageFileWords(languagesFolder + QStringLiteral("/en.xml"));
    words.subtract(LanguageFileWords(languagesFolder + QStringLiteral("/zh-CN.xml")));
    return words;
}

// The words of `text` that are English words of the language file.
QStringList EnglishWords(const QString& text, const QSet<QString>& english)
{
    QStringList found;
    for (auto it = WordPattern().globalMatch(text); it.hasNext();) {
        const QString word = it.next().captured();
        if (english.contains(word.toLower()))
            found << word;
    }
    return found;
}

// The texts of an item view's rows a user can see: every column of the top-level rows, and of
// the children of expanded rows in a tree; at most a screenful.
void AddItemTexts(QAbstractItemView* view, const std::function<void(const QString&)>& add)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return;
    auto* tree = qobject_cast<QTreeView*>(view);
    int budget = 500;
    QList<QModelIndex> parents{view->rootIndex()};
    while (!parents.isEmpty() && budget > 0) {
        const QModelIndex parent = parents.takeFirst();
        for (int row = 0; row < model->rowCount(parent) && budget > 0; ++row, --budget) {
            for (int column = 0; column < model->columnCount(parent); ++column)
                add(model->index(row, column, parent).data(Qt::DisplayRole).toString());
            const QModelIndex child = model->index(row, 0, parent);
            if (tree && tree->isExpanded(child))
                parents.append(child);
        }
    }
}

// The texts a user reads on the widget and its visible children, each with what shows it.
QList<QPair<QString, QString>> VisibleTexts(QWidget* top)
{
    QList<QPair<QString, QString>> texts;
    const auto add = [&texts](QWidget* widget, const QString& text) {
        if (!text.trimmed().isEmpty())
            texts.append({QString::fromLatin1(widget->metaObject()->className()) +
                              QLatin1Char(' ') + widget->objectName(),
                          text});
    };
    add(top, top->windowTitle());
    // Tool tips are read too: each widget's own, a tool button's its action's.
    add(top, top->toolTip());
    const QList<QWidget*> children = top->findChildren<QWidget*>();
    for (QWidget* widget : children) {
        if (!widget->isVisibleTo(top))
            continue;
        add(widget, widget->toolTip());
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(widget, label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(widget, button->text());
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            add(widget, group->title());
        // The formats a clock shows on the screen and font face names are content, in
        // whichever language the screen's text is.
        else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            if (!kContentLists.contains(widget->objectName()))
                add(widget, combo->currentText());
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                add(widget, tabs->tabText(i));
        else if (auto* menuBar = qobject_cast<QMenuBar*>(widget))
            for (QAction* action : menuBar->actions())
                add(widget, action->text());
        else if (auto* header = qobject_cast<QHeaderView*>(widget)) {
            if (QAbstractItemModel* model = header->model())
                for (int i = 0; i < header->count(); ++i)
                    if (!header->isSectionHidden(i))
                        add(widget,
                            model->headerData(i, header->orientation(), Qt::DisplayRole).toString());
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget))
            AddItemTexts(view, [&add, widget](const QString& text) { add(widget, text); });
    }
    return texts;
}

// Widgets narrower than their own text: a label without word wrap, a button or check box, a
// group box's title, a combo box's shown item (and every item of one that is to fit its
// contents), a header section.
QStringList ClippedTexts(QWidget* top)
{
    QStringList clipped;
    const QList<QWidget*> children = top->findChildren<QWidget*>();
    for (QWidget* widget : children) {
        if (!widget->isVisibleTo(top) || widget->width() <= 0)
            continue;
        const QString what = QString::fromLatin1(widget->metaObject()->className()) +
                             QLatin1Char(' ') + widget->objectName();
        int need = 0;
        int have = 0;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            text = label->text();
            if (text.isEmpty() || label->wordWrap() || Qt::mightBeRichText(text))
                continue;
            for (const QString& line : text.split(QLatin1Char('\n')))
                need = std::max(need, label->fontMetrics().horizontalAdvance(line));
            have = label->contentsRect().width() - 2 * label->margin() - 2 * label->indent();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            text = button->text();
            if (text.isEmpty() || qobject_cast<QToolButton*>(widget))
                continue;
            need = button->minimumSizeHint().width();
            have = button->width();
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            text = group->title();
            if (text.isEmpty())
                continue;
            need = group->fontMetrics().horizontalAdvance(text);
            have = group->width();
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            // An editable box scrolls its text; a font face list shows a sample of its own.
            if (combo->isEditable() || combo->count() == 0)
                continue;
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.frame = combo->hasFrame();
            option.subControls = QStyle::SC_All;
            have = combo->style()
                       ->subControlRect(QStyle::CC_ComboBox, &option,
                                        QStyle::SC_ComboBoxEditField, combo)
                       .width();
            QList<int> items{combo->currentIndex()};
            if (combo->sizeAdjustPolicy() == QComboBox::AdjustToContents)
                for (int i = 0; i < combo->count(); ++i)
                    items << i;
            for (int i : items) {
                if (i < 0)
                    continue;
                const int wide =
                    combo->fontMetrics().horizontalAdvance(combo->itemText(i)) +
                    (combo->itemIcon(i).isNull() ? 0 : combo->iconSize().width() + 4);
                if (wide > need) {
                    need = wide;
                    text = combo->itemText(i);
                }
            }
        } else if (auto* header = qobject_cast<QHeaderView*>(widget)) {
            QAbstractItemModel* model = header->model();
            if (!model)
                continue;
            const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            for (int i = 0; i < header->count(); ++i) {
                if (header->isSectionHidden(i))
                    continue;
                const bool horizontal = header->orientation() == Qt::Horizontal;
                const int at = header->sectionViewportPosition(i);
                const int size = header->sectionSize(i);
                const int room =
                    horizontal ? header->viewport()->width() : header->viewport()->height();
                // Rows past the view's foot are the list's length, seen by scrolling down; a
                // column past the view's right edge is cut, or not seen at all, when the
                // window opens: what of it shows is its room.
                if (!horizontal && (at < 0 || at + size > room))
                    continue;
                const QString title =
                    model->headerData(i, header->orientation(), Qt::DisplayRole).toString();
                if (title.isEmpty())
                    continue;
                const int wide = header->fontMetrics().horizontalAdvance(title) + 2 * margin;
                const int space = horizontal
                                      ? std::max(0, std::min(at + size, room) - std::max(at, 0))
                                      : header->width();
                if (wide > space + 1)
                    clipped << QStringLiteral("%1 section %2 \"%3\" needs %4 px, has %5")
                                   .arg(what)
                                   .arg(i)
                                   .arg(title)
                                   .arg(wide)
                                   .arg(space);
            }
            continue;
        } else {
            continue;
        }
        if (need > have + 1)
            clipped << QStringLiteral("%1 \"%2\" needs %3 px, has %4")
                           .arg(what, text)
                           .arg(need)
                           .arg(have);
    }
    return clipped;
}

bool Wanted(const QString& name, const QStringList& filters)
{
    if (filters.isEmpty())
        return true;
    for (const QString& filter : filters)
        if (name.contains(filter))
            return true;
    return false;
}

} // namespace

bool ScreenshotRegistry::Add(const char* name, ShotFactory make)
{
    Shots().push_back({QString::fromUtf8(name), std::move(make)});
    return true;
}

const std::vector<ScreenshotRegistry::Shot>& ScreenshotRegistry::All() { return Shots(); }

class ScreenshotRunner
{
public:
    static void SetUp(ShotContext& context, const QString& appFolder, const QString& language)
    {
        context.d->appFolder = appFolder;
        context.d->language = language;
    }
};

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const QString output = arguments.isEmpty()
                               ? QStringLiteral(DORVESSA_BUILD_DIR "/screenshots")
                               : arguments.takeFirst();
    RegisterProgramKinds();

    QStringList problems;
    int taken = 0;
    const QSet<QString> englishWords =
        EnglishOnlyWords(QStringLiteral(DORVESSA_DATA_DIR "/Languages"));
    if (englishWords.isEmpty()) {
        std::fprintf(stderr, "cannot read the words of the English language file\n");
        return 1;
    }
    const QStringList codes{QStringLiteral("zh-CN"), QStringLiteral("en")};
    for (const QString& code : codes) {
        // An installation of the shipped data files for this language alone, so windows read
        // their configuration, card models, language files and projects as the program does.
        QTemporaryDir installation(QDir::tempPath() + QStringLiteral("/dorvessa-shots-XXXXXX"));
        if (!installation.isValid() ||
            !CopyFolder(QStringLiteral(DORVESSA_DATA_DIR), installation.path())) {
            std::fprintf(stderr, "cannot make an installation folder\n");
            return 1;
        }
        for (const char* sub : {"Project", "logs", "Pelvar", "bin", "temp"})
            QDir(installation.path()).mkpath(QString::fromLatin1(sub));
        InstallFolders::SetAppPath(installation.path());
        TLanguageHandler language(2052);
        // Entry 0 of the language list is the automatic choice; the files follow it.
        int index = -1;
        for (int i = 1; i < language.LanguageFiles().size(); ++i)
            if (QFileInfo(language.LanguageFiles()[i]).fileName() == code + QStringLiteral(".xml"))
                index = i;
        if (index < 0) {
            std::fprintf(stderr, "no language file %s\n", qPrintable(code));
            return 1;
        }
        language.SetLanguageIndex(index);
        // Qt's own buttons in the pass's language from its first shot on, as the program
        // puts them when it starts.
        QtOwnTexts::Use(code);
        for (const ScreenshotRegistry::Shot& shot : ScreenshotRegistry::All()) {
            if (!Wanted(shot.name, arguments))
                continue;
            const QString where = QStringLiteral("%1 (%2)").arg(shot.name, code);
            const QString file = output + QLatin1Char('/') + code + QLatin1Char('/') + shot.name +
                                 QStringLiteral(".png");
            QDir().mkpath(QFileInfo(file).path());
            QFile::remove(file);
            ShotContext context;
            ScreenshotRunner::SetUp(context, installation.path(), code);
            QPointer<QWidget> widget;
            // A message box that opens while the shot is made would wait for a user who is not
            // there: it is closed and the shot fails with its text.
            QTimer boxes;
            QObject::connect(&boxes, &QTimer::timeout, [&problems, &where] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    problems << QStringLiteral("%1: a message box opened: %2")
                                    .arg(where, box->text());
                    box->reject();
                }
            });
            boxes.start(200);
            try {
                widget = shot.make(context);
            } catch (const std::exception& error) {
                problems << where + QStringLiteral(": ") + QString::fromUtf8(error.what());
            }
            boxes.stop();
            if (!widget) {
                problems << where + QStringLiteral(": no widget");
                continue;
            }
            if (context.Size().isValid())
                widget->resize(context.Size());
            else
                widget->adjustSize();
            widget->show();
            RunEvents(context.SettleMs());
            if (!widget || !widget->grab().save(file)) {
                problems << where + QStringLiteral(": cannot save ") + file;
            } else {
                ++taken;
                for (const auto& [what, shown] : VisibleTexts(widget)) {
                    // The user's own content reads as it was typed, in either language.
                    QString text = shown;
                    for (const QString& own : context.UserTexts())
                        if (!own.isEmpty())
                            text.replace(own, QStringLiteral(" "));
                    if (code == QLatin1String("en") && HasChinese(text))
                        problems << QStringLiteral("%1: Chinese in the English window: %2 \"%3\"")
                                        .arg(where, what, shown);
                    if (code == QLatin1String("zh-CN")) {
                        const QStringList words = EnglishWords(text, englishWords);
                        if (!words.isEmpty())
                            problems
                                << QStringLiteral("%1: English in the Chinese window: %2 \"%3\" (%4)")
                                       .arg(where, what, shown, words.join(QLatin1Char(' ')));
                    }
                }
                for (const QString& text : ClippedTexts(widget))
                    problems << where + QStringLiteral(": clipped: ") + text;
            }
            delete widget.data();
            RunEvents(0);
            // A shot that switched the language has left it as the pass has it; make sure.
            language.SetLanguageIndex(index);
        }
    }
    // Every window in both languages.
    for (const ScreenshotRegistry::Shot& shot : ScreenshotRegistry::All())
        for (const QString& code : codes)
            if (Wanted(shot.name, arguments) &&
                !QFile::exists(output + QLatin1Char('/') + code + QLatin1Char('/') + shot.name +
                               QStringLiteral(".png")))
                problems << QStringLiteral("%1 (%2): no picture").arg(shot.name, code);
    for (const QString& problem : problems)
        std::fprintf(stderr, "%s\n", qPrintable(problem));
    std::printf("%d pictures in %s, %d problems\n", taken, qPrintable(output),
                int(problems.size()));
    return problems.isEmpty() ? 0 : 1;
}
