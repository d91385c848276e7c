// The program-wide services: the texts of the chosen language, the installation's configuration
// and the card-model table. main() makes them once, before the main window, and frees them after
// it; the window and its dialogs are handed them. Tests make their own in their fixtures.
#pragma once

#include <QString>

#include <memory>

class TCardModelInfoHandler;
class TLanguageHandler;
class TSystemConfigHandler;

class ProgramServices
{
public:
    // The language of the system language id (the system's own when 0), unless the program
    // has its language handler already; the card models of `cardModelFile`
    // (config/CardModels.dll when empty). The configuration files are read by the window's
    // creation, which reports a failure.
    explicit ProgramServices(int systemLanguageId = 0, const QString& cardModelFile = QString());
    ~ProgramServices();
    ProgramServices(const ProgramServices&) = delete;
    ProgramServices& operator=(const ProgramServices&) = delete;

    // The handler made here, or the one the program already had.
    TLanguageHandler& Language() const;
    TSystemConfigHandler& Config() const { return *mConfig; }
    TCardModelInfoHandler& CardModels() const { return *mCardModels; }

private:
    std::unique_ptr<TLanguageHandler> mLanguage;
    std::unique_ptr<TSystemConfigHandler> mConfig;
    std::unique_ptr<TCardModelInfoHandler> mCardModels;
};
