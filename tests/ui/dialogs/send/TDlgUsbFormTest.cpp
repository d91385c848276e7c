// The USB export dialog over drives an injected provider lists (temporary folders): the file
// system refused or taken, the settings pre-ticked from the screen's status bytes, a successful
// export and what it stores into the screen, a cancel while the build runs, closing refused
// while it runs, and the list following the provider.
#include "ui/dialogs/send/TDlgUsbForm.h"

#include "core/Exception.h"
#include "core/helpers/NowSource.h"
#include "tests/send/SendTestSupport.h"
#include "tests/support/FakeMessageBoxService.h"
#include "tests/ui/dialogs/StatusBarLines.h"
#include "tests/ui/frames/LanguageScope.h"
#include "ui/dialogs/send/TMakeDataThread.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QSemaphore>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using sendtest::Installation;
using sendtest::RunUntil;

QStringList FilesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Each test gets a fresh installation in a temporary folder, a screen built in it, two empty stick
// folders, a drive provider the test fills, and a fake message-box service. Members are built in
// declaration order, so the fixed clock is already in force when the installation and the screen
// are made.
class TDlgUsbFormTest : public ::testing::Test
{
protected:
    // Builds the screen named Hall from the installation's scan sets, then creates stick1 and
    // stick2 inside the installation folder. A folder that cannot be made stops the test before
    // any dialog is created.
    void SetUp() override
    {
        mScreen = sendtest::MakeScreen(mInstallation.Folder().Path(), QStringLiteral("Hall"),
                                       mInstallation.Config().ScanSets());
        mScreen->SetOnModified([](const void*) {});
        for (const char* name : {"stick1", "stick2"})
            ASSERT_TRUE(QDir().mkpath(Folder(name)));
    }

    // The drives' root paths are these folders, so every export in these tests writes into the
    // temporary installation.
    QString Folder(const char* name) const
    {
        return mInstallation.Folder().File(QString::fromLatin1(name));
    }

    // Labels the drive with its folder name in upper case, so stick1 becomes STICK1. Free space
    // defaults to 7 << 20 = 7340032 bytes, which the dialog shows as 7.00M.
    RemovableDrive Drive(const char* folder, const char* fileSystem, qint64 free = 7 << 20)
    {
        RemovableDrive drive;
        drive.RootPath = Folder(folder);
        drive.Label = QString::fromLatin1(folder).toUpper();
        drive.FileSystem = QString::fromLatin1(fileSystem);
        drive.FreeBytes = free;
        return drive;
    }

    // Connects to ExportFinished before calling Export, so a finish signal sent while Export runs
    // is not missed. Disconnects before returning because the lambda refers to the local
    // `finished`.
    bool ExportAndWait(TDlgUsbForm& dialog)
    {
        bool finished = false;
        const auto connection = QObject::connect(&dialog, &TDlgUsbForm::ExportFinished,
                                                 [&finished](int) { finished = true; });
        dialog.Export();
        // A refused export starts no thread and emits nothing to wait for, so it counts as done at
        // once. Otherwise events are pumped until the signal arrives, and the result is false if
        // RunUntil gives up.
        const bool done = !dialog.Thread() || RunUntil([&] { return finished; });
        QObject::disconnect(connection);
        return done;
    }

    // Freezes NowSource for the fixture's lifetime. This is why the status lines read 09:41:07 and
    // why the stored timing can be compared with NowSource::Now().
    NowSource::FixedScope mNow{QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7))};
    Installation mInstallation;
    // The fixture owns the screen and dialogs get a raw pointer to it, so every dialog is a local
    // that ends before the fixture.
    std::unique_ptr<TLedFactory> mScreen;
    // An open dialog sees SetDrives calls on this provider without being reopened, as the
    // drive-list test shows.
    ListedDriveProvider mDrives;
    FakeMessageBoxService mBoxes;
};

