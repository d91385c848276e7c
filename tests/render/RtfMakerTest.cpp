// The rich-text maker: both modes, emptiness, the reload rule, the dual-colour yellow, and the
// funnel called from a worker while the UI thread sits in a modal dialog.
#include "render/richtext/RtfMaker.h"

#include "core/Exception.h"
#include "core/color/TColorFilter.h"
#include "platform/rtf/RtfWriter.h"
#include "render/richtext/RtfMakerMessageHandler.h"
#include "render/richtext/SafeRtfMaker.h"
#include "tests/support/TempFolder.h"

#include <QDialog>
#include <QFile>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Rtf wraps body in a complete RTF document with one font and a colour table in which index 1 is
// pure yellow and index 2 pure red. halfPoints goes into \fs, which RTF reads as half-points, so
// the default of 24 sets 12 pt text.
QString Rtf(const QString& body, int halfPoints = 24)
{
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 WenQuanYi "
                          "Micro Hei;}}{\\colortbl ;\\red255\\green255\\blue0;\\red255\\green0"
                          "\\blue0;}\\pard\\f0\\fs%1 %2}")
        .arg(halfPoints)
        .arg(body);
}

// n Chinese characters of 16 px as \u escapes.
QString Chinese(int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += QStringLiteral("\\u%1?").arg(0x4E00 + i % 50);
    return out;
}

QSet<QRgb> Colours(const QImage& image)
{
    QSet<QRgb> colours;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            colours.insert(rgb.pixel(x, y) | 0xFF000000u);
    return colours;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // ASSERT_TRUE inside a void helper only returns from the helper, so the calling test carries
    // on after a failed open.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(RtfMakerTest, SingleLineModeCutsTheStripAndMeasuresTheTail)
{
    RtfMaker maker(true, true);
    // Three characters of 16 px use 48 of the 128 px, so one slice holds them and the tail left
    // over is 128 - 48 = 80 px.
    EXPECT_EQ(maker.LoadRtf(Rtf(Chinese(3)), 128, 16, true), 1);
    EXPECT_EQ(maker.TailWidth(), 128 - 3 * 16); // the region width less the text's width
    EXPECT_EQ(maker.TextHeight(), 0);
    EXPECT_TRUE(maker.Continuous());
    // Twenty characters of 16 px make 320 px, which is exactly five slices of 64 px, so no tail
    // remains.
    EXPECT_EQ(maker.LoadRtf(Rtf(Chinese(20)), 64, 16, false), 5);
    EXPECT_EQ(maker.TailWidth(), 0);
    const auto pages = maker.GetScrollPages(vaCenter);
    ASSERT_EQ(pages->Count(), 5);
    for (const TLedBitmap* page : *pages) {
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->size(), QSize(64, 16));
    }
    // Asking for a slice past the count gives null rather than raising.
    EXPECT_EQ(maker.GetScrollPage(6, vaCenter, true), nullptr);
    EXPECT_FALSE(maker.IsEmpty());
}

TEST(RtfMakerTest, PageRangesAreThePagesOfTheWholeList)
{
    for (const bool singleLine : {true, false}) {
        SCOPED_TRACE(singleLine ? "slices" : "pages");
        RtfMaker maker(singleLine, true);
        const int count = maker.LoadRtf(Rtf(Chinese(40)), 64, 16, false);
        ASSERT_EQ(count, 10);
        const auto range = [&](int first, int n) {
            return singleLine ? maker.GetScrollPages(vaCenter, first, n)
                              : maker.GetPages(vaCenter, first, n);
        };
        const auto whole = range(1, count);
        ASSERT_EQ(whole->Count(), count);
        // Each case asks for count pages from first and expects pages pages starting at from. {9,
        // 4} gets only pages 9 and 10 of 10; {0, 2} is clipped to start at 1 and gives just one
        // page; a start past the end, or a count of 0, gives an empty list.
        const struct Case
        {
            int first;
            int count;
            int from; // the first page it gives, 1-based
            int pages;
        } cases[] = {{1, 4, 1, 4},  {5, 4, 5, 4}, {9, 4, 9, 2},
                     {11, 4, 0, 0}, {0, 2, 1, 1}, {3, 0, 0, 0}};
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.first << "+" << c.count);
            const auto pages = range(c.first, c.count);
            ASSERT_EQ(pages->Count(), c.pages);
            for (int i = 0; i < c.pages; ++i)
                EXPECT_EQ(*pages->Items(i), *whole->Items(c.from - 1 + i)) << i;
        }
    }
}

