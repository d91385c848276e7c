// The USB export without its window: the file-system check, the eight files written to a
// drive's root (the second word order and the copies beside the first), every "All." file of
// the root cleared and nothing else, a failed write leaving the old files, the capacity
// boundary, the display settings carried by a copy until the export succeeded; and once on a
// real FAT image, mounted in user space and read back with mtools.
#include "send/UsbExportJob.h"

#include "content/cardfiles/DCFBinaryFile.h"
#include "core/Exception.h"
#include "core/helpers/NowSource.h"
#include "tests/send/SendTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

using sendtest::Installation;

// Returns an empty array when the file cannot be opened, so a missing file and an empty file read
// the same; the checks compare against non-empty bytes or expect a file's absence through the
// listings instead.
QByteArray Read(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Regular files only, hidden ones included, sorted by name: folders never show up, and a temporary
// file left behind by a failed export would.
QStringList FilesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Fails the n-th file it is asked to write, or to put in place (counting from 1; 0: never).
class FailingWriter : public UsbFileWriter
{
public:
    // Two independent counters: failAt is matched against WriteWhole calls, failReplaceAt against
    // Replace calls. Since each counter is incremented before the comparison, the first call
    // counts as 1 and a limit of 0 never matches.
    explicit FailingWriter(int failAt, int failReplaceAt = 0)
        : mFailAt(failAt), mFailReplaceAt(failReplaceAt)
    {}
    void WriteWhole(const QString& fileName, const QByteArray& bytes) override
    {
        // The throw comes before delegating, so the failing file is never written; with failAt 5
        // the first four calls reach the real writer and the fifth stops the export.
        if (++mCount == mFailAt)
            throw Exception(QStringLiteral("设备上没有空间"));
        UsbFileWriter::WriteWhole(fileName, bytes);
    }
    void Replace(const QString& from, const QString& to) override
    {
        // Same counting for putting a written file in place under its final name: with
        // failReplaceAt 3 the first two renames succeed and the third throws without touching the
        // target.
        if (++mReplaced == mFailReplaceAt)
            throw Exception(QStringLiteral("设备已移除"));
        UsbFileWriter::Replace(from, to);
    }

private:
    int mFailAt;
    int mFailReplaceAt;
    int mCount = 0;
    int mReplaced = 0;
};

// Members are built in declaration order: the fixed clock first, then the installation (which
// points the install folders at its temporary folder), and the screen last in SetUp; destruction
// runs in reverse, so the screen goes before the installation clears the app path.
class UsbExportJobTest : public ::testing::Test
{
protected:
    // The screen's picture is written into the installation folder, so each test gets its own copy
    // that is removed along with the folder.
    void SetUp() override
    {
        mScreen = sendtest::MakeScreen(mInstallation.Folder().Path(), QStringLiteral("Hall"),
                                       mInstallation.Config().ScanSets());
        mScreen->SetOnModified([](const void*) {});
        // The drive is an ordinary empty folder; tests that need files on it write them before
        // running the job.
        ASSERT_TRUE(QDir().mkpath(Drive()));
    }

    // Inside the temporary folder, so every file the export writes or deletes stays within it.
    QString Drive() const { return mInstallation.Folder().File(QStringLiteral("stick")); }

    UsbExportJob::Input Prepare(const UsbExportOptions& options = {})
    {
        return UsbExportJob::Prepare(*mScreen, options, Drive());
    }

    // The files a build of the same screen makes, built apart from the job.
    struct Expected
    {
        QByteArray configuration, extension, first, second, display;
    };
    // Rebuilds the export's content independently of the job: the same snapshot, the same options
    // applied with the fixed clock (so time-dependent fields match), and both word orders from one
    // build. The configuration and scan extension come from the send job's helpers, the display
    // file from the snapshot's settings.
    Expected ExpectedFiles(const UsbExportOptions& options = {})
    {
        const ScreenSnapshot snapshot =
            ContentBuilder::TakeSnapshot(*mScreen, mInstallation.Config().ScanSets());
        UsbExportJob::ApplyOptions(snapshot->Settings(), options, NowSource::Now());
        ContentBuilder builder;
        // The first word order is the model's (BigEndianWords is true by default); the second
        // container is its opposite and fills the .rcx copy.
        const auto container = builder.Build(*snapshot, WordOrders{true, false});
        Expected expected;
        ScreenSendJob::Input scan = ScreenSendJob::Prepare(*mScreen);
        expected.configuration = ScreenSendJob::ConfigurationBytes(scan, snapshot->Settings());
        expected.extension = ScreenSendJob::ScanExtensionBytes(scan, snapshot->Settings());
        expected.first = container->MakeContainer(true);
        expected.second = container->MakeContainer(false);
        expected.display = DCFBinaryFile(&snapshot->Settings()).MakeBytes();
        return expected;
    }

    // Holds NowSource::Now() constant for the whole test, so a build here and the job's own build
    // see the same time.
    NowSource::FixedScope mNow{QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7))};
    Installation mInstallation;
    std::unique_ptr<TLedFactory> mScreen;
};

