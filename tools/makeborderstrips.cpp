// Draws the 122 flash-border strips from their readable pattern table into 24-bit BMP files,
// one per strip, named as the program's resources name them:
//   makeborderstrips <borderstrips.txt> <output folder>
#include "model/resources/WaterBorderNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

// One table line: its name in the wb1 or wb2 family, the thickness looked up from the name's
// index, the pattern word, its numbers, and its colours, which Draw cycles through.
struct Strip
{
    QString name;
    int thickness = 0;
    QString pattern;
    std::vector<int> params;
    std::vector<QRgb> colours;
};

// Throws with the table line number in front of the message. main catches it, prints it after the
// table's file name and exits with 1.
[[noreturn]] void Fail(int line, const QString& what)
{
    throw std::runtime_error(QStringLiteral("line %1: %2").arg(line).arg(what).toStdString());
}

// Accepts only whole numbers above zero, so no pattern number can be zero when Draw divides by it.
int Number(int line, const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value <= 0)
        Fail(line, QStringLiteral("\"%1\" is no positive number").arg(text));
    return value;
}

// A period (or a run plus its gap) must divide the strip's length, so the strip tiles.
void CheckPeriod(int line, int period)
{
    // For "dash 6 4" the period is 10, which is accepted only when kStripLength is a multiple of
    // 10.
    if (period <= 0 || WaterBorder::kStripLength % period != 0)
        Fail(line, QStringLiteral("period %1 does not divide %2")
                       .arg(period)
                       .arg(WaterBorder::kStripLength));
}

// Splits the line at the first colon. The words before it are the name, the pattern and its
// numbers; the words after it are RRGGBB colours. It checks the name, then the index against
// WaterBorder, then the colours, the pattern, the count of numbers and the period. The first
// failure throws.
Strip ParseLine(int line, const QString& text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        Fail(line, QStringLiteral("no colours after a colon"));
    const QStringList words = text.left(colon).simplified().split(QLatin1Char(' '));
    const QStringList colourWords =
        text.mid(colon + 1).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2 || colourWords.isEmpty())
        Fail(line, QStringLiteral("expected <name> <pattern> <numbers> : <colours>"));
    Strip strip;
    strip.name = words.at(0);
    const QStringList nameParts = strip.name.split(QLatin1Char('_'));
    if (nameParts.size() != 3 ||
        (nameParts.at(0) != QLatin1String("wb1") && nameParts.at(0) != QLatin1String("wb2")))
        Fail(line, QStringLiteral("\"%1\" is no strip name").arg(strip.name));
    bool ok = false;
    const int index = nameParts.at(2).toInt(&ok);
    strip.thickness = WaterBorder::Thickness(index);
    // The name must equal what PatternName builds for its index, with wb1 passed as the true
    // family. A thickness of 0 marks an index that has no strip.
    if (!ok || strip.thickness == 0 ||
        strip.name != WaterBorder::PatternName(index, nameParts.at(0) == QLatin1String("wb1")))
        Fail(line,
             QStringLiteral("\"%1\" does not match the thickness of its index").arg(strip.name));
    strip.pattern = words.at(1);
    for (qsizetype i = 2; i < words.size(); ++i)
        strip.params.push_back(Number(line, words.at(i)));
    for (const QString& word : colourWords) {
        // Each colour has exactly six hex digits: "1E78A0" gives red 0x1E, green 0x78 and blue
        // 0xA0.
        const uint rgb = word.toUInt(&ok, 16);
        if (!ok || word.size() != 6)
            Fail(line, QStringLiteral("\"%1\" is no RRGGBB colour").arg(word));
        strip.colours.push_back(qRgb(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)));
    }
    // dash and dot take a run and a gap; the other patterns take one period. The pattern name is
    // checked afterwards, so an unknown pattern fails with its own message.
    const std::size_t wanted =
        strip.pattern == QLatin1String("dash") || strip.pattern == QLatin1String("dot") ? 2 : 1;
    if (strip.pattern != QLatin1String("dash") && strip.pattern != QLatin1String("dot") &&
        strip.pattern != QLatin1String("diagonal") && strip.pattern != QLatin1String("chevron") &&
        strip.pattern != QLatin1String("blocks"))
        Fail(line, QStringLiteral("unknown pattern \"%1\"").arg(strip.pattern));
    if (strip.params.size() != wanted)
        Fail(line, QStringLiteral("%1 takes %2 numbers").arg(strip.pattern).arg(wanted));
    CheckPeriod(line, wanted == 2 ? strip.params[0] + strip.params[1] : strip.params[0]);
    return strip;
}

