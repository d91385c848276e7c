// The removable drives a card's content can be exported to, behind one replaceable provider:
// the program lists the mounted removable volumes of the system and watches the mount table,
// tests and the screenshots install a provider with a list of their own.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

struct RemovableDrive
{
    // The folder the drive's root is mounted at ("/media/user/STICK", "E:/").
    QString RootPath;
    QString Label;
    // The file system's name as the system gives it ("vfat", "ntfs"); empty when unreadable.
    QString FileSystem;
    // Free bytes; -1 when unknown.
    qint64 FreeBytes = -1;
    // The block device ("/dev/sdb1"); may be empty.
    QString Device;

    // What the drive list shows: the label and the root, or the root alone.
    QString DisplayName() const;
    bool operator==(const RemovableDrive&) const = default;
};

class RemovableDriveProvider : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The drives now, in a stable order.
    virtual QList<RemovableDrive> Drives() = 0;

    // The provider in use: the system's unless another was installed. UI thread only.
    static RemovableDriveProvider& Current();
    // Installs `provider` (not owned); null puts the system's back. Returns the previous one.
    static RemovableDriveProvider* Install(RemovableDriveProvider* provider);

signals:
    // A drive came or went (or its mount changed); list the drives again.
    void DrivesChanged();
};

// The system's removable volumes: every mounted volume whose block device is marked removable
// by the kernel, never the root, /home, /boot or another system folder. The mount table is
// checked every second; a change emits DrivesChanged.
class SystemDriveProvider : public RemovableDriveProvider
{
    Q_OBJECT

public:
    explicit SystemDriveProvider(QObject* parent = nullptr);

    QList<RemovableDrive> Drives() override;

    // The kernel's removable flag of a block device ("/dev/sdb1": its disk's flag), read from
    // the block folders under `sysRoot`.
    static bool IsRemovableDevice(const QString& device, const QString& sysRoot = QStringLiteral("/sys"));
    // Folders of the system itself, never offered however their device is marked.
    static bool IsSystemMountPoint(const QString& mountPoint);

    // The mount table the watch compares (Linux: /proc/self/mounts).
    void SetMountTableFile(const QString& fileName) { mMountTable = fileName; }
    // Reads the mount table now and emits DrivesChanged when it differs from the last reading.
    void CheckMounts();

private:
    QByteArray ReadMountTable() const;

    QString mMountTable;
    QByteArray mLastMounts;
    QTimer mWatch;
};

// A fixed list of drives, changed by its owner (tests, the screenshots).
class ListedDriveProvider : public RemovableDriveProvider
{
    Q_OBJECT

public:
    using RemovableDriveProvider::RemovableDriveProvider;

    QList<RemovableDrive> Drives() override { return mDrives; }
    // Replaces the list and emits DrivesChanged.
    void SetDrives(QList<RemovableDrive> drives);

private:
    QList<RemovableDrive> mDrives;
};
