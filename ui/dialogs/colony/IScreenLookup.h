// The project's screens looked up by name, as the colony dialogs need them: the main window
// answers from its screen list; tests answer from a few screens of their own.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TLedFactory;

class IScreenLookup
{
public:
    virtual ~IScreenLookup() = default;
    // The names of all screens of the project, in project order.
    virtual QStringList GetScreenNames() const = 0;
    // The first screen of that name (exact comparison), or null.
    virtual TLedFactory* FindScreenByName(const QString& name) const = 0;
    // The screens of the given names in the order of the names; names without a screen are
    // skipped.
    virtual QList<TLedFactory*> GetScreensByNames(const QStringList& names) const = 0;
};
