#pragma once
#include <string_view>

namespace platform {

// Names the game compares (files, pictures, sounds, SDL's drivers) are 8-bit text whose letters
// are ASCII: only A to Z fold, whatever the locale would make of the other bytes, so that a
// Turkish locale still finds "i" for "I" and a byte above 127 stays itself.
char LowerAscii(char c);
bool SameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace platform
