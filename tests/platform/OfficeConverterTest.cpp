// The office layer: Poppler's page count and rendering width against pdfinfo, and a machine
// without the office program.
#include "platform/office/OfficeConverter.h"
#include "platform/office/OfficePdfPages.h"

#include "tests/support/TempFolder.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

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
