// One running copy of the program per user: a lock file in the user's runtime folder, named
// after the program's instance mutex. A second copy finds it held and ends without a word.
#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

class SingleInstance
{
public:
    // The name every copy of the program locks.
    static constexpr const char* kMutexName = "QB_ZELNOR_2012";

    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock; false when another living copy holds it. A lock left by a copy that
    // died is taken over.
    bool TryAcquire();
    bool Held() const { return mHeld; }

    // The lock file: <runtime folder>/QB_ZELNOR_2012.lock.
    static QString LockFileName();

private:
    std::unique_ptr<QLockFile> mLock;
    bool mHeld = false;
};
