#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/EmbeddedAssets.h"
#include "platform/FrameFit.h"
#include "platform/GameError.h"
#include "platform/Panel.h"
#include "platform/Picture.h"
#include "platform/ReopeningMixer.h"
#include "platform/sdl/ImGuiPanel.h"
#include "platform/sdl/SdlDrivers.h"
#include "platform/Sound.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowPrompt.h"
#include "platform/sdl/SdlPrompt.h"

namespace platform {

namespace {

std::deque<SDL_Event> deliveredForTests;

// The next event: SDL's own, else one a test handed in.
bool NextEvent(SDL_Event& e)
{
    if (SDL_PollEvent(&e))
        return true;
    if (deliveredForTests.empty())
        return false;
    e = deliveredForTests.front();
    deliveredForTests.pop_front();
    return true;
}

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

// Where there is no display SDL falls back to its video drivers that show nothing. Those only
// when they are asked for by name; otherwise the start-up says that there is no video.
void LeaveOutDriversThatShowNothing()
{
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked && *asked)
        return;
    std::vector<std::string> available;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        available.emplace_back(SDL_GetVideoDriver(i));
    const std::string drivers = VideoDriversThatShow(available);
    if (drivers.empty())
        throw EGameError("The video system could not start: No available video device");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// The desktop matches a window to its program's entry (and icon) by the window's class on X11
// and its app id on Wayland; SDL would take the executable's name, which a renamed copy changes.
// Names the user has set in the environment stay.
void NameTheWindows(const std::string& appId)
{
    if (appId.empty())
        return;
    // SDL 2 reads the X11 class and the Wayland app id from these variables; sdl2-compat hands
    // SDL_APP_ID on to SDL 3, which takes it for both.
    ::setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
    SDL_SetHint("SDL_APP_ID", appId.c_str());
}

// The window's icon: the ball's first picture, doubled, on a clear square, so that the window
// shows the game's own picture in the task bar wherever no desktop entry gives one.
void SetWindowIcon(SDL_Window* window)
{
    constexpr int Scale = 2;
    for (const EmbeddedFile& file : EmbeddedFiles()) {
        if (file.name != "pictures/ballnormal.bmp")
            continue;
        const Surface ball = DecodeBmp(file.bytes, file.name);
        constexpr int PatternWidth = 24, PatternHeight = 23;
        const int side = Scale * std::max(PatternWidth, PatternHeight);
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!icon)
            return;
        SDL_FillRect(icon, nullptr, 0);  // clear
        const int left = (side - Scale * PatternWidth) / 2, top = (side - Scale * PatternHeight) / 2;
        for (int y = 0; y < Scale * PatternHeight; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(icon->pixels) + (top + y) * icon->pitch);
            for (int x = 0; x < Scale * PatternWidth; ++x) {
                const Pixel p = ball.GetPixel(x / Scale, y / Scale);
                if (p != 0)  // black is the ball picture's colour key
                    row[left + x] = 0xff000000u | Uint32(Red565(p)) << 16 | Uint32(Green565(p)) << 8 | Blue565(p);
            }
        }
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
        return;
    }
}

// Frees the samples of sounds prepared and never loaded, waiting for those still converting.
void FreePrepared(std::vector<SdlBackend::PreparedSound>& prepared)
{
    for (SdlBackend::PreparedSound& p : prepared)
        SDL_free(p.samples.get().data);
    prepared.clear();
}

// The format the output has while open. A reopened output keeps it: the loaded sounds are in it.
struct OutputSpec {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
};

