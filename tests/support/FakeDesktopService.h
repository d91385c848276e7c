// An answering desktop service for tests: installed for its lifetime, it records what would
// have been opened or started, and answers with the result it is given. Nothing is opened.
#pragma once

#include "core/helpers/DesktopService.h"

#include <QList>
#include <QUrl>

class FakeDesktopService : public DesktopService
{
public:
    struct Start
    {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };

    FakeDesktopService() : mPrevious(DesktopService::Install(this)) {}
    ~FakeDesktopService() override { DesktopService::Install(mPrevious); }
    FakeDesktopService(const FakeDesktopService&) = delete;
    FakeDesktopService& operator=(const FakeDesktopService&) = delete;

    void SetResult(bool result) { mResult = result; }

    bool OpenUrl(const QUrl& url) override
    {
        mOpened.append(url);
        return mResult;
    }

    bool StartDetached(const QString& program, const QStringList& arguments,
                       const QString& workingFolder) override
    {
        mStarted.append({program, arguments, workingFolder});
        return mResult;
    }

    const QList<QUrl>& Opened() const { return mOpened; }
    const QList<Start>& Started() const { return mStarted; }

private:
    DesktopService* mPrevious;
    bool mResult = true;
    QList<QUrl> mOpened;
    QList<Start> mStarted;
};
