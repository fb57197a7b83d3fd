#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Surface.h"

namespace platform {

class Mixer;

struct Event {
    // Close is the window's close button, which the program may answer with a question; Quit
    // is the system asking the program to end (SIGTERM, SIGINT), which it does without one.
    enum class Type { KeyDown, KeyUp, MouseMotion, MouseButton, Close, Quit, FocusGained, FocusLost };
    Type type = Type::Close;
    int key = 0;            // virtual-key code (KeyDown, KeyUp)
    bool repeat = false;    // the system's auto-repeat of a held key (KeyDown)
    int dx = 0, dy = 0;     // relative motion (MouseMotion)
    int x = 0, y = 0;       // pointer position in display pixels (MouseMotion, MouseButton)
    int button = 0;         // 0 left, 1 right, 2 middle, 3 fourth (MouseButton)
    bool down = false;      // MouseButton
};

enum class BorderStyle { Dialog, None, Single };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageResult { Ok, Yes, No, Cancel };

// What the application needs of the machine: a window, a way to show a 16-bit frame, events,
// dialogs and a sound output. The SDL backend is the real program; the headless one runs tests.
class Backend {
public:
    virtual ~Backend() = default;

    virtual void CreateWindow(const std::string& caption, int clientWidth, int clientHeight) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetBorderStyle(BorderStyle style) = 0;
    virtual void SetClientSize(int width, int height) = 0;
    virtual void DestroyWindow() = 0;

    // Makes the window show frames of width x height, full screen or in the window; throws
    // EGameError when it cannot.
    virtual void OpenDisplay(bool fullScreen, int width, int height) = 0;
    // Whether the next OpenDisplay makes its presents wait for the vertical blank; the display
    // sets it from its options just before opening.
    bool waitVBlank = true;
    virtual void CloseDisplay() = 0;
    virtual void Present(const Surface& frame) = 0;
    virtual void SetCursorVisible(bool visible) = 0;
    // Holds and hides the pointer so that motion never stops at the screen's edge.
    virtual void SetRelativeMouse(bool on) = 0;

    virtual bool PollEvent(Event& event) = 0;
    // Waits until an event arrives or timeoutMs has passed.
    virtual void WaitEvent(std::uint32_t timeoutMs) = 0;

    // Makes the window show a picture if it has shown none yet, so that the window manager
    // shows it at all and its close button works; false when there is no window that can show
    // one.
    virtual bool MakeWindowSeen() = 0;
    virtual void ShowErrorBox(const std::string& caption, const std::string& message) = 0;
    virtual MessageResult ShowMessageBox(const std::string& caption, const std::string& text,
                                         MessageButtons buttons) = 0;

    // Opens the sound output at 44100 Hz, 16 bits, stereo; throws EGameError when there is none.
    // The output notices its device going away itself (Mixer::Tend).
    virtual std::unique_ptr<Mixer> OpenMixer() = 0;
    // Converts a sound to the output's format ahead of time, while the program has time to
    // spare, so that loading the same bytes into the mixer later costs next to nothing. The bytes
    // must outlive the backend. Does nothing where loading costs nothing.
    virtual void PrepareSound(std::span<const unsigned char> /*wave*/) {}
};

Backend& GetBackend();
void SetBackend(Backend* backend);

}  // namespace platform