TEST(RtfMakerTest, PagedModeMeasuresTheLastPage)
{
    RtfMaker maker(false, true);
    // Four 16 px characters fit a 64 px line, so 40 characters make 10 lines; a 40 px high region
    // holds 2 lines, giving 5 pages.
    const int pages = maker.LoadRtf(Rtf(Chinese(40)), 64, 40, false); // 10 lines, 2 per page
    EXPECT_EQ(pages, 5);
    // The last page holds exactly two lines: twice the height of a text of one line.
    RtfMaker oneLine(false, true);
    ASSERT_EQ(oneLine.LoadRtf(Rtf(Chinese(4)), 64, 40, false), 1);
    ASSERT_GT(oneLine.TextHeight(), 0);
    // TextHeight measures the text on the last page, here two full lines.
    EXPECT_EQ(maker.TextHeight(), 2 * oneLine.TextHeight());
    EXPECT_LE(maker.TextHeight(), 40);
    const auto list = maker.GetPages(vaTop);
    EXPECT_EQ(list->Count(), pages);
    EXPECT_EQ(maker.GetPage(pages + 1, vaTop, true), nullptr);
    EXPECT_THROW(maker.GetPage(1, 7, true), Exception);
    // One line more puts a single line on the last page.
    ASSERT_EQ(maker.LoadRtf(Rtf(Chinese(44)), 64, 40, false), 6);
    EXPECT_EQ(maker.TextHeight(), oneLine.TextHeight());
}

TEST(RtfMakerTest, IsEmpty)
{
    struct Case
    {
        const char* name;
        bool singleLine;
        QString rtf;
        bool empty;
    };
    // In single-line mode, blanks and a \tab count as empty. In paged mode a single blank counts
    // as content, and only an empty body is empty.
    const Case cases[] = {
        {"blanks only, single line", true, Rtf(QStringLiteral("    \\tab  ")), true},
        {"text, single line", true, Rtf(QStringLiteral("  a ")), false},
        {"nothing, paged", false, Rtf(QString()), true},
        {"blank, paged", false, Rtf(QStringLiteral(" ")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RtfMaker maker(c.singleLine, false);
        maker.LoadRtf(c.rtf, 64, 16, false);
        EXPECT_EQ(maker.IsEmpty(), c.empty);
    }
}

TEST(RtfMakerTest, FileReloadsOnlyWhenNameOrTimeChanges)
{
    TempFolder folder;
    const QString path = folder.File(QStringLiteral("text.rtf"));
    WriteFile(path, Rtf(Chinese(4)).toLatin1());
    RtfMaker maker(true, false);
    EXPECT_EQ(maker.LoadFile(path, 16, 16, false), 4);
    EXPECT_EQ(maker.FileName(), path);

    // Same name and time: the new content is not read.
    const QDateTime stamp = QFileInfo(path).lastModified();
    WriteFile(path, Rtf(Chinese(8)).toLatin1());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    // The result is still 4 and not 8: with the name and time unchanged, the maker keeps its
    // earlier layout.
    EXPECT_EQ(maker.LoadFile(path, 16, 16, false), 4);

    // Touched: read again.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(stamp.addMSecs(10), QFileDevice::FileModificationTime));
    }
    // A time only 10 ms later is already a change, so the file is read again and gives 8 slices.
    EXPECT_EQ(maker.LoadFile(path, 16, 16, false), 8);

    // Plain text files are text.
    const QString plain = folder.File(QStringLiteral("text.txt"));
    WriteFile(plain, QByteArray("AB"));
    // The 500 px width fits "AB" in one slice; a file without an RTF header is read as plain text.
    EXPECT_EQ(maker.LoadFile(plain, 500, 16, false), 1);
    EXPECT_EQ(maker.Document().toPlainText(), QStringLiteral("AB"));
}

TEST(RtfMakerTest, UnreadableFileRaisesAndIsNotRemembered)
{
    QByteArray tooManyRows = "{\\rtf1 ";
    // The loop runs kMaxTableRows + 1 times, one row past the reader's bound.
    for (int row = 0; row <= RtfReader::kMaxTableRows; ++row)
        tooManyRows += "\\intbl x\\cell\\row ";
    const struct Case
    {
        const char* name;
        bool exists;
        QByteArray bytes;
    } cases[] = {
        {"a missing file", false, {}},
        {"a file whose tables are too large", true, tooManyRows + "}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const QString path = folder.File(QStringLiteral("text.rtf"));
        if (c.exists)
            WriteFile(path, c.bytes);
        RtfMaker maker(true, false);
        EXPECT_THROW(maker.LoadFile(path, 16, 16, false), Exception);
        // A failed load leaves no file name behind, so the next load of the same path is not
        // skipped as unchanged.
        EXPECT_TRUE(maker.FileName().isEmpty());
        WriteFile(path, Rtf(Chinese(2)).toLatin1());
        EXPECT_EQ(maker.LoadFile(path, 16, 16, false), 2);
    }
}

TEST(RtfMakerTest, YellowTextInDualColourComesOutYellow)
{
    TColorFilter filter;
    const QString yellow = Rtf(QStringLiteral("\\cf1\\b ") + Chinese(4), 24);

    filter.SetColorMode(2, 0); // dual colour, quantising
    RtfMaker dual(false, false, filter);
    ASSERT_EQ(dual.LoadRtf(yellow, 64, 16, false), 1);
    // In dual-colour mode the stored document carries pure blue where the yellow was, yet the
    // rendered page holds only black and yellow pixels.
    EXPECT_TRUE(QString::fromLatin1(RtfWriter::Write(&dual.Document()))
                    .contains(QStringLiteral("\\red0\\green0\\blue255")));
    const auto page = dual.GetPage(1, vaTop, true);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Colours(*page), (QSet<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 0)}));

    filter.SetColorMode(3, 0); // full colour: the text is left as it is
    RtfMaker full(false, false, filter);
    ASSERT_EQ(full.LoadRtf(yellow, 64, 16, false), 1);
    EXPECT_TRUE(QString::fromLatin1(RtfWriter::Write(&full.Document()))
                    .contains(QStringLiteral("\\red255\\green255\\blue0")));
    const auto fullPage = full.GetPage(1, vaTop, true);
    ASSERT_NE(fullPage, nullptr);
    EXPECT_TRUE(Colours(*fullPage).contains(qRgb(255, 255, 0)));
}

