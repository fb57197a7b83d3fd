#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Sound.h"

namespace platform {

// A sound output that only writes down what it was asked. A copy counts as sounding until its
// sound's length has passed on the clock, or forever when looped, until stopped.
class RecordingMixer : public Mixer {
public:
    struct Entry {
        std::uint32_t tick;
        std::string action;  // "play" or "stop"
        std::string sound;
        int voice;
    };
    std::vector<Entry> log;
    std::vector<std::string> loaded;  // the sounds handed over, in order

    int Load(std::span<const unsigned char> wave, std::string_view name) override;
    int Play(int sound, bool looped, int voice) override;
    void Stop(int voice) override;
    bool IsSounding(int voice) override;

    int CountPlays(std::string_view sound) const;
    int CountStops(std::string_view sound) const;
    int SoundingCount(std::string_view sound);

private:
    struct Sound {
        std::string name;
        std::uint32_t lengthMs;
    };
    struct Voice {
        int sound = -1;
        bool looped = false;
        bool stopped = true;
        std::uint32_t startedAt = 0;
    };
    std::vector<Sound> sounds_;
    std::vector<Voice> voices_;
};

// Length in ms of a PCM RIFF WAVE, 0 when unreadable.
std::uint32_t WaveLengthMs(std::span<const unsigned char> wave);

// No window: events come from a script, frames are kept for reading, dialogs are answered from a
// list, and waiting returns at once (the test moves the clock).
class HeadlessBackend : public Backend {
public:

    // Script.
    void Push(const Event& e) { events.push_back(e); }
    void PushKeyDown(int key) { Push({Event::Type::KeyDown, key}); }
    void PushKeyUp(int key) { Push({Event::Type::KeyUp, key}); }
    void PushKey(int key)
    {
        PushKeyDown(key);
        PushKeyUp(key);
    }
    void PushMotion(int dx, int dy);
    void PushButton(int button, bool down);
    void PushClose() { Push({Event::Type::Close}); }

    std::deque<Event> events;
    std::deque<MessageResult> answers;  // for message boxes; Cancel when empty
    bool failDisplay = false;
    bool failSound = false;
    bool windowCanShow = true;  // false: the window can show no picture at all

    // What the program did.
    std::string caption;
    BorderStyle border = BorderStyle::Dialog;
    int clientWidth = 0, clientHeight = 0;
    bool windowExists = false;
    bool displayOpen = false;
    bool fullScreen = false;
    bool cursorVisible = true;
    bool relativeMouse = false;
    int presentCount = 0;
    bool windowSeen = false;  // the window was made to show a picture before any frame
    int waitCount = 0;
    std::uint32_t lastWaitMs = 0;
    Surface shown;  // the last frame presented
    bool shownWithPanel = false;  // in a window, beside the hosted panel
    // What was on screen when each message box opened.
    struct Behind {
        Surface frame;
        bool panel;
    };
    std::vector<Behind> behindMessageBoxes;
    std::vector<std::string> errorBoxes;
    std::vector<std::string> messageBoxes;
    RecordingMixer* mixer = nullptr;  // owned by whoever opened it

    void CreateWindow(const std::string& caption, int clientWidth, int clientHeight) override;
    void SetCaption(const std::string& c) override { caption = c; }
    void SetBorderStyle(BorderStyle style) override { border = style; }
    void SetClientSize(int width, int height) override;
    void DestroyWindow() override { windowExists = false; }
    void OpenDisplay(bool fullScreen, int width, int height) override;
    void CloseDisplay() override { displayOpen = false; }
    void Present(const Surface& frame) override;
    void SetCursorVisible(bool visible) override { cursorVisible = visible; }
    void SetRelativeMouse(bool on) override { relativeMouse = on; }
    bool PollEvent(Event& event) override;
    void WaitEvent(std::uint32_t timeoutMs) override;
    bool MakeWindowSeen() override;
    void ShowErrorBox(const std::string& caption, const std::string& message) override;
    MessageResult ShowMessageBox(const std::string& caption, const std::string& text,
                                 MessageButtons buttons) override;
    std::unique_ptr<Mixer> OpenMixer() override;
};

}  // namespace platform
