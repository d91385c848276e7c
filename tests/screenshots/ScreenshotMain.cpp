// The screenshots program: renders every registered shot in Simplified Chinese and in English
// into <output>/<language>/<name>.png, on whatever platform Qt runs (offscreen by default). Each
// language runs in an installation of its own, as a user of that language has. It fails when a
// window cannot be built or saved, when a picture is missing in a language, when the English
// pass shows Chinese text that is not the shot's own content, or when a label, button or group
// title is narrower than its text.
//
//     dorvessa_screenshots [output folder] [part of a shot name ...]
#include "tests/screenshots/ScreenshotRegistry.h"

#include "core/config/TSystemConfigHandler.h"
#include "core/language/TLanguageHandler.h"
#include "ui/RegisterProgramKinds.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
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
    const QList<QWidget*> children = top->findChildren<QWidget*>();
    for (QWidget* widget : children) {
        if (!widget->isVisibleTo(top))
            continue;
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
    }
    return texts;
}

// Widgets narrower than their own text: a label without word wrap, a button or check box, a
// group box's title.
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
        TSystemConfigHandler::SetAppPath(installation.path());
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
            try {
                widget = shot.make(context);
            } catch (const std::exception& error) {
                problems << where + QStringLiteral(": ") + QString::fromUtf8(error.what());
            }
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
                if (code == QLatin1String("en"))
                    for (const auto& [what, text] : VisibleTexts(widget))
                        if (HasChinese(text) && !context.UserTexts().contains(text))
                            problems
                                << QStringLiteral("%1: Chinese in the English window: %2 \"%3\"")
                                       .arg(where, what, text);
                for (const QString& text : ClippedTexts(widget))
                    problems << where + QStringLiteral(": clipped: ") + text;
            }
            delete widget.data();
            RunEvents(0);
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
