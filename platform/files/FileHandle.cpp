#include "platform/files/FileHandle.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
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
    case EROFS:
        result.What = Kind::NotPermitted;
        break;
    case EPERM:
        result.What = Kind::Protected;
        break;
    case ELOOP:
        result.What = Kind::BrokenLink;
        break;
    default:
        result.What = Kind::Other;
        break;
    }
    result.Text = QString::fromLocal8Bit(std::strerror(error));
    return result;
}

namespace {

// As many links as the system itself follows in one path before it gives up with ELOOP.
constexpr int kMaxLinks = 40;

// The folder part of a path, as written ("." for a bare name).
QByteArray FolderPart(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

FileError LinkError(int error)
{
    errno = error;
    FileError result = FileError::Last();
    result.What = FileError::Kind::BrokenLink;
    return result;
}

} // namespace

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

FileError FinalTarget(const QString& path, QString& target)
{
    target = path;
    if (path.contains(QChar(0))) {
        // The system would stop at the NUL and follow whatever the path before it names.
        errno = EINVAL;
        return FileError::Last();
    }
    QByteArray current = QFile::encodeName(path);
    for (int links = 0;; ++links) {
        struct stat status = {};
        if (::lstat(current.constData(), &status) != 0) {
            // Nothing there: a new file when the path itself names nothing, a broken link when
            // a link led here.
            if (errno == ENOENT && links > 0)
                return LinkError(ENOENT);
            if (errno == ENOENT)
                return {};
            return FileError::Last();
        }
        if (!S_ISLNK(status.st_mode))
            break;
        if (links == kMaxLinks)
            return LinkError(ELOOP);
        QByteArray next(qsizetype(status.st_size > 0 ? status.st_size : PATH_MAX) + 1, '\0');
        const ssize_t length = ::readlink(current.constData(), next.data(), size_t(next.size()));
        if (length < 0)
            return FileError::Last();
        if (length >= next.size())
            continue; // made longer while it was read: read again, as one more link
        next.truncate(length);
        current = next.startsWith('/') ? next : FolderPart(current) + '/' + next;
    }
    if (current == QFile::encodeName(path))
        return {};
    // The folder's real path: a name written relative to a link's folder, "..", or a folder
    // that is itself a link, all come out as the folder the system reaches.
    char* folder = ::realpath(FolderPart(current).constData(), nullptr);
    if (!folder)
        return FileError::Last();
    QString real = QFile::decodeName(folder);
    std::free(folder);
    if (!real.endsWith(QLatin1Char('/')))
        real += QLatin1Char('/');
    const qsizetype slash = current.lastIndexOf('/');
    target = real + QFile::decodeName(slash < 0 ? current : current.mid(slash + 1));
    return {};
}
