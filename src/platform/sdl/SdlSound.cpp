#include "platform/sdl/SdlSound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/GameError.h"
#include "platform/ReopeningMixer.h"
#include "platform/sdl/SdlDrivers.h"

namespace platform {

namespace {

// The format the output is opened in.
constexpr int OutputRate = 44100;
constexpr SDL_AudioFormat OutputFormat = AUDIO_S16SYS;
constexpr int OutputChannels = 2;

// Runs work on a thread of its own. SDL keeps an error text for each thread that sets one and
// frees it only on threads it made itself: this one frees it when the work is done.
template <class Work>
auto Beside(Work work)
{
    return std::async(std::launch::async, [work] {
        auto result = work();
        SDL_TLSCleanup();
        return result;
    });
}

// Frees the samples of sounds prepared and never loaded, waiting for those still converting.
void FreePrepared(std::vector<SdlSound::PreparedSound>& prepared)
{
    for (SdlSound::PreparedSound& p : prepared)
        SDL_free(p.samples.get().data);
    prepared.clear();
}

// The format the output has while open. A reopened output keeps it: the loaded sounds are in it.
struct OutputSpec {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
};

// The sound libraries under SDL's drivers write their own complaints to standard error as each
// one is tried (ALSA's without a card, sndio's, PipeWire's), ten lines and more before the
// game's one and more at every retry: while a driver is tried, standard error goes nowhere, and
// SDL's own reason, which the game's line carries, tells what failed.
class QuietStandardError {
public:
    QuietStandardError()
    {
        std::fflush(stderr);
        const int none = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (none < 0)
            return;
        saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (saved_ >= 0 && ::dup2(none, STDERR_FILENO) < 0) {
            ::close(saved_);
            saved_ = -1;
        }
        ::close(none);
    }
    ~QuietStandardError()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

// Opens SDL's sound output through one audio driver; the reason when it cannot. In the game's
// format or the nearest the device takes, or with `exactly`, in that one (SDL converts).
std::string OpenAudioThrough(const std::string& driver, const OutputSpec* exactly)
{
    QuietStandardError quiet;
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return SDL_GetError();
    const int failed = exactly ? Mix_OpenAudioDevice(exactly->rate, exactly->format, exactly->channels, 1024, nullptr, 0)
                               : Mix_OpenAudio(OutputRate, OutputFormat, OutputChannels, 1024);
    if (failed != 0) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return why;
    }
    return {};
}

// Tries the drivers in turn until one opens: empty then, and `opened` names it; else each one's
// reason in one line, "pulseaudio: ...; alsa: ...".
std::string OpenAudioThroughAny(const std::vector<std::string>& drivers, std::string& opened)
{
    std::string reasons;
    for (const std::string& driver : drivers) {
        const std::string why = OpenAudioThrough(driver, nullptr);
        if (why.empty()) {
            opened = driver;
            return {};
        }
        reasons += (reasons.empty() ? "" : "; ") + driver + ": " + ReasonOf(driver, why);
    }
    return reasons.empty() ? "no audio driver" : reasons;
}

void CloseAudio()
{
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

class SdlMixer : public Mixer {
public:
    // Takes over the output just opened through `driver`.
    SdlMixer(std::vector<SdlSound::PreparedSound> prepared, std::string driver)
        : prepared_(std::move(prepared)), driver_(std::move(driver))
    {
        Mix_QuerySpec(&spec_.rate, &spec_.format, &spec_.channels);
        FollowEndedChannels(this);
        SDL_AddEventWatch(&SdlMixer::HearRemoval, this);
    }
    ~SdlMixer() override
    {
        SDL_DelEventWatch(&SdlMixer::HearRemoval, this);
        DropQueued(-1);
        FollowEndedChannels(nullptr);
        Mix_HaltChannel(-1);
        for (Mix_Chunk* c : chunks_)
            Mix_FreeChunk(c);
        FreePrepared(prepared_);
        if (open_)
            CloseAudio();
    }
    int Load(std::span<const unsigned char> wave, std::string_view name) override
    {
        Mix_Chunk* chunk = TakePrepared(wave);
        if (!chunk) {
            SDL_RWops* rw = SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size()));
            chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        }
        if (!chunk)
            throw EGameError(FormatMessage("Wave '%s' cannot be read", name));
        chunks_.push_back(chunk);
        return static_cast<int>(chunks_.size()) - 1;
    }
    int Play(int sound, bool looped, int voice) override
    {
        if (voice < 0) {
            // Every copy of a sound keeps a channel of its own.
            voice = channels_++;
            Mix_AllocateChannels(channels_);
            soundOn_.push_back(-1);
        }
        DropQueued(voice);
        soundOn_[voice] = sound;
        Mix_Volume(voice, MIX_MAX_VOLUME);
        Mix_PlayChannelTimed(voice, chunks_[sound], looped ? -1 : 0, -1);
        ShareLoudness(sound);
        return voice;
    }
    void Stop(int voice) override
    {
        DropQueued(voice);
        if (voice >= 0)
            Mix_HaltChannel(voice);
    }
    bool IsSounding(int voice) override { return voice >= 0 && Mix_Playing(voice) != 0; }
    bool Queue(int voice, int sound, bool looped) override
    {
        if (voice < 0 || voice >= channels_ || sound < 0 || sound >= static_cast<int>(chunks_.size()))
            return false;
        std::lock_guard<std::mutex> lock(queueLock_);
        queued_.resize(std::size_t(channels_));
        queued_[std::size_t(voice)] = {chunks_[std::size_t(sound)], looped};
        return true;
    }
    std::string Reopen() override
    {
        // A halt while the output closes ends every channel: nothing queued may start then.
        DropQueued(-1);
        if (open_)
            CloseAudio();
        // The driver that had the device: a sound server that stopped comes back there, and
        // the others would only say again every few seconds that they have no device.
        std::string why = OpenAudioThrough(driver_, &spec_);
        if (!why.empty())
            why = driver_ + ": " + ReasonOf(driver_, why);
        // Meanwhile the silent output stands in, on which the mixer's calls work as on any.
        open_ = why.empty() || OpenAudioThrough("dummy", &spec_).empty();
        Mix_AllocateChannels(channels_);
        FollowEndedChannels(this);
        return why;
    }