// The check ignores case ("vfat" and "VFAT" both pass); exFAT and a generic fuse block mount are
// refused, and an empty type name counts as unreadable rather than as not FAT.
TEST_F(UsbExportJobTest, OnlyFatFileSystemsAreTaken)
{
    struct Case
    {
        const char* name;
        UsbExportJob::FileSystemCheck check;
    };
    const Case cases[] = {
        {"vfat", UsbExportJob::FileSystemCheck::Fat},
        {"VFAT", UsbExportJob::FileSystemCheck::Fat},
        {"msdos", UsbExportJob::FileSystemCheck::Fat},
        {"FAT32", UsbExportJob::FileSystemCheck::Fat},
        {"fat", UsbExportJob::FileSystemCheck::Fat},
        {"ntfs", UsbExportJob::FileSystemCheck::NotFat},
        {"exfat", UsbExportJob::FileSystemCheck::NotFat},
        {"fuseblk", UsbExportJob::FileSystemCheck::NotFat},
        {"", UsbExportJob::FileSystemCheck::Unreadable},
    };
    for (const Case& c : cases) {
        // Names the failing row, since the loop would otherwise report only the expectation.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UsbExportJob::CheckFileSystem(QString::fromLatin1(c.name)), c.check);
    }
}

// The card reads every "All." file of the root: an earlier export's, a case variant of one and
// any other such file go. Only regular files directly in the root: folders, what lies in them
// and links (with what they point to) stay, and a link under a name the export writes is
// replaced by the file itself.
TEST_F(UsbExportJobTest, TheExportReplacesEveryAllFileOfTheRootAndNothingElse)
{
    const QString outside = mInstallation.Folder().File(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(outside));
    sendtest::WriteFile(outside + QStringLiteral("/All.keep"), "beside the drive");
    sendtest::WriteFile(outside + QStringLiteral("/precious"), "not on the drive");
    // Every name here starts with "all." in some mix of case, including the bare "All." with no
    // extension, so the whole set must be gone afterwards.
    for (const char* name : {"All.docx", "ALL.rcf", "all.SCF", "aLL.x", "ALL.sef", "All."})
        sendtest::WriteFile(Drive() + QLatin1Char('/') + QLatin1String(name), "old");
    // Near misses that must survive: no dot after "All", no extension at all, or a prefix before
    // "All.".
    const char* kept[] = {"readme.txt", "Allfile.txt", "ALL", "xAll.scf"};
    for (const char* name : kept)
        sendtest::WriteFile(Drive() + QLatin1Char('/') + QLatin1String(name), name);
    ASSERT_TRUE(QDir().mkpath(Drive() + QStringLiteral("/All.dir")));
    sendtest::WriteFile(Drive() + QStringLiteral("/All.dir/All.scf"), "in a folder");
    const auto link = [this](const QString& target, const char* name) {
        return QFile::link(target, Drive() + QLatin1Char('/') + QLatin1String(name));
    };
    // A link to a file outside the drive: the link itself stays, and its target must be neither
    // deleted nor overwritten.
    ASSERT_TRUE(link(outside + QStringLiteral("/All.keep"), "All.link"));
    ASSERT_TRUE(link(outside, "All.folderlink"));
    // A link under a name the export writes: afterwards it must be a regular file, and the file it
    // pointed to must keep its old bytes.
    ASSERT_TRUE(link(outside + QStringLiteral("/precious"), "ALL.scx"));

    UsbExportJob job(Prepare());
    const UsbExportJob::Result result = job.Run();
    ASSERT_EQ(result.Code, UsbExportJob::kWritten) << result.ErrorText.toStdString();

    // Without a scan extension six names are written, in this order: configuration, content and
    // display, each followed by its copy.
    const QStringList written{QStringLiteral("ALL.scf"), QStringLiteral("ALL.scx"),
                              QStringLiteral("ALL.rcf"), QStringLiteral("ALL.rcx"),
                              QStringLiteral("ALL.dcf"), QStringLiteral("ALL.dcx")};
    EXPECT_EQ(result.Written, written);
    // The root after the export: what was written plus everything that was not a regular "All."
    // file, while All.docx and the other old names are gone.
    QStringList expectedEntries = written;
    for (const char* name : kept)
        expectedEntries << QLatin1String(name);
    expectedEntries << QStringLiteral("All.dir") << QStringLiteral("All.link")
                    << QStringLiteral("All.folderlink");
    expectedEntries.sort();
    // System entries are included so that a dangling link or special file left in the root would
    // show up too.
    const QDir::Filters everything =
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    EXPECT_EQ(QDir(Drive()).entryList(everything, QDir::Name), expectedEntries);
    for (const char* name : kept)
        EXPECT_EQ(Read(Drive() + QLatin1Char('/') + QLatin1String(name)), QByteArray(name));
    EXPECT_EQ(Read(Drive() + QStringLiteral("/All.dir/All.scf")), "in a folder");
    EXPECT_TRUE(QFileInfo(Drive() + QStringLiteral("/All.link")).isSymLink());
    EXPECT_EQ(Read(outside + QStringLiteral("/All.keep")), "beside the drive");
    // The folder link was not followed: the folder it points to still holds exactly its two files.
    EXPECT_EQ(QDir(outside).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("All.keep"), QStringLiteral("precious")}));
    EXPECT_FALSE(QFileInfo(Drive() + QStringLiteral("/ALL.scx")).isSymLink());
    EXPECT_EQ(Read(outside + QStringLiteral("/precious")), "not on the drive");

    const Expected expected = ExpectedFiles();
    EXPECT_EQ(Read(Drive() + QStringLiteral("/ALL.scf")), expected.configuration);
    EXPECT_EQ(Read(Drive() + QStringLiteral("/ALL.scx")), expected.configuration);
    EXPECT_EQ(Read(Drive() + QStringLiteral("/ALL.rcf")), expected.first);
    EXPECT_EQ(Read(Drive() + QStringLiteral("/ALL.rcx")), expected.second);
    // Ensures the two word orders really differ; otherwise the .rcf and .rcx checks could not tell
    // a swap apart.
    EXPECT_NE(expected.first, expected.second);
    EXPECT_EQ(Read(Drive() + QStringLiteral("/ALL.dcf")), expected.display);
    EXPECT_EQ(Read(Drive() + QStringLiteral("/ALL.dcx")), expected.display);
    // Bytes counts each content once: the copies and the second word order are not added. With a
    // 100-byte configuration, 300-byte content and 50-byte display it would be 450.
    EXPECT_EQ(result.Bytes,
              expected.configuration.size() + expected.first.size() + expected.display.size());
}