// Opens SDL's sound output through one audio driver; the reason when it cannot. In the game's
// format or the nearest the device takes, or with `exactly`, in that one (SDL converts).
std::string OpenAudioThrough(const std::string& driver, const OutputSpec* exactly)
{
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
    SdlMixer(std::vector<SdlBackend::PreparedSound> prepared, std::string driver)
        : prepared_(std::move(prepared)), driver_(std::move(driver))
    {
        Mix_QuerySpec(&spec_.rate, &spec_.format, &spec_.channels);
        FollowEndedChannels(this);
    }
    ~SdlMixer() override
    {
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

private:
    // The chunk of samples converted ahead of time from the same bytes, if the output has the
    // format they were converted to; nullptr otherwise.
    Mix_Chunk* TakePrepared(std::span<const unsigned char> wave)
    {
        auto same = [&](const SdlBackend::PreparedSound& p) {
            return p.wave.size() == wave.size() && std::memcmp(p.wave.data(), wave.data(), wave.size()) == 0;
        };
        auto it = std::find_if(prepared_.begin(), prepared_.end(), same);
        if (it == prepared_.end())
            return nullptr;
        const SdlBackend::Samples samples = it->samples.get();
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

    std::vector<SdlBackend::PreparedSound> prepared_;  // not loaded yet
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
SdlBackend::Samples SdlBackend::ConvertWave(std::span<const unsigned char> wave)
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

SdlBackend::SdlBackend(const std::string& appId)
{
    NameTheWindows(appId);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // The window's close button is one close request: SDL would follow it with a quit event of
    // its own, which asks a second time once the editor's save prompt has been cancelled.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The ball steers by the mouse's own counts: motion is not divided by the display's scale,
    // or it would be weaker on every larger monitor.
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
    LeaveOutDriversThatShowNothing();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0)
        throw EGameError(std::string("The video system could not start: ") + SDL_GetError());
}

SdlBackend::~SdlBackend()
{
    FreePrepared(prepared_);
    DestroyWindow();
    SDL_Quit();
}

void SdlBackend::CreateWindow(const std::string& caption, int w, int h)
{
    window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    if (!window_)
        throw EGameError(std::string("The window could not be created: ") + SDL_GetError());
    SetWindowIcon(window_);
    shownOnce_ = false;
    KeepClientSize(w, h);
    SetWindowPositionHooks({[this](int& left, int& top) { SDL_GetWindowPosition(window_, &left, &top); },
                            [this](int left, int top) {
                                windowedLeft_ = left;
                                windowedTop_ = top;
                                placeWindow_ = true;
                                if (!fullScreen_)
                                    SDL_SetWindowPosition(window_, left, top);
                            }});
}

ImGuiPanel* SdlBackend::PanelUi()
{
    if (!panelUi_ && window_ && HostedPanel())
        panelUi_ = std::make_unique<ImGuiPanel>(window_);
    return panelUi_.get();
}

void SdlBackend::SetCaption(const std::string& caption)
{
    if (window_)
        SDL_SetWindowTitle(window_, caption.c_str());
}

void SdlBackend::SetBorderStyle(BorderStyle style)
{
    bordered_ = style != BorderStyle::None;
    if (window_)
        SDL_SetWindowBordered(window_, bordered_ ? SDL_TRUE : SDL_FALSE);
}

void SdlBackend::SetClientSize(int width, int height)
{
    if (window_) {
        KeepClientSize(width, height);
        SDL_SetWindowSize(window_, width, height);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

void SdlBackend::KeepClientSize(int width, int height)
{
    // The window is one fixed size, as the window's frame says: a tiling window manager would
    // otherwise stretch it over a whole tile, most of it empty. The limits go wide first, as
    // SDL refuses a minimum above the maximum.
    SDL_SetWindowMinimumSize(window_, 1, 1);
    SDL_SetWindowMaximumSize(window_, width, height);
    SDL_SetWindowMinimumSize(window_, width, height);
}

void SdlBackend::DestroyWindow()
{
    CloseDisplay();
    panelUi_.reset();
    SetWindowPositionHooks({});
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

void SdlBackend::OpenDisplay(bool fullScreen, int width, int height)
{
    if (!window_)
        throw EGameError("The display has no window");
    CloseDisplay();
    if (fullScreen) {
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            throw EGameError(std::string("The screen could not be taken: ") + SDL_GetError());
    } else if (fullScreen_) {
        // A full-screen window takes no border or place: they are put back once it has left.
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowBordered(window_, bordered_ ? SDL_TRUE : SDL_FALSE);
        if (placeWindow_)
            SDL_SetWindowPosition(window_, windowedLeft_, windowedTop_);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
    }
    fullScreen_ = fullScreen;
    renderer_ = SDL_CreateRenderer(window_, -1, waitVBlank ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (!renderer_)
        throw EGameError(std::string("The display could not be created: ") + SDL_GetError());
    // SDL's software renderer takes the wait for the vertical blank and never waits: its
    // presents are paced here at the display's rate instead, or an idle menu would present
    // hundreds of unchanging frames a second.
    refreshPeriod_ = {};
    SDL_RendererInfo info;
    softwareRenderer_ = SDL_GetRendererInfo(renderer_, &info) == 0 && std::strcmp(info.name, "software") == 0;
    if (waitVBlank && softwareRenderer_) {
        SDL_DisplayMode mode;
        const int hz = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
        refreshPeriod_ = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::seconds(1)) / hz;
        nextRefresh_ = std::chrono::steady_clock::now();
    }
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture_)
        throw EGameError(std::string("The display could not be created: ") + SDL_GetError());
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    frameSmooth_ = false;
    frameInTexture_ = false;
    focusLostInFullScreen_ = filledScreen_ = shrankFromScreen_ = false;
    textureWidth_ = width;
    textureHeight_ = height;
}

void SdlBackend::CloseDisplay()
{
    if (panelUi_)
        panelUi_->DropRenderer();
    if (scaled_)
        SDL_DestroyTexture(scaled_);
    scaled_ = nullptr;
    scaledFactor_ = 0;
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
}

void SdlBackend::Present(const Surface& frame)
{
    if (!renderer_ || !texture_ || frame.Width() != textureWidth_ || frame.Height() != textureHeight_)
        return;
    SDL_UpdateTexture(texture_, nullptr, frame.Data(), frame.Width() * static_cast<int>(sizeof(Pixel)));
    frameInTexture_ = true;
    ShowFrame();
    if (refreshPeriod_.count() > 0)
        PaceLikeVBlank();
}

void SdlBackend::ShowFrame()
{
    const Panel* panel = fullScreen_ ? nullptr : HostedPanel();
    if (panel) {
        // The frame keeps its size at the top left and the panel sits right of it; a window made
        // larger than asked shows the panel's face beyond them.
        SDL_SetRenderDrawColor(renderer_, PanelFace.red, PanelFace.green, PanelFace.blue, 255);
        SDL_RenderClear(renderer_);
        const SDL_Rect place{0, 0, textureWidth_, textureHeight_};
        SDL_RenderCopy(renderer_, texture_, nullptr, &place);
        if (panel->visible && PanelUi())
            panelUi_->Draw(*panel, renderer_);
    } else {
        // Full screen, or a window of any size the window manager gives it: the frame as large
        // as fits, pixels kept square, bars beside it.
        int outW = textureWidth_, outH = textureHeight_;
        SDL_GetRendererOutputSize(renderer_, &outW, &outH);
        const FrameFit fit = FitFrame(outW, outH, textureWidth_, textureHeight_);
        const SDL_Rect place{fit.place.left, fit.place.top, fit.place.Width(), fit.place.Height()};
        // The frame is opaque: only bars beside it need the black ground.
        if (place.w != outW || place.h != outH) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        if (SDL_Texture* scaled = ScaledFrame(fit.factor, place.w, place.h)) {
            // Sharp and even at any size: whole pixels first, then the small rest smoothly.
            SDL_SetRenderTarget(renderer_, scaled);
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, scaled, nullptr, &place);
        } else if (place.w > 0 && place.h > 0) {
            SDL_RenderCopy(renderer_, texture_, nullptr, &place);
        }
    }
    SDL_RenderPresent(renderer_);
    shownOnce_ = true;
}

void SdlBackend::ShowGround()
{
    // Black where the display's picture comes; with a display open beside a panel, the panel's
    // face around it.
    const bool panel = texture_ && !fullScreen_ && HostedPanel();
    const PanelColour ground = panel ? PanelFace : PanelColour{0, 0, 0};
    SDL_SetRenderDrawColor(renderer_, ground.red, ground.green, ground.blue, 255);
    SDL_RenderClear(renderer_);
    if (panel) {
        const SDL_Rect place{0, 0, textureWidth_, textureHeight_};
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &place);
    }
    SDL_RenderPresent(renderer_);
    shownOnce_ = true;
}

void SdlBackend::ShowAgain()
{
    showAgain_ = false;
    if (!renderer_)
        return;
    if (texture_ && frameInTexture_)
        ShowFrame();
    else
        ShowGround();
}

bool SdlBackend::MakeWindowSeen()
{
    if (!window_)
        return false;
    if (shownOnce_)
        return true;
    // Some window systems show a window only once it has a picture. Where the display is not
    // open, a renderer of any kind shows the ground; opening the display replaces it.
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_)
        return false;
    ShowGround();
    return true;
}

// SDL before 2.28 on Wayland keeps a full-screen window's size and asks for full screen anew
// itself when the compositor takes the window out of it: neither its flags nor its size tell.
bool SdlBackend::SizeMayBeStale()
{
    SDL_version linked;
    SDL_GetVersion(&linked);
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "wayland") == 0 &&
           SDL_VERSIONNUM(linked.major, linked.minor, linked.patch) < SDL_VERSIONNUM(2, 28, 0);
}