// Paints a kStripLength by thickness image that starts black. Only the pixels the pattern covers
// are set. colour(k) cycles the colour list, so with three colours run 4 gets colour 1.
QImage Draw(const Strip& strip)
{
    const int length = WaterBorder::kStripLength;
    const int height = strip.thickness;
    QImage image(length, height, QImage::Format_RGB888);
    image.fill(Qt::black);
    const int colourCount = int(strip.colours.size());
    const auto colour = [&](int k) { return strip.colours[std::size_t(k % colourCount)]; };
    // The middle row, rounded down: thickness 5 gives 2 and thickness 4 gives 1.
    const int centre = (height - 1) / 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < length; ++x) {
            const int p0 = strip.params[0];
            if (strip.pattern == QLatin1String("dash")) {
                const int period = p0 + strip.params[1];
                if (x % period < p0)
                    image.setPixel(x, y, colour(x / period));
            } else if (strip.pattern == QLatin1String("dot")) {
                const int period = p0 + strip.params[1];
                // A dot is a square as wide as the run but no taller than the strip, centred
                // vertically.
                const int size = std::min(p0, height);
                const int top = (height - size) / 2;
                if (x % period < size && y >= top && y < top + size)
                    image.setPixel(x, y, colour(x / period));
            } else if (strip.pattern == QLatin1String("diagonal")) {
                // Adding y moves each row one pixel left, which makes slanted bands half a period
                // wide. The band number wraps at length / p0, so bands running past the strip's
                // end start again at 0.
                const int shifted = x + y;
                if (shifted % p0 < p0 / 2)
                    image.setPixel(x, y, colour((shifted / p0) % (length / p0)));
            } else if (strip.pattern == QLatin1String("chevron")) {
                // Shifting by the distance from the centre row bends each band into a V whose tip,
                // on the centre row, lies furthest right.
                const int shifted = x + std::abs(y - centre);
                if (shifted % p0 < p0 / 2)
                    image.setPixel(x, y, colour((shifted / p0) % (length / p0)));
            } else { // blocks
                // Solid runs of p0 pixels over the full height, one colour per run.
                image.setPixel(x, y, colour(x / p0));
            }
        }
    }
    return image;
}

} // namespace

// Draws each table line to <name>.bmp and refuses a name seen twice. After the last line it checks
// that every index of both families was written. Any failure exits with 1 and leaves the files
// already written in place.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: makeborderstrips <borderstrips.txt> <output folder>\n");
        return 2;
    }
    QFile table(args.at(1));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const QDir out(args.at(2));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(args.at(2)));
        return 1;
    }
    try {
        // Line numbers in messages count from 1 and include blank lines and '#' lines.
        const QStringList lines = QString::fromUtf8(table.readAll()).split(QLatin1Char('\n'));
        QSet<QString> written;
        for (int i = 0; i < lines.size(); ++i) {
            const QString text = lines.at(i).trimmed();
            if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
                continue;
            const Strip strip = ParseLine(i + 1, text);
            if (written.contains(strip.name))
                Fail(i + 1, QStringLiteral("%1 drawn twice").arg(strip.name));
            const QString path = out.filePath(strip.name + QStringLiteral(".bmp"));
            if (!Draw(strip).save(path, "BMP"))
                Fail(i + 1, QStringLiteral("cannot write %1").arg(path));
            written.insert(strip.name);
        }
        // Every strip of both families, none missing.
        for (bool oneColor : {true, false})
            for (int index = 0; index < WaterBorder::kPatternCount; ++index)
                if (!written.contains(WaterBorder::PatternName(index, oneColor)))
                    throw std::runtime_error(QStringLiteral("%1 is missing")
                                                 .arg(WaterBorder::PatternName(index, oneColor))
                                                 .toStdString());
        std::printf("%lld strips written to %s\n", static_cast<long long>(written.size()),
                    qPrintable(args.at(2)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args.at(1)), e.what());
        return 1;
    }
    return 0;
}
