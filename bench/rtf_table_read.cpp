// Reading a long RTF table: 1,000, 3,000 and 6,000 rows of three cells as word processors write
// them (a row definition with cell borders and right edges, then the cells' paragraphs), the
// work a Word import, an RTF entry or a text region's project open does on the UI thread.
// Counters `us/row` and `ratio` over Qt's own HTML reader given the same table (measured in the
// same run). The aim: time per row flat as the table grows.
#include "bench/support/BenchMain.h"
#include "platform/rtf/RtfReader.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextDocument>

#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

QByteArray RtfTable(int rows)
{
    QByteArray rtf = "{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue255;}\\pard Before\\par\r\n";
    for (int row = 0; row < rows; ++row) {
        rtf += "\\trowd\\trleft0";
        for (const int right : {1500, 3000, 6000})
            rtf += "\\clbrdrb\\brdrs\\brdrw15\\brdrcf1\\cellx" + QByteArray::number(right);
        for (int cell = 0; cell < 3; ++cell)
            rtf += "\\pard\\intbl " + QByteArray::number(row) + "." + QByteArray::number(cell) +
                   "\\cell ";
        rtf += "\\row\r\n";
    }
    return rtf + "\\pard After\\par}";
}

QString HtmlTable(int rows)
{
    QString html = QStringLiteral("<p>Before</p><table>");
    for (int row = 0; row < rows; ++row) {
        html += QStringLiteral("<tr>");
        for (int cell = 0; cell < 3; ++cell)
            html += QStringLiteral("<td style=\"border-bottom: 1px solid blue\">%1.%2</td>")
                        .arg(row)
                        .arg(cell);
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table><p>After</p>");
}

// Qt's HTML reader on the same table, in ms: the median of three runs.
double HtmlMs(int rows)
{
    const QString html = HtmlTable(rows);
    std::vector<double> times;
    for (int i = 0; i < 3; ++i) {
        QTextDocument document;
        QElapsedTimer clock;
        clock.start();
        document.setHtml(html);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[1];
}

void BM_RtfTableRead(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const QByteArray rtf = RtfTable(rows);
    QElapsedTimer clock;
    qint64 totalNs = 0;
    for (auto _ : state) {
        QTextDocument document;
        clock.start();
        benchmark::DoNotOptimize(RtfReader::Read(rtf, &document));
        totalNs += clock.nsecsElapsed();
    }
    const double ms =
        double(totalNs) / double(std::max<benchmark::IterationCount>(state.iterations(), 1)) / 1e6;
    state.counters["us/row"] = ms * 1000.0 / rows;
    const double html = HtmlMs(rows);
    state.counters["html_ms"] = html;
    state.counters["ratio"] = ms / html;
}
// Up to the paragraph bound: 6,000 rows of three cells are 18,000 of the 20,000.
BENCHMARK(BM_RtfTableRead)->Arg(1000)->Arg(3000)->Arg(6000)->Unit(benchmark::kMillisecond);

// Documents refused: one just past the cell bound (3,175 rows of 63 cells, 2.6 MB), one of
// 50,001 plain paragraphs, one of 20,001 paragraphs. The refusal costs the counting look only
// (before, the cells were refused after the whole read: 6 to 15 s). Aim: under 1 s each.
QByteArray RefusedDocument(int which)
{
    if (which == 0) {
        QByteArray rtf = "{\\rtf1\\ansi\\trowd";
        for (int cell = 1; cell <= 63; ++cell)
            rtf += "\\cellx" + QByteArray::number(cell * 100);
        for (int row = 0; row <= RtfReader::kMaxTableCells / 63; ++row) {
            for (int cell = 0; cell < 63; ++cell)
                rtf += "\\intbl " + QByteArray::number(cell) + "\\cell ";
            rtf += "\\row\r\n";
        }
        return rtf + "}";
    }
    const int paragraphs = which == 1 ? 50'001 : RtfReader::kMaxParagraphs + 1;
    return "{\\rtf1\\ansi " + QByteArray("x\\par\r\n").repeated(paragraphs) + "}";
}

void BM_RtfRefused(benchmark::State& state)
{
    const QByteArray rtf = RefusedDocument(int(state.range(0)));
    RtfReader::Result result = RtfReader::Result::Read;
    for (auto _ : state) {
        QTextDocument document;
        result = RtfReader::Read(rtf, &document);
        benchmark::DoNotOptimize(result);
    }
    if (result == RtfReader::Result::Read)
        state.SkipWithError("the document was read");
    state.counters["MB"] = double(rtf.size()) / 1e6;
}
BENCHMARK(BM_RtfRefused)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// 20,000 paragraphs, the most a document may hold: the read on the user-interface thread.
void BM_RtfParagraphsAtTheBound(benchmark::State& state)
{
    const QByteArray rtf = "{\\rtf1\\ansi " +
                           QByteArray("x\\par\r\n").repeated(RtfReader::kMaxParagraphs) + "}";
    for (auto _ : state) {
        QTextDocument document;
        benchmark::DoNotOptimize(RtfReader::Read(rtf, &document));
    }
}
BENCHMARK(BM_RtfParagraphsAtTheBound)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks<QGuiApplication>(argc, argv, bench::Allocator::AsThePlatformSetsIt);
}
