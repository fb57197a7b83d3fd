#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Mouse.h"

namespace platform {

// A timer that calls its handler every `interval` ms while enabled. Interval 0 makes it the
// idle timer: it runs on every pass of the message loop while the application is active.
class Mixer;

class Timer {
public:
    std::uint32_t interval = 0;
    bool activeOnly = false;  // stops while another program has the focus
    std::function<void()> onTimer;

    void SetEnabled(bool on);
    bool Enabled() const { return enabled_; }

private:
    friend class Application;
    bool enabled_ = false;
    std::uint32_t startedAt_ = 0;  // tick count of the last start or firing
};

// The application object: title, message loop, timers, error box and modal message boxes.
class Application {
public:
    std::string title;
    Mouse mouse;
    // The window's event handlers.
    std::function<void(int key)> onKeyDown, onKeyUp;
    std::function<void(int button, bool down, int x, int y)> onMouseButton;
    std::function<void(int x, int y)> onMouseMove;
    std::function<void()> onClose;  // the window's close button
    std::function<void(bool active)> onActivate;  // the window gained or lost the focus
    // The sound output, which its owner hands over for the loop to look after on every pass,
    // whether or not frames run: a lost device is tried again from there.
    Mixer* sound = nullptr;

    void AddTimer(Timer* timer) { timers_.push_back(timer); }
    void RemoveTimer(Timer* timer);
    // Back to a new application's state: no timers, no handlers, open, active.
    void Reset();

    // Runs until the main window closes.
    void Run();
    // One pass of the loop: drain the events, fire due timers, run one idle frame or wait.
    // Returns false once the window has closed.
    bool Step();
    void Close() { closed_ = true; }
    bool Closed() const { return closed_; }
    // What the program ends with: 1 once an error found no window that could show, or stopped
    // the start-up, 0 otherwise.
    int ExitStatus() const { return exitStatus_; }
    bool Active() const { return active_; }
    // What the program ends with when the system asks it to quit now.
    int StatusOnQuit() const { return errorBeforeFrames_ ? 1 : exitStatus_; }

    // The error box for an error that nothing caught: the title as caption and the message with
    // a full stop added when it has none, its bytes that are not UTF-8 as \xNN. The same caption
    // and message also go to standard error as one line. A program whose window can show
    // nothing has no close button to end it by: after the box its loop ends, with status 1.
    void ShowException(const std::exception& e);
    // Runs a handler the way the message loop runs every handler: an error ends the handler and
    // shows the error box.
    void Guard(const std::function<void()>& handler);
    MessageResult MessageBox(const std::string& text, const std::string& caption, MessageButtons buttons);

private:
    void Dispatch(const Event& e);

    std::vector<Timer*> timers_;
    bool closed_ = false;
    bool active_ = true;
    int exitStatus_ = 0;
    bool framesRan_ = false;          // an idle timer has run: the start-up is over
    bool errorBeforeFrames_ = false;  // an error was shown before that
};

Application& GetApplication();

}  // namespace platform
