#include "platform/headless/HeadlessBackend.h"

#include <algorithm>
#include <cstring>

#include "platform/GameError.h"
#include "platform/Panel.h"

namespace platform {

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
        if (id == "fmt " && at + 16 <= w.size())
            byteRate = r32(at + 16);
        if (id == "data")
            dataSize = size;
        at += 8 + size + (size & 1);
    }
    return byteRate ? static_cast<std::uint32_t>(std::uint64_t(dataSize) * 1000 / byteRate) : 0;
}

int RecordingMixer::Load(std::span<const unsigned char> wave, std::string_view name)
{
    // As the real output: bytes that are no RIFF WAVE cannot be loaded.
    if (wave.size() < 12 || std::memcmp(wave.data(), "RIFF", 4) != 0 || std::memcmp(wave.data() + 8, "WAVE", 4) != 0)
        throw EGameError(FormatMessage("Wave '%s' cannot be read", name));
    sounds_.push_back({std::string(name), WaveLengthMs(wave)});
    loaded.emplace_back(name);
    return static_cast<int>(sounds_.size()) - 1;
}

int RecordingMixer::Play(int sound, bool looped, int voice)
{
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) {
        voices_.push_back({});
        voice = static_cast<int>(voices_.size()) - 1;
    }
    voices_[voice] = {sound, looped, false, GetClock().TickCount()};
    log.push_back({GetClock().TickCount(), "play", sounds_[sound].name, voice});
    return voice;
}

void RecordingMixer::Stop(int voice)
{
    if (voice < 0 || voice >= static_cast<int>(voices_.size()))
        return;
    voices_[voice].stopped = true;
    log.push_back({GetClock().TickCount(), "stop", sounds_[voices_[voice].sound].name, voice});
}

bool RecordingMixer::IsSounding(int voice)
{
    if (voice < 0 || voice >= static_cast<int>(voices_.size()))
        return false;
    const Voice& v = voices_[voice];
    if (v.stopped)
        return false;
    return v.looped || GetClock().TickCount() - v.startedAt < sounds_[v.sound].lengthMs;
}

int RecordingMixer::CountPlays(std::string_view sound) const
{
    return static_cast<int>(std::count_if(log.begin(), log.end(),
                                          [&](const Entry& e) { return e.action == "play" && e.sound == sound; }));
}

int RecordingMixer::CountStops(std::string_view sound) const
{
    return static_cast<int>(std::count_if(log.begin(), log.end(),
                                          [&](const Entry& e) { return e.action == "stop" && e.sound == sound; }));
}

int RecordingMixer::SoundingCount(std::string_view sound)
{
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
    windowSeen = windowSeen || presentCount == 0;
    return true;
}

void HeadlessBackend::ShowErrorBox(const std::string&, const std::string& message)
{
    errorBoxes.push_back(message);
}

MessageResult HeadlessBackend::ShowMessageBox(const std::string&, const std::string& text, MessageButtons)
{
    messageBoxes.push_back(text);
    behindMessageBoxes.push_back({shown, shownWithPanel});
    if (answers.empty())
        return MessageResult::Cancel;
    MessageResult r = answers.front();
    answers.pop_front();
    return r;
}

std::unique_ptr<Mixer> HeadlessBackend::OpenMixer()
{
    if (failSound)
        throw EGameError("No sound output could be opened");
    auto m = std::make_unique<RecordingMixer>();
    mixer = m.get();
    return m;
}

}  // namespace platform
