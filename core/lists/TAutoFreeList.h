// The owning list: a screen's programs, a program's regions, an animation's frames. The list
// frees an item when the item leaves it, and tells its owner through two optional events.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

// A list of owned T. An item belongs to the list from the moment it is added until it is
// removed (then freed) or extracted (then the caller's).
//
// Events: OnAdd runs after an item has been added; OnFree runs before a removed item is freed.
// Neither sees a null item. Removals take the items out of the list first and notify them
// afterwards, first to last, so an OnFree handler already sees the list without them. No
// exception from a handler or a destructor leaves a list operation; an OnFree that raises keeps
// its item alive (it is out of the list, and no longer the list's).
template <typename T> class TAutoFreeList
{
public:
    using Handler = std::function<void(T*)>;
    using const_iterator = typename std::vector<T*>::const_iterator;

    TAutoFreeList() = default;
    TAutoFreeList(const TAutoFreeList&) = delete;
    TAutoFreeList& operator=(const TAutoFreeList&) = delete;
    TAutoFreeList(TAutoFreeList&& other) noexcept
        : mItems(std::exchange(other.mItems, {})), mOnAdd(std::move(other.mOnAdd)),
          mOnFree(std::move(other.mOnFree))
    {}
    TAutoFreeList& operator=(TAutoFreeList&& other) noexcept
    {
        if (this != &other) {
            Clear();
            mItems = std::exchange(other.mItems, {});
            mOnAdd = std::move(other.mOnAdd);
            mOnFree = std::move(other.mOnFree);
        }
        return *this;
    }
    ~TAutoFreeList() { Clear(); }

    void SetOnAdd(Handler handler) { mOnAdd = std::move(handler); }
    void SetOnFree(Handler handler) { mOnFree = std::move(handler); }
    const Handler& OnAdd() const { return mOnAdd; }
    const Handler& OnFree() const { return mOnFree; }

    int Count() const { return int(mItems.size()); }
    bool IsEmpty() const { return mItems.empty(); }
    int Capacity() const { return int(mItems.capacity()); }

    T* Items(int index) const { return mItems.at(std::size_t(index)); }
    T* operator[](int index) const { return mItems.at(std::size_t(index)); }
    T* First() const { return mItems.front(); }
    T* Last() const { return mItems.back(); }
    const_iterator begin() const { return mItems.begin(); }
    const_iterator end() const { return mItems.end(); }
    // A snapshot of the items for callers that need a plain list (the list keeps ownership).
    const std::vector<T*>& ToVector() const { return mItems; }

    // Adding: the list takes ownership; returns the item's index.
    int Add(T* item) { return Insert(Count(), item); }
    int Add(std::unique_ptr<T> item) { return Add(item.release()); }
    int Insert(int index, T* item)
    {
        try {
            mItems.insert(mItems.begin() + CheckedIndex(index, Count()), item);
        } catch (...) {
            delete item; // the list took ownership, even of an item it could not place
            throw;
        }
        NotifyAdded(item);
        return index;
    }
    int Insert(int index, std::unique_ptr<T> item) { return Insert(index, item.release()); }
    void AddRange(const std::vector<T*>& items) { InsertRange(Count(), items); }
    void AddRange(std::vector<std::unique_ptr<T>> items)
    {
        std::vector<T*> raw;
        raw.reserve(items.size());
        for (auto& item : items)
            raw.push_back(item.release());
        AddRange(raw);
    }
    void InsertRange(int index, const std::vector<T*>& items)
    {
        try {
            mItems.insert(mItems.begin() + CheckedIndex(index, Count()), items.begin(),
                          items.end());
        } catch (...) {
            for (T* item : items)
                delete item;
            throw;
        }
        for (T* item : items)
            NotifyAdded(item);
    }

    // Replaces the item at `index`: the old item is freed (OnFree first), then OnAdd runs with
    // the new one. Putting back the item already there changes nothing.
    void SetItem(int index, T* item)
    {
        T*& slot = mItems.at(std::size_t(index));
        if (slot == item)
            return;
        T* old = std::exchange(slot, item);
        NotifyRemoved(old);
        NotifyAdded(item);
    }
    void SetItem(int index, std::unique_ptr<T> item) { SetItem(index, item.release()); }

    // Removing: the items are freed.
    void Delete(int index) { DeleteRange(index, 1); }
    void DeleteRange(int index, int count)
    {
        if (count <= 0)
            return;
        const std::size_t first = std::size_t(CheckedIndex(index, Count()));
        const std::size_t last = std::size_t(CheckedIndex(index + count, Count()));
        std::vector<T*> taken(mItems.begin() + first, mItems.begin() + last);
        mItems.erase(mItems.begin() + first, mItems.begin() + last);
        for (T* item : taken)
            NotifyRemoved(item);
    }
    // Removes the first occurrence of `item`; returns its former index, or -1.
    int Remove(const T* item)
    {
        const int index = IndexOf(item);
        if (index >= 0)
            Delete(index);
        return index;
    }
    void Clear() { DeleteRange(0, Count()); }

    // Hands the item out unfreed; null when it is not in the list.
    std::unique_ptr<T> Extract(const T* item)
    {
        const int index = IndexOf(item);
        if (index < 0)
            return nullptr;
        return ExtractAt(index);
    }
    std::unique_ptr<T> ExtractAt(int index)
    {
        T* item = mItems.at(std::size_t(index));
        mItems.erase(mItems.begin() + index);
        return std::unique_ptr<T>(item);
    }

    // Lowering the count frees the items beyond it; raising it appends null items.
    void SetCount(int count)
    {
        if (count < 0)
            count = 0;
        if (count < Count())
            DeleteRange(count, Count() - count);
        else
            mItems.resize(std::size_t(count), nullptr);
    }
    // Lowering the capacity below the count frees the items beyond it.
    void SetCapacity(int capacity)
    {
        if (capacity < Count())
            SetCount(capacity);
        mItems.reserve(std::size_t(std::max(capacity, 0)));
    }

    int IndexOf(const T* item) const
    {
        auto it = std::find(mItems.begin(), mItems.end(), item);
        return it == mItems.end() ? -1 : int(it - mItems.begin());
    }
    bool Contains(const T* item) const { return IndexOf(item) >= 0; }

    void Exchange(int index1, int index2)
    {
        CheckedIndex(index1, Count() - 1);
        CheckedIndex(index2, Count() - 1);
        std::swap(mItems[std::size_t(index1)], mItems[std::size_t(index2)]);
    }
    // Moves the item at `from` so that it ends up at index `to`. Both indexes are checked
    // before anything moves, so a bad one leaves the list as it was.
    void Move(int from, int to)
    {
        CheckedIndex(from, Count() - 1);
        CheckedIndex(to, Count() - 1);
        if (from == to)
            return;
        T* item = mItems[std::size_t(from)];
        mItems.erase(mItems.begin() + from);
        mItems.insert(mItems.begin() + to, item);
    }
    // Sorts with `less(a, b)`; items comparing equal keep their order.
    template <typename Less> void Sort(Less less)
    {
        std::stable_sort(mItems.begin(), mItems.end(), less);
    }

private:
    static int CheckedIndex(int index, int count)
    {
        if (index < 0 || index > count)
            throw std::out_of_range("TAutoFreeList index out of range");
        return index;
    }

    void NotifyAdded(T* item) noexcept
    {
        if (!item || !mOnAdd)
            return;
        try {
            mOnAdd(item);
        } catch (...) {
            // The item stays in the list; a failing owner callback does not undo the add.
        }
    }

    void NotifyRemoved(T* item) noexcept
    {
        if (!item)
            return;
        try {
            if (mOnFree)
                mOnFree(item);
        } catch (...) {
            return; // the handler kept the item: it is out of the list and not freed
        }
        try {
            delete item;
        } catch (...) {
        }
    }

    std::vector<T*> mItems;
    Handler mOnAdd;
    Handler mOnFree;
};
