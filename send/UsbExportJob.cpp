// The USB export, step by step.
#include "send/UsbExportJob.h"

#include "content/cardfiles/DCFBinaryFile.h"
#include "content/cardfiles/RCFBinaryFile.h"
#include "core/Exception.h"
#include "core/cardfiles/CardFileKinds.h"
#include "core/helpers/NowSource.h"
#include "core/log/TLogHandler.h"
#include "core/settings/SettingStatus.h"
#include "model/project/TLedFactory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>
#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The index is the file's place in the list passed to WriteFiles, so index 3 gives "~DVUSB3.TMP".
// These names never start with "All.", so ClearOldFiles never deletes a temporary file that is
// waiting to be renamed.
QString TemporaryName(int index) { return QStringLiteral("~DVUSB%1.TMP").arg(index); }

// This reads errno, so it must be called right after the failing system call, before any other
// call can change errno. Off Unix it returns an empty text.
QString OsError()
{
#ifdef Q_OS_UNIX
    return QString::fromLocal8Bit(std::strerror(errno));
#else
    return QString();
#endif
}

// A name of the old export: "All." and anything after it, in any case.
bool IsExportName(const QString& name)
{
    // "ALL.ccf" and "all.x" match. "All" and "Allx.ccf" do not, because the dot is part of the
    // prefix.
    return name.startsWith(QStringLiteral("All."), Qt::CaseInsensitive);
}

} // namespace

// A short write or a failed flush raises at once. On Unix, fsync pushes the bytes to the device
// before the caller renames anything. close can still fail on buffered data, so the error is
// checked again after it.
void UsbFileWriter::WriteWhole(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw Exception(file.errorString());
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0)
        throw Exception(OsError());
#endif
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw Exception(file.errorString());
}

// The error_code overload of rename does not throw, so its message is turned into an Exception
// here. The paths go through UTF-16 so that names outside the local 8-bit encoding survive.
void UsbFileWriter::Replace(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()),
                            std::filesystem::path(to.toStdU16String()), error);
    if (error)
        throw Exception(QString::fromLocal8Bit(error.message().c_str()));
}

