// The removable drives of the system: the kernel's removable flag read for a partition from its
// disk, the system's own folders never offered, the mount table watched for changes, and the
// provider tests install.
#include "platform/drives/RemovableDriveProvider.h"

#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Parent folders are made first, since the fake tree's files sit several levels deep.
void Write(const QString& fileName, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(fileName).path()));
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A block tree as the kernel lays it out: /sys/block/<disk>/removable, and under
// /sys/class/block one link per disk and partition into the devices tree.
class FakeSys
{
public:
    // The disk's folder holds its removable flag; each partition is a subfolder with a "partition"
    // file and appears only under class/block, so a partition's flag must be found through its
    // disk.
    void AddDisk(const char* disk, bool removable, std::initializer_list<const char*> partitions)
    {
        const QString name = QString::fromLatin1(disk);
        const QString device = Root() + QStringLiteral("/devices/pci0/host0/block/") + name;
        // The flag is written as the kernel does, a digit and a newline.
        Write(device + QStringLiteral("/removable"), removable ? "1\n" : "0\n");
        QDir().mkpath(Root() + QStringLiteral("/block"));
        QDir().mkpath(Root() + QStringLiteral("/class/block"));
        QFile::link(device, Root() + QStringLiteral("/block/") + name);
        QFile::link(device, Root() + QStringLiteral("/class/block/") + name);
        for (const char* partition : partitions) {
            const QString part = device + QLatin1Char('/') + QString::fromLatin1(partition);
            Write(part + QStringLiteral("/partition"), "1\n");
            // Partitions are linked under class/block but not under block.
            QFile::link(part, Root() + QStringLiteral("/class/block/") + QString::fromLatin1(partition));
        }
    }
    QString Root() const { return mFolder.Path(); }

private:
    TempFolder mFolder;
};

TEST(RemovableDriveProviderTest, ThePartitionOfARemovableDiskIsRemovable)
{
    FakeSys sys;
    sys.AddDisk("sda", false, {"sda1", "sda2"});
    sys.AddDisk("sdb", true, {"sdb1"});
    // The partition name mmcblk0p1 is not the disk name plus a digit, so only the tree's layout
    // ties it to its disk.
    sys.AddDisk("mmcblk0", true, {"mmcblk0p1"});
    struct Case
    {
        const char* device;
        bool removable;
    };
    const Case cases[] = {
        {"/dev/sda1", false},      {"/dev/sda", false},   {"/dev/sdb1", true},
        {"/dev/sdb", true},        {"/dev/mmcblk0p1", true}, {"/dev/sdc1", false},
        {"tmpfs", false},          {"/dev/../etc/passwd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        EXPECT_EQ(SystemDriveProvider::IsRemovableDevice(QString::fromLatin1(c.device), sys.Root()),
                  c.removable);
    }
}

TEST(RemovableDriveProviderTest, TheSystemsOwnFoldersAreNeverOffered)
{
    struct Case
    {
        const char* path;
        bool system;
    };
    const Case cases[] = {
        {"/", true},          {"/home", true},           {"/home/", true},
        {"/boot/efi", true},  {"/var/lib/x", true},      {"/run/user/1000", true},
        {"/media/ann/STICK", false}, {"/run/media/ann/STICK", false}, {"/mnt/usb", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(SystemDriveProvider::IsSystemMountPoint(QString::fromLatin1(c.path)), c.system);
    }
}

TEST(RemovableDriveProviderTest, AChangeOfTheMountTableIsReportedOnce)
{
    TempFolder folder;
    const QString table = folder.File(QStringLiteral("mounts"));
    // The table starts with only the system disk mounted.
    Write(table, "/dev/sda1 / ext4 rw 0 0\n");
    SystemDriveProvider provider;
    provider.SetMountTableFile(table);
    QSignalSpy changed(&provider, &RemovableDriveProvider::DrivesChanged);
    // The first reading may report a change; the spy is cleared so only later checks count.
    provider.CheckMounts(); // the first reading of this table
    changed.clear();
    // An unchanged table must not signal.
    provider.CheckMounts();
    EXPECT_EQ(changed.count(), 0);
    Write(table, "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /media/STICK vfat rw 0 0\n");
    provider.CheckMounts();
    // The second check after the change sees the same table again, so exactly one signal is
    // expected.
    provider.CheckMounts();
    EXPECT_EQ(changed.count(), 1);
}

TEST(RemovableDriveProviderTest, AnInstalledProviderIsTheCurrentOneUntilRemoved)
{
    // Kept to compare against once the listed provider is removed again.
    RemovableDriveProvider& system = RemovableDriveProvider::Current();
    ListedDriveProvider listed;
    // Install returns the provider it replaces, which is put back below.
    RemovableDriveProvider* previous = RemovableDriveProvider::Install(&listed);
    EXPECT_EQ(&RemovableDriveProvider::Current(), &listed);
    QSignalSpy changed(&listed, &RemovableDriveProvider::DrivesChanged);
    RemovableDrive drive;
    drive.RootPath = QStringLiteral("/media/STICK");
    drive.Label = QStringLiteral("STICK");
    // Setting the list signals once.
    listed.SetDrives({drive});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(listed.Drives().size(), 1);
    // The display name is the label followed by the root path in parentheses.
    EXPECT_EQ(drive.DisplayName(), QStringLiteral("STICK (/media/STICK)"));
    // Installing the previous provider makes the system one current again.
    RemovableDriveProvider::Install(previous);
    EXPECT_EQ(&RemovableDriveProvider::Current(), &system);
    // The system's list never holds its own folders, whatever this machine has mounted.
    for (const RemovableDrive& mounted : system.Drives())
        EXPECT_FALSE(SystemDriveProvider::IsSystemMountPoint(mounted.RootPath));
}

} // namespace
