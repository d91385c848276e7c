// An answering file-dialog service for tests: installed for its lifetime, it records every
// dialog and answers from a queue of answers, else as if the user cancelled. Nothing is shown.
#pragma once

#include "ui/services/FileDialogService.h"

#include <QList>

class FakeFileDialogService : public FileDialogService
{
public:
    FakeFileDialogService() : mPrevious(FileDialogService::Install(this)) {}
    ~FakeFileDialogService() override { FileDialogService::Install(mPrevious); }
    FakeFileDialogService(const FakeFileDialogService&) = delete;
    FakeFileDialogService& operator=(const FakeFileDialogService&) = delete;

    // The answer of the next dialog: the chosen paths (an empty list cancels).
    void Answer(const QStringList& paths) { mAnswers.append(paths); }
    void Answer(const QString& path) { mAnswers.append(QStringList{path}); }
    void AnswerCancel() { mAnswers.append(QStringList()); }

    QStringList Show(const Request& request) override
    {
        mShown.append(request);
        return mAnswers.isEmpty() ? QStringList() : mAnswers.takeFirst();
    }

    const QList<Request>& Shown() const { return mShown; }
    const Request& Last() const { return mShown.constLast(); }
    void Clear() { mShown.clear(); }

private:
    FileDialogService* mPrevious;
    QList<QStringList> mAnswers;
    QList<Request> mShown;
};
