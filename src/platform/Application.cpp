#include "platform/Application.h"

#include <algorithm>
#include <cstdio>

#include "platform/Clock.h"
#include "platform/OddBytes.h"
#include "platform/Sound.h"

namespace platform {

void Timer::SetEnabled(bool on)
{
    if (on && !enabled_)
        startedAt_ = GetClock().TickCount();
    enabled_ = on;
}

Application& GetApplication()
{
    static Application app;
    return app;
}

void Application::RemoveTimer(Timer* timer) { std::erase(timers_, timer); }

void Application::Reset()
{
    timers_.clear();
    onKeyDown = onKeyUp = nullptr;
    onMouseButton = nullptr;
    onMouseMove = nullptr;
    onClose = nullptr;
    onActivate = nullptr;
    mouse = Mouse();
    closed_ = false;
    active_ = true;
    exitStatus_ = 0;
    framesRan_ = errorBeforeFrames_ = false;
    sound = nullptr;
}

void Application::Run()
{
    while (Step()) {
    }
}

void Application::Dispatch(const Event& e)
{
    switch (e.type) {
    case Event::Type::KeyDown:
        if (onKeyDown)
            Guard([&] { onKeyDown(e.key); });
        break;
    case Event::Type::KeyUp:
        if (onKeyUp)
            Guard([&] { onKeyUp(e.key); });
        break;
    case Event::Type::MouseMotion:
        mouse.AddMotion(e.dx, e.dy);
        if (onMouseMove)
            Guard([&] { onMouseMove(e.x, e.y); });
        break;
    case Event::Type::MouseButton:
        mouse.SetButton(e.button, e.down);
        if (onMouseButton)
            Guard([&] { onMouseButton(e.button, e.down, e.x, e.y); });
        break;
    case Event::Type::Close:
        if (onClose)
            Guard(onClose);
        else
            closed_ = true;
        break;
    case Event::Type::FocusGained:
        active_ = true;
        mouse.SetActive(true);
        if (onActivate)
            Guard([&] { onActivate(true); });
        break;
    case Event::Type::FocusLost:
        active_ = false;
        mouse.SetActive(false);
        if (onActivate)
            Guard([&] { onActivate(false); });
        break;
    case Event::Type::Quit:
        exitStatus_ = StatusOnQuit();
        closed_ = true;
        break;
    }
}

bool Application::Step()
{
    Backend& backend = GetBackend();
    Event e;
    while (!closed_ && backend.PollEvent(e))
        Dispatch(e);
    if (closed_)
        return false;
    // A lost sound device is tried again between frames; a try is quick, so no frame waits long.
    if (sound)
        sound->Tend(GetClock().TickCount());

    // Interval timers. A handler may switch timers on and off; only those enabled when their
    // turn comes fire.
    const std::uint32_t now = GetClock().TickCount();
    std::uint32_t wait = 100;
    for (std::size_t i = 0; i < timers_.size() && !closed_; ++i) {
        Timer* t = timers_[i];
        if (!t->enabled_ || t->interval == 0 || (t->activeOnly && !active_))
            continue;
        const std::uint32_t since = now - t->startedAt_;
        if (since >= t->interval) {
            t->startedAt_ = now;
            if (t->onTimer)
                Guard(t->onTimer);
        } else if (t->interval - since < wait) {
            wait = t->interval - since;
        }
    }
    if (closed_)
        return false;
    // An error that stopped the start-up leaves nothing that will ever run: once its box is
    // answered the program ends, rather than leave an empty window behind.
    if (errorBeforeFrames_ && std::none_of(timers_.begin(), timers_.end(), [](const Timer* t) { return t->enabled_; })) {
        exitStatus_ = 1;
        closed_ = true;
        return false;
    }

    // The idle timers: frames back to back while the application is active.
    bool ranIdle = false;
    for (std::size_t i = 0; i < timers_.size() && !closed_; ++i) {
        Timer* t = timers_[i];
        if (t->enabled_ && t->interval == 0 && (active_ || !t->activeOnly) && t->onTimer) {
            Guard(t->onTimer);
            ranIdle = framesRan_ = true;
        }
    }
    if (closed_)
        return false;
    if (!ranIdle)
        backend.WaitEvent(wait);
    return true;
}

void Application::ShowException(const std::exception& e)
{
    std::string message = e.what();
    if (message.empty() || message.back() != '.')
        message += '.';
    // A player who started the game from a terminal or a script, or on a machine where the box
    // cannot show, reads the failure there; it is written before the box waits for its answer.
    std::fprintf(stderr, "%s: %s\n", EscapeForTerminal(title).c_str(), EscapeForTerminal(message).c_str());
    std::fflush(stderr);
    // An error before the first frame leaves a window that has shown nothing, which some window
    // systems never show: it shows a picture before the box.
    const bool windowShows = GetBackend().MakeWindowSeen();
    errorBeforeFrames_ = errorBeforeFrames_ || !framesRan_;
    GetBackend().ShowErrorBox(EscapeInvalidUtf8(title), EscapeInvalidUtf8(message));
    if (!windowShows) {
        exitStatus_ = 1;
        closed_ = true;
    }
}

void Application::Guard(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        ShowException(e);
    }
}

MessageResult Application::MessageBox(const std::string& text, const std::string& caption, MessageButtons buttons)
{
    return GetBackend().ShowMessageBox(caption, text, buttons);
}

}  // namespace platform
