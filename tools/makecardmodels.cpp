// Makes the installation's card-model data file from its readable table:
//   makecardmodels <table.csv> <CardModels.dll>
#include "core/Exception.h"
#include "core/cardmodels/CardModelFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

// Parses the UTF-8 table into records and a key and encodes them with CardModelFile::Encode. It
// writes the result through QSaveFile, so the target is replaced only when the whole write and the
// commit succeed. A parse or encode Exception prints its message and exits with 1; wrong arguments
// exit with 2.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: makecardmodels <table.csv> <CardModels.dll>\n");
        return 2;
    }
    QFile table(args.at(1));
    if (!table.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    try {
        const CardModelFile::Table parsed =
            CardModelFile::ParseTable(QString::fromUtf8(table.readAll()));
        const QByteArray bytes = CardModelFile::Encode(parsed.Records, parsed.Key);
        QSaveFile out(args.at(2));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(2)));
            return 1;
        }
        std::printf("%zu records written to %s\n", parsed.Records.size(), qPrintable(args.at(2)));
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        return 1;
    }
    return 0;
}