TEST(SafeRtfMakerTest, WorkerIsServedWhileAModalDialogRuns)
{
    // Every field starts at -1 or false, so a worker that never reaches a step leaves a visibly
    // wrong value.
    struct Result
    {
        int pages = -1;
        int slices = -1;
        int tail = -1;
        int textHeight = -1;
        bool sizesRight = false;
    } result;
    // This flag is atomic because the lambda on the other thread writes it while this thread reads
    // it afterwards.
    std::atomic<bool> madeOnUiThread{false};
    QThread* ui = QThread::currentThread();

    // Every SafeRtfMaker call here comes from the worker and must be served by the UI thread,
    // which meanwhile sits inside dialog.exec().
    QThread* worker = QThread::create([&] {
        SafeRtfMaker maker(true, true, TColorFilter());
        result.pages = maker.LoadRtf(Rtf(Chinese(21)), 64, 16, true);
        const auto pages = maker.GetScrollPages(vaCenter);
        result.slices = pages->Count();
        result.sizesRight = true;
        for (const TLedBitmap* page : *pages)
            result.sizesRight = result.sizesRight && page && page->size() == QSize(64, 16);
        result.tail = maker.GetTailWidth();
        result.textHeight = maker.GetTextHeight();
        // Send runs the lambda for the kGetTextHeight request; the lambda records whether that
        // happened on the UI thread.
        RtfMakerMessageHandler::GetRtfMakerMessageHandler().Send(
            RtfMakerMessageHandler::kGetTextHeight,
            [&] { madeOnUiThread = QThread::currentThread() == ui; });
    });
    QDialog dialog;
    // finished is emitted on the worker thread; the queued connection makes the accept run in the
    // dialog's own loop on the UI thread.
    QObject::connect(worker, &QThread::finished, &dialog, &QDialog::accept, Qt::QueuedConnection);
    // A zero timer starts the worker only once exec() is running its event loop, so the dialog is
    // already modal when the first request arrives.
    QTimer::singleShot(0, &dialog, [worker] { worker->start(); });
    QTimer::singleShot(60000, &dialog, &QDialog::reject); // a hang fails instead of blocking
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    worker->wait();
    delete worker;

    // Twenty-one characters of 16 px take 336 px, which needs 6 slices of 64 px (384 px); the tail
    // is 384 - 336 = 48.
    EXPECT_EQ(result.pages, 6);
    EXPECT_EQ(result.slices, 6);
    EXPECT_TRUE(result.sizesRight);
    EXPECT_EQ(result.tail, 6 * 64 - 21 * 16);
    EXPECT_EQ(result.textHeight, 0);
    EXPECT_TRUE(madeOnUiThread);
}

TEST(SafeRtfMakerTest, UiThreadCallsRunAtOnceAndErrorsReachTheCaller)
{
    // On the UI thread the calls are served at once, and an exception thrown while serving reaches
    // this caller.
    SafeRtfMaker maker(false, true, TColorFilter());
    EXPECT_EQ(maker.LoadRtf(Rtf(Chinese(4)), 64, 16, false), 1);
    EXPECT_GT(maker.GetTextHeight(), 0);
    TempFolder folder;
    EXPECT_THROW(maker.LoadFile(folder.File(QStringLiteral("none.rtf")), 64, 16, false),
                 Exception);
    // LastRequest shows that the failed LoadFile still went through the handler as kLoadFile.
    EXPECT_EQ(RtfMakerMessageHandler::GetRtfMakerMessageHandler().LastRequest(),
              int(RtfMakerMessageHandler::kLoadFile));
}