TEST_F(UsbExportJobTest, AScanToolSetAddsTheScanExtensionTwice)
{
    // Index 1 is the scan tool's set, which has an .SEF; that is what makes the job write a scan
    // extension.
    mScreen->Settings().SetScanSetIndex(Installation::kExternalSetIndex,
                                        mInstallation.Config().ScanSets());
    UsbExportJob job(Prepare());
    const UsbExportJob::Result result = job.Run();
    ASSERT_EQ(result.Code, UsbExportJob::kWritten) << result.ErrorText.toStdString();
    // With the extension the full name list is written, the extension file included.
    EXPECT_EQ(result.Written, UsbExportJob::FileNames());
    const Expected expected = ExpectedFiles();
    // An empty extension would make both file checks below pass trivially.
    ASSERT_FALSE(expected.extension.isEmpty());
    EXPECT_EQ(Read(Drive() + QStringLiteral("/ALL.sef")), expected.extension);
    EXPECT_EQ(Read(Drive() + QStringLiteral("/ALL.sex")), expected.extension);
    // The extension is counted once, like the other contents.
    EXPECT_EQ(result.Bytes, expected.configuration.size() + expected.extension.size() +
                                expected.first.size() + expected.display.size());
}

TEST_F(UsbExportJobTest, AFailedWriteNamesItsFileAndLeavesTheOldFiles)
{
    // Every export name already exists with its own old bytes, plus an unrelated "All." file that
    // a successful export would delete.
    QStringList names = UsbExportJob::FileNames();
    names << QStringLiteral("All.docx");
    for (const QString& name : names)
        sendtest::WriteFile(Drive() + QLatin1Char('/') + name, "old " + name.toLatin1());
    const QStringList before = FilesOf(Drive());

    UsbExportJob job(Prepare());
    // The fifth WriteWhole call throws.
    job.SetWriter(std::make_unique<FailingWriter>(5));
    const UsbExportJob::Result result = job.Run();
    EXPECT_EQ(result.Code, UsbExportJob::kWriteFailed);
    // Without a scan extension the fifth file is the first display file.
    EXPECT_EQ(result.FailedFile, QStringLiteral("ALL.dcf"));
    EXPECT_EQ(result.ErrorText, QStringLiteral("设备上没有空间"));
    // The failure happened before anything on the drive changed, so nothing was cleared or renamed
    // and the drive counts as unchanged.
    EXPECT_FALSE(result.DriveChanged);
    // Same listing as before: nothing cleared, no new name, and no temporary file left over.
    EXPECT_EQ(FilesOf(Drive()), before);
    for (const QString& name : names)
        EXPECT_EQ(Read(Drive() + QLatin1Char('/') + name), "old " + name.toLatin1());
}

