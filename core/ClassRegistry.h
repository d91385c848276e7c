// Creation of kinds by registered name: animators, effects, matrices and transports are each
// registered once at start-up under their class name and made by that name later.
#pragma once

#include "core/Exception.h"

#include <QHash>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// One registry per base class. `Args` are the constructor arguments every kind of that base
// takes. Registration happens explicitly at start-up (no static-initialiser tricks); lookups
// may come from any thread afterwards.
template <typename Base, typename... Args>
class ClassRegistry
{
public:
    using Factory = std::function<std::unique_ptr<Base>(Args...)>;

    static ClassRegistry& Instance()
    {
        static ClassRegistry registry;
        return registry;
    }

    // Registers a factory under a class name; a second registration of the name replaces it.
    void Register(const QString& className, Factory factory)
    {
        QWriteLocker lock(&mLock);
        mFactories.insert(className, std::move(factory));
    }

    template <typename Derived>
    void Register(const QString& className)
    {
        Register(className, [](Args... args) -> std::unique_ptr<Base> {
            return std::make_unique<Derived>(std::forward<Args>(args)...);
        });
    }

    bool IsRegistered(const QString& className) const
    {
        QReadLocker lock(&mLock);
        return mFactories.contains(className);
    }

    // Creates the kind registered under `className`; raises EClassNotFound for an unknown name.
    std::unique_ptr<Base> Create(const QString& className, Args... args) const
    {
        Factory factory;
        {
            QReadLocker lock(&mLock);
            auto it = mFactories.constFind(className);
            if (it == mFactories.constEnd())
                throw EClassNotFound(className);
            factory = it.value();
        }
        return factory(std::forward<Args>(args)...);
    }

    QStringList Names() const
    {
        QReadLocker lock(&mLock);
        QStringList names = mFactories.keys();
        names.sort();
        return names;
    }

private:
    ClassRegistry() = default;

    mutable QReadWriteLock mLock;
    QHash<QString, Factory> mFactories;
};
