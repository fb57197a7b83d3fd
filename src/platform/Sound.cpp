/*
 * Keeps each sound's bytes and loads them into the attached Mixer only when first needed, either
 * through Load or one at a time through LoadNext. Each item marks itself as tried, whatever the
 * outcome. Play, PlayAfter, Stop and IsPlaying act on an item's copies, each holding a voice and a
 * stamp taken from starts_. The stamps let the oldest copy be picked once an item reaches its
 * bound.
 */
#include "platform/Sound.h"

#include <algorithm>

#include "platform/AsciiCase.h"
#include "platform/GameError.h"

namespace platform {

void SoundList::Add(std::string name, std::span<const unsigned char> wave, bool looped, int maxPlayingCount)
{
    items_.push_back({std::move(name), {wave.begin(), wave.end()}, looped, maxPlayingCount, -1, false, {}});
}

void SoundList::Prepare(Mixer* mixer)
{
    // Copies and handles belong to the previous output, so each item is cleared here and will load
    // again into this one.
    mixer_ = mixer;
    for (Item& item : items_) {
        item.copies.clear();
        item.sound = -1;
        item.loaded = false;
    }
}

void SoundList::Load(Item& item)
{
    if (item.loaded || !mixer_)
        return;
    // Tried once: a sound that cannot be read reports so once, and the game goes on without it.
    item.loaded = true;
    // If Load throws, loaded is already true, so the error is raised once and sound stays -1.
    item.sound = mixer_->Load(item.wave, item.name);
}

bool SoundList::LoadNext()
{
    if (!mixer_)
        return false;
    for (Item& item : items_)
        if (!item.loaded) {
            Load(item);
            return true;
        }
    return false;
}

void SoundList::LoadNow(std::string_view name) { Load(FindItem(name)); }

SoundList::Item& SoundList::FindItem(std::string_view name)
{
    return const_cast<Item&>(static_cast<const SoundList*>(this)->FindItem(name));
}

const SoundList::Item& SoundList::FindItem(std::string_view name) const
{
    for (const Item& item : items_)
        if (SameIgnoringCase(item.name, name))
            return item;
    throw EGameError(FormatMessage("Wave '%s' not found", name));
}

void SoundList::Play(std::string_view name)
{
    Item& item = FindItem(name);
    // Never late: an item that is still waiting to be loaded is loaded now.
    Load(item);
    if (!mixer_ || item.sound < 0)
        return;
    auto start = [&](Copy& copy) {
        // A voice of -1 asks for a new voice. After that the copy reuses its voice, so a restart
        // replaces what that voice was playing.
        copy.voice = mixer_->Play(item.sound, item.looped, copy.voice);
        copy.startedAt = ++starts_;
    };
    if (item.looped) {
        if (item.copies.empty())
            item.copies.push_back({-1, 0});
        start(item.copies.front());
        return;
    }
    for (Copy& copy : item.copies)
        if (!mixer_->IsSounding(copy.voice)) {
            start(copy);
            return;
        }
    // With a bound of 2 and both copies sounding, a third Play skips this branch and restarts the
    // copy with the smaller startedAt.
    if (item.maxPlayingCount == 0 || static_cast<int>(item.copies.size()) < item.maxPlayingCount) {
        item.copies.push_back({-1, 0});
        start(item.copies.back());
        return;
    }
    auto oldest = std::min_element(item.copies.begin(), item.copies.end(),
                                   [](const Copy& a, const Copy& b) { return a.startedAt < b.startedAt; });
    start(*oldest);
}

void SoundList::Stop(std::string_view name)
{
    Item& item = FindItem(name);
    if (!mixer_)
        return;
    for (Copy& copy : item.copies)
        mixer_->Stop(copy.voice);
}

bool SoundList::PlayAfter(std::string_view name, std::string_view after)
{
    Item& item = FindItem(name);
    Item& first = FindItem(after);
    Load(item);
    if (!mixer_ || item.sound < 0)
        return false;
    // Only the first sounding copy of the leading item receives the queued sound.
    for (const Copy& lead : first.copies) {
        if (!mixer_->IsSounding(lead.voice))
            continue;
        if (!mixer_->Queue(lead.voice, item.sound, item.looped))
            return false;
        // A looped item keeps its single copy, while any other item gains a new copy for each
        // queued play.
        if (!item.looped || item.copies.empty())
            item.copies.push_back({-1, 0});
        Copy& copy = item.looped ? item.copies.front() : item.copies.back();
        // The copy takes the lead's voice, which is why stopping either item silences both.
        copy.voice = lead.voice;
        copy.startedAt = ++starts_;
        return true;
    }
    return false;
}

bool SoundList::IsPlaying(std::string_view name)
{
    Item& item = FindItem(name);
    if (!mixer_)
        return false;
    return std::any_of(item.copies.begin(), item.copies.end(),
                       [&](const Copy& copy) { return mixer_->IsSounding(copy.voice); });
}

int SoundList::CopyCount(std::string_view name) const { return static_cast<int>(FindItem(name).copies.size()); }

}  // namespace platform