// Every file was written, the old export cleared, and the third could not be put in place:
// the failure says the drive changed, and no temporary file stays behind.
TEST_F(UsbExportJobTest, AFileThatCannotBePutInPlaceSaysTheDriveChanged)
{
    sendtest::WriteFile(Drive() + QStringLiteral("/All.docx"), "old");
    sendtest::WriteFile(Drive() + QStringLiteral("/readme.txt"), "kept");
    UsbExportJob job(Prepare());
    // Every write succeeds, and the third rename, counting configuration, its copy and then the
    // first content file, throws.
    job.SetWriter(std::make_unique<FailingWriter>(0, 3));
    const UsbExportJob::Result result = job.Run();
    EXPECT_EQ(result.Code, UsbExportJob::kWriteFailed);
    EXPECT_EQ(result.FailedFile, QStringLiteral("ALL.rcf"));
    EXPECT_EQ(result.ErrorText, QStringLiteral("设备已移除"));
    EXPECT_TRUE(result.DriveChanged);
    // Only the files that had been put in place are reported as written.
    EXPECT_EQ(result.Written, (QStringList{QStringLiteral("ALL.scf"), QStringLiteral("ALL.scx")}));
    // All.docx is already gone and the two placed files are present, so the drive really did
    // change; readme.txt is untouched.
    EXPECT_EQ(FilesOf(Drive()), (QStringList{QStringLiteral("ALL.scf"), QStringLiteral("ALL.scx"),
                                             QStringLiteral("readme.txt")}));
}

