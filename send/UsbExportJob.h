// The export of a screen's content to a USB drive the card reads, without any window: the
// file-system check of the drive, the display settings the export carries, the build of every
// card file in both pixel-word orders, the capacity check against the card model, and the
// writing of the eight files to the drive's root.
//
// Nothing on the drive or in the user's screen changes before the whole export is built and
// checked: the build works on a snapshot with the chosen settings applied to the copy, and
// each new file is written under a temporary name and synced. Only when every file has been
// written are the files of the drive root whose names start with "All." (any case) deleted —
// the card reads every such file as part of its content — and the new files put in their
// place. The chosen settings are stored into the user's screen after the export succeeded
// (ApplyOptions).
#pragma once

#include "send/ScreenSendJob.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class TLedFactory;
class TMonitorInfo;
class TSystemConfigHandler;

// What the user chose in the export dialog.
struct UsbExportOptions
{
    // Set the card's clock: to the picked moment when ManualTiming, else to now.
    bool CheckTime = false;
    bool ManualTiming = false;
    QDateTime Timing;
    // Set the brightness: automatic, or the value 0..15.
    bool CheckLight = false;
    bool AutoLight = false;
    int LightValue = 15;
    // Switch the screen on and off at these times each day.
    bool TimeOnOff = false;
    QDateTime OnTime;
    QDateTime OffTime;
};

// How the export's files reach the drive (tests give one that fails where they want).
class UsbFileWriter
{
public:
    virtual ~UsbFileWriter() = default;
    // Writes the whole file, flushes it and syncs it to the device; raises Exception with the
    // reason otherwise.
    virtual void WriteWhole(const QString& fileName, const QByteArray& bytes);
    // Puts `from` in place of `to` (replacing it); raises Exception with the reason.
    virtual void Replace(const QString& from, const QString& to);
    // Syncs the folder's entries to the device; best effort.
    virtual void SyncFolder(const QString& folder);
};

class UsbExportJob
{
public:
    enum Code {
        kWritten = 0,      // every file written and synced
        kTooBig = 1,       // larger than the card model's capacity
        kCancelled = 2,    // cancelled during the build: nothing written
        kBuildFailed = 3,  // a card file could not be built (ErrorText)
        kWriteFailed = 4,  // a file could not be written (FailedFile, ErrorText)
        kDriveMissing = 5, // the drive's root is gone
    };

    enum class FileSystemCheck { Fat, Unreadable, NotFat };

    struct UsbFile
    {
        QString Name;
        QByteArray Bytes;
    };

    struct Input
    {
        ScreenSendJob::Input Screen;
        UsbExportOptions Options;
        // The card model's capacity in bytes.
        qint64 CapacityBytes = 0;
        QString RootPath;
    };

    struct Result
    {
        int Code = kBuildFailed;
        QString FailedFile;
        QString ErrorText;
        // kWriteFailed only: the old export was already cleared or partly replaced (a new file
        // could not be put in its place); otherwise the drive is as it was.
        bool DriveChanged = false;
        QStringList MissingFiles;
        // The bytes the capacity check counted, and the capacity.
        qint64 Bytes = 0;
        qint64 CapacityBytes = 0;
        QStringList Written;
    };

    // The files the export writes, in writing order.
    static QStringList FileNames();
    // FAT and FAT32 only ("vfat", "msdos", "fat", "fat32" in any case); an empty name is
    // unreadable.
    static FileSystemCheck CheckFileSystem(const QString& fileSystem);
    // The chosen settings into `settings`: the clock (now when not picked), the brightness, the
    // on/off timer (unticked: off at 2000-01-01 03:00:00, on one second later) and the three
    // status bytes.
    static void ApplyOptions(TMonitorInfo& settings, const UsbExportOptions& options,
                             const QDateTime& now);

    // What the dialog shows first for a screen: the settings whose status byte says they did
    // not reach the card by link ticked, the pickers at the screen's values.
    static UsbExportOptions InitialOptions(const TMonitorInfo& settings);

    // UI thread: the snapshot with the options applied to it, the scan-set facts and the card
    // model's capacity. Raises what the snapshot raises.
    static Input Prepare(const TLedFactory& screen, const UsbExportOptions& options,
                         const QString& rootPath, const TSystemConfigHandler* handler = nullptr);

    explicit UsbExportJob(Input input);
    ~UsbExportJob();

    void SetWriter(std::unique_ptr<UsbFileWriter> writer) { mWriter = std::move(writer); }
    // Asks the build to stop writing when it is done; any thread.
    void Cancel() { mCancelRequested.store(true); }
    bool CancelRequested() const { return mCancelRequested.load(); }
    // Called on the running thread when the build is done, before the cancel is looked at
    // (tests cancel there).
    std::function<void()> OnBuilt;
    const Input& GetInput() const { return mInput; }

    // Every file of the export, built from the snapshot; raises the build's error.
    QList<UsbFile> Build(Result& result);
    // The whole export on the calling thread; never raises.
    Result Run();

    // The files into `root`: each under a temporary name; then the old export is cleared
    // (ClearOldFiles) and the temporary files are renamed to their names. A file that cannot
    // be written ends it with kWriteFailed naming it, the temporary files are removed and the
    // drive is left as it was; a rename that fails ends it the same way, with DriveChanged.
    static Result WriteFiles(const QString& root, const QList<UsbFile>& files,
                             UsbFileWriter& writer);
    // Deletes every regular file directly in `root` whose name starts with "All." in any case,
    // a scan extension no longer used or a case variant of a name the export writes among
    // them. Symbolic links, folders and the files below them are left alone, and no link is
    // followed. Returns the names it deleted.
    static QStringList ClearOldFiles(const QString& root);

private:
    Input mInput;
    std::unique_ptr<UsbFileWriter> mWriter;
    std::atomic<bool> mCancelRequested{false};
};
