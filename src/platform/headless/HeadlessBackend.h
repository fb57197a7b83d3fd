#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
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
        std::string action;  // "play", "stop", or "unheard" (a play while the device is gone)
        std::string sound;
        int voice;
    };
    std::vector<Entry> log;
    std::vector<std::string> loaded;  // the sounds handed over, in order
    // Runs as each sound is loaded, with its name: a test moves the clock here to make the
    // loading cost time, as converting a long sound does on the real output.
    std::function<void(std::string_view)> onLoad;

    // The device's answers to Reopen, one per try: a reason fails the try, an empty one (or none
    // left) opens the device. Every voice is silent after a try; a failed one leaves the device
    // gone, and plays are "unheard" until one opens it.
    std::deque<std::string> reopenAnswers;
    std::vector<std::uint32_t> reopenTries;  // the tick count of each try

    int Load(std::span<const unsigned char> wave, std::string_view name) override;
    int Play(int sound, bool looped, int voice) override;
    void Stop(int voice) override;
    bool IsSounding(int voice) override;
    // A queued sound takes over its voice when the sound before it has run its length on the
    // clock, and is written down as played then. Off, the recorder cannot queue.
    bool Queue(int voice, int sound, bool looped) override;
    bool canQueue = true;
    std::string Reopen() override;
    // The device goes away; the output notices on its next Tend.
    bool loseDevice = false;
    bool TakeDeviceLoss() override { return std::exchange(loseDevice, false); }

    int CountPlays(std::string_view sound);
    int CountStops(std::string_view sound);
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
        int queued = -1;
        bool queuedLooped = false;
    };
    // Lets each queued sound whose turn has come take over its voice.
    void FollowEnded();
    std::vector<Sound> sounds_;
    std::vector<Voice> voices_;
    bool gone_ = false;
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
    // The sound device goes away, as the output hears it from its system.
    void LoseSoundDevice()
    {
        if (mixer)
            mixer->loseDevice = true;
    }

    std::deque<Event> events;
    std::deque<MessageResult> answers;  // for message boxes; Cancel when empty
    bool failDisplay = false;
    bool failSound = false;
    // Handed to the mixer it opens.
    std::function<void(std::string_view)> onSoundLoad;
    bool mixerCanQueue = true;
    // The system's message box cannot show, as on a desktop without the program SDL shows it
    // with: message and error boxes show inside the window instead, answered by the events of
    // the script; one that the script leaves unanswered is closed.
    bool failSystemBox = false;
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
    // For each prompt shown inside the window, its pictures as presented.
    std::vector<std::vector<Surface>> promptPictures;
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

private:
    MessageResult PromptInWindow(const std::string& caption, const std::string& text, MessageButtons buttons);

    Surface frame_;  // the last frame presented by the display
};

}  // namespace platform
