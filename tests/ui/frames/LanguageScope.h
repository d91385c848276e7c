// The program's language handler over a copy of the shipped language files, for tests that
// switch a window between Simplified Chinese and English.
#pragma once

#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/language/TLanguageHandler.h"
#include "tests/support/FakeMessageBoxService.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>

#include <memory>

class LanguageScope
{
public:
    LanguageScope()
    {
        const QString folder = mBase.Path() + QStringLiteral("/Languages");
        QDir().mkpath(folder);
        const QDir data(QStringLiteral(DORVESSA_DATA_DIR "/Languages"));
        for (const QString& name : data.entryList(QDir::Files))
            QFile::copy(data.filePath(name), folder + QLatin1Char('/') + name);
        InstallFolders::SetAppPath(mBase.Path());
        mHandler = std::make_unique<TLanguageHandler>(2052);
    }
    ~LanguageScope()
    {
        mHandler.reset();
        InstallFolders::SetAppPath(QString());
    }

    // Loads "<code>.xml" and tells every window, as the main window does after a switch.
    void Switch(const QString& code)
    {
        const QStringList& files = mHandler->LanguageFiles();
        for (int i = 1; i < files.size(); ++i)
            if (QFileInfo(files[i]).fileName() == code + QStringLiteral(".xml"))
                mHandler->SetLanguageIndex(i);
        QEvent event(QEvent::LanguageChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
        // The application posts the event on to every window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }

    // The boxes the handler showed (a language file it could not read).
    const FakeMessageBoxService& Boxes() const { return mBoxes; }

private:
    FakeMessageBoxService mBoxes;
    TempFolder mBase;
    std::unique_ptr<TLanguageHandler> mHandler;
};