// Both a folder that cannot be opened and a failed fsync are ignored, because the sync is only
// best effort. On other systems this does nothing.
void UsbFileWriter::SyncFolder(const QString& folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

// Each kind in kOnUsbDrive gives two names, its file then its copy. The scan extension's names are
// listed even though Build leaves that kind out when the screen has no scan extension.
QStringList UsbExportJob::FileNames()
{
    QStringList names;
    for (const CardFileKind* kind : CardFileKinds::kOnUsbDrive)
        names << kind->UsbFileName() << kind->UsbCopyFileName();
    return names;
}

UsbExportJob::FileSystemCheck UsbExportJob::CheckFileSystem(const QString& fileSystem)
{
    // The name is trimmed and lowered first, so " VFAT\n" gives Fat, "ntfs" gives NotFat, and an
    // empty or all-blank name gives Unreadable.
    const QString name = fileSystem.trimmed().toLower();
    if (name.isEmpty())
        return FileSystemCheck::Unreadable;
    if (name == QStringLiteral("vfat") || name == QStringLiteral("msdos") ||
        name == QStringLiteral("fat") || name == QStringLiteral("fat32"))
        return FileSystemCheck::Fat;
    return FileSystemCheck::NotFat;
}

void UsbExportJob::ApplyOptions(TMonitorInfo& settings, const UsbExportOptions& options,
                                const QDateTime& now)
{
    TDisplayInfo& display = settings.DisplayInfo();
    // Each ticked option sets its status byte to kFailed and each unticked one sets it to 0.
    // InitialOptions reads kFailed back as ticked, so these settings reopen the dialog with the
    // same boxes ticked.
    if (options.CheckTime) {
        settings.SetTimingStatus(SettingStatus::kFailed);
        // The picked moment is used only when ManualTiming is set and the picked value is valid.
        // If ManualTiming is set but Timing is invalid, `now` is used instead.
        display.SetTiming(options.ManualTiming && options.Timing.isValid() ? options.Timing : now);
    } else {
        settings.SetTimingStatus(0);
    }
    if (options.CheckLight) {
        display.SetAutoBright(options.AutoLight);
        settings.SetBrightnessStatus(SettingStatus::kFailed);
        display.SetBrightValue(options.LightValue);
    } else {
        settings.SetBrightnessStatus(0);
    }
    if (options.TimeOnOff) {
        display.SetEnableAutoOpenScreen(true);
        display.SetEnableAutoCloseScreen(true);
        display.SetAutoCloseScreenTime(options.OffTime);
        display.SetAutoOpenScreenTime(options.OnTime);
        settings.SetOcStatus(SettingStatus::kFailed);
    } else {
        // Unticked, the close and open times become 03:00:00 and 03:00:01. The two enable flags
        // are left as they were, not cleared.
        const QDateTime off(QDate(2000, 1, 1), QTime(3, 0, 0));
        display.SetAutoCloseScreenTime(off);
        display.SetAutoOpenScreenTime(off.addSecs(1));
        settings.SetOcStatus(0);
    }
}

UsbExportOptions UsbExportJob::InitialOptions(const TMonitorInfo& settings)
{
    const TDisplayInfo& display = settings.DisplayInfo();
    UsbExportOptions options;
    options.CheckTime = settings.TimingStatus() == SettingStatus::kFailed;
    // InitialOptions never starts in manual timing, so the clock defaults to the time of the
    // export until the user picks another moment.
    options.ManualTiming = false;
    options.Timing = display.Timing();
    options.CheckLight = settings.BrightnessStatus() == SettingStatus::kFailed;
    options.AutoLight = display.AutoBright();
    options.LightValue = display.BrightValue();
    options.TimeOnOff = settings.OcStatus() == SettingStatus::kFailed;
    options.OnTime = display.AutoOpenScreenTime();
    options.OffTime = display.AutoCloseScreenTime();
    return options;
}

UsbExportJob::Input UsbExportJob::Prepare(const TLedFactory& screen,
                                          const UsbExportOptions& options,
                                          const QString& rootPath,
                                          const TSystemConfigHandler* handler)
{
    Input input;
    input.Screen = ScreenSendJob::Prepare(screen, handler);
    input.Options = options;
    input.RootPath = rootPath;
    // The capacity comes from the card model in KB, so 4096 KB gives 4194304 bytes.
    input.CapacityBytes = screen.Settings().GetCardModelInfo().CapacityKB * 1024;
    // The options go into the snapshot, not into the user's screen, and `now` is taken here on the
    // calling thread.
    ApplyOptions(input.Screen.Snapshot->Settings(), options, NowSource::Now());
    return input;
}

UsbExportJob::UsbExportJob(Input input)
    : mInput(std::move(input)), mWriter(std::make_unique<UsbFileWriter>())
{
}

UsbExportJob::~UsbExportJob() = default;

QList<UsbExportJob::UsbFile> UsbExportJob::Build(Result& result)
{
    TLedFactory& screen = *mInput.Screen.Snapshot;
    TMonitorInfo& settings = screen.Settings();
    // Every byte block is built before any file is listed, so a build error raises before the
    // drive is touched.
    const QByteArray configuration = ScreenSendJob::ConfigurationBytes(mInput.Screen, settings);
    const QByteArray extension = ScreenSendJob::ScanExtensionBytes(mInput.Screen, settings);
    ContentBuilder builder;
    const std::unique_ptr<RCFBinaryFile> container = builder.Build(screen, WordOrders{true, false});
    result.MissingFiles = builder.MissingFiles();
    // The same container is made twice, once for each pixel-word order. The first is the main file
    // and the second is its copy.
    const QByteArray firstContainer = container->MakeContainer(true);
    const QByteArray secondContainer = container->MakeContainer(false);
    const QByteArray display = DCFBinaryFile(&settings).MakeBytes();
    // Only one file of each pair is counted, never the copies. For example, blocks of 100, 0, 2000
    // and 50 bytes give 2150.
    result.Bytes = configuration.size() + extension.size() + firstContainer.size() + display.size();

    // Each kind's file and its copy; the container's copy holds the other word order.
    const auto bytesOf = [&](const CardFileKind* kind) -> std::pair<QByteArray, QByteArray> {
        if (kind == &CardFileKinds::kScreenConfiguration)
            return {configuration, configuration};
        if (kind == &CardFileKinds::kScanExtension)
            return {extension, extension};
        if (kind == &CardFileKinds::kContent)
            return {firstContainer, secondContainer};
        // Any kind not matched above gets the display file's bytes for both the file and its copy.
        return {display, display};
    };
    QList<UsbFile> files;
    for (const CardFileKind* kind : CardFileKinds::kOnUsbDrive) {
        // Without a scan extension both of its names are skipped, so the list can be two shorter
        // than FileNames.
        if (kind == &CardFileKinds::kScanExtension && !mInput.Screen.HasScanExtension)
            continue;
        const auto [file, copy] = bytesOf(kind);
        files << UsbFile{kind->UsbFileName(), file} << UsbFile{kind->UsbCopyFileName(), copy};
    }
    return files;
}

UsbExportJob::Result UsbExportJob::Run()
{
    Result result;
    result.CapacityBytes = mInput.CapacityBytes;
    QList<UsbFile> files;
    // Both Exception and std::exception are caught and turned into kBuildFailed, so Run never
    // raises. Only Exception is logged.
    try {
        files = Build(result);
    } catch (const Exception& e) {
        TLogHandler::Log(QStringLiteral("USB export build: %1 %2").arg(e.Message(), e.Detail()));
        result.Code = kBuildFailed;
        result.ErrorText = e.Message();
        return result;
    } catch (const std::exception& e) {
        result.Code = kBuildFailed;
        result.ErrorText = QString::fromLocal8Bit(e.what());
        return result;
    }
    // The order is build, OnBuilt, capacity check, cancel check, then write. A cancel made after
    // WriteFiles has started is not looked at.
    if (OnBuilt)
        OnBuilt();
    // Only a larger size fails. Bytes equal to the capacity pass, while a capacity of 1024 and
    // 1025 bytes gives kTooBig.
    if (result.Bytes > mInput.CapacityBytes) {
        result.Code = kTooBig;
        return result;
    }
    if (CancelRequested()) {
        result.Code = kCancelled;
        return result;
    }
    // WriteFiles returns a new Result, so the build's facts are copied onto it.
    Result written = WriteFiles(mInput.RootPath, files, *mWriter);
    written.MissingFiles = result.MissingFiles;
    written.Bytes = result.Bytes;
    written.CapacityBytes = result.CapacityBytes;
    return written;
}

UsbExportJob::Result UsbExportJob::WriteFiles(const QString& root, const QList<UsbFile>& files,
                                              UsbFileWriter& writer)
{
    Result result;
    const QDir folder(root);
    // An empty root is refused before QDir is asked, because a QDir built from an empty path
    // refers to the current directory.
    if (root.isEmpty() || !folder.exists()) {
        result.Code = kDriveMissing;
        return result;
    }
    QStringList temporaries;
    auto removeTemporaries = [&temporaries] {
        for (const QString& name : temporaries)
            QFile::remove(name);
    };
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString temporary = folder.filePath(TemporaryName(int(i)));
        // A temporary file left by an earlier run is removed first. The name is listed before the
        // write so that a partly written file is also removed on failure.
        QFile::remove(temporary);
        temporaries << temporary;
        try {
            writer.WriteWhole(temporary, files[i].Bytes);
        } catch (const Exception& e) {
            removeTemporaries();
            result.Code = kWriteFailed;
            result.FailedFile = files[i].Name;
            result.ErrorText = e.Message();
            return result;
        }
    }
    // The temporary entries are synced before any old file is deleted, so the new export is on the
    // device before the old one goes.
    writer.SyncFolder(root);
    // `cleared` is true only if at least one old file was actually deleted.
    const bool cleared = !ClearOldFiles(root).isEmpty();
    for (qsizetype i = 0; i < files.size(); ++i) {
        try {
            writer.Replace(temporaries[i], folder.filePath(files[i].Name));
        } catch (const Exception& e) {
            removeTemporaries();
            result.Code = kWriteFailed;
            // After the first rename the drive has changed even if nothing was cleared. For
            // example, a failure at i = 2 gives DriveChanged true. Written keeps the names already
            // renamed.
            result.DriveChanged = cleared || i > 0;
            result.FailedFile = files[i].Name;
            result.ErrorText = e.Message();
            return result;
        }
        result.Written << files[i].Name;
    }
    // The folder is synced again so the renamed entries reach the device before kWritten is
    // reported.
    writer.SyncFolder(root);
    result.Code = kWritten;
    return result;
}

