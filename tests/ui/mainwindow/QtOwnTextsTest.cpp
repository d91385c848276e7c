// Qt's own dialogs speak the program's language: their buttons and labels from Qt's translation,
// the kinds of files and the dates from the default locale, whatever the system's locale is.
#include "ui/mainwindow/QtOwnTexts.h"

#include "tests/support/ShippedLanguage.h"
#include "tests/support/TempFolder.h"

#include <QColorDialog>
#include <QDate>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QAbstractProxyModel>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeView>

#include <gtest/gtest.h>

#include <optional>
#include <utility>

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

// What the file dialog's list shows, at the dialog's own size, of a file of 44,250 bytes
// (43.21 KiB) last written on 2026-12-16 at 14:15 and of a folder beside it: the file's date
// and size, the folder's kind, and each of those texts that its column (or the view's edge)
// cuts.
struct ListShown
{
    QString date;
    QString size;
    QString folderKind;
    QStringList cut;
};

ListShown FileListShown(const QString& folder)
{
    const QString name = folder + QStringLiteral("/dated.bin");
    QDir(folder).mkpath(QStringLiteral("pictures"));
    QFile file(name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(44250, 'x'));
    file.close();
    // Dated once the bytes are on the disk, so closing does not date it again.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 16), QTime(14, 15)),
                                 QFileDevice::FileModificationTime));
    file.close();
    QFileDialog dialog(nullptr, QString(), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    auto* files = dialog.findChild<QFileSystemModel*>();
    EXPECT_NE(files, nullptr);
    if (!files)
        return {};
    QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
    dialog.show();
    if (files->index(name).row() < 0 || files->fileInfo(files->index(name)).size() != 44250)
        loaded.wait();
    // The kinds' column is fitted once the folder is read.
    QCoreApplication::processEvents();
    const QAbstractProxyModel* list = dialog.proxyModel();
    EXPECT_NE(list, nullptr);
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    EXPECT_NE(view, nullptr);
    if (!list || !view)
        return {};
    const QModelIndex row = list->mapFromSource(files->index(name));
    const QModelIndex sub = list->mapFromSource(files->index(folder + QStringLiteral("/pictures")));
    ListShown shown{list->index(row.row(), 3, row.parent()).data().toString(),
                    list->index(row.row(), 1, row.parent()).data().toString(),
                    list->index(sub.row(), 2, sub.parent()).data().toString(),
                    {}};
    QHeaderView* header = view->header();
    for (const auto& [column, text] :
         {std::pair{1, shown.size}, std::pair{2, shown.folderKind}, std::pair{3, shown.date}}) {
        const int left = header->sectionViewportPosition(column);
        const int room =
            std::min(left + header->sectionSize(column), view->viewport()->width()) - left;
        // The view draws a cell's text inside a margin on either side.
        const int needed = view->fontMetrics().horizontalAdvance(text) + 6;
        if (needed > room)
            shown.cut << QStringLiteral("%1 needs %2 px, has %3").arg(text).arg(needed).arg(room);
    }
    return shown;
}

} // namespace

TEST_F(QtOwnTextsTest, TheFileDialogsListWritesDatesSizesAndKindsInTheProgramsLanguage)
{
    TempFolder folder;
    struct Case
    {
        const char* code;
        int systemLanguage;
        const char16_t* date;
        const char16_t* size;
        const char16_t* folderKind;
    };
    const Case cases[] = {
        {"zh-CN", 2052, u"2026/12/16 14:15", u"43.21 KiB", u"文件夹"},
        {"en", 1033, u"12/16/26 2:15 PM", u"43.21 KiB", u"Folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ShippedLanguage language(c.systemLanguage);
        QtOwnTexts::Use(QLatin1String(c.code));
        const ListShown shown = FileListShown(folder.Path());
        EXPECT_EQ(shown.date, QString::fromUtf16(c.date));
        EXPECT_EQ(shown.size, QString::fromUtf16(c.size));
        EXPECT_EQ(shown.folderKind, QString::fromUtf16(c.folderKind));
        // At the dialog's own size every column shows its whole text.
        EXPECT_TRUE(shown.cut.isEmpty()) << shown.cut.join(QStringLiteral("; ")).toStdString();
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
        int systemLanguage; // the shipped language file's, or 0 for the built-in texts
    };
    // English spells "colour" as the program's English texts do.
    const Case cases[] = {
        {"zh-CN", "zh_CN", u"取消", u"基本颜色(&B)", u"未知", u"2026年12月17日星期四", 2052},
        {"en", "en_US", u"Cancel", u"&Basic colours", u"unknown", u"Thursday, December 17, 2026",
         1033},
        // Back again: a switch takes away what the language before put in place.
        {"zh-CN", "zh_CN", u"取消", u"基本颜色(&B)", u"未知", u"2026年12月17日星期四", 2052},
        // The built-in texts are Chinese.
        {"", "zh_CN", u"取消", u"基本颜色(&B)", u"未知", u"2026年12月17日星期四", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::optional<ShippedLanguage> language;
        if (c.systemLanguage)
            language.emplace(c.systemLanguage);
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
