// The office layer: Poppler's page count and rendering width against pdfinfo, a machine
// without the office program, and conversions that never reach a server their documents link.
#include "platform/office/OfficeConverter.h"
#include "platform/office/OfficePdfPages.h"

#include "tests/support/StandInProgram.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHostAddress>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

#include <sys/stat.h>

#include <atomic>
#include <iostream>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

namespace {

// A failed open records a fatal failure but only returns from this helper, so the calling test
// goes on to its own checks.
void WriteText(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// Three pages of 300 x 150 points: white with a black left half.
QString WriteThreePages(const TempFolder& folder)
{
    const QString path = folder.File(QStringLiteral("three.pdf"));
    QPdfWriter writer(path);
    // At 72 dots per inch one painter unit is one point, so the 300 x 150 page size and the
    // 150-wide rectangle are in the same units.
    writer.setResolution(72);
    // ExactMatch keeps the custom 300 x 150 size instead of letting Qt snap it to a nearby
    // standard paper size.
    writer.setPageSize(
        QPageSize(QSizeF(300, 150), QPageSize::Point, QString(), QPageSize::ExactMatch));
    // With no margins the painter's origin is the page corner, so the 150-point rectangle covers
    // exactly the left half.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    for (int i = 0; i < 3; ++i) {
        // A new page is started only between pages, so three passes give three pages and no empty
        // fourth.
        if (i > 0)
            writer.newPage();
        painter.fillRect(QRectF(0, 0, 150, 150), Qt::black);
    }
    return path;
}

} // namespace

