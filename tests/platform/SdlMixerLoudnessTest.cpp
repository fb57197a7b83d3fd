// The real sound output (SDL_mixer on SDL's disk audio driver, run as fast as it can write) at
// the game's frame rates: the goal count-down starts "energybonus" in every frame, and its mix
// must neither clip nor stand out from the menu music.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/AssetTables.h"
#include "platform/EmbeddedAssets.h"
#include "platform/Sound.h"
#include "platform/sdl/SdlBackend.h"
#include "support/EmbeddedBytes.h"
#include "support/ScopedEnv.h"

namespace {

constexpr int Rate = 44100;
constexpr int PeriodFrames = 1024;  // sample frames per mixing period, as the game opens it

std::span<const unsigned char> SoundBytes(const std::string& name) { return EmbeddedBytes("sounds/" + name + ".wav"); }

// Drives the sound list from the mixing thread: after every period it plays the sound once for
// every game frame that falls into the next period, as frames between two periods do, and it
// keeps what the period sounded like.
struct Recording {
    platform::SoundList* list = nullptr;
    std::string sound;
    double framesPerSecond = 0;   // 0: the sound is started once and runs (music)
    int playPeriods = 0;          // periods in which frames play the sound
    int totalPeriods = 0;         // periods recorded

    double framesDue = 0;
    int periods = 0;
    std::vector<std::int16_t> samples;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;

    static void PostMix(void* self, Uint8* stream, int len)
    {
        static_cast<Recording*>(self)->Period(reinterpret_cast<const std::int16_t*>(stream), len / 2);
    }
    void Period(const std::int16_t* data, int count)
    {
        std::lock_guard lock(mutex);
        if (done)
            return;
        if (periods > 0)  // the first period ran before anything was started
            samples.insert(samples.end(), data, data + count);
        if (periods == 0 && framesPerSecond == 0)
            list->Play(sound);
        if (framesPerSecond > 0 && periods < playPeriods) {
            framesDue += framesPerSecond * PeriodFrames / Rate;
            for (; framesDue >= 1; framesDue -= 1)
                list->Play(sound);
        }
        if (++periods > totalPeriods) {
            done = true;
            finished.notify_all();
        }
    }
};

struct Level {
    double rms = 0;       // of both channels, full scale 1
    int fullScale = 0;    // samples at the limit of 16 bits
};

Level Measure(const std::vector<std::int16_t>& samples)
{
    Level level;
    double sum = 0;
    for (std::int16_t s : samples) {
        sum += double(s) * s;
        if (s == 32767 || s == -32768)
            ++level.fullScale;
    }
    level.rms = samples.empty() ? 0 : std::sqrt(sum / samples.size()) / 32768.0;
    return level;
}

class SdlMixerLoudness : public ::testing::Test {
protected:
    // Records `periods` mixing periods of the real output while the sound plays as asked.
    Level Record(const std::string& name, double framesPerSecond, int playPeriods, int periods)
    {
        const std::filesystem::path out = std::filesystem::temp_directory_path() / "quorvin-mix-test.raw";
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", out.string());
        ScopedEnv delay("SDL_DISKAUDIODELAY", "0");
        platform::SdlBackend backend;
        std::unique_ptr<platform::Mixer> mixer = backend.OpenMixer();
        EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "disk");

        platform::SoundList list;
        const SoundInfo* info = FindSoundInfo(name);
        EXPECT_NE(info, nullptr);
        list.Add(name, SoundBytes(name), info->looped, info->maxPlayingCount);
        list.Prepare(mixer.get());

        Recording rec;
        rec.list = &list;
        rec.sound = name;
        rec.framesPerSecond = framesPerSecond;
        rec.playPeriods = playPeriods;
        rec.totalPeriods = periods;
        Mix_SetPostMix(&Recording::PostMix, &rec);
        {
            std::unique_lock lock(rec.mutex);
            rec.finished.wait(lock, [&] { return rec.done; });
        }
        Mix_SetPostMix(nullptr, nullptr);
        list.Prepare(nullptr);
        mixer.reset();
        std::filesystem::remove(out);
        return Measure(rec.samples);
    }

    static int Periods(double seconds) { return static_cast<int>(std::ceil(seconds * Rate / PeriodFrames)); }
};

}  // namespace

TEST_F(SdlMixerLoudness, GoalCountDownNeitherClipsNorStandsOutFromTheMusicAtAnyFrameRate)
{
    ASSERT_FALSE(SoundBytes("energybonus").empty());
    // The whole menu loop.
    const Level music = Record("menuloop", 0, 0, Periods(10.6));
    ASSERT_GT(music.rms, 0.01);
    EXPECT_EQ(music.fullScale, 0);

    // A count-down of the full 1000 energy, 10 a time unit of 1/45 s: 2.2 s of frames.
    const double countDownSeconds = 1000.0 / (10 * 45);
    for (double fps : {45.0, 60.0, 200.0, 1000.0}) {
        const Level bonus = Record("energybonus", fps, Periods(countDownSeconds), Periods(countDownSeconds));
        const double db = 20 * std::log10(bonus.rms / music.rms);
        EXPECT_EQ(bonus.fullScale, 0) << fps << " frames per second";
        EXPECT_LT(std::abs(db), 6.0) << fps << " frames per second: " << db << " dB against the music";
        std::printf("count-down at %4.0f fps: RMS %.4f (%+.1f dB against the music's %.4f)\n", fps, bonus.rms, db,
                    music.rms);
    }
}
