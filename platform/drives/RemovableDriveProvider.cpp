// The removable drives of the system and the replaceable provider.
#include "platform/drives/RemovableDriveProvider.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace {

// The provider set by Install; it is not owned here. While it is null, Current falls back to the
// system provider.
RemovableDriveProvider* gInstalled = nullptr;

QString ReadFlag(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // An unreadable file gives an empty text; otherwise the contents lose surrounding whitespace,
    // so "1\n" reads as "1".
    return QString::fromLatin1(file.readAll()).trimmed();
}

} // namespace

QString RemovableDrive::DisplayName() const
{
    const QString root = QDir::toNativeSeparators(RootPath);
    if (Label.isEmpty())
        return root;
    return QStringLiteral("%1 (%2)").arg(Label, root);
}

RemovableDriveProvider& RemovableDriveProvider::Current()
{
    if (gInstalled)
        return *gInstalled;
    // Created on first use when nothing is installed. It is held by a static pointer and is not
    // deleted.
    static SystemDriveProvider* system = new SystemDriveProvider();
    return *system;
}

// The previous provider is returned so a caller can put it back. Passing null returns Current to
// the system provider.
RemovableDriveProvider* RemovableDriveProvider::Install(RemovableDriveProvider* provider)
{
    RemovableDriveProvider* previous = gInstalled;
    gInstalled = provider;
    return previous;
}

SystemDriveProvider::SystemDriveProvider(QObject* parent)
    : RemovableDriveProvider(parent), mMountTable(QStringLiteral("/proc/self/mounts"))
{
    // The table is read once before polling, so the first tick signals only a real change. After
    // that it is checked every second.
    mLastMounts = ReadMountTable();
    mWatch.setInterval(1000);
    connect(&mWatch, &QTimer::timeout, this, &SystemDriveProvider::CheckMounts);
    mWatch.start();
}

QByteArray SystemDriveProvider::ReadMountTable() const
{
    QFile file(mMountTable);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void SystemDriveProvider::CheckMounts()
{
    const QByteArray mounts = ReadMountTable();
    // The whole file is compared, so a change to any mount, removable or not, emits DrivesChanged.
    // An unreadable table reads as empty.
    if (mounts == mLastMounts)
        return;
    mLastMounts = mounts;
    emit DrivesChanged();
}

bool SystemDriveProvider::IsSystemMountPoint(const QString& mountPoint)
{
    // The path is cleaned first, so "/home/" and "/usr//x" match the entries.
    const QString path = QDir::cleanPath(mountPoint);
    static const QStringList system{
        QStringLiteral("/"),     QStringLiteral("/home"), QStringLiteral("/boot"),
        QStringLiteral("/usr"),  QStringLiteral("/var"),  QStringLiteral("/etc"),
        QStringLiteral("/opt"),  QStringLiteral("/srv"),  QStringLiteral("/tmp"),
        QStringLiteral("/root"), QStringLiteral("/proc"), QStringLiteral("/sys"),
        QStringLiteral("/dev"),  QStringLiteral("/run"),  QStringLiteral("/snap")};
    for (const QString& folder : system) {
        if (path == folder)
            return true;
        // Anything below them too, except the folders desktops mount removable media at.
        if (folder != QStringLiteral("/") && path.startsWith(folder + QLatin1Char('/')) &&
            !path.startsWith(QStringLiteral("/run/media/")))
            return true;
    }
    return false;
}

bool SystemDriveProvider::IsRemovableDevice(const QString& device, const QString& sysRoot)
{
    // Only device nodes under /dev/ count; network shares and in-memory file systems stop here.
    if (!device.startsWith(QStringLiteral("/dev/")))
        return false;
    const QString name = QFileInfo(device).fileName();
    // Names containing ".." are refused so the joined path stays within sysRoot's block folders.
    if (name.isEmpty() || name.contains(QStringLiteral("..")))
        return false;
    const QString blockEntry = sysRoot + QStringLiteral("/class/block/") + name;
    if (!QFileInfo::exists(blockEntry))
        return false;
    // A partition's flag is its disk's: the folder above the partition's own.
    QString disk = name;
    if (QFileInfo::exists(blockEntry + QStringLiteral("/partition")))
        disk = QFileInfo(QFileInfo(blockEntry).canonicalFilePath()).dir().dirName();
    // Only the exact text "1" counts; a missing flag file reads empty and means not removable.
    return ReadFlag(sysRoot + QStringLiteral("/block/") + disk + QStringLiteral("/removable")) ==
           QStringLiteral("1");
}

QList<RemovableDrive> SystemDriveProvider::Drives()
{
    QList<RemovableDrive> drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || IsSystemMountPoint(volume.rootPath()))
            continue;
        const QString device = QString::fromLocal8Bit(volume.device());
        if (!IsRemovableDevice(device))
            continue;
        RemovableDrive drive;
        drive.RootPath = volume.rootPath();
        // QStorageInfo returns the root path as the display name when a volume has no label. That
        // case becomes an empty Label, so DisplayName shows only the path.
        drive.Label = volume.displayName() == volume.rootPath() ? QString() : volume.displayName();
        drive.FileSystem = QString::fromLatin1(volume.fileSystemType());
        drive.FreeBytes = volume.bytesAvailable();
        drive.Device = device;
        drives << drive;
    }
    // Sorted by root path, so the order does not follow the order of the mount table.
    std::sort(drives.begin(), drives.end(), [](const RemovableDrive& a, const RemovableDrive& b) {
        return a.RootPath < b.RootPath;
    });
    return drives;
}

void ListedDriveProvider::SetDrives(QList<RemovableDrive> drives)
{
    mDrives = std::move(drives);
    // DrivesChanged is emitted on every call, even when the list is unchanged.
    emit DrivesChanged();
}
