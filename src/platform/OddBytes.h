#pragma once
#include <string>
#include <string_view>

namespace platform {

// The text with each byte that is not part of a valid UTF-8 sequence written as \xNN (an
// overlong form, a surrogate, a stray continuation byte, a sequence cut short), so that a file
// name of any bytes shows as what it is where only UTF-8 can be shown: the error box drops
// such bytes without a trace.
std::string EscapeInvalidUtf8(std::string_view text);

// The same, and the control characters too (the bytes below 0x20 and 0x7F, and the two bytes
// of each of U+0080..U+009F), for text that goes to a terminal: a name holding ESC or a line
// break then can neither drive the terminal nor break the line it stands in.
std::string EscapeForTerminal(std::string_view text);

}  // namespace platform
