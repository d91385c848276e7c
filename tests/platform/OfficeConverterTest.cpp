// The office layer: Poppler's page count and rendering width against pdfinfo, and a machine
// without the office program.
#include "platform/office/OfficeConverter.h"
#include "platform/office/OfficePdfPages.h"

#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QHostAddress>
#include <QTcpServer>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// Three pages of 300 x 150 points: white with a black left half.
QString WriteThreePages(const TempFolder& folder)
{
    const QString path = folder.File(QStringLiteral("three.pdf"));
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(
        QPageSize(QSizeF(300, 150), QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    for (int i = 0; i < 3; ++i) {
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
    EXPECT_EQ(OfficePdfPages::PageCount(pdf), 3);
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (!pdfinfo.isEmpty()) {
        QProcess info;
        info.start(pdfinfo, {pdf});
        ASSERT_TRUE(info.waitForFinished(30000));
        const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                               .match(QString::fromUtf8(info.readAllStandardOutput()));
        ASSERT_TRUE(match.hasMatch());
        EXPECT_EQ(match.captured(1).toInt(), 3);
    }
    for (const int width : {200, 64, 301}) {
        SCOPED_TRACE(width);
        const QList<QImage> pages = OfficePdfPages::RenderAtWidth(pdf, width);
        ASSERT_EQ(pages.size(), 3);
        for (const QImage& page : pages) {
            ASSERT_EQ(page.width(), width);
            EXPECT_EQ(page.height(), (width + 1) / 2);
            EXPECT_EQ(page.pixel(width / 4, page.height() / 2), qRgb(0, 0, 0));
            EXPECT_EQ(page.pixel(width - 2, page.height() / 2), qRgb(255, 255, 255));
        }
    }
    EXPECT_TRUE(OfficePdfPages::RenderAtWidth(pdf, 0).isEmpty());

    const QString junk = folder.File(QStringLiteral("junk.pdf"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4 but nothing else");
    file.close();
    EXPECT_EQ(OfficePdfPages::PageCount(junk), -1);
    EXPECT_TRUE(OfficePdfPages::RenderAtWidth(junk, 100).isEmpty());
}

TEST(OfficeConverterTest, MissingOfficeIsReportedAndNothingRuns)
{
    TempFolder folder;
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", folder.Path().toUtf8()); // a search path without any office
    OfficeConverter::SetOfficeProgram(QString());
    QString reason;
    EXPECT_FALSE(OfficeConverter::IsAvailable(&reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("soffice"))) << reason.toStdString();
    OfficeConverter converter;
    const OfficeConversionResult result =
        converter.ConvertToPdf(folder.File(QStringLiteral("a.doc")), OfficeDocumentKind::Word,
                               QSizeF(225, 112), folder.Path());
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
    const auto writeScript = [](const QString& path, const QByteArray& body) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body);
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
    };
    writeScript(bin + QStringLiteral("/soffice"), "exit 0\n");
    writeScript(bin + QStringLiteral("/python"),
                "[ \"$1\" = -c ] && exit 0\necho \"$TMPDIR\" > '" + noted.toUtf8() +
                    "'\nexit 1\n");
    OfficeConverter::SetOfficeProgram(bin + QStringLiteral("/soffice"));
    ASSERT_EQ(OfficeConverter::PythonProgram(), bin + QStringLiteral("/python"));

    const QString fifo = folder.File(QStringLiteral("pipe.docx"));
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
    QDir().mkpath(folder.File(QStringLiteral("bin.docx")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder work;
        OfficeConverter converter;
        converter.SetTimeoutMs(20000);
        const OfficeConversionResult result =
            converter.ConvertToPdf(c.source, OfficeDocumentKind::Word, QSizeF(225, 112),
                                   work.Path());
        EXPECT_EQ(result.error, OfficeConversionError::Failed);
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
        EXPECT_EQ(QString::fromUtf8(tmp.readAll().trimmed()), work.File(QStringLiteral("tmp")));
    }
    OfficeConverter::SetOfficeProgram(QString());
}

// An HTML page linking a picture on a server: the conversion asks nothing of the network.
TEST(OfficeConverterTest, AConversionNeverReachesTheNetwork)
{
    QString reason;
    if (!OfficeConverter::IsAvailable(&reason))
        GTEST_SKIP() << "no office to convert with: " << reason.toStdString();
    if (!OfficeConverter::RunsWithoutNetwork())
        GTEST_SKIP() << "this system makes no network namespace (unshare --net): conversions "
                        "rely on the office's blocking of external links alone";
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    TempFolder folder;
    const QString page = folder.File(QStringLiteral("page.html"));
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("<html><body><p>Linked</p><img src=\"http://127.0.0.1:%1/a.png\">"
                                  "<img src=\"http://127.0.0.1:%1/b.png\"></body></html>")
                       .arg(server.serverPort())
                       .toUtf8());
    }
    TempFolder work;
    OfficeConverter converter;
    const OfficeConversionResult result =
        converter.ConvertToPdf(page, OfficeDocumentKind::Html, QSizeF(225, 112), work.Path());
    EXPECT_EQ(result.error, OfficeConversionError::None) << result.detail.toStdString();
    // A connection the office made waits in the listening socket's queue.
    EXPECT_FALSE(server.waitForNewConnection(200)) << "the office asked the server for a picture";
}

TEST(OfficeConverterTest, TheOfficeRunsWithAPrivateHomeInItsWorkFolder)
{
    // A stand-in office: its folder's "python" answers the bridge probe, then records the
    // home the run was given beside the document copy and fails.
    TempFolder folder;
    const auto write = [&](const QString& name, const QByteArray& text) {
        QFile file(folder.File(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    write(QStringLiteral("soffice"), "#!/bin/sh\nexit 1\n");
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
    const OfficeConversionResult result =
        converter.ConvertToPdf(folder.File(QStringLiteral("a.docx")), OfficeDocumentKind::Word,
                               QSizeF(225, 112), work);
    OfficeConverter::SetOfficeProgram(QString());
    EXPECT_EQ(result.error, OfficeConversionError::Failed);
    QFile env(work + QStringLiteral("/env.txt"));
    ASSERT_TRUE(env.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(env.readAll()).split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3);
    const QString home = work + QStringLiteral("/home");
    EXPECT_EQ(lines[0], home);
    EXPECT_EQ(lines[1], home + QStringLiteral("/.config"));
    EXPECT_EQ(lines[2], home + QStringLiteral("/.cache"));
    EXPECT_TRUE(QFileInfo(home).isDir());
}
