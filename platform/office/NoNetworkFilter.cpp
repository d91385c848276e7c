// The filter is a small classic BPF program run by the kernel on every system call: it denies
// socket() for any family other than AF_UNIX, the calls that reach into another process (its
// memory, its descriptors), and every call made through another processor's calling
// convention, where the numbers would mean something else.
#include "platform/office/NoNetworkFilter.h"

#if defined(__linux__)
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>
#endif

#if defined(__linux__) && (defined(__x86_64__) || defined(__aarch64__))

namespace {

#if defined(__x86_64__)
constexpr unsigned kArch = AUDIT_ARCH_X86_64;
// x32 calls share the x86-64 architecture tag but set this bit in the call number.
constexpr unsigned kForeignCallBit = 0x40000000u;
#else
constexpr unsigned kArch = AUDIT_ARCH_AARCH64;
constexpr unsigned kForeignCallBit = 0;
#endif

// The same number on both processors; older headers do not name them yet.
#if defined(__NR_pidfd_open)
constexpr unsigned kPidfdOpen = __NR_pidfd_open;
#else
constexpr unsigned kPidfdOpen = 434;
#endif
#if defined(__NR_pidfd_getfd)
constexpr unsigned kPidfdGetfd = __NR_pidfd_getfd;
#else
constexpr unsigned kPidfdGetfd = 438;
#endif

} // namespace

bool NoNetworkFilter::Supported()
{
    return true;
}

bool NoNetworkFilter::Apply()
{
    constexpr unsigned kDeny = SECCOMP_RET_ERRNO | (EACCES & SECCOMP_RET_DATA);
    constexpr unsigned kNotPermitted = SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA);
    // The socket family is an int: the kernel reads only the low word of the argument, which
    // on these little-endian processors comes first.
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, kDeny),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kForeignCallBit, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, kDeny),
#if defined(__NR_io_uring_setup)
        // A ring's requests would open sockets without passing through socket().
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_io_uring_setup, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, kDeny),
#endif
        // A socket need not be opened to be used: one could be taken from a process outside
        // the filter (the program itself among them) through its memory, a debugger's hold on
        // it or a copy of its descriptor.
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_ptrace, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, kNotPermitted),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_process_vm_readv, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, kNotPermitted),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_process_vm_writev, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, kNotPermitted),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kPidfdOpen, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, kNotPermitted),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kPidfdGetfd, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, kNotPermitted),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_socket, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AF_UNIX, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, kDeny),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog filter = {static_cast<unsigned short>(sizeof(program) / sizeof(program[0])),
                               program};
    // Without "no new privileges" an ordinary user may not install a filter.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return false;
    return ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

#else

bool NoNetworkFilter::Supported()
{
    return false;
}

bool NoNetworkFilter::Apply()
{
    return false;
}

#endif
