// An answering message-box service for tests: installed for its lifetime, it records every box
// and answers from a queue of answers, else with the box's default button. Nothing is shown.
#pragma once

#include "ui/services/MessageBoxService.h"

#include <QList>

class FakeMessageBoxService : public MessageBoxService
{
public:
    FakeMessageBoxService() : mPrevious(MessageBoxService::Install(this)) {}
    ~FakeMessageBoxService() override { MessageBoxService::Install(mPrevious); }
    FakeMessageBoxService(const FakeMessageBoxService&) = delete;
    FakeMessageBoxService& operator=(const FakeMessageBoxService&) = delete;

    // The answers of the next boxes, in order.
    void Answer(QMessageBox::StandardButton button) { mAnswers.append(button); }

    QMessageBox::StandardButton Show(const Request& request) override
    {
        mShown.append(request);
        return mAnswers.isEmpty() ? request.defaultButton : mAnswers.takeFirst();
    }

    const QList<Request>& Shown() const { return mShown; }
    const Request& Last() const { return mShown.constLast(); }
    void Clear() { mShown.clear(); }

private:
    MessageBoxService* mPrevious;
    QList<QMessageBox::StandardButton> mAnswers;
    QList<Request> mShown;
};
