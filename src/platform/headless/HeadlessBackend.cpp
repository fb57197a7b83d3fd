/*
 * Stands in for the window, display and sound device in tests. RecordingMixer keeps each loaded
 * sound's length, read from its WAVE header, and plays voices on the program's clock. FollowEnded
 * works out ended voices and queued takeovers lazily at the start of each call, and every play and
 * stop goes into log. HeadlessBackend takes its events from a scripted queue and records what the
 * program asked of the window and display. It answers message boxes from a list, or, when the
 * system box is made to fail, by running a WindowPrompt over the scripted events.
 */
#include "platform/headless/HeadlessBackend.h"

#include <algorithm>
#include <cstring>

#include "platform/GameError.h"
#include "platform/Panel.h"
#include "platform/ReopeningMixer.h"
#include "platform/WindowPrompt.h"

namespace platform {

// Walks the chunks after the 12-byte RIFF header, taking the byte rate from the fmt chunk and the
// size from the data chunk. Example: 88200 data bytes at 176400 bytes a second give 88200 * 1000 /
// 176400 = 500 ms. The product is taken in 64 bits so that a large data chunk cannot overflow;
// with no fmt chunk the result is 0.
std::uint32_t WaveLengthMs(std::span<const unsigned char> w)
{
    auto r32 = [&](std::size_t at) {
        return std::uint32_t(w[at]) | (std::uint32_t(w[at + 1]) << 8) | (std::uint32_t(w[at + 2]) << 16) |
               (std::uint32_t(w[at + 3]) << 24);
    };
    if (w.size() < 12 || std::string_view(reinterpret_cast<const char*>(w.data()), 4) != "RIFF")
        return 0;
    std::uint32_t byteRate = 0, dataSize = 0;
    for (std::size_t at = 12; at + 8 <= w.size();) {
        std::string_view id(reinterpret_cast<const char*>(w.data() + at), 4);
        std::uint32_t size = r32(at + 4);
        // The byte rate lies 8 bytes into the fmt chunk's body, after the format, the channel
        // count and the sample rate.
        if (id == "fmt " && at + 16 <= w.size())
            byteRate = r32(at + 16);
        if (id == "data")
            dataSize = size;
        // A chunk of odd size is followed by one pad byte.
        at += 8 + size + (size & 1);
    }
    return byteRate ? static_cast<std::uint32_t>(std::uint64_t(dataSize) * 1000 / byteRate) : 0;
}

int RecordingMixer::Load(std::span<const unsigned char> wave, std::string_view name)
{
    // As the real output: bytes that are no RIFF WAVE cannot be loaded.
    if (wave.size() < 12 || std::memcmp(wave.data(), "RIFF", 4) != 0 || std::memcmp(wave.data() + 8, "WAVE", 4) != 0)
        throw EGameError(FormatMessage("Wave '%s' cannot be read", name));
    // A rejected wave throws before onLoad runs and before anything is recorded. The index
    // returned is the sound's place in sounds_, the number that Play and Queue take.
    if (onLoad)
        onLoad(name);
    sounds_.push_back({std::string(name), WaveLengthMs(wave)});
    loaded.emplace_back(name);
    return static_cast<int>(sounds_.size()) - 1;
}

int RecordingMixer::Play(int sound, bool looped, int voice)
{
    // Ended voices and queued takeovers are settled first, so the log stays in time order.
    FollowEnded();
    // A voice number out of range, such as -1, adds a new voice.
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) {
        voices_.push_back({});
        voice = static_cast<int>(voices_.size()) - 1;
    }
    // The aggregate leaves queued at -1, so a new play drops whatever was queued on the voice.
    voices_[voice] = {sound, looped, false, GetClock().TickCount()};
    // While the device is gone the play is logged as unheard, yet the voice still counts as
    // sounding.
    log.push_back({GetClock().TickCount(), gone_ ? "unheard" : "play", sounds_[sound].name, voice});
    return voice;
}

void RecordingMixer::Stop(int voice)
{
    FollowEnded();
    // A voice already stopped stays so, as the real output's does: two items that share one
    // voice (a sound and the one queued behind it) stop it once.
    if (voice < 0 || voice >= static_cast<int>(voices_.size()) || voices_[voice].stopped)
        return;
    // Clearing the queue keeps a queued sound from starting after the stop.
    voices_[voice].stopped = true;
    voices_[voice].queued = -1;
    log.push_back({GetClock().TickCount(), "stop", sounds_[voices_[voice].sound].name, voice});
}