void SdlBackend::RegainFullScreen()
{
    if (!window_ || !fullScreen_ || !focusLostInFullScreen_)
        return;
    focusLostInFullScreen_ = false;
    const bool counted = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!counted) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    // SDL may still count the window as full screen after the window manager took it out of it,
    // and then takes a second request for a request already granted: it is left first. Only a
    // window seen shrinking from the screen's size is taken to be out: the focus may also come
    // and go while the window manager makes the window full screen, at a size in between.
    if (!shrankFromScreen_ && !SizeMayBeStale())
        return;
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlBackend::NoteWindowSize(int width, int height)
{
    SDL_Rect screen;
    if (!fullScreen_ || SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) != 0)
        return;
    const bool whole = width == screen.w && height == screen.h;
    shrankFromScreen_ = !whole && (filledScreen_ || shrankFromScreen_);
    filledScreen_ = filledScreen_ || whole;
}

void SdlBackend::PaceLikeVBlank()
{
    // The refreshes fall on a fixed beat; a present that missed one waits for the next, as with
    // a real wait. After a long stall the beat starts anew.
    const auto now = std::chrono::steady_clock::now();
    if (now - nextRefresh_ > std::chrono::seconds(1))
        nextRefresh_ = now;
    while (nextRefresh_ <= now)
        nextRefresh_ += refreshPeriod_;
    std::this_thread::sleep_until(nextRefresh_);
}

