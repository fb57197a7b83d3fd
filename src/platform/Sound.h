#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The machine's sound output: loaded sounds played on voices that mix by themselves.
class Mixer {
public:
    virtual ~Mixer() = default;
    // Returns a handle for the sound; throws EGameError when the bytes are no usable WAVE.
    virtual int Load(std::span<const unsigned char> wave, std::string_view name) = 0;
    // Starts the sound from its beginning on a new voice, or on `voice` when it is >= 0.
    // Returns the voice it plays on.
    virtual int Play(int sound, bool looped, int voice) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsSounding(int voice) = 0;
    // Has the voice go on with the sound the moment what it plays now runs out by itself, from
    // the very next sample; a Play or Stop of the voice drops it. False when the output cannot
    // do that.
    virtual bool Queue(int /*voice*/, int /*sound*/, bool /*looped*/) { return false; }
    // Opens the output anew after its device went away, on the same driver (the device may be
    // another). Empty once it plays again, else why not. Either way every voice is silent after
    // it, the loaded sounds stay loaded and every call keeps working, heard or not.
    virtual std::string Reopen() { return {}; }
    // Whether the device went away since the last call. An output hears that itself, on
    // whatever thread its system tells it; it is asked on the program's own.
    virtual bool TakeDeviceLoss() { return false; }
    // Looked after on every pass of the message loop, at tick count `now`: an output that
    // outlives its device notices the loss and tries the device again from here.
    virtual void Tend(std::uint32_t /*now*/) {}
};

// The 14 named sounds and the rules for their copies: a looped item restarts its one loop;
// any other item plays on a copy that is not sounding, makes a new copy while it has fewer than
// its bound (0 = no bound), and otherwise starts its oldest copy again.
class SoundList {
public:
    void Add(std::string name, std::span<const unsigned char> wave, bool looped, int maxPlayingCount);
    // Attaches the output; without one, items neither play nor stop. Loading an item into the
    // output converts it to the output's format, which for the long music pieces costs more
    // than the rest of the start-up: so an item is loaded when it first plays, or earlier by
    // LoadNext, one at a time between frames.
    void Prepare(Mixer* mixer);
    // Loads the first item not yet tried; false when there was none. An item that cannot be
    // loaded raises its error once and is silent from then on.
    bool LoadNext();
    // Loads the named item now, unless it was tried already; throws "Wave '%s' not found". For
    // a sound that must start the moment it is played.
    void LoadNow(std::string_view name);

    void Play(std::string_view name);  // throws "Wave '%s' not found"
    void Stop(std::string_view name);
    // Queues the item to follow the other item's sounding copy on its voice, with neither a gap
    // nor an overlap; false when nothing was queued (the other item is not sounding, or the
    // output cannot queue). The two then share one voice: stopping either stops both.
    bool PlayAfter(std::string_view name, std::string_view after);
    // A copy of the item sounds, or waits queued behind another item.
    bool IsPlaying(std::string_view name);
    int CopyCount(std::string_view name) const;

private:
    struct Copy {
        int voice;
        std::uint64_t startedAt;  // order of starts, to find the oldest
    };
    struct Item {
        std::string name;
        std::vector<unsigned char> wave;
        bool looped;
        int maxPlayingCount;
        int sound = -1;
        bool loaded = false;  // tried, whether or not it loaded
        std::vector<Copy> copies;
    };
    void Load(Item& item);
    Item& FindItem(std::string_view name);
    const Item& FindItem(std::string_view name) const;

    std::vector<Item> items_;
    Mixer* mixer_ = nullptr;
    std::uint64_t starts_ = 0;
};

}  // namespace platform
