// dorvessa_xvfb_check: reads what the real program left behind, through the program's own
// readers, for the journeys driven under a virtual display.
//   dorvessa_xvfb_check <installation> project <file.pvz>
//       prints the project: screens, their size and link, programs, regions with their place,
//       text, character format, alignment, entry effect, speed and stay, one fact a line
//   dorvessa_xvfb_check <installation> card <file.pvz> <card folder>
//       builds the first screen's card files as a send does and compares them with the files a
//       simulated card received (<card folder>/files); prints one line a file and "card: same"
//       when the card holds exactly the files built, byte for byte
// <installation> is the program's base folder (config/, Languages/, Project/). Exit status 0
// when the file could be read (and, for "card", the card holds what was built), 1 otherwise.
#include "content/cardfiles/ContentBuilder.h"
#include "core/cardmodels/TCardModelInfoHandler.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/Exception.h"
#include "core/language/TLanguageHandler.h"
#include "model/project/TLedFactory.h"
#include "model/project/TProjectHandler.h"
#include "model/regions/TRegionDisplayInfo.h"
#include "model/regions/TTextRegionInfo.h"
#include "platform/rtf/RtfReader.h"
#include "ui/RegisterProgramKinds.h"
#include "ui/dialogs/ScreenSendJob.h"
#include "ui/mainwindow/TRegionPanel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <cstdio>
#include <memory>

namespace {

void Print(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

QString KindName(int type)
{
    switch (type) {
    case rtText:
        return QStringLiteral("text");
    case rtPicture:
        return QStringLiteral("picture");
    case rtFlashText:
        return QStringLiteral("flash-text");
    case rtClock:
        return QStringLiteral("clock");
    default:
        return QString::number(type);
    }
}

QString AlignmentName(int alignment)
{
    switch (alignment) {
    case 0:
        return QStringLiteral("left");
    case 1:
        return QStringLiteral("right");
    case 2:
        return QStringLiteral("center");
    default:
        return QString::number(alignment);
    }
}

// The text and the character format its visible characters share: "bold" when every one is
// bold, the colour when they all have the same ("mixed" otherwise).
void PrintTextFormat(const TTextRegionInfo& text, const QString& indent)
{
    QTextDocument document;
    RtfReader::Read(text.Rtf().toLatin1(), &document);
    Print(indent + QStringLiteral("plain text: ") + document.toPlainText().trimmed());
    bool allBold = true;
    bool any = false;
    QString colour;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.text().trimmed().isEmpty())
                continue;
            any = true;
            const QTextCharFormat format = fragment.charFormat();
            allBold = allBold && format.fontWeight() >= QFont::Bold;
            // No colour of its own: the editor's default text colour.
            const QString name = format.hasProperty(QTextFormat::ForegroundBrush)
                                     ? format.foreground().color().name()
                                     : QStringLiteral("default");
            colour = colour.isEmpty() || colour == name ? name : QStringLiteral("mixed");
        }
    }
    Print(indent + QStringLiteral("bold: ") + (any && allBold ? QStringLiteral("yes")
                                                              : QStringLiteral("no")));
    Print(indent + QStringLiteral("colour: ") + colour);
    Print(indent + QStringLiteral("alignment: ") +
          AlignmentName(text.RtfInfo()->HorzAlignment()));
}