bool RecordingMixer::IsSounding(int voice)
{
    FollowEnded();
    if (voice < 0 || voice >= static_cast<int>(voices_.size()))
        return false;
    const Voice& v = voices_[voice];
    if (v.stopped)
        return false;
    // Unsigned subtraction keeps this right across the tick count's wrap. Example: a sound started
    // at 1000 and 500 ms long is sounding at 1499 and silent from 1500.
    return v.looped || GetClock().TickCount() - v.startedAt < sounds_[v.sound].lengthMs;
}

std::string RecordingMixer::Reopen()
{
    // Each call is logged and silences every voice, whatever the answer.
    reopenTries.push_back(GetClock().TickCount());
    for (Voice& v : voices_)
        v.stopped = true;
    std::string why;
    if (!reopenAnswers.empty()) {
        why = reopenAnswers.front();
        reopenAnswers.pop_front();
    }
    // A reason leaves the device gone; an empty answer, or none left, brings it back.
    gone_ = !why.empty();
    return why;
}

bool RecordingMixer::Queue(int voice, int sound, bool looped)
{
    FollowEnded();
    if (!canQueue || voice < 0 || voice >= static_cast<int>(voices_.size()) || sound < 0 ||
        sound >= static_cast<int>(sounds_.size()))
        return false;
    // A later Queue on the same voice replaces the earlier one.
    voices_[voice].queued = sound;
    voices_[voice].queuedLooped = looped;
    return true;
}

void RecordingMixer::FollowEnded()
{
    const std::uint32_t now = GetClock().TickCount();
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        // A looped voice never ends, and a stopped voice or one with no queue has nothing to hand
        // over.
        if (v.stopped || v.looped || v.queued < 0)
            continue;
        const std::uint32_t end = v.startedAt + sounds_[v.sound].lengthMs;
        if (now - v.startedAt < sounds_[v.sound].lengthMs)
            continue;
        // The queued sound starts at the old one's end, not at now, so timing stays exact however
        // late this runs. Example: a sound started at 1000 and 500 ms long, checked at 1700, hands
        // over at 1500, and that tick is logged. The new voice has no queue of its own.
        v = {v.queued, v.queuedLooped, false, end};
        log.push_back({end, "play", sounds_[v.sound].name, static_cast<int>(i)});
    }
}

int RecordingMixer::CountPlays(std::string_view sound)
{
    FollowEnded();
    // "unheard" entries are not counted as plays.
    return static_cast<int>(std::count_if(log.begin(), log.end(),
                                          [&](const Entry& e) { return e.action == "play" && e.sound == sound; }));
}

int RecordingMixer::CountStops(std::string_view sound)
{
    FollowEnded();
    return static_cast<int>(std::count_if(log.begin(), log.end(),
                                          [&](const Entry& e) { return e.action == "stop" && e.sound == sound; }));
}

int RecordingMixer::SoundingCount(std::string_view sound)
{
    FollowEnded();
    int n = 0;
    for (int v = 0; v < static_cast<int>(voices_.size()); ++v)
        if (sounds_[voices_[v].sound].name == sound && IsSounding(v))
            ++n;
    return n;
}

void HeadlessBackend::PushMotion(int dx, int dy)
{
    Event e{Event::Type::MouseMotion};
    e.dx = dx;
    e.dy = dy;
    Push(e);
}

void HeadlessBackend::PushButton(int button, bool down)
{
    Event e{Event::Type::MouseButton};
    e.button = button;
    e.down = down;
    Push(e);
}

void HeadlessBackend::CreateWindow(const std::string& c, int w, int h)
{
    caption = c;
    clientWidth = w;
    clientHeight = h;
    windowExists = true;
}

void HeadlessBackend::SetClientSize(int width, int height)
{
    clientWidth = width;
    clientHeight = height;
}

void HeadlessBackend::OpenDisplay(bool fs, int, int)
{
    if (failDisplay)
        throw EGameError("The display could not be created");
    fullScreen = fs;
    displayOpen = true;
}

void HeadlessBackend::Present(const Surface& frame)
{
    ++presentCount;
    shown = frame;
    // shown is overwritten by prompt pictures, while frame_ keeps the display's last frame for the
    // next prompt to lie over.
    frame_ = frame;
    // Full screen never counts as beside the panel.
    shownWithPanel = !fullScreen && HostedPanel() && HostedPanel()->visible;
}

