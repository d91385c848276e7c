#include "ui/mainwindow/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

SingleInstance::SingleInstance() : mLock(std::make_unique<QLockFile>(LockFileName()))
{
    // Never stale by age: only a lock whose owner process is gone is taken over.
    mLock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (mHeld)
        mLock->unlock();
}

QString SingleInstance::LockFileName()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + QLatin1String(kMutexName) + QStringLiteral(".lock");
}

bool SingleInstance::TryAcquire()
{
    if (!mHeld)
        mHeld = mLock->tryLock(0);
    return mHeld;
}
