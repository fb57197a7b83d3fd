/*
 * Checks CSortedList. Insert keeps entries ascending by signed key, with equal keys in insertion
 * order. Find returns the data of the last entry with a key, and RemoveData drops every entry
 * holding a given data pointer. Each owned payload is destroyed whichever way its entry leaves the
 * list. Contents prints the list as key-and-name pairs such as "3b 5a ", so a whole order is
 * compared at once.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/SortedList.h"

namespace {

// Entries are told apart by their data: a pointer into this table of names.
const char* const Names[] = {"a", "b", "c", "d", "e", "f"};

void* Name(int i) { return const_cast<char*>(Names[i]); }

std::string Contents(const CSortedList& list)
{
    std::string out;
    for (const auto& e : list.Items)
        out += std::to_string(e.Key) + static_cast<const char*>(e.Data) + " ";
    return out;
}

struct InsertCase {
    const char* what;
    std::vector<std::int32_t> keys;  // inserted in order, with data a, b, c ...
    const char* expected;
};

class SortedListInsert : public ::testing::TestWithParam<InsertCase> {};

TEST_P(SortedListInsert, KeepsKeyOrderAndInsertionOrderWithinAKey)
{
    SCOPED_TRACE(GetParam().what);
    CSortedList list;
    for (std::size_t i = 0; i < GetParam().keys.size(); ++i)
        list.Insert(GetParam().keys[i], Name(static_cast<int>(i)));
    EXPECT_EQ(Contents(list), GetParam().expected);
}

// In the inner-key case the third 5 goes behind the two earlier 5s and ahead of 9: 1a 5b 5c 5e 9d.
INSTANTIATE_TEST_SUITE_P(Cases, SortedListInsert, ::testing::Values(
    InsertCase{"into empty", {7}, "7a "},
    InsertCase{"below the first goes in front", {5, 3}, "3b 5a "},
    InsertCase{"equal to the last goes behind", {5, 5}, "5a 5b "},
    InsertCase{"above the last goes behind", {5, 9}, "5a 9b "},
    InsertCase{"three equal keys keep their order", {4, 4, 4}, "4a 4b 4c "},
    InsertCase{"equal to an inner key goes behind all of that key", {1, 5, 5, 9, 5}, "1a 5b 5c 5e 9d "},
    InsertCase{"between two keys", {1, 9, 4, 6, 5}, "1a 4c 5e 6d 9b "},
    InsertCase{"negative keys before zero", {0, -1, 3, -7}, "-7d -1b 0a 3c "},
    InsertCase{"extreme keys compare signed", {0, INT_MAX, INT_MIN, -1}, "-2147483648c -1d 0a 2147483647b "}));

TEST(SortedListFind, GivesTheLastEntryOfTheKeyOrNone)
{
    CSortedList empty;
    EXPECT_EQ(empty.Find(0), nullptr);

    CSortedList list;
    list.Insert(5, Name(0));
    list.Insert(10, Name(1));
    EXPECT_EQ(list.Find(5), Name(0));
    EXPECT_EQ(list.Find(10), Name(1));
    EXPECT_EQ(list.Find(4), nullptr);   // below the first
    EXPECT_EQ(list.Find(11), nullptr);  // above the last
    EXPECT_EQ(list.Find(7), nullptr);   // between, held by none

    CSortedList repeated;
    for (int i = 0; i < 6; ++i)
        repeated.Insert(i < 3 ? 2 : 8, Name(i));
    // Three entries share key 2; the last one inserted, c, is the one returned.
    EXPECT_EQ(repeated.Find(2), Name(2));
    EXPECT_EQ(repeated.Find(8), Name(5));

    CSortedList single;
    single.Insert(-3, Name(0));
    EXPECT_EQ(single.Find(-3), Name(0));
}

TEST(SortedListRemoveData, RemovesEveryEntryOfThePointerAndKeepsTheRest)
{
    CSortedList list;
    list.Insert(1, Name(0));
    list.Insert(2, Name(1));
    list.Insert(2, Name(0));
    list.Insert(3, Name(2));
    list.Insert(0, Name(0));  // in front: the walk must recheck index 0 after each removal

    // A pointer that no entry holds leaves the list unchanged.
    list.RemoveData(Name(3));
    EXPECT_EQ(Contents(list), "0a 1a 2b 2a 3c ");
    // All three a entries go, including the two adjacent ones at the front.
    list.RemoveData(Name(0));
    EXPECT_EQ(Contents(list), "2b 3c ");
}

class CountedPayload : public CPayload {
public:
    explicit CountedPayload(int& released) : released_(released) {}
    ~CountedPayload() override { ++released_; }

private:
    int& released_;
};

TEST(SortedListPayload, EveryWayOutOfTheListReleasesThePayload)
{
    int released = 0;
    {
        CSortedList list;
        // The list owns each payload passed to Insert; CountedPayload counts its own destruction
        // in released.
        list.Insert(1, Name(0), std::make_unique<CountedPayload>(released));
        list.Insert(2, Name(1), std::make_unique<CountedPayload>(released));
        list.Insert(3, Name(2), std::make_unique<CountedPayload>(released));
        list.Insert(0, Name(3));  // no payload

        // Removing b destroys its payload at once.
        list.RemoveData(Name(1));
        EXPECT_EQ(released, 1);

        {
            CSortedListElement first = list.TakeFirst();
            EXPECT_EQ(first.Data, Name(3));
            // Assigning over the element destroys the payload it held, here none, and takes over
            // a's payload.
            first = list.TakeFirst();  // the overwritten element had none; this one has one
            EXPECT_EQ(released, 1);
        }
        // Leaving the scope destroys first, which now owns a's payload.
        EXPECT_EQ(released, 2);
    }
    EXPECT_EQ(released, 3);  // the list's own end
}

}  // namespace