TEST_F(UsbExportJobTest, ContentOfTheCapacityIsWrittenAndOneByteMoreLeavesTheDriveUntouched)
{
    UsbExportJob::Input probe = Prepare();
    UsbExportJob sizing(std::move(probe));
    UsbExportJob::Result sized;
    // Builds without writing, only to learn the byte count the capacity is checked against.
    sizing.Build(sized);
    ASSERT_GT(sized.Bytes, 0);

    UsbExportJob::Input over = Prepare();
    // One byte below the build's size is refused before anything is written; at exactly the size
    // it fits. With a 5000-byte build, 4999 is too big and 5000 is written.
    over.CapacityBytes = sized.Bytes - 1;
    UsbExportJob tooBig(std::move(over));
    EXPECT_EQ(tooBig.Run().Code, UsbExportJob::kTooBig);
    EXPECT_TRUE(FilesOf(Drive()).isEmpty());

    UsbExportJob::Input exact = Prepare();
    exact.CapacityBytes = sized.Bytes;
    UsbExportJob fits(std::move(exact));
    EXPECT_EQ(fits.Run().Code, UsbExportJob::kWritten);
}

TEST_F(UsbExportJobTest, TheCardModelsCapacityIsTheLimit)
{
    // SetModels rewrites the card-model table and reloads it, so the next Prepare reads a capacity
    // of 0 KB, which any build exceeds.
    mInstallation.SetModels(0, true);
    EXPECT_EQ(UsbExportJob(Prepare()).Run().Code, UsbExportJob::kTooBig);
    mInstallation.SetModels(64, true);
    // The model's capacity in KB becomes bytes: 64 × 1024 = 65536.
    EXPECT_EQ(Prepare().CapacityBytes, 64 * 1024);
}

TEST_F(UsbExportJobTest, ACancelDuringTheBuildWritesNothing)
{
    UsbExportJob job(Prepare());
    // Cancelling from the hook that runs after the build stops the job before its first write.
    job.OnBuilt = [&job] { job.Cancel(); };
    EXPECT_EQ(job.Run().Code, UsbExportJob::kCancelled);
    EXPECT_TRUE(FilesOf(Drive()).isEmpty());
}

TEST_F(UsbExportJobTest, ADriveThatWentAwayIsReported)
{
    UsbExportJob::Input input = Prepare();
    // A root that does not exist is reported as a missing drive, not as a failed write.
    input.RootPath = Drive() + QStringLiteral("/gone");
    EXPECT_EQ(UsbExportJob(std::move(input)).Run().Code, UsbExportJob::kDriveMissing);
}

