// Which file a path names on disk and whether it is marked read-only: a project file that
// another program replaced or rewrote while it was open is told from the one that was read by
// its identity, and a file the user marked read-only is never written over.
#pragma once

#include <QString>

#include <cstdint>

struct FileIdentity
{
    bool Exists = false;
    // The file itself (device and inode where the system has them): a file renamed over the
    // path is another file, whatever its size and time.
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = 0;
    // Last written, in nanoseconds since the epoch.
    std::int64_t ModifiedNs = 0;
    // The inode's last change (a write, a rename, a change of its owner, mode or times), in
    // nanoseconds since the epoch. Unlike the time of the last write, no program can set it back:
    // a file rewritten in place with its size and time put back still shows it moved on.
    std::int64_t ChangedNs = 0;

    bool operator==(const FileIdentity&) const = default;

    // The identity of the file the path names now (links followed); Exists is false when there
    // is none.
    static FileIdentity Of(const QString& path);

    // The file grants write access to nobody: its owner's, its group's and the others' write
    // permissions are all off (chmod a-w), or the system refuses this process to write it. The
    // permission bits decide also for a user who could write anyway (root), so a file the user
    // marked read-only stays so for every program that honours the mark.
    static bool IsMarkedReadOnly(const QString& path);
};
