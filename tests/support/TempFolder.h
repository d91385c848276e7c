// A temporary folder for one test, removed with its contents when the test ends.
#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

class TempFolder
{
public:
    TempFolder() : mDir(QDir::tempPath() + QStringLiteral("/dorvessa-test-XXXXXX")) {}

    bool IsValid() const { return mDir.isValid(); }
    QString Path() const { return mDir.path(); }
    // The path of a name inside the folder.
    QString File(const QString& name) const { return mDir.filePath(name); }

private:
    QTemporaryDir mDir;
};
