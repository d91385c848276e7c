// The main window's screen lookups for the colony dialog tests: a few screens of their own, each
// counting the times the project was marked modified through it.
#pragma once

#include "model/project/TLedFactory.h"
#include "ui/dialogs/colony/IScreenLookup.h"

#include <memory>
#include <vector>

// Implements IScreenLookup over screens it owns. The vector holds unique_ptrs, so a pointer
// returned by Add stays valid when later screens are added, and it lasts as long as the lookup.
class FakeScreenLookup : public IScreenLookup
{
public:
    TLedFactory* Add(const QString& name, int width, int height)
    {
        auto screen = std::make_unique<TLedFactory>();
        screen->Settings().SetName(name);
        screen->Settings().SetWidth(width);
        screen->Settings().SetHeight(height);
        // Every screen bumps the same counter, so ModifiedCount is the total over all screens. The
        // lambda captures this, which holds because the lookup owns the screens that keep the
        // callback.
        screen->SetOnModified([this](const void*) { ++mModified; });
        mScreens.push_back(std::move(screen));
        return mScreens.back().get();
    }

    int ModifiedCount() const { return mModified; }

    QStringList GetScreenNames() const override
    {
        QStringList names;
        for (const auto& screen : mScreens)
            names.append(screen->Settings().Name());
        return names;
    }
    // With duplicate names the first screen added wins. Returns nullptr when no screen has the
    // name.
    TLedFactory* FindScreenByName(const QString& name) const override
    {
        for (const auto& screen : mScreens)
            if (screen->Settings().Name() == name)
                return screen.get();
        return nullptr;
    }
    // Names without a screen are skipped, so the list can be shorter than names. It follows the
    // order of names, and a repeated name gives a repeated entry.
    QList<TLedFactory*> GetScreensByNames(const QStringList& names) const override
    {
        QList<TLedFactory*> screens;
        for (const QString& name : names)
            if (TLedFactory* screen = FindScreenByName(name))
                screens.append(screen);
        return screens;
    }

private:
    std::vector<std::unique_ptr<TLedFactory>> mScreens;
    int mModified = 0;
};