SDL_Texture* SdlBackend::ScaledFrame(int factor, int placeWidth, int placeHeight)
{
    if (!SDL_RenderTargetSupported(renderer_))
        return nullptr;
    if (placeWidth == textureWidth_ && placeHeight == textureHeight_)
        return nullptr;
    // Nearest scaling by an uneven factor doubles some rows and columns and not others, which
    // shows as bands in fine patterns such as the half-bright overlay.
    // At a factor of 1 there are no whole pixels to add: a renderer that samples on the graphics
    // side scales the frame smoothly straight from its texture, to the same pixels, with one
    // pass less. The software renderer would convert the frame anew for each such copy.
    const bool direct = factor == 1 && !softwareRenderer_;
    if (direct != frameSmooth_) {
        SDL_SetTextureScaleMode(texture_, direct ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        frameSmooth_ = direct;
    }
    if (direct)
        return nullptr;
    if (scaled_ && scaledFactor_ == factor)
        return scaled_;
    if (scaled_)
        SDL_DestroyTexture(scaled_);
    scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, textureWidth_ * factor,
                                textureHeight_ * factor);
    scaledFactor_ = scaled_ ? factor : 0;
    if (scaled_)
        SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
    return scaled_;
}

void SdlBackend::SetCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void SdlBackend::SetRelativeMouse(bool on)
{
    relative_ = on;
    SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

int VirtualKeyFromSdl(int k)
{
    if (k >= SDLK_a && k <= SDLK_z)
        return VK_A + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9)
        return VK_0 + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return VK_F1 + (k - SDLK_F1);
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return VK_NUMPAD0 + 1 + (k - SDLK_KP_1);
    switch (k) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_SEMICOLON: return 186;
    case SDLK_EQUALS: return 187;
    case SDLK_COMMA: return 188;
    case SDLK_MINUS: return 189;
    case SDLK_PERIOD: return 190;
    case SDLK_SLASH: return 191;
    case SDLK_BACKQUOTE: return 192;
    case SDLK_LEFTBRACKET: return 219;
    case SDLK_BACKSLASH: return 220;
    case SDLK_RIGHTBRACKET: return 221;
    case SDLK_QUOTE: return 222;
    default: return 0;
    }
}