    bool TakeDeviceLoss() override
    {
        if (!removed_.exchange(false))
            return false;
        const unsigned which = removedDevice_.exchange(0);
        return OwnOutputRemoved(which, [] { return SDL_GetNumAudioDevices(0); });
    }

private:
    // SDL tells of a removed device on the thread that noticed it (the mixing thread, or SDL's
    // device watch), by an event that anything reading the queue may take first, a drawn
    // prompt among them: the output hears it as it is sent, and looks at it on the program's
    // own thread.
    static int HearRemoval(void* self, SDL_Event* e)
    {
        if (e->type == SDL_AUDIODEVICEREMOVED && !e->adevice.iscapture) {
            auto* mixer = static_cast<SdlMixer*>(self);
            if (e->adevice.which != 0)
                mixer->removedDevice_ = e->adevice.which;
            mixer->removed_ = true;
        }
        return 1;
    }
    std::atomic<bool> removed_{false};
    std::atomic<unsigned> removedDevice_{0};

    // The chunk of samples converted ahead of time from the same bytes, if the output has the
    // format they were converted to; nullptr otherwise.
    Mix_Chunk* TakePrepared(std::span<const unsigned char> wave)
    {
        auto same = [&](const SdlSound::PreparedSound& p) {
            return p.wave.size() == wave.size() && std::memcmp(p.wave.data(), wave.data(), wave.size()) == 0;
        };
        auto it = std::find_if(prepared_.begin(), prepared_.end(), same);
        if (it == prepared_.end())
            return nullptr;
        const SdlSound::Samples samples = it->samples.get();
        prepared_.erase(it);
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_Chunk* chunk = nullptr;
        if (samples.data && Mix_QuerySpec(&rate, &format, &channels) &&
            (rate == OutputRate && format == OutputFormat && channels == OutputChannels))
            chunk = Mix_QuickLoad_RAW(samples.data, samples.length);
        if (!chunk) {
            SDL_free(samples.data);
            return nullptr;
        }
        chunk->allocated = 1;  // the chunk owns the samples now, as a loaded chunk owns its own
        return chunk;
    }

    // Copies of one sound that sound at once share the loudness of one. Copies started within
    // one mixing period begin on the same sample and add up exactly, so a sound started every
    // frame would otherwise grow with the frame rate until it clips.
    void ShareLoudness(int sound)
    {
        int copies = 0;
        for (int c = 0; c < channels_; ++c)
            if (soundOn_[c] == sound && Mix_Playing(c))
                ++copies;
        const int volume = std::max(1, MIX_MAX_VOLUME / std::max(1, copies));
        for (int c = 0; c < channels_; ++c)
            if (soundOn_[c] == sound && Mix_Playing(c))
                Mix_Volume(c, volume);
    }

