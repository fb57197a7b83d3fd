#pragma once
#include <string>

namespace platform {

// Everything that differs between the SDLs the program runs on (SDL 2.26, 2.32, and SDL 2's
// interface over SDL 3, sdl2-compat), found once at start-up, so that the rest of the real
// backend asks plain questions. Which drivers may start is in SdlDrivers.

// The lowest SDL the program is built and run with; the build checks it too.
inline constexpr int LowestSdlMajor = 2, LowestSdlMinor = 26, LowestSdlPatch = 0;
bool SdlSupported(int major, int minor, int patch);

struct SdlFacts {
    int major = 0, minor = 0, patch = 0;
    bool overSdl3 = false;  // sdl2-compat, whose patch levels begin at 50
    bool wayland = false;   // the native Wayland video driver
    // X11 served by a Wayland compositor (XWayland): SDL's own boxes there get no keyboard
    // focus over a full-screen window, and sink below the editor's window when it is clicked.
    bool xwayland = false;
    // SDL before 2.28 on Wayland keeps a full-screen window's size and asks for full screen
    // anew itself when the compositor takes the window out of it: neither its flags nor its
    // size tell.
    bool fullScreenSizeMayBeStale = false;
    // SDL's Wayland driver sends a window that cannot be resized its own size as its limits on
    // every configure, full screen too when a configure for the window it was comes in between:
    // the compositor then shows it full screen at that size, in a corner of a black screen. A
    // window held at its size is made resizable while it fills the screen.
    bool fixedSizeHeldInFullScreen = false;
    // A Wayland compositor asked for a new border and then for full screen (sway) may give the
    // window full screen at its floating size, in a corner of a black screen: a border waits
    // until the window is shown windowed, and a full-screen window needs none.
    bool borderWaitsForWindowed = false;
    // A video driver that shows nothing (dummy, offscreen), asked for by name: a window of its
    // own for a box there is one nobody sees or answers.
    bool videoShowsNothing = false;
};

// Before SDL starts: refuses an SDL older than the lowest, names the program's windows for the
// desktop (appId: the window class and app id its desktop entry matches; none when empty), and
// leaves out the video drivers that show nothing unless one is asked for by name. Throws
// EGameError.
void PrepareSdl(const std::string& appId);
// Once SDL's video has started: the facts of this run.
void DecideSdlFacts();
const SdlFacts& Sdl();

}  // namespace platform