TEST_F(UsbExportJobTest, TheChosenSettingsGoIntoACopyAndTheDisplayFile)
{
    TMonitorInfo& settings = mScreen->Settings();
    // Non-zero statuses on the user's screen, so the test can tell whether the copy reset them.
    settings.SetOcStatus(2);
    settings.SetTimingStatus(1);
    const QDateTime open = settings.DisplayInfo().AutoOpenScreenTime();

    // Unticked timer: off at 03:00:00, on one second later.
    UsbExportJob::Input input = Prepare();
    // Prepare already holds a snapshot with the default options applied; its settings are what the
    // display file is made from.
    const TMonitorInfo& copy = input.Screen.Snapshot->Settings();
    EXPECT_EQ(copy.DisplayInfo().AutoCloseScreenTime(),
              QDateTime(QDate(2000, 1, 1), QTime(3, 0, 0)));
    EXPECT_EQ(copy.DisplayInfo().AutoOpenScreenTime(),
              QDateTime(QDate(2000, 1, 1), QTime(3, 0, 1)));
    EXPECT_EQ(copy.OcStatus(), 0);
    EXPECT_EQ(copy.TimingStatus(), 0);
    // The user's screen keeps its settings until an export succeeded.
    EXPECT_EQ(settings.OcStatus(), 2);
    EXPECT_EQ(settings.DisplayInfo().AutoOpenScreenTime(), open);

    // A default settings object with only the name and the two times set: the display file must be
    // byte for byte the one it produces.
    TMonitorInfo reference;
    reference.SetName(settings.Name());
    reference.DisplayInfo().SetAutoCloseScreenTime(QDateTime(QDate(2000, 1, 1), QTime(3, 0, 0)));
    reference.DisplayInfo().SetAutoOpenScreenTime(QDateTime(QDate(2000, 1, 1), QTime(3, 0, 1)));
    UsbExportJob job(std::move(input));
    ASSERT_EQ(job.Run().Code, UsbExportJob::kWritten);
    EXPECT_EQ(Read(Drive() + QStringLiteral("/ALL.dcf")), DCFBinaryFile(&reference).MakeBytes());

    // Ticked: the picked clock, brightness and times, each marked as not yet on the card.
    UsbExportOptions options;
    options.CheckTime = true;
    options.ManualTiming = true;
    options.Timing = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    options.CheckLight = true;
    options.AutoLight = true;
    options.LightValue = 9;
    options.TimeOnOff = true;
    options.OnTime = QDateTime(QDate(2000, 1, 1), QTime(7, 30, 0));
    options.OffTime = QDateTime(QDate(2000, 1, 1), QTime(22, 15, 0));
    // ApplyOptions takes the current time as an argument; here it is the fixture's fixed clock.
    UsbExportJob::ApplyOptions(reference, options, NowSource::Now());
    // Each ticked option sets its status to 2.
    EXPECT_EQ(reference.TimingStatus(), 2);
    EXPECT_EQ(reference.BrightnessStatus(), 2);
    EXPECT_EQ(reference.OcStatus(), 2);
    EXPECT_EQ(reference.DisplayInfo().Timing(), options.Timing);
    EXPECT_EQ(reference.DisplayInfo().BrightValue(), 9);
    EXPECT_TRUE(reference.DisplayInfo().AutoBright());
    EXPECT_TRUE(reference.DisplayInfo().EnableAutoOpenScreen());
    EXPECT_EQ(reference.DisplayInfo().AutoOpenScreenTime(), options.OnTime);
    EXPECT_EQ(reference.DisplayInfo().AutoCloseScreenTime(), options.OffTime);
    // With manual timing off, the card's clock is set to the now that was passed in.
    options.ManualTiming = false;
    UsbExportJob::ApplyOptions(reference, options, NowSource::Now());
    EXPECT_EQ(reference.DisplayInfo().Timing(), NowSource::Now());
}

