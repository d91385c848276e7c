// Qt's own dialogs speak the program's language: their buttons and labels from Qt's translation,
// the kinds of files and the dates from the default locale, whatever the system's locale is.
#include "ui/mainwindow/QtOwnTexts.h"

#include "tests/support/TempFolder.h"

#include <QColorDialog>
#include <QDate>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QAbstractProxyModel>
#include <QFileSystemModel>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Leaves Qt with the system's locale and its English texts, as a program that never chose.
class QtOwnTextsTest : public ::testing::Test
{
protected:
    void TearDown() override { QtOwnTexts::Use(QStringLiteral("C")); }
};

QString CancelText(QDialog& dialog)
{
    auto* box = dialog.findChild<QDialogButtonBox*>();
    return box && box->button(QDialogButtonBox::Cancel) ? box->button(QDialogButtonBox::Cancel)->text()
                                                        : QString();
}

QStringList LabelTexts(const QWidget& widget)
{
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        texts.append(label->text());
    return texts;
}

// The kind the file dialog's list gives a file whose content it cannot place.
QString KindOfAnUnknownFile(const QString& folder)
{
    QFile file(folder + QStringLiteral("/data.qq7"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x01\x02\x03\xfe\xff", 5);
    file.close();
    QFileDialog dialog(nullptr, QString(), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* model = dialog.findChild<QFileSystemModel*>();
    EXPECT_NE(model, nullptr);
    if (!model)
        return QString();
    const QModelIndex index = model->index(file.fileName());
    if (model->data(model->index(index.row(), 2, index.parent())).toString().isEmpty()) {
        QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        loaded.wait();
    }
    const QModelIndex row = model->index(file.fileName());
    return model->data(model->index(row.row(), 2, row.parent())).toString();
}

// The date and size the file dialog's list shows for a file of 2048 bytes (2.00 KiB) last
// written on 2026-12-16 at 09:41.
QStringList DateAndSizeShown(const QString& folder)
{
    const QString name = folder + QStringLiteral("/dated.bin");
    QFile file(name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2048, 'x'));
    file.close();
    // Dated once the bytes are on the disk, so closing does not date it again.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 16), QTime(9, 41)),
                                 QFileDevice::FileModificationTime));
    file.close();
    QFileDialog dialog(nullptr, QString(), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* files = dialog.findChild<QFileSystemModel*>();
    EXPECT_NE(files, nullptr);
    if (!files)
        return {};
    QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
    dialog.show();
    if (files->index(name).row() < 0 || files->fileInfo(files->index(name)).size() != 2048)
        loaded.wait();
    const QAbstractProxyModel* list = dialog.proxyModel();
    EXPECT_NE(list, nullptr);
    if (!list)
        return {};
    const QModelIndex row = list->mapFromSource(files->index(name));
    return {list->index(row.row(), 3, row.parent()).data().toString(),
            list->index(row.row(), 1, row.parent()).data().toString()};
}

} // namespace

TEST_F(QtOwnTextsTest, TheFileDialogsListWritesDatesAndSizesInTheProgramsLanguage)
{
    TempFolder folder;
    struct Case
    {
        const char* code;
        const char16_t* date;
        const char16_t* size;
    };
    const Case cases[] = {
        {"zh-CN", u"2026/12/16 09:41", u"2.00 KiB"},
        {"en", u"12/16/26 9:41 AM", u"2.00 KiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QtOwnTexts::Use(QLatin1String(c.code));
        EXPECT_EQ(DateAndSizeShown(folder.Path()),
                  (QStringList{QString::fromUtf16(c.date), QString::fromUtf16(c.size)}));
    }
}

TEST_F(QtOwnTextsTest, DialogsFollowTheProgramsLanguageAndItsSwitches)
{
    TempFolder folder;
    struct Case
    {
        const char* code;
        const char* locale;
        const char16_t* cancel;
        const char16_t* basicColours;
        const char16_t* unknownKind;
        const char16_t* longDate;
    };
    const Case cases[] = {
        {"zh-CN", "zh_CN", u"取消", u"基本颜色(&B)", u"未知", u"2026年12月17日星期四"},
        {"en", "en_US", u"Cancel", u"&Basic colors", u"unknown", u"Thursday, December 17, 2026"},
        // Back again: a switch takes away what the language before put in place.
        {"zh-CN", "zh_CN", u"取消", u"基本颜色(&B)", u"未知", u"2026年12月17日星期四"},
        // The built-in texts are Chinese.
        {"", "zh_CN", u"取消", u"基本颜色(&B)", u"未知", u"2026年12月17日星期四"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QtOwnTexts::Use(QLatin1String(c.code));
        EXPECT_EQ(QLocale().name(), QLatin1String(c.locale));
        EXPECT_EQ(QLocale().toString(QDate(2026, 12, 17), QLocale::LongFormat),
                  QString::fromUtf16(c.longDate));
        QColorDialog colours;
        EXPECT_EQ(CancelText(colours), QString::fromUtf16(c.cancel));
        EXPECT_TRUE(LabelTexts(colours).contains(QString::fromUtf16(c.basicColours)))
            << LabelTexts(colours).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(KindOfAnUnknownFile(folder.Path()), QString::fromUtf16(c.unknownKind));
    }
}
