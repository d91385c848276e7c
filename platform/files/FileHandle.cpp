#include "platform/files/FileHandle.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

FileError FileError::Last()
{
    const int error = errno;
    // A failure is never reported as none, even by a call that left no error number.
    FileError result;
    switch (error) {
    case EEXIST:
        result.What = Kind::Exists;
        break;
    case ENOSPC:
    case EDQUOT:
        result.What = Kind::DiskFull;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        result.What = Kind::NotPermitted;
        break;
    default:
        result.What = Kind::Other;
        break;
    }
    result.Text = QString::fromLocal8Bit(std::strerror(error));
    return result;
}

FileHandle::FileHandle(FileHandle&& other) noexcept : mFd(std::exchange(other.mFd, -1)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept
{
    if (this != &other) {
        Close();
        mFd = std::exchange(other.mFd, -1);
    }
    return *this;
}

FileHandle FileHandle::OpenToSync(const QString& path, bool folder, FileError* error)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), folder ? (O_RDONLY | O_DIRECTORY) : O_RDWR);
    if (fd < 0 && error)
        *error = FileError::Last();
    return FileHandle(fd);
}

FileHandle FileHandle::CreateNew(const QString& path, FileError* error)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && error)
        *error = FileError::Last();
    return FileHandle(fd);
}

FileHandle FileHandle::OpenToRead(const QString& path, FileError* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && error)
        *error = FileError::Last();
    return FileHandle(fd);
}

FileError FileHandle::Sync()
{
    if (mFd < 0) {
        errno = EBADF;
        return FileError::Last();
    }
    if (::fsync(mFd) != 0)
        return FileError::Last();
    return {};
}

bool FileHandle::TryLockExclusive()
{
    return mFd >= 0 && ::flock(mFd, LOCK_EX | LOCK_NB) == 0;
}

void FileHandle::Close()
{
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
}

FileError RenameOver(const QString& from, const QString& to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return FileError::Last();
    return {};
}