TEST(OfficePdfPagesTest, CountsAndRendersPagesAtTheWantedWidth)
{
    TempFolder folder;
    const QString pdf = WriteThreePages(folder);
    // Poppler's count comes first; pdfinfo below only cross-checks it when the tool is installed.
    EXPECT_EQ(OfficePdfPages::PageCount(pdf), 3);
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (!pdfinfo.isEmpty()) {
        QProcess info;
        info.start(pdfinfo, {pdf});
        ASSERT_TRUE(info.waitForFinished(30000));
        // The number after "Pages:" in pdfinfo's report is compared with the same expected count
        // of three.
        const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                               .match(QString::fromUtf8(info.readAllStandardOutput()));
        ASSERT_TRUE(match.hasMatch());
        EXPECT_EQ(match.captured(1).toInt(), 3);
    }
    // The odd width 301 checks rounding: 301 / 2 = 150.5, so the expected height is (301 + 1) / 2
    // = 151; for 64 it is 32.
    for (const int width : {200, 64, 301}) {
        SCOPED_TRACE(width);
        const QList<QImage> pages = OfficePdfPages::RenderAtWidth(pdf, width);
        ASSERT_EQ(pages.size(), 3);
        for (const QImage& page : pages) {
            ASSERT_EQ(page.width(), width);
            // The page is twice as wide as tall, so the height is half the width rounded up by
            // integer arithmetic.
            EXPECT_EQ(page.height(), (width + 1) / 2);
            // Example at width 64: pixel (16, 16) lies in the black left half and pixel (62, 16)
            // in the white right half.
            EXPECT_EQ(page.pixel(width / 4, page.height() / 2), qRgb(0, 0, 0));
            EXPECT_EQ(page.pixel(width - 2, page.height() / 2), qRgb(255, 255, 255));
        }
    }
    // A zero width gives no images at all rather than empty ones.
    EXPECT_TRUE(OfficePdfPages::RenderAtWidth(pdf, 0).isEmpty());

    const QString junk = folder.File(QStringLiteral("junk.pdf"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A valid header with no body: the count must be -1 and rendering must give nothing.
    file.write("%PDF-1.4 but nothing else");
    file.close();
    EXPECT_EQ(OfficePdfPages::PageCount(junk), -1);
    EXPECT_TRUE(OfficePdfPages::RenderAtWidth(junk, 100).isEmpty());
}

TEST(OfficeConverterTest, MissingOfficeIsReportedAndNothingRuns)
{
    TempFolder folder;
    const QByteArray oldPath = qgetenv("PATH");
    // The folder holds no programs, so no office can be found through this search path.
    qputenv("PATH", folder.Path().toUtf8()); // a search path without any office
    // An empty program leaves the lookup to the search path set above.
    OfficeConverter::SetOfficeProgram(QString());
    QString reason;
    EXPECT_FALSE(OfficeConverter::IsAvailable(&reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("soffice"))) << reason.toStdString();
    OfficeConverter converter;
    const OfficeConversionResult result =
        converter.ConvertToPdf(folder.File(QStringLiteral("a.doc")), OfficeDocumentKind::Word,
                               QSizeF(225, 112), folder.Path());
    // Restored right after the conversion; only EXPECT checks run between the two, so nothing
    // returns early and skips this.
    qputenv("PATH", oldPath);
    EXPECT_EQ(result.error, OfficeConversionError::NotInstalled);
    EXPECT_TRUE(result.outputFile.isEmpty());
}

// The document is copied for the office only when it is a regular file (a FIFO or a device
// would block the copy for ever), and the office run gets the run's own temporary folder.
TEST(OfficeConverterTest, OnlyRegularFilesAreCopiedAndTheRunKeepsItsTemporaryFiles)
{
    TempFolder folder;
    // An office and a Python with the bridge that only note what they were given.
    const QString bin = folder.File(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString noted = folder.File(QStringLiteral("noted.txt"));
    // ASSERT inside the lambda only leaves the lambda, not the test.
    const auto writeScript = [](const QString& path, const QByteArray& body) {
        ASSERT_TRUE(WriteStandInProgram(path, "#!/bin/sh\n" + body));
    };
    writeScript(bin + QStringLiteral("/soffice"), "exit 0\n");
    // The python answers the "-c" bridge probe with success, then records the TMPDIR it was given
    // and exits 1, so each conversion fails once the run has started.
    writeScript(bin + QStringLiteral("/python"),
                "[ \"$1\" = -c ] && exit 0\necho \"$TMPDIR\" > '" + noted.toUtf8() + "'\nexit 1\n");
    OfficeConverter::SetOfficeProgram(bin + QStringLiteral("/soffice"));
    // The python beside the configured office is the one the converter picks.
    ASSERT_EQ(OfficeConverter::PythonProgram(), bin + QStringLiteral("/python"));

    const QString fifo = folder.File(QStringLiteral("pipe.docx"));
    // Opening this FIFO for reading would wait for a writer that never comes.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString document = folder.File(QStringLiteral("letter.docx"));
    {
        QFile file(document);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the letter");
    }
    struct Case
    {
        const char* what;
        QString source;
        bool copied;
    };
    const Case cases[] = {
        {"a FIFO", fifo, false},
        {"a device", QStringLiteral("/dev/zero"), false},
        {"a folder", folder.Path() + QStringLiteral("/bin.docx"), false},
        {"a regular file", document, true},
    };
    // The folder named like a document is made here; the case above only holds its path.
    QDir().mkpath(folder.File(QStringLiteral("bin.docx")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh work folder per case, so the copy check sees only this run's files.
        TempFolder work;
        OfficeConverter converter;
        converter.SetTimeoutMs(20000);
        const OfficeConversionResult result = converter.ConvertToPdf(
            c.source, OfficeDocumentKind::Word, QSizeF(225, 112), work.Path());
        EXPECT_EQ(result.error, OfficeConversionError::Failed);
        // The copy is expected at the top of the work folder as document.docx.
        QFile copy(work.File(QStringLiteral("document.docx")));
        if (!c.copied) {
            EXPECT_TRUE(result.detail.contains(QStringLiteral("not a regular file")))
                << result.detail.toStdString();
            EXPECT_FALSE(copy.exists());
            continue;
        }
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), QByteArray("the letter"));
        QFile tmp(noted);
        ASSERT_TRUE(tmp.open(QIODevice::ReadOnly));
        // The run's TMPDIR must be the "tmp" folder inside this case's work folder.
        EXPECT_EQ(QString::fromUtf8(tmp.readAll().trimmed()), work.File(QStringLiteral("tmp")));
    }
    // Cleared so later tests go back to searching for the office.
    OfficeConverter::SetOfficeProgram(QString());
}

namespace {

// An HTTP server on 127.0.0.1 that answers every request with a small style sheet and counts
// the connections made to it and the requests it read.
class CountingServer
{
public:
    CountingServer()
    {
        // Each new connection is taken at once by Accept on this thread's event loop.
        QObject::connect(&mServer, &QTcpServer::newConnection, [this] { Accept(); });
    }

    // Port 0 lets the system choose a free port, which Port reads back.
    bool Listen() { return mServer.listen(QHostAddress::LocalHost, 0); }
    quint16 Port() const { return mServer.serverPort(); }
    // A connection still waiting in the queue also counts, so a check made before the event loop
    // has run Accept still sees it.
    int Connections() const { return mConnections + (mServer.hasPendingConnections() ? 1 : 0); }
    const QStringList& Requests() const { return mRequests; }

private:
    void Accept()
    {
        // Takes every queued connection, since one signal can stand for several.
        while (QTcpSocket* socket = mServer.nextPendingConnection()) {
            ++mConnections;
            // With the socket as context, the handler goes away with the socket.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // Bytes are gathered per socket until the blank line that ends the request head,
                // which may arrive in several reads.
                QByteArray& head = mHeads[socket];
                head += socket->readAll();
                const qsizetype end = head.indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                // Only the request line is kept, for the failure message.
                mRequests << QString::fromLatin1(head.left(head.indexOf("\r\n")));
                mHeads.remove(socket);
                const QByteArray body = "p { color: #ff0000; }\n";
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/css\r\nConnection: "
                              "close\r\nContent-Length: " +
                              QByteArray::number(body.size()) + "\r\n\r\n" + body);
                // The answer says "Connection: close", so the server hangs up after one response.
                socket->disconnectFromHost();
            });
            // Each socket is freed once it has disconnected.
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    QTcpServer mServer;
    int mConnections = 0;
    QStringList mRequests;
    QHash<QTcpSocket*, QByteArray> mHeads;
};

// Converts on a worker thread while this thread serves the server's connections.
OfficeConversionResult ConvertServing(const QString& source, OfficeDocumentKind kind,
                                      const QString& workFolder)
{
    OfficeConversionResult result;
    std::atomic<bool> done{false};
    // The conversion runs on a worker thread because the server lives on this one; if this thread
    // blocked, a fetch of a linked file would never be answered.
    std::thread worker([&] {
        OfficeConverter converter;
        result = converter.ConvertToPdf(source, kind, QSizeF(225, 112), workFolder);
        // Set only after the result is stored, so the loop below never returns a half-written
        // result.
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    worker.join();
    // Handles whatever arrived during the last slice before the counts are read.
    QCoreApplication::processEvents();
    return result;
}

} // namespace

// Documents that link a style sheet, pictures and a frame on a server: whichever guard the
// system allows, the conversion asks nothing of it. Each guard is tried on its own, the
// weaker ones by limiting what the converter may use.
TEST(OfficeConverterNetworkOfficeTest, AConversionNeverReachesTheNetwork)
{
    QString reason;
    // Skipped rather than failed on machines without an office.
    if (!OfficeConverter::IsAvailable(&reason))
        GTEST_SKIP() << "no office to convert with: " << reason.toStdString();
    CountingServer server;
    ASSERT_TRUE(server.Listen());
    // Every link below points at the counting server's chosen port.
    const QString at = QStringLiteral("http://127.0.0.1:%1").arg(server.Port());
    TempFolder folder;
    const QString page = folder.File(QStringLiteral("page.html"));
    // Each link is a separate way to fetch from the server: a linked sheet, an @import, a body
    // background, an image, a CSS background and a frame.
    WriteText(page, QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"%1/s.css\">"
                                   "<style>@import url(\"%1/i.css\");</style></head>"
                                   "<body background=\"%1/bg.png\"><p>Linked</p>"
                                   "<img src=\"%1/a.png\"><div style=\"background-image:"
                                   "url(%1/u.png)\">x</div><iframe src=\"%1/f.html\"></iframe>"
                                   "</body></html>")
                        .arg(at));
    const QString letter = folder.File(QStringLiteral("letter.rtf"));
    // The RTF letter pulls in a picture from the server through an INCLUDEPICTURE field.
    WriteText(letter, QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0 Linked:\\par"
                                     "{\\field{\\*\\fldinst INCLUDEPICTURE \"%1/w.png\" \\\\d}"
                                     "{\\fldrslt }}\\par}")
                          .arg(at));

    // Lower enum values are stronger guards, so a guard that compares below this one is not
    // available here.
    const OfficeNetworkGuard strongest = OfficeConverter::NetworkGuard();
    // The later tests get every guard back, whatever happens here.
    struct RestoreGuards
    {
        // Limiting to Namespace, the strongest guard, lifts the limit again for the tests that
        // follow.
        ~RestoreGuards() { OfficeConverter::LimitNetworkGuard(OfficeNetworkGuard::Namespace); }
    } restore;
    for (const OfficeNetworkGuard guard :
         {OfficeNetworkGuard::Namespace, OfficeNetworkGuard::SocketFilter,
          OfficeNetworkGuard::None}) {
        SCOPED_TRACE(testing::Message() << "guard " << int(guard));
        // Guards stronger than the system gives are reported and skipped, not failed.
        if (guard < strongest) {
            std::cout << "this system does not give office runs guard " << int(guard) << "\n";
            continue;
        }
        // Each weaker guard is forced by limiting the converter, and read back to confirm it is in
        // force.
        OfficeConverter::LimitNetworkGuard(guard);
        ASSERT_EQ(OfficeConverter::NetworkGuard(), guard);
        for (const auto& [document, kind] : {std::pair{page, OfficeDocumentKind::Html},
                                             std::pair{letter, OfficeDocumentKind::Word}}) {
            SCOPED_TRACE(document.toStdString());
            TempFolder work;
            const int before = server.Connections();
            const OfficeConversionResult result = ConvertServing(document, kind, work.Path());
            EXPECT_EQ(result.error, OfficeConversionError::None) << result.detail.toStdString();
            EXPECT_GT(OfficePdfPages::PageCount(result.outputFile), 0);
            // An unchanged count means no connection was made under this guard; the request lines
            // show what was fetched if one was.
            EXPECT_EQ(server.Connections(), before)
                << server.Requests().join(QStringLiteral(", ")).toStdString();
        }
    }
}

TEST(OfficeConverterTest, TheOfficeRunsWithAPrivateHomeInItsWorkFolder)
{
    // A stand-in office: its folder's "python" answers the bridge probe, then records the
    // home the run was given beside the document copy and fails.
    TempFolder folder;
    const auto write = [&](const QString& name, const QByteArray& text) {
        ASSERT_TRUE(WriteStandInProgram(folder.File(name), text));
    };
    write(QStringLiteral("soffice"), "#!/bin/sh\nexit 1\n");
    // The python writes HOME, XDG_CONFIG_HOME and XDG_CACHE_HOME, one per line, beside its fifth
    // argument, which the test expects to be inside the work folder.
    write(QStringLiteral("python"),
          "#!/bin/sh\n"
          "if [ \"$1\" = \"-c\" ]; then exit 0; fi\n"
          "printf '%s\\n%s\\n%s\\n' \"$HOME\" \"$XDG_CONFIG_HOME\" \"$XDG_CACHE_HOME\" "
          "> \"$(dirname \"$5\")/env.txt\"\n"
          "exit 1\n");
    write(QStringLiteral("a.docx"), "not a document");
    const QString work = folder.File(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(work));
    OfficeConverter::SetOfficeProgram(folder.File(QStringLiteral("soffice")));
    OfficeConverter converter;
    const OfficeConversionResult result = converter.ConvertToPdf(
        folder.File(QStringLiteral("a.docx")), OfficeDocumentKind::Word, QSizeF(225, 112), work);
    OfficeConverter::SetOfficeProgram(QString());
    EXPECT_EQ(result.error, OfficeConversionError::Failed);
    QFile env(work + QStringLiteral("/env.txt"));
    ASSERT_TRUE(env.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(env.readAll()).split(QLatin1Char('\n'));
    // Three lines each ending in a newline split into four parts, the last one empty, hence "at
    // least three".
    ASSERT_GE(lines.size(), 3);
    const QString home = work + QStringLiteral("/home");
    EXPECT_EQ(lines[0], home);
    EXPECT_EQ(lines[1], home + QStringLiteral("/.config"));
    EXPECT_EQ(lines[2], home + QStringLiteral("/.cache"));
    // The private home is made inside the work folder and is still there after the run.
    EXPECT_TRUE(QFileInfo(home).isDir());
}
