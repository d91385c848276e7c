// The language files the installation ships, made the program's language for one test: a
// temporary base folder holds a copy of data/Languages, and the handler picks the file of the
// given system language (1033 English, 2052 Simplified Chinese) as the program does.
#pragma once

#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/language/TLanguageHandler.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <memory>

class ShippedLanguage
{
public:
    explicit ShippedLanguage(int systemLanguageId)
    {
        const QDir shipped(QStringLiteral(DORVESSA_DATA_DIR "/Languages"));
        const QString folder = mBase.File(QStringLiteral("Languages"));
        QDir().mkpath(folder);
        for (const QString& name : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(name), folder + QLatin1Char('/') + name);
        InstallFolders::SetAppPath(mBase.Path());
        mHandler = std::make_unique<TLanguageHandler>(systemLanguageId);
    }
    ~ShippedLanguage()
    {
        mHandler.reset();
        InstallFolders::SetAppPath(QString());
    }
    ShippedLanguage(const ShippedLanguage&) = delete;
    ShippedLanguage& operator=(const ShippedLanguage&) = delete;

    const TLanguageHandler& Handler() const { return *mHandler; }
    bool IsActive() const { return mHandler->IsActive(); }

private:
    TempFolder mBase;
    std::unique_ptr<TLanguageHandler> mHandler;
};
