// The main window after the user switched the language in it (Chinese to English in the English
// pass, English back to Chinese in the Chinese pass): a program with a text, a picture and a
// clock region, each selected in turn, and a failed send's outcome and a status in the status
// bar, both left before the switch. Everything the window showed before must now read in the
// new language and fit it.
#include "tests/screenshots/ScreenshotRegistry.h"

#include "core/language/TLanguageHandler.h"
#include "model/regions/TRegionInfo.h"
#include "tests/ui/mainwindow/MainFormTestSupport.h"
#include "ui/dialogs/OutcomeRules.h"
#include "ui/mainwindow/TMainForm.h"
#include "ui/mainwindow/TProjectTree.h"
#include "ui/mainwindow/TStatusTable.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

int LanguageIndex(const TLanguageHandler& language, const QString& code)
{
    for (int i = 1; i < language.LanguageFiles().size(); ++i)
        if (QFileInfo(language.LanguageFiles()[i]).fileName() == code + QStringLiteral(".xml"))
            return i;
    throw std::runtime_error("no language file " + code.toStdString());
}

// Puts the installation's project and configuration back as they were once the window is
// gone: the window keeps a project named in the language it started with, and the pass's later
// shots must find the installation as the pass made it.
class InstallationKeeper
{
public:
    explicit InstallationKeeper(const QString& appFolder)
    {
        for (const char* sub : {"Project", "config"}) {
            const QString folder = appFolder + QLatin1Char('/') + QLatin1String(sub);
            const QString copy = mSaved.path() + QLatin1Char('/') + QLatin1String(sub);
            if (Copy(folder, copy))
                mFolders.append({folder, copy});
        }
    }
    ~InstallationKeeper()
    {
        for (const auto& [folder, copy] : mFolders) {
            QDir(folder).removeRecursively();
            Copy(copy, folder);
        }
    }
    InstallationKeeper(const InstallationKeeper&) = delete;
    InstallationKeeper& operator=(const InstallationKeeper&) = delete;

private:
    static bool Copy(const QString& from, const QString& to)
    {
        if (!QDir().mkpath(to))
            return false;
        QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
            const bool copied = it.fileInfo().isDir() ? QDir().mkpath(target)
                                                      : QDir().mkpath(QFileInfo(target).path()) &&
                                                            QFile::copy(source, target);
            if (!copied)
                return false;
        }
        return true;
    }

    QTemporaryDir mSaved{QDir::tempPath() + QStringLiteral("/dorvessa-shot-keep-XXXXXX")};
    QList<QPair<QString, QString>> mFolders;
};

QWidget* SwitchedForm(ShotContext& context, int selected)
{
    TLanguageHandler& language = *TLanguageHandler::Program();
    const QString to = context.Language();
    const QString from = to == QLatin1String("en") ? QStringLiteral("zh-CN") : QStringLiteral("en");
    context.Keep(std::make_unique<InstallationKeeper>(context.AppFolder()));
    language.SetLanguageIndex(LanguageIndex(language, from));

    context.SetSize(QSize(1280, 800));
    auto* form = new TMainForm(*context.Keep(std::make_unique<ProgramServices>()));
    form->resize(1280, 800);
    form->show();
    TLedFactory& screen = *form->Screens()[0];
    const QString program = QStringLiteral(u"节目1");
    const QStringList regions{QStringLiteral(u"字幕1"), QStringLiteral(u"图文1"),
                              QStringLiteral(u"时钟1")};
    context.AddUserTexts({screen.Settings().Name(), program});
    context.AddUserTexts(regions);
    TProgramInfo* added = mainformtest::AddProgram(*form, screen, program);
    const int types[] = {rtText, rtPicture, rtClock};
    QList<TRegionInfo*> made;
    for (int i = 0; i < 3; ++i) {
        made << mainformtest::AddRegion(*form, *added, types[i], regions[i], 384 * i, 0, 384, 128);
        made.last()->Redraw();
    }
    form->Tree()->expandAll();
    form->Tree()->setCurrentItem(form->Tree()->TreeNode(made[selected]));
    form->SetModified(false);

    // A send that failed and a card command's status, as they reach the status bar.
    form->ShowStatus(TStatusTable::kProtocolFail);
    OutcomeRules send;
    send.Start();
    send.Fail(QStringLiteral("-"));
    send.Report(screen.Settings().Name(), QStringLiteral("TDlgSend"), QStringLiteral("Caption"),
                QStringLiteral(u"数据发送"));

    // The user picks the language in the window's language menu.
    auto* action = form->findChild<QAction*>(
        QStringLiteral("ActionSelectLanguage%1").arg(LanguageIndex(language, to)));
    if (!action)
        throw std::runtime_error("no language action for " + to.toStdString());
    action->trigger();
    return form;
}

const bool kSwitchedShots = [] {
    const struct
    {
        const char* name;
        int selected;
    } shots[] = {
        {"mainwindow/switched/TMainForm-text", 0},
        {"mainwindow/switched/TMainForm-picture", 1},
        {"mainwindow/switched/TMainForm-clock", 2},
    };
    for (const auto& shot : shots)
        ScreenshotRegistry::Add(shot.name, [selected = shot.selected](ShotContext& context) {
            return SwitchedForm(context, selected);
        });
    return true;
}();

} // namespace
