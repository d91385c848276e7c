// Office documents as region pages: the page size for a region, the extension lists, the
// cache (only successes, by name, time, size and region), pages at the region's width padded
// with white, a hung office ended by the time-out, and real conversions by the installed
// office (a three-page document checked with pdfinfo, a workbook's page and its saved text).
#include "render/office/TOfficeHandler.h"

#include "core/Exception.h"
#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/language/TLanguageHandler.h"
#include "platform/office/OfficeConverter.h"
#include "platform/office/OfficePdfPages.h"
#include "platform/text/TextDecoder.h"
#include "render/office/FileFilterConstants.h"
#include "tests/support/EventWait.h"
#include "tests/support/StandInProgram.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSemaphore>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

namespace {

const QString kGridWorkbook = QStringLiteral(DORVESSA_FIXTURES_DIR "/render/grid.xlsx");

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Writes PDF pages of a given size in points, each with a black band over its top quarter,
// the way the office would, and counts its runs.
class FakeConverter : public OfficeConverter
{
public:
    int conversions = 0;
    int pages = 2;
    QSizeF pagePoints{225, 112};
    bool fail = false;
    OfficeDocumentKind lastKind = OfficeDocumentKind::Word;
    QSizeF lastPageSize;

    OfficeConversionResult ConvertToPdf(const QString&, OfficeDocumentKind kind, QSizeF pageSize,
                                        const QString& workFolder,
                                        const std::atomic<bool>*) override
    {
        ++conversions;
        lastKind = kind;
        lastPageSize = pageSize;
        OfficeConversionResult result;
        if (fail) {
            result.error = OfficeConversionError::Failed;
            result.detail = QStringLiteral("the office could not open the document");
            return result;
        }
        result.outputFile = workFolder + QStringLiteral("/pages.pdf");
        WritePdf(result.outputFile, pages, pagePoints);
        return result;
    }

    static void WritePdf(const QString& path, int pages, QSizeF points)
    {
        QPdfWriter writer(path);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                writer.newPage();
            painter.fillRect(QRectF(0, 0, points.width(), points.height() / 4), Qt::black);
        }
    }
};

bool OfficeInstalled(QString& reason)
{
    return OfficeConverter::IsAvailable(&reason);
}

} // namespace

TEST(TOfficeHandlerTest, WordPageIsOneAndAHalfRegionsWideInPoints)
{
    struct Case
    {
        int width, height;
        int widthPixels, heightPixels, widthPoints, heightPoints;
    } cases[] = {
        {200, 100, 300, 150, 225, 112},
        {64, 32, 96, 48, 72, 36},
        {33, 17, 49, 25, 36, 18}, // odd: 33 + 16 = 49; 49 x 17 / 33 = 25.2; 36.75; 18.75
        {1, 1, 1, 1, 0, 0},
        {0, 16, 0, 0, 0, 0}, // a region without size has no page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const TOfficeHandler::PageSize size = TOfficeHandler::WordPageSize(c.width, c.height);
        EXPECT_EQ(size.widthPixels, c.widthPixels);
        EXPECT_EQ(size.heightPixels, c.heightPixels);
        EXPECT_EQ(size.widthPoints, c.widthPoints);
        EXPECT_EQ(size.heightPoints, c.heightPoints);
    }
}

