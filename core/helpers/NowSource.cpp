// The program's one source of "now".
#include "core/helpers/NowSource.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex& SourceLock()
{
    static QMutex lock;
    return lock;
}

NowSource::Source& CurrentSource()
{
    static NowSource::Source source;
    return source;
}

} // namespace

QDateTime NowSource::Now()
{
    // The function is copied under the lock and called after the lock is released, so a slow
    // source does not hold up SetSource, and a source that calls Now does not deadlock on the
    // non-recursive mutex.
    Source source;
    {
        QMutexLocker locker(&SourceLock());
        source = CurrentSource();
    }
    return source ? source() : QDateTime::currentDateTime();
}

void NowSource::SetSource(Source source)
{
    QMutexLocker locker(&SourceLock());
    CurrentSource() = std::move(source);
}

void NowSource::SetFixed(const QDateTime& moment)
{
    // The moment is captured by value, so every later Now() returns that same instant until the
    // source is replaced or reset.
    SetSource([moment] { return moment; });
}