void DeliverEventForTests(const SDL_Event& event) { deliveredForTests.push_back(event); }

bool SdlBackend::PollEvent(Event& out)
{
    // The panel's clicks and edits of the frames drawn so far run now, between frames.
    if (panelUi_)
        panelUi_->RunPending();
    SDL_Event e;
    while (NextEvent(e)) {
        ImGuiPanel* ui = HostedPanel() && HostedPanel()->visible ? PanelUi() : nullptr;
        // A key let go while the panel is hidden (a key that started test play) is let go there too.
        if (!ui && e.type == SDL_KEYUP)
            ui = panelUi_.get();
        if (ui && ui->ProcessEvent(e))
            continue;
        switch (e.type) {
        case SDL_QUIT:
            out = {Event::Type::Close};
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                out = {Event::Type::Close};
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                RegainFullScreen();
                out = {Event::Type::FocusGained};
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                focusLostInFullScreen_ = fullScreen_;
                out = {Event::Type::FocusLost};
                return true;
            }
            // No frames run while another window has the focus: the picture is drawn here
            // for the window's new size, or where it was covered, once the queue is empty.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                NoteWindowSize(e.window.data1, e.window.data2);
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED)
                showAgain_ = true;
            break;
        case SDL_AUDIODEVICEREMOVED:
            if (!e.adevice.iscapture && OwnOutputRemoved(e.adevice.which, [] { return SDL_GetNumAudioDevices(0); })) {
                out = {Event::Type::SoundLost};
                return true;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int vk = VirtualKeyFromSdl(e.key.keysym.sym);
            if (vk == 0)
                break;
            out = {e.type == SDL_KEYDOWN ? Event::Type::KeyDown : Event::Type::KeyUp, vk};
            return true;
        }
        case SDL_MOUSEMOTION:
            out = {Event::Type::MouseMotion};
            out.dx = e.motion.xrel;
            out.dy = e.motion.yrel;
            out.x = e.motion.x;
            out.y = e.motion.y;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                    : e.button.button == SDL_BUTTON_RIGHT  ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2
                    : e.button.button == SDL_BUTTON_X1     ? 3
                                                           : -1;
            if (b < 0)
                break;
            out = {Event::Type::MouseButton};
            out.button = b;
            out.down = e.type == SDL_MOUSEBUTTONDOWN;
            out.x = e.button.x;
            out.y = e.button.y;
            return true;
        }
        default:
            break;
        }
    }
    if (showAgain_)
        ShowAgain();
    return false;
}

void SdlBackend::WaitEvent(std::uint32_t timeoutMs)
{
    if (deliveredForTests.empty())
        SDL_WaitEventTimeout(nullptr, static_cast<int>(timeoutMs));
}

bool SdlBackend::SystemBoxes() const
{
    // The smoke tests' seam: the real program with its boxes inside the window, as where the
    // system's box cannot show.
    const char* none = std::getenv("QUORVIN_TEST_NO_SYSTEM_BOX");
    return systemBoxes && !(none && *none && std::strcmp(none, "0") != 0);
}

