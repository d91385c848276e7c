/*
 * Checks a list that owns heap items. It deletes an item when the item leaves the list, except
 * through Extract. The OnFree handler runs after the item is taken out but before it is deleted,
 * and OnAdd runs after the item is placed. Null entries cause no notification and no deletion.
 * Exceptions from handlers never leave the list, and bad indices throw std::out_of_range with the
 * list unchanged. Each Item appends its id to a shared vector when destroyed, so the tests can
 * read both which items were deleted and in what order.
 */
#include "core/lists/TAutoFreeList.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// An item that records its own destruction.
struct Item
{
    Item(int id, std::vector<int>* freed) : Id(id), Freed(freed) {}
    // A null Freed means the destruction is not recorded.
    ~Item()
    {
        if (Freed)
            Freed->push_back(Id);
    }
    int Id;
    std::vector<int>* Freed;
};

std::vector<int> Ids(const TAutoFreeList<Item>& list)
{
    std::vector<int> ids;
    // A null entry is shown as -1.
    for (Item* item : list)
        ids.push_back(item ? item->Id : -1);
    return ids;
}

// A list of items 1..n that logs every event as (kind, item id, ids still in the list).
struct Recorder
{
    // kind is 'a' for an add and 'f' for a free. listed holds the ids in the list at the moment
    // the handler ran.
    struct Event
    {
        char kind;
        int id;
        std::vector<int> listed;
        bool operator==(const Event&) const = default;
    };

    explicit Recorder(int n)
    {
        for (int id = 1; id <= n; ++id)
            List.Add(new Item(id, &Freed));
        // Handlers are installed after the initial items are added, so building the recorder logs
        // no events.
        List.SetOnAdd([this](Item* item) { Events.push_back({'a', item->Id, Ids(List)}); });
        List.SetOnFree([this](Item* item) {
            Events.push_back({'f', item->Id, Ids(List)});
            // not yet freed when the handler runs
            EXPECT_EQ(std::count(Freed.begin(), Freed.end(), item->Id), 0);
        });
    }

    std::vector<int> Freed; // declared first: outlives the list
    std::vector<Event> Events;
    TAutoFreeList<Item> List;
};

} // namespace

TEST(TAutoFreeListTest, RemovalsFreeTheItemsAfterTakingThemOut)
{
    struct Case
    {
        const char* name;
        std::function<void(TAutoFreeList<Item>&)> op;
        std::vector<Recorder::Event> events;
        std::vector<int> remaining;
    };
    // Each case starts from {1,2,3}. For example, Delete(1) logs a free of 2 while the list
    // already shows {1,3}. Remove answers the index it took the item from, 2 here. Lowering the
    // capacity to 2 frees item 3.
    const Case cases[] = {
        {"clear", [](auto& l) { l.Clear(); }, {{'f', 1, {}}, {'f', 2, {}}, {'f', 3, {}}}, {}},
        {"delete", [](auto& l) { l.Delete(1); }, {{'f', 2, {1, 3}}}, {1, 3}},
        {"delete range", [](auto& l) { l.DeleteRange(0, 2); }, {{'f', 1, {3}}, {'f', 2, {3}}}, {3}},
        {"remove", [](auto& l) { EXPECT_EQ(l.Remove(l[2]), 2); }, {{'f', 3, {1, 2}}}, {1, 2}},
        {"lower count", [](auto& l) { l.SetCount(1); }, {{'f', 2, {1}}, {'f', 3, {1}}}, {1}},
        {"lower capacity", [](auto& l) { l.SetCapacity(2); }, {{'f', 3, {1, 2}}}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r(3);
        c.op(r.List);
        EXPECT_EQ(r.Events, c.events);
        EXPECT_EQ(Ids(r.List), c.remaining);
        // The ids actually destroyed must match the free events, in the same order.
        std::vector<int> freed;
        for (const auto& e : c.events)
            freed.push_back(e.id);
        EXPECT_EQ(r.Freed, freed);
    }
}

TEST(TAutoFreeListTest, AddsNotifyAfterTheItemIsListed)
{
    Recorder r(0);
    r.List.Add(new Item(1, &r.Freed));
    r.List.Insert(0, std::make_unique<Item>(2, &r.Freed));
    // Both range events see {2,1,3,4}, so every item is placed before any of them is announced.
    r.List.AddRange(std::vector<Item*>{new Item(3, &r.Freed), new Item(4, &r.Freed)});
    const std::vector<Recorder::Event> expected = {
        {'a', 1, {1}}, {'a', 2, {2, 1}}, {'a', 3, {2, 1, 3, 4}}, {'a', 4, {2, 1, 3, 4}}};
    EXPECT_EQ(r.Events, expected);
    EXPECT_TRUE(r.Freed.empty());
}

TEST(TAutoFreeListTest, ReplacingAnItemFreesTheOldOneThenAddsTheNew)
{
    Recorder r(2);
    r.List.SetItem(0, new Item(9, &r.Freed));
    // The old item 1 is freed first; the free event already shows 9 in its slot, and then the add
    // event for 9 follows.
    const std::vector<Recorder::Event> expected = {{'f', 1, {9, 2}}, {'a', 9, {9, 2}}};
    EXPECT_EQ(r.Events, expected);
    EXPECT_EQ(r.Freed, std::vector<int>{1});

    // Putting back the same item must not free it.
    r.List.SetItem(0, r.List[0]);
    EXPECT_EQ(r.Freed, std::vector<int>{1});
    EXPECT_EQ(Ids(r.List), (std::vector<int>{9, 2}));
}

TEST(TAutoFreeListTest, NullItemsAreNeitherNotifiedNorFreed)
{
    Recorder r(1);
    r.List.Add(nullptr);
    // Growing the count pads with nulls. Remove(nullptr) answers 1, the first null, and Delete(1)
    // then drops another null, all without events.
    r.List.SetCount(3);
    EXPECT_EQ(Ids(r.List), (std::vector<int>{1, -1, -1}));
    EXPECT_EQ(r.List.Remove(nullptr), 1);
    r.List.Delete(1);
    EXPECT_TRUE(r.Events.empty());
    EXPECT_TRUE(r.Freed.empty());
}

TEST(TAutoFreeListTest, ExtractedItemsOutliveTheList)
{
    std::vector<int> freed;
    std::unique_ptr<Item> kept;
    {
        TAutoFreeList<Item> list;
        list.Add(new Item(1, &freed));
        list.Add(new Item(2, &freed));
        list.Add(new Item(3, &freed));
        int onFree = 0;
        list.SetOnFree([&onFree](Item*) { ++onFree; });
        // Extract hands back ownership without calling OnFree. Extracting an item no longer listed
        // answers null.
        kept = list.Extract(list[1]);
        EXPECT_EQ(onFree, 0);
        EXPECT_EQ(Ids(list), (std::vector<int>{1, 3}));
        EXPECT_EQ(list.Extract(kept.get()), nullptr);
    }
    // Destroying the list frees the remaining items 1 and 3.
    EXPECT_EQ(freed, (std::vector<int>{1, 3})); // destroyed first to last
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Id, 2);
}