TEST(TOfficeHandlerTest, ExtensionsAreComparedWholeAndWithoutCase)
{
    using namespace uFileFilterConstants;
    struct Case
    {
        const char* name;
        bool excel, html, word;
    } cases[] = {
        {"book.xls", true, false, false},    {"BOOK.XLSX", true, false, false},
        {"Book.XlSx", true, false, false},   {"page.HTM", false, true, false},
        {"page.html", false, true, false},   {"saved.MHT", false, true, false},
        {"letter.DOCX", false, false, true}, {"notes.rtf", false, false, true},
        {"README", false, false, false},     {"odd.ls", false, false, false},
        {"x.xlsx.bak", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(HasFilterExtension(kExcelFilter, name), c.excel);
        EXPECT_EQ(HasFilterExtension(kHtmlFilter, name), c.html);
        EXPECT_EQ(HasFilterExtension(kWordFilter, name), c.word);
    }
    EXPECT_EQ(FileFilter(1), QStringLiteral("*.bmp;*.jpg;*.gif;*.png;"));
    EXPECT_TRUE(FileFilter(0).isEmpty());
    EXPECT_TRUE(FileFilter(10).isEmpty());
}

TEST(TOfficeHandlerTest, DocumentKindFollowsTheExtension)
{
    TempFolder folder;
    struct Case
    {
        const char* name;
        OfficeDocumentKind kind;
        int pages; // the fake office lays out two pages
    } cases[] = {
        {"BOOK.XLSX", OfficeDocumentKind::Excel, 1},
        {"page.Htm", OfficeDocumentKind::Html, 1},
        {"letter.doc", OfficeDocumentKind::Word, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto converter = std::make_shared<FakeConverter>();
        TOfficeHandler handler(converter);
        handler.SetLayoutSize(200, 100);
        const QString path = folder.File(QString::fromUtf8(c.name));
        WriteFile(path, "content");
        handler.Open(path, -1);
        EXPECT_EQ(converter->lastKind, c.kind);
        EXPECT_EQ(handler.GetPageCount(), c.pages);
    }
    // An HTML page is one picture: both laid-out pages one below the other.
    auto converter = std::make_shared<FakeConverter>();
    TOfficeHandler html(converter);
    html.SetLayoutSize(200, 100);
    html.Open(folder.File(QStringLiteral("page.Htm")), -1);
    ASSERT_NE(html.GetPage(1), nullptr);
    EXPECT_EQ(html.GetPage(1)->size(), QSize(200, 200));
}

TEST(TOfficeHandlerTest, UnchangedFileConvertsOnceAndAChangeConvertsAgain)
{
    TempFolder folder;
    const QString path = folder.File(QStringLiteral("letter.docx"));
    WriteFile(path, "first");
    auto converter = std::make_shared<FakeConverter>();
    TOfficeHandler handler(converter);
    handler.SetLayoutSize(200, 100);

    handler.Open(path, -1);
    handler.Open(path, -1);
    EXPECT_EQ(converter->conversions, 1);
    EXPECT_EQ(handler.FileName(), path);
    EXPECT_EQ(handler.GetPageCount(), 2);

    WriteFile(path, "second, longer"); // changed within the same second
    handler.Open(path, -1);
    EXPECT_EQ(converter->conversions, 2);

    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                     QFileDevice::FileModificationTime));
    }
    handler.Open(path, -1);
    EXPECT_EQ(converter->conversions, 3);

    handler.SetLayoutSize(100, 50); // another region size needs other pages
    handler.Open(path, -1);
    EXPECT_EQ(converter->conversions, 4);
    EXPECT_EQ(handler.GetPage(1)->width(), 100);
}

TEST(TOfficeHandlerTest, FailureIsReportedByNameAndNotCached)
{
    TempFolder folder;
    const QString path = folder.File(QStringLiteral("broken.doc"));
    WriteFile(path, "not a document");
    auto converter = std::make_shared<FakeConverter>();
    converter->fail = true;
    TOfficeHandler handler(converter);
    handler.SetLayoutSize(64, 32);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        try {
            handler.Open(path, -1);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(path)) << e.Message().toStdString();
            EXPECT_EQ(handler.LastError(), e.Message());
        }
        EXPECT_EQ(converter->conversions, attempt);
        EXPECT_EQ(handler.GetPageCount(), 0);
        EXPECT_EQ(handler.GetPage(1), nullptr);
        EXPECT_TRUE(handler.FileName().isEmpty());
    }
    converter->fail = false;
    handler.Open(path, -1);
    EXPECT_EQ(handler.GetPageCount(), 2);
    EXPECT_TRUE(handler.LastError().isEmpty());
}

// Holds the conversion until the test lets it go.
class HeldConverter : public FakeConverter
{
public:
    std::atomic<bool> released{false};

    OfficeConversionResult ConvertToPdf(const QString& source, OfficeDocumentKind kind,
                                        QSizeF pageSize, const QString& workFolder,
                                        const std::atomic<bool>* cancel) override
    {
        while (!released)
            QThread::yieldCurrentThread();
        return FakeConverter::ConvertToPdf(source, kind, pageSize, workFolder, cancel);
    }
};

