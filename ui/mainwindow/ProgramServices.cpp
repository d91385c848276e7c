/*
 * Holds the program's language handler, system configuration and card-model table for as long as
 * the object lives. A language handler is made here only when the program has none, and Language()
 * otherwise hands out the program's existing one. The destructor frees the three in a fixed order.
 */
#include "ui/mainwindow/ProgramServices.h"

#include "core/cardmodels/TCardModelInfoHandler.h"
#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/language/TLanguageHandler.h"

ProgramServices::ProgramServices(int systemLanguageId, const QString& cardModelFile)
{
    // A handler is made only when the program has none; an id of 0 takes the system's language.
    if (!TLanguageHandler::Program())
        mLanguage = std::make_unique<TLanguageHandler>(
            systemLanguageId ? systemLanguageId : TLanguageHandler::SystemLanguageId());
    mConfig = std::make_unique<TSystemConfigHandler>();
    // An empty file name falls back to CardModels.dll in the configuration folder.
    mCardModels = std::make_unique<TCardModelInfoHandler>(
        cardModelFile.isEmpty()
            ? InstallFolders::ConfigPath() + QStringLiteral("CardModels.dll")
            : cardModelFile);
}

// The program frees its language first, then the configuration and the card models.
ProgramServices::~ProgramServices()
{
    // Explicit resets free the language first; left to the members' destruction, the card models
    // would go first.
    mLanguage.reset();
    mConfig.reset();
    mCardModels.reset();
}

TLanguageHandler& ProgramServices::Language() const
{
    if (mLanguage)
        return *mLanguage;
    // Used when this object made no handler of its own.
    return *TLanguageHandler::Program();
}
