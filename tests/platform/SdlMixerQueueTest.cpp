// The menu music on the real sound output (SDL_mixer on SDL's disk audio driver, run as fast as
// it can write, with no sound server): the loop queued on the intro's voice starts in the mixing
// itself, on the sample after the intro's last, whatever the game's frames do meanwhile.
#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/AssetTables.h"
#include "platform/Sound.h"
#include "platform/sdl/SdlBackend.h"
#include "support/EmbeddedBytes.h"
#include "support/ScopedEnv.h"

namespace {

std::span<const unsigned char> SoundBytes(const std::string& name) { return EmbeddedBytes("sounds/" + name + ".wav"); }

// The samples of a sound as the open output plays it.
std::vector<std::int16_t> Converted(const std::string& name)
{
    const auto bytes = SoundBytes(name);
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk)
        return {};
    const auto* first = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    std::vector<std::int16_t> samples(first, first + chunk->alen / 2);
    Mix_FreeChunk(chunk);
    return samples;
}

// The first sample of `s` that is not silent, so that a search finds the sound and not silence.
template <class It>
It FirstSound(It begin, It end)
{
    return std::find_if(begin, end, [](std::int16_t v) { return v > 64 || v < -64; });
}

// What the output mixed from the first sound on, kept from the mixing thread until `wanted`
// samples are in. The output writes silence as fast as it can until the first sound starts.
struct Recorder {
    std::size_t wanted = 0;
    std::vector<std::int16_t> samples;
    std::mutex mutex;
    std::condition_variable full;

    static void PostMix(void* self, Uint8* stream, int len)
    {
        auto* r = static_cast<Recorder*>(self);
        std::lock_guard lock(r->mutex);
        if (r->samples.size() >= r->wanted)
            return;
        const auto* data = reinterpret_cast<const std::int16_t*>(stream);
        const std::int16_t* from = r->samples.empty() ? FirstSound(data, data + len / 2) : data;
        r->samples.insert(r->samples.end(), from, data + len / 2);
        if (r->samples.size() >= r->wanted)
            r->full.notify_all();
    }
};


// The output SDL_mixer opened (it says not which): the open device that plays. SDL gives ids
// from 2 on to the devices opened by id, 1 only to the one opened the old way.
SDL_AudioDeviceID PlayingOutput()
{
    for (SDL_AudioDeviceID id = 2; id < 64; ++id)
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING)
            return id;
    return 0;
}

}  // namespace

TEST(SdlMixerQueue, TheMenuLoopFollowsTheIntroOnItsNextSample)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("quorvin-queue-" + std::to_string(getpid()));
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv out("SDL_DISKAUDIOFILE", file.string());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "0");
    {
        platform::SdlBackend backend;
        std::unique_ptr<platform::Mixer> mixer = backend.OpenMixer();
        ASSERT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
        const std::vector<std::int16_t> intro = Converted("menuintro");
        const std::vector<std::int16_t> loop = Converted("menuloop");
        ASSERT_FALSE(intro.empty());
        ASSERT_GT(loop.size(), 4096u);

        platform::SoundList list;
        for (const char* name : {"menuintro", "menuloop"}) {
            const SoundInfo* info = FindSoundInfo(name);
            ASSERT_NE(info, nullptr);
            list.Add(name, SoundBytes(name), info->looped, info->maxPlayingCount);
        }
        list.Prepare(mixer.get());

        // From the intro's first sound: the rest of the intro, and half the loop after it.
        const std::size_t introSound = std::size_t(FirstSound(intro.begin(), intro.end()) - intro.begin());
        Recorder rec;
        rec.wanted = intro.size() - introSound + loop.size() / 2;
        Mix_SetPostMix(&Recorder::PostMix, &rec);
        // Run as fast as it can write, the output mixes the whole intro in a few milliseconds: on
        // a busy machine it could be over before the loop is loaded and queued, as it never is on
        // an output that plays in real time. The mixing waits while both are started.
        const SDL_AudioDeviceID output = PlayingOutput();
        ASSERT_NE(output, 0u);
        SDL_LockAudioDevice(output);
        list.Play("menuintro");
        const bool queued = list.PlayAfter("menuloop", "menuintro");
        SDL_UnlockAudioDevice(output);
        EXPECT_TRUE(queued) << "the output takes the loop queued";
        bool recorded = false;
        {
            // A bound only for an output that never sounds; the disk driver takes well under a second.
            std::unique_lock lock(rec.mutex);
            recorded = rec.full.wait_for(lock, std::chrono::minutes(1), [&] { return rec.samples.size() >= rec.wanted; });
        }
        Mix_SetPostMix(nullptr, nullptr);
        ASSERT_TRUE(recorded) << "the output stopped sounding";

        ASSERT_TRUE(std::equal(intro.begin() + std::ptrdiff_t(introSound), intro.end(), rec.samples.begin()))
            << "the intro is not the first sound in the recording";
        const std::size_t loopStart = intro.size() - introSound;
        EXPECT_TRUE(std::equal(loop.begin(), loop.begin() + std::ptrdiff_t(loop.size() / 2),
                               rec.samples.begin() + std::ptrdiff_t(loopStart)))
            << "the loop does not start on the sample after the intro's end";
        EXPECT_TRUE(list.IsPlaying("menuloop"));
        list.Prepare(nullptr);
    }
    std::filesystem::remove(file);
}
