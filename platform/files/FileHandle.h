// An open file or folder of the system, for the steps of an atomic save that Qt does not offer:
// flushing a file and its folder to the disk, a lock that dies with its holder, and a rename
// over an existing file. The handle closes on destruction, which also drops its lock.
#pragma once

#include <QString>

// Why a call on a file failed, in the terms a save reports to the user, with the system's own
// text for the log.
struct FileError
{
    enum class Kind
    {
        None,
        // The name is taken (a file created only if new).
        Exists,
        // The disk or the user's quota is full.
        DiskFull,
        // The system refuses the write: no permission, or a read-only file system.
        NotPermitted,
        // The system refuses to change the entry whatever the permissions (EPERM): the file or
        // its folder is marked append-only or immutable, or the folder's sticky bit keeps the
        // file to its owner. A rename over such a file, or out of such a folder, is refused.
        Protected,
        // A link names no file: what it points to is missing, or its links go round in a loop.
        BrokenLink,
        Other,
    };

    Kind What = Kind::None;
    QString Text;

    bool Failed() const { return What != Kind::None; }
    // The error of the system call that just failed.
    static FileError Last();
};

class FileHandle
{
public:
    FileHandle() = default;
    ~FileHandle() { Close(); }
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // Opens a file for writing, or a folder for reading, to flush it to the disk.
    static FileHandle OpenToSync(const QString& path, bool folder, FileError* error);
    // Creates a file that must not exist yet, for writing only; child processes do not inherit it.
    static FileHandle CreateNew(const QString& path, FileError* error);
    // Opens an existing file for reading; child processes do not inherit it.
    static FileHandle OpenToRead(const QString& path, FileError* error);

    bool IsOpen() const { return mFd >= 0; }
    // Writes the file's data and metadata through to the disk.
    FileError Sync();
    // Takes an exclusive lock without waiting: false when another open of the file holds it.
    // The lock lasts until this handle closes, or until the process ends however it ends.
    bool TryLockExclusive();
    void Close();

private:
    explicit FileHandle(int fd) : mFd(fd) {}

    int mFd = -1;
};

// The file `path` names once the symbolic links it is are followed, links to links too, each
// link's relative target read from the link's own folder: the real path of the last one's folder
// and the name it gives. `path` as it stands when it is no link, also when nothing is there. A
// link whose last target is missing, or that leads round in a loop, fails as BrokenLink.
FileError FinalTarget(const QString& path, QString& target);

// Renames `from` to `to` in one step, replacing a file `to` names: a reader sees either the old
// file or the new one, never a missing or partial one.
FileError RenameOver(const QString& from, const QString& to);
