// A dictionary that owns its values (not its keys): the matrices by kind, for one.
#pragma once

#include "core/Exception.h"

#include <QHash>
#include <QList>

#include <memory>

// Removing a pair, clearing, replacing the value of a key and destroying the dictionary free
// the values concerned; extracting a pair hands its value out unfreed.
template <typename K, typename V> class TAutoFreeValueDictionary
{
public:
    TAutoFreeValueDictionary() = default;
    TAutoFreeValueDictionary(const TAutoFreeValueDictionary&) = delete;
    TAutoFreeValueDictionary& operator=(const TAutoFreeValueDictionary&) = delete;
    TAutoFreeValueDictionary(TAutoFreeValueDictionary&& other) noexcept
        : mValues(std::exchange(other.mValues, {}))
    {}
    TAutoFreeValueDictionary& operator=(TAutoFreeValueDictionary&& other) noexcept
    {
        if (this != &other) {
            Clear();
            mValues = std::exchange(other.mValues, {});
        }
        return *this;
    }
    ~TAutoFreeValueDictionary() { Clear(); }

    int Count() const { return int(mValues.size()); }
    bool IsEmpty() const { return mValues.isEmpty(); }
    bool ContainsKey(const K& key) const { return mValues.contains(key); }
    QList<K> Keys() const { return mValues.keys(); }
    QList<V*> Values() const { return mValues.values(); }

    // Adds a pair; a key already present raises, and the offered value is freed.
    void Add(const K& key, std::unique_ptr<V> value)
    {
        if (mValues.contains(key))
            throw Exception(QStringLiteral("Duplicates not allowed"));
        mValues.insert(key, value.release());
    }
    // Adds the pair or replaces the key's value, freeing the old one.
    void AddOrSetValue(const K& key, std::unique_ptr<V> value)
    {
        auto it = mValues.find(key);
        if (it == mValues.end()) {
            mValues.insert(key, value.release());
            return;
        }
        if (it.value() == value.get()) {
            value.release(); // already ours
            return;
        }
        V* old = std::exchange(it.value(), value.release());
        delete old;
    }

    // The key's value, or null.
    V* Value(const K& key) const { return mValues.value(key, nullptr); }
    bool TryGetValue(const K& key, V*& value) const
    {
        auto it = mValues.constFind(key);
        if (it == mValues.constEnd())
            return false;
        value = it.value();
        return true;
    }
    // The key's value; a missing key raises.
    V* Items(const K& key) const
    {
        auto it = mValues.constFind(key);
        if (it == mValues.constEnd())
            throw Exception(QStringLiteral("Item not found"));
        return it.value();
    }

    // Removes the pair and frees its value; a missing key changes nothing.
    void Remove(const K& key) { delete mValues.take(key); }
    // Removes the pair and hands its value out; null when the key is missing.
    std::unique_ptr<V> ExtractPair(const K& key) { return std::unique_ptr<V>(mValues.take(key)); }
    void Clear()
    {
        QHash<K, V*> values = std::exchange(mValues, {});
        for (V* value : std::as_const(values))
            delete value;
    }

    template <typename Visit> void ForEach(Visit visit) const
    {
        for (auto it = mValues.constBegin(); it != mValues.constEnd(); ++it)
            visit(it.key(), it.value());
    }

private:
    QHash<K, V*> mValues;
};