// Runs until cancelled, like an office stopped by the cancel flag; one slow to die ends only
// once `slowEnd` is released (or after a minute).
class CancelledConverter : public FakeConverter
{
public:
    std::atomic<bool> sawCancel{false};
    std::atomic<bool> ended{false};
    bool slowToEnd = false;
    QSemaphore slowEnd;

    OfficeConversionResult ConvertToPdf(const QString&, OfficeDocumentKind, QSizeF, const QString&,
                                        const std::atomic<bool>* cancel) override
    {
        while (!cancel || !cancel->load())
            QThread::yieldCurrentThread();
        sawCancel = true;
        if (slowToEnd)
            slowEnd.tryAcquire(1, kEventWaitMs);
        ended = true;
        OfficeConversionResult result;
        result.error = OfficeConversionError::Cancelled;
        result.detail = QStringLiteral("cancelled");
        return result;
    }
};

// The events an Open serves while it waits may delete the entry, the region or the project
// and with them the handler: the run is cancelled and the Open ends without touching it.
TEST(TOfficeHandlerTest, AHandlerDestroyedWhileItsOpenWaitsCancelsTheRun)
{
    TempFolder folder;
    const QString path = folder.File(QStringLiteral("letter.docx"));
    WriteFile(path, "x");
    auto converter = std::make_shared<CancelledConverter>();
    auto handler = std::make_unique<TOfficeHandler>(converter);
    handler->SetLayoutSize(64, 32);
    TOfficeHandler* raw = handler.get();
    QTimer::singleShot(0, [&handler] { handler.reset(); });
    try {
        raw->Open(path, -1);
        ADD_FAILURE() << "the open succeeded";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(path));
    }
    EXPECT_FALSE(handler);
    EXPECT_TRUE(converter->sawCancel);
}

