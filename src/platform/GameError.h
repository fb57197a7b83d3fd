#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

// The game's one kind of error. Its message is shown as it stands in the error box, so it
// carries the player-facing text ("Cannot open file %s" with the name filled in).
class EGameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fills the one "%s" of a message text with an argument.
inline std::string FormatMessage(std::string_view text, std::string_view arg)
{
    std::string out(text);
    if (auto pos = out.find("%s"); pos != std::string::npos)
        out.replace(pos, 2, arg);
    return out;
}
