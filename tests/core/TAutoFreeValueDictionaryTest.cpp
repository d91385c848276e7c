/*
 * Checks that TAutoFreeValueDictionary owns its values. Each Value adds its Id to a shared vector
 * when it is destroyed, so the contents and order of that vector show which values the dictionary
 * freed and when. Replacing, removing, clearing and destroying the dictionary free values.
 * Extracting hands ownership to the caller. A value refused as a duplicate is freed as well.
 */
#include "core/lists/TAutoFreeValueDictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The destructor appends Id to the vector Freed points at, so that vector must outlive every Value
// made with it.
struct Value
{
    Value(int id, std::vector<int>* freed) : Id(id), Freed(freed) {}
    ~Value() { Freed->push_back(Id); }
    int Id;
    std::vector<int>* Freed;
};

enum class Kind
{
    Text,
    Picture,
    Clock
};

} // namespace

TEST(TAutoFreeValueDictionaryTest, FreesTheValuesThatLeave)
{
    std::vector<int> freed;
    // Declared outside the dictionary's scope so the extracted value outlives the dictionary and
    // can be checked after it is destroyed.
    std::unique_ptr<Value> extracted;
    {
        TAutoFreeValueDictionary<Kind, Value> values;
        values.Add(Kind::Text, std::make_unique<Value>(1, &freed));
        values.Add(Kind::Picture, std::make_unique<Value>(2, &freed));
        values.Add(Kind::Clock, std::make_unique<Value>(3, &freed));
        EXPECT_EQ(values.Count(), 3);
        EXPECT_EQ(values.Items(Kind::Picture)->Id, 2);

        values.AddOrSetValue(Kind::Text, std::make_unique<Value>(4, &freed)); // replaces 1
        EXPECT_EQ(freed, std::vector<int>{1});
        // Hands back the very pointer the dictionary already holds; the test expects the
        // dictionary not to free its old value when the new one is the same object.
        values.AddOrSetValue(Kind::Text, std::unique_ptr<Value>(values.Value(Kind::Text)));
        EXPECT_EQ(freed, std::vector<int>{1}); // the same value put back stays alive

        values.Remove(Kind::Clock);
        EXPECT_EQ(freed, (std::vector<int>{1, 3}));
        values.Remove(Kind::Clock); // missing key: nothing
        EXPECT_EQ(freed, (std::vector<int>{1, 3}));

        extracted = values.ExtractPair(Kind::Picture);
        EXPECT_FALSE(values.ContainsKey(Kind::Picture));
        EXPECT_EQ(values.ExtractPair(Kind::Picture), nullptr);
    }
    // destroying freed the rest, not the extracted value
    EXPECT_EQ(freed, (std::vector<int>{1, 3, 4}));
    ASSERT_NE(extracted, nullptr);
    EXPECT_EQ(extracted->Id, 2);
}

TEST(TAutoFreeValueDictionaryTest, DuplicateAndMissingKeysRaise)
{
    std::vector<int> freed;
    TAutoFreeValueDictionary<int, Value> values;
    values.Add(7, std::make_unique<Value>(1, &freed));
    EXPECT_THROW(values.Add(7, std::make_unique<Value>(2, &freed)), Exception);
    // Ownership passes with the call, so the dictionary itself must destroy a value it refuses.
    EXPECT_EQ(freed, std::vector<int>{2}); // the refused value does not leak
    EXPECT_EQ(values.Items(7)->Id, 1);
    EXPECT_THROW(values.Items(8), Exception);
    Value* found = nullptr;
    EXPECT_FALSE(values.TryGetValue(8, found));
    EXPECT_TRUE(values.TryGetValue(7, found));
    EXPECT_EQ(found->Id, 1);

    values.Clear();
    EXPECT_TRUE(values.IsEmpty());
    // Clear frees the stored value 1 after the refused 2, giving the order {2, 1}.
    EXPECT_EQ(freed, (std::vector<int>{2, 1}));
}