bool HeadlessBackend::PollEvent(Event& event)
{
    if (events.empty())
        return false;
    event = events.front();
    events.pop_front();
    return true;
}

void HeadlessBackend::WaitEvent(std::uint32_t timeoutMs)
{
    // The test moves the clock itself; waiting only notes that the program had nothing to do.
    lastWaitMs = timeoutMs;
    ++waitCount;
}

bool HeadlessBackend::MakeWindowSeen()
{
    if (!windowExists || !windowCanShow)
        return false;
    // Set only when no frame has been presented yet, and never cleared here.
    windowSeen = windowSeen || presentCount == 0;
    return true;
}

void HeadlessBackend::ShowErrorBox(const std::string& caption, const std::string& message)
{
    // The message is recorded whether or not the box shows; the answer of an error box is ignored.
    errorBoxes.push_back(message);
    if (failSystemBox)
        PromptInWindow(caption, message, MessageButtons::Ok);
}

MessageResult HeadlessBackend::ShowMessageBox(const std::string& caption, const std::string& text,
                                              MessageButtons buttons)
{
    messageBoxes.push_back(text);
    // What was on screen is kept before a prompt can replace shown.
    behindMessageBoxes.push_back({shown, shownWithPanel});
    // While the system box is failing, the answers list is not consulted.
    if (failSystemBox)
        return PromptInWindow(caption, text, buttons);
    if (answers.empty())
        return MessageResult::Cancel;
    MessageResult r = answers.front();
    answers.pop_front();
    return r;
}

MessageResult HeadlessBackend::PromptInWindow(const std::string& caption, const std::string& text,
                                              MessageButtons buttons)
{
    const PromptFont& font = GetPromptFont();
    // With no window or an unusable font, the box cannot show and is answered as if it had been
    // closed.
    if (!windowExists || !font.Usable())
        return WindowPrompt::Dismissal(buttons);
    // The prompt lies over the whole window: the last frame, and beside it the panel's place.
    Surface window(clientWidth, clientHeight);
    window.Fill(0);
    // Beside a visible panel, the frame covers only part of the window: it is copied into the
    // top-left of a black, client-sized surface and clipped to it. Otherwise the last frame, if
    // there is one, becomes the whole backdrop; with no frame the backdrop stays black.
    const bool wholeWindow = displayOpen && !fullScreen && HostedPanel() && HostedPanel()->visible;
    if (!wholeWindow && frame_.Width() > 0)
        window = frame_;
    else
        for (int y = 0; y < std::min(frame_.Height(), window.Height()); ++y)
            std::copy_n(frame_.Row(y), std::min(frame_.Width(), window.Width()), window.Row(y));
    // The prompt's clicks need a visible cursor and absolute mouse positions; both settings are
    // restored afterwards.
    const bool cursorWas = cursorVisible, relativeWas = relativeMouse;
    cursorVisible = true;
    relativeMouse = false;
    // One list of pictures for each prompt, with each present appending to it.
    promptPictures.emplace_back();
    WindowPrompt prompt(font, caption, text, buttons, std::move(window));
    auto present = [&] {
        ++presentCount;
        shown = prompt.Picture();
        shownWithPanel = false;
        promptPictures.back().push_back(shown);
    };
    // The prompt is shown once before any event, then again after each one.
    present();
    // Events the prompt takes are gone from the script. When the script runs out before an answer,
    // Answer gives the closed-box result.
    while (!prompt.Answered() && !events.empty()) {
        const Event e = events.front();
        events.pop_front();
        prompt.Take(e);
        present();
    }
    cursorVisible = cursorWas;
    relativeMouse = relativeWas;
    return prompt.Answer();
}

std::unique_ptr<Mixer> HeadlessBackend::OpenMixer()
{
    if (failSound)
        throw EGameError("No sound output could be opened");
    auto m = std::make_unique<RecordingMixer>();
    // These are copied at open time, so later changes to onSoundLoad or mixerCanQueue do not reach
    // this mixer.
    m->onLoad = onSoundLoad;
    m->canQueue = mixerCanQueue;
    // The recorder is handed to the ReopeningMixer that is returned; mixer points at it without
    // owning it.
    mixer = m.get();
    return std::make_unique<ReopeningMixer>(std::move(m));
}

}  // namespace platform