// The stop of a deleted entry never holds the UI thread for long: a worker still ending after
// the cancel finishes on its own and is deleted once it has.
TEST(TOfficeHandlerTest, AStopDoesNotWaitForAWorkerSlowToEnd)
{
    TempFolder folder;
    const QString path = folder.File(QStringLiteral("letter.docx"));
    WriteFile(path, "x");
    auto converter = std::make_shared<CancelledConverter>();
    converter->slowToEnd = true;
    auto handler = std::make_unique<TOfficeHandler>(converter);
    handler->SetLayoutSize(64, 32);
    TOfficeHandler* raw = handler.get();
    bool stopped = false;
    bool endedBeforeTheStopReturned = true;
    QTimer::singleShot(0, [&] {
        handler.reset();
        stopped = true;
        // The worker ends only once released below: a stop that waited for it has seen it end.
        endedBeforeTheStopReturned = converter->ended;
        converter->slowEnd.release();
    });
    EXPECT_THROW(raw->Open(path, -1), Exception);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(endedBeforeTheStopReturned);
    // The worker holds the converter until it is deleted.
    QDeadlineTimer deadline(kEventWaitMs);
    while (converter.use_count() > 1 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(converter.use_count(), 1);
    EXPECT_TRUE(converter->ended);
}

// An entry deleted while its document waits for the office, busy with another one: the waiting
// run ends at once without starting an office, and the run ahead goes on.
TEST(TOfficeHandlerTest, ARunWaitingForTheOfficeEndsAtOnceWhenItsEntryGoes)
{
    if (OfficeConverter::PythonProgram().isEmpty())
        GTEST_SKIP() << "no Python with the office bridge";
    TempFolder folder;
    // An office driver that notes the document copy it was given and then hangs.
    const QString started = folder.File(QStringLiteral("started.txt"));
    const auto writeProgram = [&](const QString& name, const QByteArray& body) {
        ASSERT_TRUE(WriteStandInProgram(folder.File(name), "#!/bin/sh\n" + body));
    };
    writeProgram(QStringLiteral("soffice"), "exit 0\n");
    writeProgram(QStringLiteral("python"), "[ \"$1\" = -c ] && exit 0\necho \"$5\" >> '" +
                                               started.toUtf8() + "'\nexec sleep 120\n");
    OfficeConverter::SetOfficeProgram(folder.File(QStringLiteral("soffice")));
    const QString ahead = folder.File(QStringLiteral("ahead.docx"));
    const QString waiting = folder.File(QStringLiteral("waiting.docx"));
    WriteFile(ahead, "a");
    WriteFile(waiting, "b");
    const auto startedRuns = [&] {
        QFile file(started);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };

    const QString aheadWork = folder.File(QStringLiteral("ahead-work"));
    ASSERT_TRUE(QDir().mkpath(aheadWork));
    std::atomic<bool> cancelAhead{false};
    std::atomic<bool> aheadDone{false};
    OfficeConversionResult aheadResult;
    std::thread first([&] {
        OfficeConverter converter;
        converter.SetTimeoutMs(60000);
        aheadResult = converter.ConvertToPdf(ahead, OfficeDocumentKind::Word, QSizeF(72, 36),
                                             aheadWork, &cancelAhead);
        aheadDone = true;
    });
    QDeadlineTimer deadline(20000);
    while (!startedRuns().contains(aheadWork) && !deadline.hasExpired())
        QThread::msleep(10);
    if (!startedRuns().contains(aheadWork)) {
        cancelAhead = true;
        first.join();
        OfficeConverter::SetOfficeProgram(QString());
        FAIL() << "the office ahead never started: " << aheadResult.detail.toStdString();
    }

    // The waiting run's work folder shows when it has reached its turn's wait.
    const QString temp = folder.File(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(temp));
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.toUtf8());
    const auto runFolders = [&] {
        return QDir(temp).entryList({QStringLiteral("dorvessa-office-*")}, QDir::Dirs);
    };
    auto handler = std::make_unique<TOfficeHandler>();
    handler->SetLayoutSize(64, 32);
    TOfficeHandler* raw = handler.get();
    bool reachedTheWait = false;
    qint64 stopMs = -1;
    QTimer poll;
    QDeadlineTimer waitDeadline(20000);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const QStringList runs = runFolders();
        reachedTheWait =
            !runs.isEmpty() && QFileInfo::exists(temp + QLatin1Char('/') + runs.first() +
                                                 QStringLiteral("/OfficeDocument.py"));
        if (!reachedTheWait && !waitDeadline.hasExpired())
            return;
        poll.stop();
        QElapsedTimer clock;
        clock.start();
        handler.reset();
        stopMs = clock.elapsed();
    });
    poll.start(10);
    EXPECT_THROW(raw->Open(waiting, -1), Exception);
    qputenv("TMPDIR", oldTemp);

    EXPECT_TRUE(reachedTheWait);
    EXPECT_GE(stopMs, 0);
    // The run ahead holds the office for two minutes: a stop that waited for it, or for the
    // converter's time-out of a minute, would take that long.
    EXPECT_LT(stopMs, 20000);
    // The cancelled run itself has ended (its work folder is gone), not only the wait for it.
    QDeadlineTimer endDeadline(kEventWaitMs);
    while (!runFolders().isEmpty() && !endDeadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(runFolders().isEmpty());
    EXPECT_FALSE(aheadDone) << "the waiting run ended only with the conversion ahead";
    EXPECT_EQ(startedRuns().count(QLatin1Char('\n')), 1) << startedRuns().toStdString();
    cancelAhead = true;
    first.join();
    EXPECT_EQ(aheadResult.error, OfficeConversionError::Cancelled);
    OfficeConverter::SetOfficeProgram(QString());
}

TEST(TOfficeHandlerTest, OpenReachedWhileConvertingIsRefusedAndTheFirstOneFinishes)
{
    TempFolder folder;
    const QString path = folder.File(QStringLiteral("letter.docx"));
    WriteFile(path, "x");
    auto converter = std::make_shared<HeldConverter>();
    TOfficeHandler handler(converter);
    handler.SetLayoutSize(64, 32);
    bool refused = false;
    // Served by the events the first Open keeps flowing while it waits.
    QTimer::singleShot(0, [&] {
        try {
            handler.Open(path, -1);
        } catch (const Exception& e) {
            refused = e.Message().contains(path);
        }
        converter->released = true;
    });
    handler.Open(path, -1);
    EXPECT_TRUE(refused);
    EXPECT_EQ(converter->conversions, 1);
    EXPECT_EQ(handler.GetPageCount(), 2);
}