TEST_F(TDlgUsbFormTest, TheFileSystemDecidesWhetherTheExportStarts)
{
    struct Case
    {
        const char* fileSystem;
        bool exported;
        const char* warning;
    };
    // "vfat" and "VFAT" both export, so the file-system check ignores case. NTFS gets the FAT-only
    // warning and an empty file system gets the unrecognised warning.
    const Case cases[] = {
        {"vfat", true, nullptr},
        {"VFAT", true, nullptr},
        {"ntfs", false, "只能使用FAT或FAT32格式化的U盘！"},
        {"", false, "无法识别U盘的文件系统！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileSystem);
        // Each case starts from an empty stick1, so the file count and the emptiness check reflect
        // only this case.
        QDir(Folder("stick1")).removeRecursively();
        QDir().mkpath(Folder("stick1"));
        // Shown() must count only this case's messages, so the boxes recorded by earlier cases are
        // dropped.
        mBoxes.Clear();
        mDrives.SetDrives({Drive("stick1", c.fileSystem)});
        // The dialog is made after SetDrives, so this case's drive is listed and selected from the
        // start.
        TDlgUsbForm dialog(mScreen.get(), nullptr, &mDrives);
        ASSERT_TRUE(ExportAndWait(dialog));
        if (c.exported) {
            EXPECT_TRUE(mBoxes.Shown().isEmpty());
            EXPECT_EQ(dialog.Status(), TDlgUsbForm::StatusKind::Success);
            EXPECT_EQ(dialog.PromptText(), QStringLiteral("文件已成功导入到U盘。"));
            // A successful export writes six files into the stick's root.
            EXPECT_EQ(FilesOf(Folder("stick1")).size(), 6);
        } else {
            ASSERT_EQ(mBoxes.Shown().size(), 1);
            EXPECT_EQ(mBoxes.Last().text, QString::fromUtf8(c.warning));
            EXPECT_EQ(mBoxes.Last().icon, MessageBoxService::Icon::Warning);
            EXPECT_TRUE(FilesOf(Folder("stick1")).isEmpty());
            // A refused export produces no build result at all.
            EXPECT_EQ(dialog.LastResult(), nullptr);
        }
    }
}

TEST_F(TDlgUsbFormTest, TheDriveListFollowsTheProvider)
{
    TDlgUsbForm dialog(mScreen.get(), nullptr, &mDrives);
    // With no drives, the dialog reports failure with the no-stick prompt and disables Export.
    EXPECT_TRUE(dialog.ListedDrives().isEmpty());
    EXPECT_EQ(dialog.Status(), TDlgUsbForm::StatusKind::Failure);
    EXPECT_EQ(dialog.PromptText(), QStringLiteral("未找到U盘，请插入U盘！"));
    EXPECT_FALSE(dialog.findChild<QWidget*>(QStringLiteral("btnExport"))->isEnabled());

    // A stick plugged in while the dialog is open.
    mDrives.SetDrives({Drive("stick1", "vfat"), Drive("stick2", "ntfs", 1 << 30)});
    // The list follows the provider while the dialog is open. The first drive becomes selected and
    // the status is cleared.
    ASSERT_EQ(dialog.ListedDrives().size(), 2);
    EXPECT_EQ(dialog.SelectedDrive()->RootPath, Folder("stick1"));
    EXPECT_EQ(dialog.Status(), TDlgUsbForm::StatusKind::None);
    EXPECT_TRUE(dialog.findChild<QWidget*>(QStringLiteral("btnExport"))->isEnabled());
    auto* free = dialog.findChild<QLabel*>(QStringLiteral("txtUsbFreeSize"));
    auto* fileSystem = dialog.findChild<QLabel*>(QStringLiteral("txtUsbFileSystem"));
    // 7 << 20 bytes shows as 7.00M and 1 << 30 as 1.00G. The file system is shown in upper case.
    EXPECT_EQ(free->text(), QStringLiteral("7.00M"));
    EXPECT_EQ(fileSystem->text(), QStringLiteral("VFAT"));
    // Selecting index 1 switches both labels to the NTFS stick.
    dialog.SelectDrive(1);
    EXPECT_EQ(free->text(), QStringLiteral("1.00G"));
    EXPECT_EQ(fileSystem->text(), QStringLiteral("NTFS"));

    // The selected stick stays selected when another one goes.
    mDrives.SetDrives({Drive("stick2", "ntfs", 1 << 30)});
    // stick2 stays selected even though its index moves from 1 to 0 when stick1 leaves.
    EXPECT_EQ(dialog.SelectedDrive()->RootPath, Folder("stick2"));
    mDrives.SetDrives({});
    // An empty list leaves no selection, clears the free-space label and brings back the no-stick
    // prompt.
    EXPECT_EQ(dialog.SelectedDrive(), nullptr);
    EXPECT_TRUE(free->text().isEmpty());
    EXPECT_EQ(dialog.PromptText(), QStringLiteral("未找到U盘，请插入U盘！"));
}

TEST_F(TDlgUsbFormTest, TheSettingsThatDidNotReachTheCardArePreTickedAndStoredAfterSuccess)
{
    // A reference into the screen, so the checks after the export read what the dialog stored.
    TMonitorInfo& settings = mScreen->Settings();
    // With these values, the timing box and the on/off box (status 2) come up ticked, and the
    // brightness box (status 1) stays unticked.
    settings.SetTimingStatus(2);
    settings.SetBrightnessStatus(1);
    settings.SetOcStatus(2);
    // The dialog copies the brightness and the two times into its options. Only the times of day
    // are compared, not the dates.
    settings.DisplayInfo().SetBrightValue(7);
    settings.DisplayInfo().SetAutoOpenScreenTime(QDateTime(QDate(2000, 1, 1), QTime(6, 0, 0)));
    settings.DisplayInfo().SetAutoCloseScreenTime(QDateTime(QDate(2000, 1, 1), QTime(23, 0, 0)));
    mDrives.SetDrives({Drive("stick1", "vfat")});
    TDlgUsbForm dialog(mScreen.get(), nullptr, &mDrives);
    UsbExportOptions options = dialog.Options();
    EXPECT_TRUE(options.CheckTime);
    EXPECT_FALSE(options.CheckLight);
    EXPECT_TRUE(options.TimeOnOff);
    EXPECT_EQ(options.LightValue, 7);
    EXPECT_EQ(options.OnTime.time(), QTime(6, 0, 0));
    EXPECT_EQ(options.OffTime.time(), QTime(23, 0, 0));
    // The size label reads the screen made by MakeScreen: 64 points wide and 16 high.
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("txtMonitorSize"))->text(),
              QStringLiteral("屏宽 64 点 屏高 16 点"));

    // Ticks brightness with value 3 and moves the on time to 5:30. SetOptions puts these into the
    // dialog before the export.
    options.CheckLight = true;
    options.LightValue = 3;
    options.OnTime = QDateTime(QDate(2000, 1, 1), QTime(5, 30, 0));
    dialog.SetOptions(options);
    ASSERT_TRUE(ExportAndWait(dialog));
    ASSERT_EQ(dialog.Status(), TDlgUsbForm::StatusKind::Success)
        << dialog.PromptText().toStdString();
    // After success, the timing status keeps 2 and the brightness status also reads 2.
    EXPECT_EQ(settings.TimingStatus(), 2);
    EXPECT_EQ(settings.BrightnessStatus(), 2);
    EXPECT_EQ(settings.DisplayInfo().BrightValue(), 3);
    EXPECT_EQ(settings.DisplayInfo().AutoOpenScreenTime().time(), QTime(5, 30, 0));
    // The stored timing is the frozen clock's moment.
    EXPECT_EQ(settings.DisplayInfo().Timing(), NowSource::Now());
    // After the display files the three boxes are unticked.
    options = dialog.Options();
    // After a successful export, all three boxes read unticked.
    EXPECT_FALSE(options.CheckTime || options.CheckLight || options.TimeOnOff);
}

