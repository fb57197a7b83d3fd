/*
 * Keeps entries in a vector ordered by key. Insert puts a new entry after every entry with an
 * equal key, so equal keys stay in the order they arrived. Find binary-searches for a key,
 * RemoveData drops entries by their data pointer, and TakeFirst hands the front entry, with its
 * owned payload, to the caller.
 */
#include "core/SortedList.h"

#include <cstddef>

CSortedListElement::CSortedListElement(std::int32_t key, void* data, std::unique_ptr<CPayload> owned)
    : Key(key), Data(data), Owned(std::move(owned))
{
}

void CSortedList::Insert(std::int32_t key, void* data, std::unique_ptr<CPayload> payload)
{
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(Items.size());
    CSortedListElement element(key, data, std::move(payload));
    // A key no smaller than the last one is appended without a search.
    if (n == 0 || Items[n - 1].Key <= key) {
        Items.push_back(std::move(element));
        return;
    }
    if (Items[0].Key > key) {
        Items.insert(Items.begin(), std::move(element));
        return;
    }
    // Key[lo] <= key < Key[hi] throughout, so the entry goes behind every equal key.
    std::ptrdiff_t lo = 0;
    std::ptrdiff_t hi = n - 1;
    while (hi - lo > 1) {
        // mid rounds up so that it lies strictly between lo and hi. Example: keys 1, 3, 3, 7 and
        // key 3 give lo = 0 and hi = 3, then mid = 2 with key 3, not above 3, so lo = 2; the loop
        // stops and the entry goes in at 3.
        const std::ptrdiff_t mid = (lo + hi + 1) / 2;
        if (Items[mid].Key > key)
            hi = mid;
        else
            lo = mid;
    }
    Items.insert(Items.begin() + lo + 1, std::move(element));
}

void CSortedList::RemoveData(const void* data)
{
    std::size_t i = 0;
    while (i < Items.size()) {
        // i advances only when nothing was erased, because an erase shifts the next entry into
        // slot i.
        if (Items[i].Data == data)
            Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

void* CSortedList::Find(std::int32_t key) const
{
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(Items.size());
    if (n == 0 || Items[0].Key > key || Items[n - 1].Key < key)
        return nullptr;
    std::ptrdiff_t lo = 0;
    std::ptrdiff_t hi = n - 1;
    while (hi - lo > 1) {
        const std::ptrdiff_t mid = (lo + hi + 1) / 2;
        if (Items[mid].Key > key)
            hi = mid;
        else
            lo = mid;
    }
    // hi is tested first because it still holds the key when the last entry matches. Otherwise lo
    // is the last entry not above the key.
    if (Items[hi].Key == key)
        return Items[hi].Data;
    if (Items[lo].Key == key)
        return Items[lo].Data;
    return nullptr;
}

CSortedListElement CSortedList::TakeFirst()
{
    CSortedListElement first = std::move(Items.front());
    // Erasing the front shifts every remaining entry down one place.
    Items.erase(Items.begin());
    return first;
}