TEST(TOfficeHandlerTest, ShippedLanguageFilesNameTheFileInTheFailure)
{
    TempFolder base;
    ASSERT_TRUE(QDir().mkpath(base.File(QStringLiteral("Languages"))));
    const QDir shipped(QStringLiteral(DORVESSA_DATA_DIR "/Languages"));
    for (const QString& name : shipped.entryList(QDir::Files))
        ASSERT_TRUE(
            QFile::copy(shipped.filePath(name), base.File(QStringLiteral("Languages/") + name)));
    InstallFolders::SetAppPath(base.Path());
    const QString path = base.File(QStringLiteral("broken.doc"));
    WriteFile(path, "x");
    for (const int languageId : {1033, 2052}) {
        SCOPED_TRACE(languageId);
        TLanguageHandler language(languageId);
        auto converter = std::make_shared<FakeConverter>();
        converter->fail = true;
        TOfficeHandler handler(converter);
        handler.SetLayoutSize(64, 32);
        EXPECT_THROW(handler.Open(path, -1), Exception);
        EXPECT_TRUE(handler.LastError().contains(path)) << handler.LastError().toStdString();
        EXPECT_FALSE(handler.LastError().contains(QStringLiteral("%s")));
        if (languageId == 1033) {
            EXPECT_TRUE(handler.LastError().startsWith(QStringLiteral("The document")));
        }
    }
    InstallFolders::SetAppPath(QString());
}

TEST(TOfficeHandlerTest, PagesComeAtTheRegionWidthAndShortOnesArePaddedWhite)
{
    TempFolder folder;
    const QString path = folder.File(QStringLiteral("letter.docx"));
    WriteFile(path, "x");
    auto converter = std::make_shared<FakeConverter>();
    converter->pagePoints = QSizeF(225, 56); // half the region's proportions
    TOfficeHandler handler(converter);
    handler.SetLayoutSize(200, 100);
    handler.Open(path, -1);
    EXPECT_EQ(converter->lastPageSize, QSizeF(225, 112));
    ASSERT_EQ(handler.GetPageCount(), 2);
    const TLedBitmap* page = handler.GetPage(2);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->size(), QSize(200, 100));
    // Rendered 200 wide and 50 high: the band covers the top quarter of those 50 rows across
    // the whole width, and the padding below is white.
    EXPECT_EQ(page->pixel(0, 2), qRgb(0, 0, 0));
    EXPECT_EQ(page->pixel(199, 10), qRgb(0, 0, 0));
    EXPECT_EQ(page->pixel(100, 30), qRgb(255, 255, 255));
    EXPECT_EQ(page->pixel(100, 99), qRgb(255, 255, 255));
    EXPECT_EQ(handler.GetPage(0), nullptr);
    EXPECT_EQ(handler.GetPage(3), nullptr);
    EXPECT_EQ(handler.Page(1).size(), QSize(200, 100));

    // A page larger than the region keeps its size.
    converter->pagePoints = QSizeF(225, 450);
    handler.SetLayoutSize(200, 101);
    handler.Open(path, -1);
    EXPECT_EQ(handler.GetPage(1)->size(), QSize(200, 400));
}

