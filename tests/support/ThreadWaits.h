// Whether another thread of this process sleeps in a wait, read from /proc: a test that must
// act only once a thread blocks (a receive, a join) waits for this instead of for time.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/syscall.h>
#include <sys/types.h>

namespace testsupport {

// True while the thread `tid` of this process sleeps in a futex wait, as a thread waiting on a
// condition does; where the system does not show a thread's system call, while it sleeps.
inline bool SleepsInAWait(pid_t tid)
{
    QFile syscall(QStringLiteral("/proc/self/task/%1/syscall").arg(tid));
    if (syscall.open(QIODevice::ReadOnly)) {
        const QByteArray line = syscall.readAll();
        if (!line.isEmpty() && line != "running\n")
            return line.startsWith(QByteArray::number(SYS_futex) + ' ');
    }
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype after = text.lastIndexOf(')');
    return after > 0 && text.mid(after + 2, 1) == "S";
}

} // namespace testsupport