    // What a channel goes on with once its sound has run out: a sound that must follow another
    // without a gap cannot wait for the next frame, nor for the mixer's next period. It starts in
    // the mixing itself, on the same channel, which SDL_mixer then mixes on from the very sample
    // after the end. Read on the mixing thread, so it holds the chunk itself, and its own lock is
    // never held while SDL_mixer is called.
    struct Queued {
        Mix_Chunk* chunk = nullptr;
        bool looped = false;
    };
    static void FollowEndedChannels(SdlMixer* mixer)
    {
        following_ = mixer;
        Mix_ChannelFinished(mixer ? &SdlMixer::ChannelEnded : nullptr);
    }
    // Runs inside SDL_mixer's mixing (with the output locked) when a channel's sound ends, and
    // inside a halt or a new start of the channel, whose queue is dropped first.
    static void ChannelEnded(int channel)
    {
        SdlMixer* mixer = following_;
        if (!mixer || channel < 0)
            return;
        Queued next;
        {
            std::lock_guard<std::mutex> lock(mixer->queueLock_);
            if (std::size_t(channel) < mixer->queued_.size())
                std::swap(next, mixer->queued_[std::size_t(channel)]);
        }
        if (next.chunk)
            Mix_PlayChannelTimed(channel, next.chunk, next.looped ? -1 : 0, -1);
    }
    // Drops what would follow the channel (every channel for -1).
    void DropQueued(int channel)
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        if (channel < 0)
            queued_.clear();
        else if (std::size_t(channel) < queued_.size())
            queued_[std::size_t(channel)] = {};
    }
    static inline std::atomic<SdlMixer*> following_{nullptr};
    std::mutex queueLock_;
    std::vector<Queued> queued_;

    std::vector<SdlSound::PreparedSound> prepared_;  // not loaded yet
    std::string driver_;
    OutputSpec spec_;
    bool open_ = true;
    std::vector<Mix_Chunk*> chunks_;
    std::vector<int> soundOn_;  // the sound each channel last started
    int channels_ = 0;
};

}  // namespace

// Step for step what SDL_mixer does with a WAVE it loads, so that the chunk made of these
// samples is the one it would make.
SdlSound::Samples SdlSound::ConvertWave(std::span<const unsigned char> wave)
{
    SDL_AudioSpec spec;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size()));
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &samples, &length))
        return {};
    if (spec.format == OutputFormat && spec.channels == OutputChannels && spec.freq == OutputRate)
        return {samples, length};
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, OutputFormat, OutputChannels, OutputRate) <
        0) {
        SDL_FreeWAV(samples);
        return {};
    }
    const int sampleSize = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    cvt.len = static_cast<int>(length & ~Uint32(sampleSize - 1));
    cvt.buf = static_cast<Uint8*>(SDL_calloc(1, std::size_t(cvt.len) * cvt.len_mult));
    if (cvt.buf)
        std::memcpy(cvt.buf, samples, std::size_t(cvt.len));
    SDL_FreeWAV(samples);
    if (!cvt.buf)
        return {};
    if (SDL_ConvertAudio(&cvt) < 0) {
        SDL_free(cvt.buf);
        return {};
    }
    return {cvt.buf, static_cast<Uint32>(cvt.len_cvt)};
}

SdlSound::~SdlSound() { FreePrepared(prepared_); }

std::unique_ptr<Mixer> SdlSound::Open()
{
    const char* asked = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    std::vector<std::string> available;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
        available.emplace_back(SDL_GetAudioDriver(i));
    // Each driver in turn, in SDL's own order. SDL keeps to the first driver that starts, which
    // may have no device (ALSA starts on a machine without sound cards) while the next has one,
    // and it tells only that driver's reason.
    std::string driver;
    const std::string why = OpenAudioThroughAny(AudioDriversToTry(asked ? asked : "", available), driver);
    if (!why.empty()) {
        // Sound is an extra: a machine without a sound device plays silent through SDL's
        // silent output, on which every sound call works and nothing is heard.
        if (!OpenAudioThrough("dummy", nullptr).empty())
            throw EGameError("No sound output: " + why);
        std::fprintf(stderr, "Quorvin: no sound output (%s): the game plays without sound.\n", why.c_str());
        driver = "dummy";
    }
    Mix_AllocateChannels(0);
    return std::make_unique<ReopeningMixer>(std::make_unique<SdlMixer>(std::move(prepared_), std::move(driver)));
}

void SdlSound::Prepare(std::span<const unsigned char> wave)
{
    prepared_.push_back({wave, Beside([wave] { return ConvertWave(wave); })});
}

}  // namespace platform
