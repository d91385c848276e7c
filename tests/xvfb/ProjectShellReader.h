// The project file as the `sqlcipher` shell reads it, with none of the program's project code:
// the rows of the screen, link, program and region tables joined by their ids, printed one
// fact a line. Text regions' rich text goes through RtfScan, not the program's RTF reader.
#pragma once

#include "core/security/ProjectKey.h"
#include "tests/xvfb/RtfScan.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

namespace xvfbcheck {

// Runs the statements in the shell on the file and answers its rows, each split at tabs;
// an empty list with `error` set when the shell failed.
inline QList<QStringList> ShellRows(const QString& file, const QString& statement, QString* error)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlcipher"), {QStringLiteral("-batch"), file});
    if (!shell.waitForStarted(10000)) {
        *error = QStringLiteral("the sqlcipher shell did not start");
        return {};
    }
    QByteArray key = ProjectKey::Build();
    // The key travels on standard input, never on the command line. A shell of a later
    // SQLCipher is told the settings of the project files.
    QByteArray input = "PRAGMA key = '" + key.replace('\'', "''") + "';\n";
    ProjectKey::Wipe(key);
    input += "PRAGMA cipher_compatibility = 3;\n.headers off\n.mode tabs\n";
    input += statement.toUtf8() + "\n.quit\n";
    shell.write(input);
    shell.closeWriteChannel();
    if (!shell.waitForFinished(30000)) {
        shell.kill();
        shell.waitForFinished();
        *error = QStringLiteral("the sqlcipher shell did not finish");
        return {};
    }
    const QString errors = QString::fromUtf8(shell.readAllStandardError()).trimmed();
    if (shell.exitCode() != 0 || !errors.isEmpty()) {
        *error = QStringLiteral("sqlcipher: ") + errors;
        return {};
    }
    QList<QStringList> rows;
    for (const QByteArray& line : shell.readAllStandardOutput().split('\n'))
        if (!line.isEmpty() && line != "ok") // PRAGMA cipher_compatibility answers nothing or "ok"
            rows.append(QString::fromUtf8(line).split(QLatin1Char('\t')));
    return rows;
}

// Region type codes as the project file stores them.
inline QString RegionKindName(const QString& code)
{
    static const QStringList names{QStringLiteral("text"),       QStringLiteral("picture"),
                                   QStringLiteral("clock"),      QStringLiteral("watch"),
                                   QStringLiteral("flash-text"), QStringLiteral("timing"),
                                   QStringLiteral("temperature")};
    bool ok = false;
    const int type = code.toInt(&ok);
    return ok && type >= 0 && type < names.size() ? names[type] : code;
}

// Prints the project's facts; false (with the reason printed) when the shell could not read it.
inline bool PrintProjectRows(const QString& file, const std::function<void(const QString&)>& print)
{
    QString error;
    const QList<QStringList> screens = ShellRows(
        file,
        QStringLiteral(
            "SELECT s.ID, s.Name, p.Width, p.Height, p.ColorMode, c.Model, m.ProtocolType, n.Ip,"
            " n.Port FROM ScreenInfo s JOIN ScreenParams p ON p.ScreenId = s.ID"
            " LEFT JOIN ControlCardInfo c ON c.ID = p.ControlCardId"
            " LEFT JOIN ConnunicationParams m ON m.ID = p.ConnunicationParamId"
            " LEFT JOIN NetWorkParams n ON n.ID = m.NetWorkParamId ORDER BY s.ID;"),
        &error);
    if (!error.isEmpty())
        return print(error), false;
    for (const QStringList& screen : screens) {
        if (screen.size() < 9)
            return print(QStringLiteral("a screen row of %1 columns").arg(screen.size())), false;
        print(QStringLiteral("screen: %1 %2x%3 colour mode %4 model %5")
                  .arg(screen[1], screen[2], screen[3], screen[4], screen[5]));
        print(QStringLiteral("  link: type %1 %2:%3").arg(screen[6], screen[7], screen[8]));
        const QList<QStringList> programs = ShellRows(
            file,
            QStringLiteral("SELECT ID, Name FROM ProgramInfo WHERE ScreenId = %1 ORDER BY ID;")
                .arg(screen[0].toLongLong()),
            &error);
        if (!error.isEmpty())
            return print(error), false;
        for (const QStringList& program : programs) {
            print(QStringLiteral("  program: ") + program.value(1));
            const QList<QStringList> regions = ShellRows(
                file,
                QStringLiteral(
                    "SELECT r.Type, b.Name, b.X, b.Y, b.Width, b.Height, d.ModeIndex, d.Speed,"
                    " d.Delay, t.ContinuousLeft, hex(t.Rtf) FROM RegionInfo r"
                    " JOIN RegionParams q ON q.ID = r.RegionParamId"
                    " JOIN RegionBaseInfo b ON b.ID = q.BaseInfoId"
                    " JOIN RegionDisplayInfo d ON d.ID = q.DisplayInfoId"
                    " LEFT JOIN TextRegionParams t ON r.Type = 0 AND t.ID = q.RegionParamId"
                    " WHERE r.ProgramId = %1 ORDER BY r.ID;")
                    .arg(program.value(0).toLongLong()),
                &error);
            if (!error.isEmpty())
                return print(error), false;
            for (const QStringList& region : regions) {
                if (region.size() < 11)
                    return print(QStringLiteral("a region row of %1 columns").arg(region.size())),
                           false;
                print(QStringLiteral("    region: %1 %2 at %3,%4 size %5x%6")
                          .arg(region[1], RegionKindName(region[0]), region[2], region[3],
                               region[4], region[5]));
                print(QStringLiteral("      effect: ") + region[6]);
                print(QStringLiteral("      speed: ") + region[7]);
                print(QStringLiteral("      stay: ") + region[8]);
                if (region[0] != QLatin1String("0"))
                    continue;
                print(QStringLiteral("      continuous left: ") +
                      (region[9].toInt() > 0 ? QStringLiteral("yes") : QStringLiteral("no")));
                const RtfScan text = ScanRtf(QByteArray::fromHex(region[10].toLatin1()));
                print(QStringLiteral("      plain text: ") + text.PlainText());
                bool allBold = true;
                bool any = false;
                QString colour;
                for (const RtfScan::Character& c : text.characters) {
                    if (c.ch.isSpace())
                        continue;
                    any = true;
                    allBold = allBold && c.bold;
                    const QColor value = text.colours.value(c.colour);
                    const QString name =
                        c.colour > 0 && value.isValid() ? value.name() : QStringLiteral("default");
                    colour = colour.isEmpty() || colour == name ? name : QStringLiteral("mixed");
                }
                print(QStringLiteral("      bold: ") +
                      (any && allBold ? QStringLiteral("yes") : QStringLiteral("no")));
                print(QStringLiteral("      colour: ") + colour);
                print(QStringLiteral("      alignment: ") + text.alignment);
            }
        }
    }
    return true;
}

} // namespace xvfbcheck