void PrintProject(const TLedFactoryList& screens)
{
    const QStringList effects = TRegionPanel::DisplayModeNames();
    for (const TLedFactory* screen : screens) {
        const TMonitorInfo& settings = screen->Settings();
        const TCommunicationParameter& link = settings.CommunicationParameter();
        Print(QStringLiteral("screen: %1 %2x%3 colour mode %4 model %5")
                  .arg(settings.Name())
                  .arg(settings.Width())
                  .arg(settings.Height())
                  .arg(settings.ColorMode())
                  .arg(settings.ControlCardInfo().Model()));
        Print(QStringLiteral("  link: type %1 %2:%3 delay %4 frame %5")
                  .arg(link.ProtocolType())
                  .arg(link.NetWork().Ip())
                  .arg(link.NetWork().Port())
                  .arg(link.Delay())
                  .arg(link.FrameLength()));
        for (const TProgramInfo* program : screen->Programs()) {
            Print(QStringLiteral("  program: ") + program->Name());
            for (const TRegionInfo* region : program->Regions()) {
                Print(QStringLiteral("    region: %1 %2 at %3,%4 size %5x%6")
                          .arg(region->Name(), KindName(region->RegionType()))
                          .arg(region->GetX())
                          .arg(region->GetY())
                          .arg(region->GetWidth())
                          .arg(region->GetHeight()));
                const TRegionDisplayInfo& display = *region->DisplayInfo();
                const int mode = display.GetModeIndex();
                Print(QStringLiteral("      effect: ") +
                      (mode >= 0 && mode < effects.size() ? effects[mode] : QString::number(mode)));
                Print(QStringLiteral("      continuous left: ") +
                      (display.GetContinuousLeft() ? QStringLiteral("yes") : QStringLiteral("no")));
                Print(QStringLiteral("      speed: %1").arg(display.GetSpeed()));
                Print(QStringLiteral("      stay: %1").arg(display.GetDelay()));
                if (region->RegionType() == rtText)
                    PrintTextFormat(*static_cast<const TTextRegionInfo*>(region),
                                    QStringLiteral("      "));
            }
        }
    }
}

QByteArray ReadFile(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files a send of the screen writes to the card: the configuration file (and its scan
// extension), then the content files.
bool CompareWithCard(TLedFactory& screen, const QString& cardFolder)
{
    ScreenSendJob::Input input = ScreenSendJob::Prepare(screen);
    auto snapshot = ContentBuilder::TakeSnapshot(screen);
    TMonitorInfo& settings = snapshot->Settings();
    QList<QPair<QString, QByteArray>> built;
    built.append({QStringLiteral("ALL.SCF"), ScreenSendJob::ConfigurationBytes(input, settings)});
    if (input.HasScanExtension)
        built.append({QStringLiteral("ALL.SEF"), ScreenSendJob::ScanExtensionBytes(input, settings)});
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
    for (const auto& [name, bytes] : built) {
        const QString file = folder.filePath(name);
        if (!QFile::exists(file)) {
            Print(QStringLiteral("missing on the card: %1 (%2 bytes built)").arg(name).arg(bytes.size()));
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
    const QStringList arguments = app.arguments();
    const QString command = arguments.value(2);
    if (arguments.size() < 4 || (command == QLatin1String("card") && arguments.size() < 5) ||
        (command != QLatin1String("project") && command != QLatin1String("card"))) {
        std::fprintf(stderr, "usage: dorvessa_xvfb_check <installation> project <file.pvz>\n"
                             "       dorvessa_xvfb_check <installation> card <file.pvz> <card folder>\n");
        return 2;
    }
    RegisterProgramKinds();
    TSystemConfigHandler::SetAppPath(arguments[1]);
    try {
        TLanguageHandler language(2052);
        TSystemConfigHandler config;
        config.LoadConfigs();
        TCardModelInfoHandler models(TSystemConfigHandler::GetConfigPath() +
                                     QStringLiteral("CardModels.dll"));
        TLedFactoryList screens;
        GetProjectHandler().OpenProject(screens, arguments[3]);
        if (command == QLatin1String("project")) {
            PrintProject(screens);
            return 0;
        }
        if (screens.Count() == 0) {
            Print(QStringLiteral("card: the project has no screen"));
            return 1;
        }
        return CompareWithCard(*screens.GetItem(0), arguments[4]) ? 0 : 1;
    } catch (const Exception& e) {
        std::fprintf(stderr, "dorvessa_xvfb_check: %s (%s)\n", qPrintable(e.Message()),
                     qPrintable(e.Detail()));
        return 1;
    }
}