TEST_F(TDlgUsbFormTest, TheOutcomeReadsInItsColourAndStaysInTheStatusBar)
{
    struct Case
    {
        const char* name;
        bool fits; // the content fits the card
        bool failed;
        const char* line;
    } cases[] = {
        {"written", true, false, "09:41:07 Hall：导入U盘，成功"},
        {"too big", false, true, "09:41:07 Hall：导入U盘，失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Folder("stick1")).removeRecursively();
        QDir().mkpath(Folder("stick1"));
        // SetModels(0, true) makes the content too big for the card. The change lasts for the rest
        // of this test, so the too-big case is listed last.
        if (!c.fits)
            mInstallation.SetModels(0, true);
        mDrives.SetDrives({Drive("stick1", "vfat")});
        // Each case makes a fresh collector because exactly one line is expected per export.
        StatusBarLines statusBar;
        TDlgUsbForm dialog(mScreen.get(), nullptr, &mDrives);
        auto* prompt = dialog.findChild<QLabel*>(QStringLiteral("LabelPrompt"));
        auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("btnCancel"));
        ASSERT_TRUE(prompt && cancel);
        // Before the export the button reads as a cancel button; once nothing runs it carries the
        // close text with its &C accelerator.
        EXPECT_EQ(cancel->text(), QStringLiteral("取消"));
        ASSERT_TRUE(ExportAndWait(dialog));
        EXPECT_EQ(dialog.Status() == TDlgUsbForm::StatusKind::Failure, c.failed);
        // The prompt label's text colour is OutcomeRules' error colour on failure and its success
        // colour otherwise.
        EXPECT_EQ(prompt->palette().color(QPalette::WindowText),
                  c.failed ? OutcomeRules::ErrorColor() : OutcomeRules::SuccessColor());
        // Nothing runs any more: the button closes the dialog.
        EXPECT_EQ(cancel->text(), QStringLiteral("关闭(&C)"));
        // The status bar gets one pair per export: the time, screen and outcome text, plus a
        // failure flag.
        ASSERT_EQ(statusBar.Lines().size(), 1);
        EXPECT_EQ(statusBar.Lines()[0].first, QString::fromUtf8(c.line));
        EXPECT_EQ(statusBar.Lines()[0].second, c.failed);
    }
}