// A suite of its own, named ...OfficeTest so that it carries the "office" label: the driver and
// its time-out take seconds. The time-out is long enough for the driver to start the office on
// a busy two-core machine, and the run ends within a bound of it.
TEST(TOfficeHandlerHungOfficeTest, EndsByTheTimeOutWithItsProcessesKilled)
{
    if (OfficeConverter::PythonProgram().isEmpty())
        GTEST_SKIP() << "no Python with the office bridge: the driver cannot start";
    TempFolder folder;
    const QString bin = folder.File(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString pidFile = folder.File(QStringLiteral("office.pid"));
    const QString fake = bin + QStringLiteral("/soffice");
    ASSERT_TRUE(WriteStandInProgram(fake, QByteArray("#!/bin/sh\necho $$ > '") + pidFile.toUtf8() +
                                              "'\nexec sleep 300\n"));
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ':' + oldPath);
    OfficeConverter::SetOfficeProgram(QString());
    ASSERT_EQ(OfficeConverter::OfficeProgram(), fake);

    const QString path = folder.File(QStringLiteral("letter.docx"));
    WriteFile(path, "x");
    TOfficeHandler handler;
    handler.SetLayoutSize(64, 32);
    constexpr int kTimeoutMs = 7500;
    handler.SetTimeoutMs(kTimeoutMs);
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(handler.Open(path, -1), Exception);
    const qint64 elapsed = clock.elapsed();
    qputenv("PATH", oldPath);
    EXPECT_GE(elapsed, kTimeoutMs);
    // Killed with its process group, the driver ends at once; the wait for it is bounded too.
    EXPECT_LT(elapsed, kTimeoutMs + 20000);
    EXPECT_TRUE(handler.LastError().contains(path));
    EXPECT_TRUE(handler.LastError().contains(QStringLiteral("7.5")))
        << handler.LastError().toStdString();
    EXPECT_EQ(handler.GetPageCount(), 0);

    // The office the driver started is gone (or only waits to be reaped).
    QFile pid(pidFile);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly)) << "the fake office never ran";
    const pid_t officePid = pid_t(pid.readAll().trimmed().toInt());
    ASSERT_GT(officePid, 0);
    QDeadlineTimer deadline(kEventWaitMs);
    bool gone = false;
    while (!gone && !deadline.hasExpired()) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(officePid));
        gone = !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
        if (!gone)
            QThread::msleep(20);
    }
    EXPECT_TRUE(gone) << "process " << officePid << " still runs";
}

TEST(TOfficeHandlerTest, StartUpCheckSaysWhyImportIsUnavailable)
{
    TempFolder folder;
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", folder.Path().toUtf8());
    OfficeConverter::SetOfficeProgram(QString());
    QString message;
    const bool available = TOfficeHandler::CheckOfficeImport(message);
    qputenv("PATH", oldPath);
    EXPECT_FALSE(available);
    EXPECT_TRUE(message.contains(QStringLiteral("soffice"))) << message.toStdString();
}

TEST(TOfficeHandlerTest, SaveExcelAsTextWritesOnlyInsideTheTemporaryFolder)
{
    TempFolder base;
    InstallFolders::SetAppPath(base.Path());
    const QString outside = base.File(QStringLiteral("precious.txt"));
    WriteFile(outside, "keep me");
    FakeConverter converter; // never asked: the path is refused first
    EXPECT_FALSE(TOfficeHandler::SaveExcelAsText(kGridWorkbook, outside, &converter));
    EXPECT_FALSE(TOfficeHandler::SaveExcelAsText(
        kGridWorkbook, InstallFolders::TempPath() + QStringLiteral("../precious.txt"), &converter));
    QFile kept(outside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
    InstallFolders::SetAppPath(QString());
}

TEST(TOfficeHandlerTest, UnicodeTextIsUtf16WithMarkTabsAndCrLf)
{
    const QByteArray utf8 = QString::fromUtf8("名称\tCount\n苹果\t3\n\"two\nlines\"\tx\n").toUtf8();
    const QByteArray bytes = TOfficeHandler::ToUnicodeText(utf8);
    ASSERT_GE(bytes.size(), 4);
    EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE", 2));
    EXPECT_EQ(bytes.mid(2, 2), QByteArray("\x0D\x54", 2)); // 名 U+540D, low byte first
    const QString text = TextDecoder::DecodeAuto(bytes);
    EXPECT_EQ(text, QString::fromUtf8("名称\tCount\r\n苹果\t3\r\n\"two\nlines\"\tx\r\n"));
}

// Real conversions by the installed office; each costs seconds, so each document is converted
// once and every check shares it.
class TOfficeHandlerOfficeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QString reason;
        if (!OfficeInstalled(reason))
            GTEST_SKIP() << "no office to convert with: " << reason.toStdString();
    }
};

// Keeps a copy of the PDF the office wrote, for the independent reader.
class KeepingConverter : public OfficeConverter
{
public:
    QString keepAs;
    int conversions = 0;

