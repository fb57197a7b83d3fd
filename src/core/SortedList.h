#pragma once
#include <cstdint>
#include <memory>
#include <vector>

// An object an entry owns and hands over with its data (a timed event's payload).
class CPayload {
public:
    virtual ~CPayload() = default;
};

struct CSortedListElement {
    CSortedListElement(std::int32_t key, void* data, std::unique_ptr<CPayload> owned = nullptr);

    std::int32_t Key;
    void* Data;  // not owned
    std::unique_ptr<CPayload> Owned;
};

// Entries in ascending key order; equal keys keep the order in which they came.
class CSortedList {
public:
    // Read directly by the users: the count, the entry at an index, the front.
    std::vector<CSortedListElement> Items;

    void Insert(std::int32_t key, void* data, std::unique_ptr<CPayload> payload = nullptr);
    // Removes every entry holding data.
    void RemoveData(const void* data);
    // The data of the last entry with this key, or nullptr.
    void* Find(std::int32_t key) const;
    // Takes the first entry out of the list; the list must not be empty.
    CSortedListElement TakeFirst();
};