QStringList UsbExportJob::ClearOldFiles(const QString& root)
{
    // If the folder cannot be opened or listed, the list stays empty and nothing is deleted.
    QStringList removed;
#ifdef Q_OS_UNIX
    // Every name is looked at and deleted relative to the root's open folder, so neither a
    // link among the entries nor a folder renamed meanwhile can lead outside it.
    const int folder =
        ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        TLogHandler::Log(
            QStringLiteral("USB export: %1 cannot be opened: %2").arg(root, OsError()));
        return removed;
    }
    std::vector<QByteArray> names;
    // fdopendir takes over the descriptor it is given and closedir closes it. Listing a duplicate
    // keeps `folder` open for fstatat and unlinkat.
    const int listing = ::dup(folder);
    // If fdopendir fails, the duplicate is still open and is closed by hand in the branch below.
    if (DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr) {
        while (const dirent* entry = ::readdir(entries)) {
            const QByteArray name(entry->d_name);
            if (IsExportName(QFile::decodeName(name)))
                names.push_back(name);
        }
        ::closedir(entries);
    } else if (listing >= 0) {
        ::close(listing);
    }
    for (const QByteArray& name : names) {
        // AT_SYMLINK_NOFOLLOW examines a link itself, so links, folders and devices all fail
        // S_ISREG and are skipped. The names were collected before this loop, so no entry is
        // deleted while the folder is being read.
        struct stat status {};
        if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode))
            continue;
        if (::unlinkat(folder, name.constData(), 0) == 0)
            removed << QFile::decodeName(name);
        else
            TLogHandler::Log(QStringLiteral("USB export: %1 cannot be deleted: %2")
                                 .arg(QFile::decodeName(name), OsError()));
    }
    ::close(folder);
#else
    std::error_code error;
    const std::filesystem::path folder(root.toStdU16String());
    // With an error_code, a folder that cannot be read yields an empty iteration instead of
    // raising. symlink_status does not follow links.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const QString name = QString::fromStdU16String(entry.path().filename().u16string());
        std::error_code statusError;
        if (!IsExportName(name) ||
            !std::filesystem::is_regular_file(entry.symlink_status(statusError)))
            continue;
        std::error_code removeError;
        if (std::filesystem::remove(entry.path(), removeError))
            removed << name;
        else
            TLogHandler::Log(QStringLiteral("USB export: %1 cannot be deleted: %2")
                                 .arg(name, QString::fromLocal8Bit(removeError.message().c_str())));
    }
#endif
    return removed;
}