    OfficeConversionResult ConvertToPdf(const QString& sourceFile, OfficeDocumentKind kind,
                                        QSizeF pageSize, const QString& workFolder,
                                        const std::atomic<bool>* cancel) override
    {
        ++conversions;
        OfficeConversionResult result =
            OfficeConverter::ConvertToPdf(sourceFile, kind, pageSize, workFolder, cancel);
        if (result.Ok())
            QFile::copy(result.outputFile, keepAs);
        return result;
    }
};

TEST_F(TOfficeHandlerOfficeTest, ThreePageDocumentGivesThePagesPdfinfoCounts)
{
    TempFolder folder;
    const QString path = folder.File(QStringLiteral("Three.RTF"));
    WriteFile(path, "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 One\\page Two\\page "
                    "Three\\par}");
    auto converter = std::make_shared<KeepingConverter>();
    converter->keepAs = folder.File(QStringLiteral("kept.pdf"));
    TOfficeHandler handler(converter);
    handler.SetLayoutSize(200, 100);
    handler.Open(path, -1);
    EXPECT_EQ(handler.GetPageCount(), 3);
    for (int n = 1; n <= 3; ++n) {
        ASSERT_NE(handler.GetPage(n), nullptr);
        EXPECT_EQ(handler.GetPage(n)->size(), QSize(200, 100));
    }

    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (!pdfinfo.isEmpty()) {
        QProcess info;
        info.start(pdfinfo, {converter->keepAs});
        ASSERT_TRUE(info.waitForFinished(30000));
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
        ASSERT_TRUE(pages.hasMatch()) << out.toStdString();
        EXPECT_EQ(pages.captured(1).toInt(), handler.GetPageCount());
        const auto size =
            QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
                .match(out);
        ASSERT_TRUE(size.hasMatch()) << out.toStdString();
        EXPECT_NEAR(size.captured(1).toDouble(), 225.0, 0.5);
        EXPECT_NEAR(size.captured(2).toDouble(), 112.0, 0.5);
    }
    EXPECT_EQ(OfficePdfPages::PageCount(converter->keepAs), 3);

    handler.Open(path, -1); // unchanged: no second run of the office
    EXPECT_EQ(converter->conversions, 1);
}

TEST_F(TOfficeHandlerOfficeTest, WorkbookGivesOnePageAndItsActiveSheetAsText)
{
    TempFolder folder;
    const QString capitals = folder.File(QStringLiteral("GRID.XLSX"));
    ASSERT_TRUE(QFile::copy(kGridWorkbook, capitals));
    TOfficeHandler handler;
    handler.SetLayoutSize(96, 32);
    handler.Open(capitals, -1);
    ASSERT_EQ(handler.GetPageCount(), 1);
    const TLedBitmap* page = handler.GetPage(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->width(), 96);
    EXPECT_GE(page->height(), 32);
    bool inked = false;
    for (int y = 0; y < page->height() && !inked; ++y)
        for (int x = 0; x < page->width() && !inked; ++x)
            inked = qGray(page->pixel(x, y)) < 128;
    EXPECT_TRUE(inked) << "the sheet's page is blank";

    TempFolder base;
    InstallFolders::SetAppPath(base.Path());
    const QString target = InstallFolders::TempPath() + QStringLiteral("12345.txt");
    ASSERT_TRUE(TOfficeHandler::SaveExcelAsText(kGridWorkbook, target));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    InstallFolders::SetAppPath(QString());
    EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE", 2));
    // What the grid import reads: lines at CR LF, cells at TAB; the second sheet is not there.
    const QStringList lines =
        TextDecoder::DecodeAuto(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << TextDecoder::DecodeAuto(bytes).toStdString();
    EXPECT_EQ(
        lines[0].split(QLatin1Char('\t')),
        (QStringList{QString::fromUtf8("名称"), QStringLiteral("Count"), QStringLiteral("Note")}));
    EXPECT_EQ(lines[1].split(QLatin1Char('\t')),
              (QStringList{QString::fromUtf8("苹果"), QStringLiteral("3"), QString()}));
    EXPECT_EQ(lines[2].split(QLatin1Char('\t')),
              (QStringList{QStringLiteral("pear"), QStringLiteral("12"), QStringLiteral("ripe")}));
}
