// Descriptors are walked with raw system calls only: the walk runs in a forked child of a
// threaded program, where only async-signal-safe calls may be made.
#include "platform/office/OfficeRunIsolation.h"

#if defined(__linux__)
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#endif

namespace {

#if defined(__linux__)

constexpr int kFirstOwnDescriptor = 3; // after standard input, output and error
#if !defined(CLOSE_RANGE_CLOEXEC)
constexpr unsigned kCloseRangeCloexec = 1u << 2;
#else
constexpr unsigned kCloseRangeCloexec = CLOSE_RANGE_CLOEXEC;
#endif

// The kernel's directory entry as getdents64 hands it out.
struct DirectoryEntry
{
    std::uint64_t inode;
    std::int64_t offset;
    unsigned short length;
    unsigned char type;
    char name[1];
};

// Older kernels have no close_range: the descriptors are the names in /proc/self/fd. The
// process starter may run the child on a small stack of its own (vfork semantics, the memory
// shared with the program): the walk's buffer is kept small, and off the common path.
[[gnu::noinline]] bool MarkByWalk()
{
    const int folder = int(::syscall(SYS_openat, AT_FDCWD, "/proc/self/fd",
                                     O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder < 0)
        return false;
    alignas(DirectoryEntry) char buffer[512];
    bool ok = true;
    for (;;) {
        const long read = ::syscall(SYS_getdents64, folder, buffer, sizeof(buffer));
        if (read == 0)
            break;
        if (read < 0) {
            ok = false;
            break;
        }
        for (long at = 0; at < read;) {
            const auto* entry = reinterpret_cast<const DirectoryEntry*>(buffer + at);
            at += entry->length;
            int fd = 0;
            bool number = entry->name[0] != '\0';
            for (const char* c = entry->name; *c != '\0' && number; ++c) {
                number = *c >= '0' && *c <= '9' && fd < 100'000'000;
                fd = fd * 10 + (*c - '0');
            }
            if (!number || fd < kFirstOwnDescriptor || fd == folder)
                continue;
            const long flags = ::syscall(SYS_fcntl, fd, F_GETFD);
            if (flags >= 0 && !(flags & FD_CLOEXEC) &&
                ::syscall(SYS_fcntl, fd, F_SETFD, flags | FD_CLOEXEC) != 0)
                ok = false;
        }
    }
    ::syscall(SYS_close, folder);
    return ok;
}

#endif

} // namespace

#if defined(__linux__)

bool OfficeRunIsolation::CloseInheritedDescriptors()
{
#if defined(SYS_close_range)
    if (::syscall(SYS_close_range, unsigned(kFirstOwnDescriptor), ~0u, kCloseRangeCloexec) == 0)
        return true;
    if (errno != ENOSYS && errno != EINVAL)
        return false;
#endif
    return MarkByWalk();
}

bool OfficeRunIsolation::MakeProgramUndumpable()
{
    return ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
}

#else

bool OfficeRunIsolation::CloseInheritedDescriptors()
{
    return false;
}

bool OfficeRunIsolation::MakeProgramUndumpable()
{
    return false;
}

#endif