void SdlBackend::ShowErrorBox(const std::string& caption, const std::string& message)
{
    if (!SystemBoxes() ||
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), message.c_str(), window_) != 0)
        PromptInWindow(caption, message, MessageButtons::Ok);
}

MessageResult SdlBackend::ShowMessageBox(const std::string& caption, const std::string& text,
                                         MessageButtons buttons)
{
    std::vector<SDL_MessageBoxButtonData> list;
    const int enterDefault = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    const int escDefault = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    switch (buttons) {
    case MessageButtons::Ok:
        list = {{enterDefault | escDefault, static_cast<int>(MessageResult::Ok), "OK"}};
        break;
    case MessageButtons::YesNo:
        list = {{enterDefault, static_cast<int>(MessageResult::Yes), "Yes"},
                {escDefault, static_cast<int>(MessageResult::No), "No"}};
        break;
    case MessageButtons::YesNoCancel:
        list = {{enterDefault, static_cast<int>(MessageResult::Yes), "Yes"},
                {0, static_cast<int>(MessageResult::No), "No"},
                {escDefault, static_cast<int>(MessageResult::Cancel), "Cancel"}};
        break;
    }
    SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, window_, caption.c_str(), text.c_str(),
                            static_cast<int>(list.size()), list.data(), nullptr};
    int pressed = -1;
    // SDL's box needs a helper program on some desktops (zenity on Wayland): where it cannot
    // show, the same box shows inside the window.
    if (!SystemBoxes() || SDL_ShowMessageBox(&data, &pressed) != 0)
        return PromptInWindow(caption, text, buttons);
    return pressed < 0 ? WindowPrompt::Dismissal(buttons) : static_cast<MessageResult>(pressed);
}

MessageResult SdlBackend::PromptInWindow(const std::string& caption, const std::string& text, MessageButtons buttons)
{
    const PromptFont& font = GetPromptFont();
    if (!window_ || !font.Usable())
        return WindowPrompt::Dismissal(buttons);
    // A box before the display is open (an error at start-up) opens one for as long as it shows.
    const bool ownDisplay = !renderer_;
    if (ownDisplay) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        try {
            OpenDisplay(fullScreen_, w, h);
        } catch (const EGameError&) {
            CloseDisplay();
            return WindowPrompt::Dismissal(buttons);
        }
    }
    // The box lies over the whole window: in the editor's window over the panel too, which
    // takes no input meanwhile.
    const Panel* panel = fullScreen_ ? nullptr : HostedPanel();
    const bool wholeWindow = panel && panel->visible;
    int width = textureWidth_, height = textureHeight_;
    if (wholeWindow)
        SDL_GetRendererOutputSize(renderer_, &width, &height);
    Surface window(width, height);
    window.Fill(0);
    if (!ownDisplay)
        window = ReadBackWindow(renderer_, texture_, textureWidth_, textureHeight_, width, height, [&] {
            if (wholeWindow && PanelUi())
                panelUi_->Draw(*panel, renderer_);
        });
    SDL_Texture* whole = wholeWindow ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565,
                                                         SDL_TEXTUREACCESS_STREAMING, width, height)
                                     : nullptr;
    WindowPrompt prompt(font, caption, text, buttons, std::move(window));
    const MessageResult answer = RunSdlPrompt(prompt, [&](const Surface& picture) {
        if (!whole) {
            Present(picture);
            return;
        }
        SDL_UpdateTexture(whole, nullptr, picture.Data(), picture.Width() * static_cast<int>(sizeof(Pixel)));
        SDL_RenderCopy(renderer_, whole, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    });
    if (whole)
        SDL_DestroyTexture(whole);
    if (ownDisplay)
        CloseDisplay();
    return answer;
}

std::unique_ptr<Mixer> SdlBackend::OpenMixer()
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

void SdlBackend::PrepareSound(std::span<const unsigned char> wave)
{
    prepared_.push_back({wave, Beside([wave] { return ConvertWave(wave); })});
}

}  // namespace platform
