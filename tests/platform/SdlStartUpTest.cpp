// What the real backend does ahead of time or in place of the renderer, so that the first frame
// comes early and an idle display does not present faster than the screen refreshes: sounds
// converted before the mixer opens must be the very chunks SDL_mixer would make, and the
// software renderer's presents must be paced. (The runner sets SDL's dummy video and sound.)
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/AssetTables.h"
#include "platform/EmbeddedAssets.h"
#include "platform/GameError.h"
#include "platform/Sound.h"
#include "platform/Surface.h"
#include "platform/sdl/SdlBackend.h"
#include "support/EmbeddedBytes.h"
#include "support/ScopedEnv.h"

namespace {

std::span<const unsigned char> SoundBytes(const std::string& name) { return EmbeddedBytes("sounds/" + name + ".wav"); }

}  // namespace

TEST(SdlStartUp, SoundsConvertedAheadAreTheChunksTheMixerMakes)
{
    platform::SdlBackend backend;
    std::unique_ptr<platform::Mixer> mixer = backend.OpenMixer();
    for (const SoundInfo& info : SoundTable()) {
        SCOPED_TRACE(info.name);
        const std::span<const unsigned char> wave = SoundBytes(info.name);
        ASSERT_FALSE(wave.empty());
        const platform::SdlSound::Samples ahead = platform::SdlSound::ConvertWave(wave);
        Mix_Chunk* loaded = Mix_LoadWAV_RW(SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size())), 1);
        ASSERT_NE(ahead.data, nullptr);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(ahead.length, loaded->alen);
        EXPECT_EQ(std::memcmp(ahead.data, loaded->abuf, std::min(ahead.length, loaded->alen)), 0);
        Mix_FreeChunk(loaded);
        SDL_free(ahead.data);
    }
}

TEST(SdlStartUp, PreparedSoundsPlayAndBadOnesFailAsAnyLoad)
{
    const std::vector<unsigned char> noWave(64, 'x');
    platform::SdlBackend backend;
    backend.PrepareSound(SoundBytes("keygrab"));
    backend.PrepareSound(noWave);
    backend.PrepareSound(SoundBytes("dooropen"));  // never loaded: released with the mixer
    std::unique_ptr<platform::Mixer> mixer = backend.OpenMixer();

    platform::SoundList list;
    list.Add("keygrab", SoundBytes("keygrab"), false, 0);
    list.Add("broken", noWave, false, 0);
    list.Prepare(mixer.get());
    list.Play("keygrab");
    EXPECT_EQ(list.CopyCount("keygrab"), 1);
    EXPECT_TRUE(mixer->IsSounding(0));
    try {
        list.Play("broken");
        FAIL() << "no error for a sound that is no WAVE";
    } catch (const EGameError& e) {
        EXPECT_STREQ(e.what(), "Wave 'broken' cannot be read");
    }
    list.Prepare(nullptr);
}

TEST(SdlStartUp, SoundsPreparedForAMixerNeverOpenedAreReleased)
{
    // SDL's first start keeps a little for good: a backend made and ended once first sets the
    // count that a backend with a prepared sound must come back to.
    { platform::SdlBackend warmUp; }
    const int before = SDL_GetNumAllocations();
    {
        platform::SdlBackend backend;
        backend.PrepareSound(SoundBytes("menuintro"));
        backend.PrepareSound(SoundBytes("keygrab"));
    }
    EXPECT_EQ(SDL_GetNumAllocations(), before);
}

TEST(SdlStartUp, SoftwareRendererPresentsArePacedAtTheDisplaysRate)
{
    ScopedEnv renderer("SDL_RENDER_DRIVER", "software");
    platform::SdlBackend backend;
    backend.CreateWindow("pacing", 80, 60);
    backend.waitVBlank = true;
    backend.OpenDisplay(false, 80, 60);
    SDL_RendererInfo info;
    ASSERT_EQ(SDL_GetRendererInfo(backend.Renderer(), &info), 0);
    ASSERT_STREQ(info.name, "software");
    SDL_DisplayMode mode;
    const int hz =
        SDL_GetWindowDisplayMode(backend.Window(), &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;

    platform::Surface frame;
    frame.Resize(80, 60);
    backend.Present(frame);  // the beat starts
    const auto start = std::chrono::steady_clock::now();
    constexpr int Presents = 6;
    for (int i = 0; i < Presents; ++i)
        backend.Present(frame);
    // A slow machine only makes them slower; faster they must not be.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, (Presents - 1) / double(hz)) << "at " << hz << " Hz";
}
