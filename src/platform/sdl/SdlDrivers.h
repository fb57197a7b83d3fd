#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Which of SDL's drivers the game lets SDL start, across the SDL versions it runs on: SDL 2.26,
// 2.32, and SDL 2's interface over SDL 3 (sdl2-compat), whose driver lists and choices differ.

// A video driver that starts without any display and shows nothing: "offscreen" (draws every
// frame unseen, at full speed), "dummy", and "evdev", a dummy that reads the input devices.
// SDL 2 starts evdev only when it alone is asked for; SDL 3 starts it from a list of names like
// any other driver, so it must be left out of the list too. Names compare ignoring case, as SDL's.
bool VideoDriverShowsNothing(std::string_view name);

// `drivers` (SDL's, in its order of choice) less those that show nothing, comma-separated, as
// SDL_HINT_VIDEODRIVER takes them; empty when none is left.
std::string VideoDriversThatShow(const std::vector<std::string>& drivers);

// The audio drivers to try in turn: those `asked` names (SDL_HINT_AUDIODRIVER, comma-separated)
// when it names any, else `drivers` (SDL's, in its order of choice) less "dummy" and "disk",
// which SDL only starts by name.
std::vector<std::string> AudioDriversToTry(std::string_view asked, const std::vector<std::string>& drivers);

// Whether the removal of an output device (SDL_AUDIODEVICEREMOVED) took the game's own: SDL 2
// gives the removal of an open device its number (`which`), and 0 to the others. SDL 3, under
// sdl2-compat, keeps the default device open over whichever device stands for it and moves it
// on by itself, so its removals carry 0: the game's device has gone when no output device is
// left (`outputsLeft`, which is only asked for then).
template <class CountOutputs>
bool OwnOutputRemoved(unsigned which, CountOutputs outputsLeft)
{
    return which != 0 || outputsLeft() == 0;
}

// One driver's reason, without the driver's name in front where SDL puts it there
// ("ALSA: Couldn't open audio device" from alsa is "Couldn't open audio device").
std::string ReasonOf(std::string_view driver, std::string_view error);

}  // namespace platform
