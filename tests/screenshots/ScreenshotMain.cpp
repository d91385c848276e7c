// The screenshots program: renders every registered shot in Simplified Chinese and in English
// into <output>/<language>/<name>.png, on whatever platform Qt runs (offscreen by default).
//
//     dorvessa_screenshots [output folder] [part of a shot name ...]
#include "tests/screenshots/ScreenshotRegistry.h"

#include "core/config/TSystemConfigHandler.h"
#include "core/language/TLanguageHandler.h"
#include "ui/RegisterProgramKinds.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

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

    // A whole installation of the shipped data files, so windows read their configuration,
    // card models and language files as the program does.
    QTemporaryDir installation(QDir::tempPath() + QStringLiteral("/dorvessa-shots-XXXXXX"));
    if (!installation.isValid() ||
        !CopyFolder(QStringLiteral(DORVESSA_DATA_DIR), installation.path())) {
        std::fprintf(stderr, "cannot make an installation folder\n");
        return 1;
    }
    for (const char* sub : {"Project", "logs", "Pelvar", "bin", "temp"})
        QDir(installation.path()).mkpath(QString::fromLatin1(sub));
    TSystemConfigHandler::SetAppPath(installation.path());
    RegisterProgramKinds();

    TLanguageHandler language(2052);
    int failures = 0;
    int taken = 0;
    // Entry 0 of the language list is the automatic choice; the files follow it.
    for (const QString& code : {QStringLiteral("zh-CN"), QStringLiteral("en")}) {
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
            const QString file = output + QLatin1Char('/') + code + QLatin1Char('/') + shot.name +
                                 QStringLiteral(".png");
            QDir().mkpath(QFileInfo(file).path());
            ShotContext context;
            ScreenshotRunner::SetUp(context, installation.path(), code);
            QPointer<QWidget> widget;
            try {
                widget = shot.make(context);
            } catch (const std::exception& error) {
                std::fprintf(stderr, "%s (%s): %s\n", qPrintable(shot.name), qPrintable(code),
                             error.what());
            }
            if (!widget) {
                std::fprintf(stderr, "%s (%s): no widget\n", qPrintable(shot.name),
                             qPrintable(code));
                ++failures;
                continue;
            }
            if (context.Size().isValid())
                widget->resize(context.Size());
            else
                widget->adjustSize();
            widget->show();
            RunEvents(context.SettleMs());
            if (!widget || !widget->grab().save(file)) {
                std::fprintf(stderr, "%s (%s): cannot save %s\n", qPrintable(shot.name),
                             qPrintable(code), qPrintable(file));
                ++failures;
            } else {
                ++taken;
            }
            delete widget.data();
            RunEvents(0);
        }
    }
    std::printf("%d pictures in %s\n", taken, qPrintable(output));
    return failures == 0 ? 0 : 1;
}