// Once on a real FAT file system: an image made with mkfs.vfat, mounted in user space with
// fusefat, exported to, unmounted and read back with mtools as a card's reader would.
TEST_F(UsbExportJobTest, OnARealFatImageTheFilesReadBackAsBuilt)
{
    // mkfs.vfat often lives in an sbin folder that is not on a user's PATH, so those folders are
    // searched too.
    const QString mkfs = QStandardPaths::findExecutable(
        QStringLiteral("mkfs.vfat"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    const QString fusefat = QStandardPaths::findExecutable(QStringLiteral("fusefat"));
    const QString fusermount = QStandardPaths::findExecutable(QStringLiteral("fusermount"));
    if (fusefat.isEmpty() || fusermount.isEmpty() || mkfs.isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("mtype")).isEmpty())
        GTEST_SKIP() << "no fusefat, mkfs.vfat or mtools here: the FAT image test needs them";
    // Without the fuse device no user-space mount can work, so the test is skipped.
    if (!QFile::exists(QStringLiteral("/dev/fuse")))
        GTEST_SKIP() << "machine: no /dev/fuse here, so no FAT image can be mounted";
    const QString image = mInstallation.Folder().File(QStringLiteral("stick.img"));
    const QString mount = mInstallation.Folder().File(QStringLiteral("mnt"));
    ASSERT_TRUE(QDir().mkpath(mount));
    // Waits at most 60 s and kills the process on a timeout; success needs a normal exit with code
    // 0. Standard output is read only when the caller asks for it.
    auto run = [](const QString& program, const QStringList& arguments, QByteArray* out = nullptr) {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(60000)) {
            process.kill();
            return false;
        }
        if (out)
            *out = process.readAllStandardOutput();
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    };
    // Creates the image file itself with a FAT file system of 2048 blocks.
    ASSERT_TRUE(run(mkfs, {QStringLiteral("-C"), image, QStringLiteral("2048")}));
    // /dev/fuse is there and fusefat installed: a mount that fails is the tool's fault, a skip
    // that fails under CI.
    if (!run(fusefat, {QStringLiteral("-o"), QStringLiteral("rw+"), image, mount}))
        GTEST_SKIP() << "fusefat is installed but could not mount the image";
    // Unmounted however the test ends.
    struct Unmount
    {
        // The destructor runs whatever is stored here, so an assertion that ends the test early
        // still unmounts the image.
        std::function<void()> unmount;
        ~Unmount() { unmount(); }
    } unmount{[&] { QProcess::execute(fusermount, {QStringLiteral("-u"), mount}); }};
    // A file the card would read as part of its content, an earlier export's file under
    // another case, a user's file under a name the card never reads and one in a folder.
    sendtest::WriteFile(mount + QStringLiteral("/All.docx"), "letter");
    // On FAT this old name and the export's ALL.rcf name the same entry.
    sendtest::WriteFile(mount + QStringLiteral("/all.rcf"), "old content");
    sendtest::WriteFile(mount + QStringLiteral("/readme.txt"), "notes");
    ASSERT_TRUE(QDir().mkpath(mount + QStringLiteral("/All.dir")));
    sendtest::WriteFile(mount + QStringLiteral("/All.dir/All.scf"), "in a folder");

    UsbExportJob::Input input = Prepare();
    input.RootPath = mount;
    const UsbExportJob::Result result = UsbExportJob(std::move(input)).Run();
    // Unmounts before the result is checked, so the image is complete on disk before mtools reads
    // it.
    ASSERT_TRUE(run(fusermount, {QStringLiteral("-u"), mount}));
    // Already unmounted; the guard must not run fusermount a second time.
    unmount.unmount = [] {};
    ASSERT_EQ(result.Code, UsbExportJob::kWritten) << result.ErrorText.toStdString();

    QByteArray listing;
    // A bare listing of the image's root: one path per line.
    ASSERT_TRUE(run(QStringLiteral("mdir"),
                    {QStringLiteral("-b"), QStringLiteral("-i"), image, QStringLiteral("::")},
                    &listing));
    QStringList names;
    // "::/ALL.scf", and a folder with a slash after its name.
    for (const QByteArray& line : listing.split('\n'))
        if (!line.trimmed().isEmpty())
            names << QString::fromUtf8(line.trimmed())
                         .section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
    // Both lists are sorted without regard to case, but compared with it, so each name must come
    // back with exactly the case it was written in.
    names.sort(Qt::CaseInsensitive);
    QStringList expectedNames = result.Written;
    // All.docx and the old all.rcf are not listed: one was cleared, and the other was replaced by
    // ALL.rcf.
    expectedNames << QStringLiteral("readme.txt") << QStringLiteral("All.dir");
    expectedNames.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names, expectedNames);

    const Expected expected = ExpectedFiles();
    // Each export file with its expected bytes, plus the user's file and the file in a folder,
    // both of which must keep theirs.
    const std::pair<const char*, QByteArray> files[] = {
        {"ALL.scf", expected.configuration}, {"ALL.scx", expected.configuration},
        {"ALL.rcf", expected.first},         {"ALL.rcx", expected.second},
        {"ALL.dcf", expected.display},       {"ALL.dcx", expected.display},
        {"readme.txt", QByteArray("notes")}, {"All.dir/All.scf", QByteArray("in a folder")}};
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        QByteArray read;
        // mtype prints the file's content from the image to standard output; the path goes through
        // the image's root drive, "::".
        ASSERT_TRUE(run(QStringLiteral("mtype"),
                        {QStringLiteral("-i"), image, QStringLiteral("::") + QLatin1String(name)},
                        &read));
        EXPECT_EQ(read, bytes);
    }
}

} // namespace
