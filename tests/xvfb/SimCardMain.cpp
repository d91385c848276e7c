// dorvessa_simcard: the simulated control card as a program of its own, for driving the real
// program against it. It answers the frame protocol over UDP on 127.0.0.1 (a port given on the
// command line, or any free one) and keeps what it received in a folder:
//   files/<name>   every card file as far as its packets came, byte for byte
//   requests.txt   the requests in order, file packets as "<code>:<name>@<offset>"
//   problems.txt   what the strict frame check found wrong (empty when nothing)
//   port           the port it listens on, written once it answers
// It runs until it is ended (SIGTERM); everything is on disk as soon as it arrives.
#include "tests/support/card/SimulatedUdpCard.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>

#include <cstdio>

namespace {

bool WriteWhole(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

// A card file name as the card stores it: letters, digits, '_', '-' and '.', never a path.
bool IsPlainFileName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.-]{1,16}$"));
    return plain.match(name).hasMatch() && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

// Writes what the card holds into the folder whenever it changed.
class Recorder
{
public:
    Recorder(simcard::SimulatedCard& card, const QString& folder) : mCard(card), mFolder(folder)
    {
        QDir().mkpath(mFolder.filePath(QStringLiteral("files")));
    }

    void Flush()
    {
        const QStringList sequence = mCard.RequestSequence();
        QStringList problems = mCard.Problems();
        static const QRegularExpression packet(QStringLiteral("^\\d+:(.*)@\\d+$"));
        QStringList names;
        for (const QString& request : sequence) {
            const QRegularExpressionMatch match = packet.match(request);
            if (match.hasMatch() && !names.contains(match.captured(1)))
                names.append(match.captured(1));
        }
        for (const QString& name : names) {
            if (!IsPlainFileName(name)) {
                problems.append(QStringLiteral("a file name that is no plain name: ") + name);
                continue;
            }
            const QByteArray bytes = mCard.ReceivedFile(name);
            if (mWritten.value(name) == bytes && mWritten.contains(name))
                continue;
            if (WriteWhole(mFolder.filePath(QStringLiteral("files/") + name), bytes))
                mWritten.insert(name, bytes);
        }
        WriteIfChanged(QStringLiteral("requests.txt"), sequence, mSequence);
        WriteIfChanged(QStringLiteral("problems.txt"), problems, mProblems);
    }

private:
    void WriteIfChanged(const QString& name, const QStringList& lines, QStringList& written)
    {
        if (lines == written && QFile::exists(mFolder.filePath(name)))
            return;
        QByteArray bytes;
        for (const QString& line : lines)
            bytes += line.toUtf8() + '\n';
        if (WriteWhole(mFolder.filePath(name), bytes))
            written = lines;
    }

    simcard::SimulatedCard& mCard;
    QDir mFolder;
    QHash<QString, QByteArray> mWritten;
    QStringList mSequence;
    QStringList mProblems;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The simulated control card on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("UDP port on 127.0.0.1 (0: any free one)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption modelOption(QStringLiteral("model"),
                                         QStringLiteral("Card model the card reports."),
                                         QStringLiteral("name"), QStringLiteral("MA2"));
    const QCommandLineOption outOption(QStringLiteral("out"),
                                       QStringLiteral("Folder for what the card received."),
                                       QStringLiteral("folder"));
    const QCommandLineOption delayOption(
        QStringLiteral("reply-delay"),
        QStringLiteral("Milliseconds each reply waits before it leaves (0: at once)."),
        QStringLiteral("ms"), QStringLiteral("0"));
    parser.addOption(portOption);
    parser.addOption(delayOption);
    parser.addOption(modelOption);
    parser.addOption(outOption);
    parser.process(app);
    if (!parser.isSet(outOption)) {
        std::fprintf(stderr, "dorvessa_simcard: --out <folder> is needed\n");
        return 2;
    }
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "dorvessa_simcard: the port is no number from 0 to 65535\n");
        return 2;
    }
    bool delayOk = false;
    const int replyDelayMs = parser.value(delayOption).toInt(&delayOk);
    if (!delayOk || replyDelayMs < 0 || replyDelayMs > 5000) {
        std::fprintf(stderr, "dorvessa_simcard: the reply delay is no number from 0 to 5000\n");
        return 2;
    }
    const QString folder = parser.value(outOption);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "dorvessa_simcard: cannot make the folder %s\n", qPrintable(folder));
        return 2;
    }

    simcard::SimulatedUdpCard udp;
    udp.SetListenPort(quint16(port));
    udp.Card().SetCardInfoText("P" + parser.value(modelOption).toLatin1() +
                               ",V3.1,D1048576,c1,g0,");
    if (replyDelayMs > 0)
        udp.Card().SetEveryReplyFault(simcard::Fault{simcard::FaultKind::Delay, replyDelayMs});
    QString error;
    if (!udp.Start(false, &error)) {
        std::fprintf(stderr, "dorvessa_simcard: cannot listen on 127.0.0.1:%u: %s\n", port,
                     qPrintable(error));
        return 1;
    }
    Recorder recorder(udp.Card(), folder);
    recorder.Flush();
    WriteWhole(QDir(folder).filePath(QStringLiteral("port")), QByteArray::number(udp.Port()));
    std::printf("dorvessa_simcard: listening on 127.0.0.1:%u\n", udp.Port());
    std::fflush(stdout);

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&recorder] { recorder.Flush(); });
    poll.start(50);
    return app.exec();
}