TEST(TAutoFreeListTest, RaisingHandlersNeverEscape)
{
    std::vector<int> freed;
    TAutoFreeList<Item> list;
    list.SetOnAdd([](Item*) { throw std::runtime_error("owner refused"); });
    // The throwing OnAdd is swallowed, and each item still stays listed.
    EXPECT_NO_THROW(list.Add(new Item(1, &freed)));
    EXPECT_NO_THROW(list.Add(new Item(2, &freed)));
    EXPECT_EQ(list.Count(), 2);

    Item* survivor = list[0];
    // When OnFree throws for an item, the item is still taken out of the list but is not deleted.
    // That is why the test deletes survivor itself at the end.
    list.SetOnFree([survivor](Item* item) {
        if (item == survivor)
            throw std::runtime_error("keep me");
    });
    EXPECT_NO_THROW(list.Clear());
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(freed, std::vector<int>{2}); // the raising handler's item stays alive
    EXPECT_EQ(survivor->Id, 1);
    delete survivor;
}

TEST(TAutoFreeListTest, ReorderingKeepsOwnership)
{
    std::vector<int> freed;
    {
        TAutoFreeList<Item> list;
        for (int id : {3, 1, 2})
            list.Add(std::make_unique<Item>(id, &freed));
        list.Sort([](const Item* a, const Item* b) { return a->Id < b->Id; });
        EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3}));
        // {1,2,3} with slots 0 and 2 swapped becomes {3,2,1}. Move(0,2) then takes 3 from the
        // front and puts it at index 2, giving {2,1,3}.
        list.Exchange(0, 2);
        EXPECT_EQ(Ids(list), (std::vector<int>{3, 2, 1}));
        list.Move(0, 2);
        EXPECT_EQ(Ids(list), (std::vector<int>{2, 1, 3}));
        EXPECT_EQ(list.IndexOf(list[2]), 2);
        EXPECT_TRUE(freed.empty());

        // The move constructor takes every item and leaves the source empty. The items are freed
        // once, in list order, when moved is destroyed.
        TAutoFreeList<Item> moved(std::move(list));
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(Ids(moved), (std::vector<int>{2, 1, 3}));
    }
    EXPECT_EQ(freed, (std::vector<int>{2, 1, 3}));
}

TEST(TAutoFreeListTest, ABadIndexLeavesTheListAsItWas)
{
    struct Case
    {
        const char* name;
        std::function<void(TAutoFreeList<Item>&)> call;
    };
    // With three items the valid indices are 0 to 2, so 3 and -1 are out of range for either
    // argument.
    const Case cases[] = {
        {"Move to one past the end", [](auto& list) { list.Move(0, 3); }},
        {"Move to a negative index", [](auto& list) { list.Move(1, -1); }},
        {"Move from one past the end", [](auto& list) { list.Move(3, 0); }},
        {"Move from a negative index", [](auto& list) { list.Move(-1, 0); }},
        {"Exchange with one past the end", [](auto& list) { list.Exchange(0, 3); }},
        {"Exchange with a negative index", [](auto& list) { list.Exchange(-1, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> freed;
        {
            TAutoFreeList<Item> list;
            for (int id : {1, 2, 3})
                list.Add(std::make_unique<Item>(id, &freed));
            EXPECT_THROW(c.call(list), std::out_of_range);
            EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3}));
            EXPECT_TRUE(freed.empty());
        }
        // Each item is deleted exactly once when the list goes out of scope after the failed call.
        EXPECT_EQ(freed, (std::vector<int>{1, 2, 3})); // nothing leaked, nothing freed twice
    }
}

TEST(TAutoFreeListTest, AnItemThatCannotBePlacedIsStillFreed)
{
    std::vector<int> freed;
    TAutoFreeList<Item> list;
    // Index 5 is past the end of an empty list. The item is deleted even though it was never
    // placed, so a raw pointer handed over does not leak.
    EXPECT_THROW(list.Insert(5, new Item(1, &freed)), std::out_of_range);
    EXPECT_EQ(freed, std::vector<int>{1});
    EXPECT_TRUE(list.IsEmpty());
}
