/*
 * Reads a path's identity from one stat call, which follows links, and judges the read-only mark
 * from Qt's permission bits together with its writability check.
 */
#include "platform/files/FileIdentity.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

FileIdentity FileIdentity::Of(const QString& path)
{
    FileIdentity identity;
    struct stat status = {};
    // An empty path, or one holding a NUL that the system would cut the path at, counts as no
    // file.
    if (path.isEmpty() || path.contains(QChar(0)) ||
        ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return identity;
    identity.Exists = true;
    identity.Device = std::uint64_t(status.st_dev);
    identity.Inode = std::uint64_t(status.st_ino);
    identity.Size = std::int64_t(status.st_size);
    // Seconds and nanoseconds are joined into one count: 2 s and 5 ns give 2000000005.
    identity.ModifiedNs =
        std::int64_t(status.st_mtim.tv_sec) * 1000000000 + std::int64_t(status.st_mtim.tv_nsec);
    identity.ChangedNs =
        std::int64_t(status.st_ctim.tv_sec) * 1000000000 + std::int64_t(status.st_ctim.tv_nsec);
    return identity;
}

bool FileIdentity::IsMarkedReadOnly(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    const QFileDevice::Permissions writable =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // Either test alone marks the file read-only.
    return (info.permissions() & writable) == 0 || !info.isWritable();
}