TEST_F(TDlgUsbFormTest, AFailedExportLeavesTheScreensSettings)
{
    // The content is too big for the card, so the build fails.
    mInstallation.SetModels(0, true);
    // OC status 2 pre-ticks the on/off box. The test unticks it, and the failed export must still
    // leave the status at 2.
    mScreen->Settings().SetOcStatus(2);
    mDrives.SetDrives({Drive("stick1", "vfat")});
    TDlgUsbForm dialog(mScreen.get(), nullptr, &mDrives);
    UsbExportOptions options = dialog.Options();
    options.TimeOnOff = false;
    dialog.SetOptions(options);
    ASSERT_TRUE(ExportAndWait(dialog));
    EXPECT_EQ(dialog.Status(), TDlgUsbForm::StatusKind::Failure);
    // The failure prompt for content that exceeds the card's remaining capacity.
    EXPECT_EQ(dialog.PromptText(), QStringLiteral("导入U盘失败，生成的内容大小超出卡得剩余容量。"));
    EXPECT_TRUE(FilesOf(Folder("stick1")).isEmpty());
    EXPECT_EQ(mScreen->Settings().OcStatus(), 2);
}

TEST_F(TDlgUsbFormTest, ACancelDuringTheBuildWritesNothingAndClosingWaitsForIt)
{
    mDrives.SetDrives({Drive("stick1", "vfat")});
    TDlgUsbForm dialog(mScreen.get(), nullptr, &mDrives);
    // A handshake: the build thread releases `built` and then blocks on `carryOn`. This holds it
    // between build and write while the test acts.
    QSemaphore built;
    QSemaphore carryOn;
    // OnBuilt blocks on `carryOn`, which only this test body releases. It must therefore run on
    // the build thread; on the GUI thread it would never return.
    dialog.SetJobSetup([&](UsbExportJob& job) {
        job.OnBuilt = [&] {
            built.release();
            carryOn.acquire();
        };
    });
    // The dialog is shown so that the later visibility checks can tell a refused close from an
    // accepted one.
    dialog.show();
    bool finished = false;
    // Connected before Export so that the finish signal cannot be missed.
    QObject::connect(&dialog, &TDlgUsbForm::ExportFinished, [&finished](int) { finished = true; });
    dialog.Export();
    ASSERT_NE(dialog.Thread(), nullptr);
    EXPECT_FALSE(dialog.Closable());
    EXPECT_EQ(dialog.Status(), TDlgUsbForm::StatusKind::Running);
    EXPECT_EQ(dialog.PromptText(), QStringLiteral("正在生成，请稍后..."));
    // Waits up to 60 seconds for the build to reach the hook, so a stuck build fails the test
    // instead of hanging it.
    ASSERT_TRUE(built.tryAcquire(1, 60000));

    // While the thread runs, both reject and close are refused and the dialog stays visible.
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.close());
    // While running, the button cancels instead of closing, and the dialog stays open.
    dialog.CancelClicked();
    EXPECT_TRUE(dialog.Cancelled());
    EXPECT_TRUE(dialog.isVisible());
    // Lets the held thread go on. It sees the cancel and writes nothing to the stick.
    carryOn.release();
    ASSERT_TRUE(RunUntil([&] { return finished; }));

    EXPECT_EQ(dialog.PromptText(), QStringLiteral("取消导入U盘。"));
    EXPECT_EQ(dialog.Status(), TDlgUsbForm::StatusKind::Failure);
    EXPECT_TRUE(FilesOf(Folder("stick1")).isEmpty());
    EXPECT_TRUE(dialog.Closable());
    // With the thread finished, the same button now closes the dialog.
    dialog.CancelClicked();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(TDlgUsbFormTest, AWriteFailureIsReportedWithTheFilesName)
{
    // Fails writing the fifth file, or putting the third in place after the old export was
    // cleared.
    class Failing : public UsbFileWriter
    {
    public:
        explicit Failing(bool inPlace) : mInPlace(inPlace) {}
        // Because of the short-circuit `&&`, mCount only counts calls of the method chosen by
        // mInPlace. Here that is the fifth WriteWhole.
        void WriteWhole(const QString& fileName, const QByteArray& bytes) override
        {
            if (!mInPlace && ++mCount == 5)
                throw Exception(QStringLiteral("磁盘已满"));
            UsbFileWriter::WriteWhole(fileName, bytes);
        }
        void Replace(const QString& from, const QString& to) override
        {
            // In in-place mode the third Replace throws, after two files were already put in
            // place.
            if (mInPlace && ++mCount == 3)
                throw Exception(QStringLiteral("设备已移除"));
            UsbFileWriter::Replace(from, to);
        }
        bool mInPlace;
        int mCount = 0;
    };
    struct Case
    {
        const char* name;
        bool inPlace;
        const char16_t* prompt;
        QStringList files;
    };
    // Writing fails on ALL.dcf, and the old ALL.rcf survives untouched. Putting files in place
    // fails on ALL.rcf after the old export was cleared, so only the two files already in place
    // (ALL.scf and ALL.scx) remain.
    const Case cases[] = {
        {"a file not written",
         false,
         u"导入U盘失败。\n文件 ALL.dcf 无法写入（磁盘已满）。U盘上原有的文件未改动。",
         {QStringLiteral("ALL.rcf")}},
        {"a file not put in place",
         true,
         u"导入U盘失败。\n文件 ALL.rcf 无法写入（设备已移除）。U盘上的内容不完整，请重新导入。",
         {QStringLiteral("ALL.scf"), QStringLiteral("ALL.scx")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the files left by the previous case, then writes an ALL.rcf holding "old" to
        // stand for an earlier export.
        for (const QString& name : FilesOf(Folder("stick1")))
            QFile::remove(Folder("stick1") + QLatin1Char('/') + name);
        sendtest::WriteFile(Folder("stick1") + QStringLiteral("/ALL.rcf"), "old");
        mDrives.SetDrives({Drive("stick1", "vfat")});
        TDlgUsbForm dialog(mScreen.get(), nullptr, &mDrives);
        // Copied out of the case so the setup stored in the dialog holds its own value.
        const bool inPlace = c.inPlace;
        dialog.SetJobSetup(
            [inPlace](UsbExportJob& job) { job.SetWriter(std::make_unique<Failing>(inPlace)); });
        ASSERT_TRUE(ExportAndWait(dialog));
        EXPECT_EQ(dialog.Status(), TDlgUsbForm::StatusKind::Failure);
        EXPECT_EQ(dialog.PromptText(), QString::fromUtf16(c.prompt));
        // FilesOf sorts by name, so the exact list of survivors is compared.
        EXPECT_EQ(FilesOf(Folder("stick1")), c.files);
    }
}

TEST_F(TDlgUsbFormTest, OverlappingRegionsAreRefusedBeforeTheBuild)
{
    // Moving the first program's second region to x = 16 makes the regions overlap. Export then
    // refuses at once: no thread, failure status, a non-empty prompt and no files.
    TRegionInfo* clock = mScreen->Programs().GetItem(0)->Regions().GetItem(1);
    clock->BaseInfo()->SetX(16);
    mDrives.SetDrives({Drive("stick1", "vfat")});
    TDlgUsbForm dialog(mScreen.get(), nullptr, &mDrives);
    dialog.Export();
    EXPECT_EQ(dialog.Thread(), nullptr);
    EXPECT_EQ(dialog.Status(), TDlgUsbForm::StatusKind::Failure);
    EXPECT_FALSE(dialog.PromptText().isEmpty());
    EXPECT_TRUE(FilesOf(Folder("stick1")).isEmpty());
}

} // namespace

namespace {

TEST(TDlgUsbFormLanguageTest, TheTextsFollowTheLanguage)
{
    // A bare screen and an empty provider are enough for the texts. The window title and the
    // export button share one text in both languages.
    LanguageScope language;
    TLedFactory screen;
    ListedDriveProvider drives;
    TDlgUsbForm dialog(&screen, nullptr, &drives);
    auto* exportButton = dialog.findChild<QPushButton*>(QStringLiteral("btnExport"));
    // The timer box's text is checked only in English and after the switch back.
    auto* timer = dialog.findChild<QCheckBox*>(QStringLiteral("chkTimeOnOff"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("导入U盘"));
    EXPECT_EQ(exportButton->text(), QStringLiteral("导入U盘"));
    language.Switch(QStringLiteral("en"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Export to USB"));
    EXPECT_EQ(exportButton->text(), QStringLiteral("Export to USB"));
    EXPECT_EQ(timer->text(), QStringLiteral("On/off timer:"));
    language.Switch(QStringLiteral("zh-CN"));
    EXPECT_EQ(timer->text(), QStringLiteral("定时开关屏："));
}

} // namespace
