// dorvessa_xvfb_check: reads what the real program left behind, for the journeys driven under
// a virtual display.
//   dorvessa_xvfb_check <installation> project <file.pvz>
//       prints the project as the sqlcipher shell reads its tables (none of the program's
//       project or RTF code): screens, their size and link, programs, regions with their
//       place, entry effect, speed and stay, text, character format and alignment, one fact a
//       line
//   dorvessa_xvfb_check <installation> card <file.pvz> <card folder>
//       checks every file the simulated card received (<card folder>/files) with the card-file
//       structure reader of the tests and prints its key fields read at their byte offsets;
//       then builds the first screen's card files as a send does and compares them with the
//       received ones; prints "card: same" when the card holds exactly the files built, byte
//       for byte, and every file is sound
// <installation> is the program's base folder (config/, Languages/, Project/). Exit status 0
// when the file could be read (and, for "card", the card holds what was built), 1 otherwise.
#include "content/cardfiles/ContentBuilder.h"
#include "core/Exception.h"
#include "core/cardmodels/TCardModelInfoHandler.h"
#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/language/TLanguageHandler.h"
#include "model/project/TLedFactory.h"
#include "model/project/TProjectHandler.h"
#include "send/ScreenSendJob.h"
#include "tests/xvfb/CardFileFacts.h"
#include "tests/xvfb/ProjectShellReader.h"
#include "ui/RegisterProgramKinds.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <memory>

namespace {

void Print(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

QByteArray ReadFile(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files a send of the screen writes to the card: the configuration file (and its scan
// extension), then the content files.
bool CompareWithCard(TLedFactory& screen, const TSystemConfigHandler& config,
                     const QString& cardFolder)
{
    ScreenSendJob::Input input = ScreenSendJob::Prepare(screen, &config);
    auto snapshot = ContentBuilder::TakeSnapshot(screen, config.ScanSets());
    TMonitorInfo& settings = snapshot->Settings();
    QList<QPair<QString, QByteArray>> built;
    built.append({QStringLiteral("ALL.SCF"), ScreenSendJob::ConfigurationBytes(input, settings)});
    if (input.HasScanExtension)
        built.append(
            {QStringLiteral("ALL.SEF"), ScreenSendJob::ScanExtensionBytes(input, settings)});
    bool bigEndianWords = false;
    if (const TCardModelInfoHandler* models = TCardModelInfoHandler::Instance())
        bigEndianWords =
            models->FindCardModel(settings.ControlCardInfo().Model(), 1, 0).BigEndianWords;
    ContentBuilder builder;
    const std::unique_ptr<RCFBinaryFile> container =
        builder.Build(*snapshot, WordOrders{false, bigEndianWords});
    for (qsizetype i = 0; i < container->Names().size(); ++i)
        built.append({container->Names()[i], container->Members()[i]});

    const QDir folder(cardFolder + QStringLiteral("/files"));
    QStringList onCard = folder.entryList(QDir::Files);
    bool same = !built.isEmpty();
    // Each received file on its own: sound, and its key fields.
    for (const QString& name : onCard) {
        const QByteArray received = ReadFile(folder.filePath(name));
        const QStringList problems = xvfbcheck::CardFileProblems(name, received);
        for (const QString& problem : problems)
            Print(QStringLiteral("unsound: %1: %2").arg(name, problem));
        same = same && problems.isEmpty();
        for (const QString& fact : xvfbcheck::CardFileFacts(name, received))
            Print(fact);
        // The first page of a text or picture region as the card shows it ("#" lit), so the
        // journey's log holds what the lit count was counted from.
        const QByteArray page = xvfbcheck::PageWords(received, 0);
        const int width = received.size() >= 20 ? CardFileStructure::U16(received, 16) : 0;
        if (!page.isEmpty() && width > 0 && width % 16 == 0 && page.size() % (width / 8) == 0) {
            for (int y = 0; y < int(page.size() / (width / 8)); ++y)
                Print(QStringLiteral("%1 page 1 row %2: %3")
                          .arg(name)
                          .arg(y, 2)
                          .arg(xvfbcheck::PlaneRow(page, width, y, bigEndianWords)));
        }
    }
    for (const auto& [name, bytes] : built) {
        const QString file = folder.filePath(name);
        if (!QFile::exists(file)) {
            Print(QStringLiteral("missing on the card: %1 (%2 bytes built)")
                      .arg(name)
                      .arg(bytes.size()));
            same = false;
            continue;
        }
        onCard.removeAll(name);
        const QByteArray received = ReadFile(file);
        if (received == bytes) {
            Print(QStringLiteral("same: %1 (%2 bytes)").arg(name).arg(bytes.size()));
        } else {
            Print(QStringLiteral("different: %1 (%2 bytes built, %3 on the card)")
                      .arg(name)
                      .arg(bytes.size())
                      .arg(received.size()));
            same = false;
        }
    }
    for (const QString& extra : onCard) {
        Print(QStringLiteral("not built but on the card: ") + extra);
        same = false;
    }
    Print(same ? QStringLiteral("card: same") : QStringLiteral("card: different"));
    return same;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterProgramKinds();
    const QStringList arguments = app.arguments();
    const QString command = arguments.value(2);
    if (arguments.size() < 4 || (command == QLatin1String("card") && arguments.size() < 5) ||
        (command != QLatin1String("project") && command != QLatin1String("card"))) {
        std::fprintf(stderr,
                     "usage: dorvessa_xvfb_check <installation> project <file.pvz>\n"
                     "       dorvessa_xvfb_check <installation> card <file.pvz> <card folder>\n");
        return 2;
    }
    if (command == QLatin1String("project"))
        return xvfbcheck::PrintProjectRows(arguments[3], Print) ? 0 : 1;
    InstallFolders::SetAppPath(arguments[1]);
    try {
        TLanguageHandler language(2052);
        TSystemConfigHandler config;
        config.LoadConfigs();
        TCardModelInfoHandler models(InstallFolders::ConfigPath() +
                                     QStringLiteral("CardModels.dll"));
        TLedFactoryList screens;
        GetProjectHandler().OpenProject(screens, arguments[3], config.ScanSets());
        if (screens.Count() == 0) {
            Print(QStringLiteral("card: the project has no screen"));
            return 1;
        }
        return CompareWithCard(*screens.GetItem(0), config, arguments[4]) ? 0 : 1;
    } catch (const Exception& e) {
        std::fprintf(stderr, "dorvessa_xvfb_check: %s (%s)\n", qPrintable(e.Message()),
                     qPrintable(e.Detail()));
        return 1;
    }
}
