/*
 * Decides which SDL drivers the game lets start: it drops video drivers that show nothing from
 * SDL's list, takes audio drivers from the comma-separated hint or else SDL's own list less the
 * silent ones, and strips a driver's name from the front of its error.
 */
#include "platform/sdl/SdlDrivers.h"

#include <cctype>

#include "platform/AsciiCase.h"

namespace platform {

namespace {

// Strips leading and trailing whitespace, so " pulse " becomes "pulse".
std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

}  // namespace

bool VideoDriverShowsNothing(std::string_view name)
{
    for (std::string_view blind : {"offscreen", "dummy", "evdev"})
        if (SameIgnoringCase(name, blind))
            return true;
    return false;
}

std::string VideoDriversThatShow(const std::vector<std::string>& drivers)
{
    std::string list;
    for (const std::string& name : drivers)
        if (!VideoDriverShowsNothing(name))
            list += (list.empty() ? "" : ",") + name;
    return list;
}

std::vector<std::string> AudioDriversToTry(std::string_view asked, const std::vector<std::string>& drivers)
{
    std::vector<std::string> list;
    while (!asked.empty()) {
        const std::size_t comma = asked.find(',');
        // With no comma, substr(0, npos) takes the rest; names left empty by ",," or a trailing
        // comma are skipped.
        const std::string_view name = Trimmed(asked.substr(0, comma));
        if (!name.empty())
            list.emplace_back(name);
        asked = comma == std::string_view::npos ? std::string_view{} : asked.substr(comma + 1);
    }
    if (!list.empty())
        return list;
    for (const std::string& name : drivers)
        if (!SameIgnoringCase(name, "dummy") && !SameIgnoringCase(name, "disk"))
            list.push_back(name);
    return list;
}

std::string ReasonOf(std::string_view driver, std::string_view error)
{
    // An error of just "alsa:" is not longer than the name plus its colon, so it stays whole;
    // "ALSA: Couldn't open" becomes "Couldn't open".
    if (error.size() > driver.size() + 1 && SameIgnoringCase(error.substr(0, driver.size()), driver) &&
        error[driver.size()] == ':')
        error = Trimmed(error.substr(driver.size() + 1));
    return std::string(error.empty() ? "failed" : error);
}

}  // namespace platform
