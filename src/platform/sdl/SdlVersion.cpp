#include "platform/sdl/SdlVersion.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/GameError.h"
#include "platform/sdl/SdlDrivers.h"

namespace platform {

namespace {

SdlFacts facts;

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

}  // namespace

bool SdlSupported(int major, int minor, int patch)
{
    return SDL_VERSIONNUM(major, minor, patch) >= SDL_VERSIONNUM(LowestSdlMajor, LowestSdlMinor, LowestSdlPatch);
}

void PrepareSdl(const std::string& appId)
{
    SDL_version linked;
    SDL_GetVersion(&linked);
    if (!SdlSupported(linked.major, linked.minor, linked.patch))
        throw EGameError("The video system could not start: SDL " + std::to_string(LowestSdlMajor) + "." +
                         std::to_string(LowestSdlMinor) + "." + std::to_string(LowestSdlPatch) +
                         " or later is needed, and this is SDL " + std::to_string(linked.major) + "." +
                         std::to_string(linked.minor) + "." + std::to_string(linked.patch));
    facts = {};
    facts.major = linked.major;
    facts.minor = linked.minor;
    facts.patch = linked.patch;
    facts.overSdl3 = linked.patch >= 50;
    NameTheWindows(appId);
    LeaveOutDriversThatShowNothing();
}

void DecideSdlFacts()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    facts.wayland = driver && std::strcmp(driver, "wayland") == 0;
    const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    facts.xwayland = driver && std::strcmp(driver, "x11") == 0 && waylandDisplay && *waylandDisplay;
    facts.fullScreenSizeMayBeStale =
        facts.wayland && SDL_VERSIONNUM(facts.major, facts.minor, facts.patch) < SDL_VERSIONNUM(2, 28, 0);
    facts.fixedSizeHeldInFullScreen = facts.wayland;
    facts.borderWaitsForWindowed = facts.wayland;
    facts.videoShowsNothing = !driver || VideoDriverShowsNothing(driver);
}

const SdlFacts& Sdl() { return facts; }

}  // namespace platform
