#pragma once
#include <cstddef>
#include <span>
#include <string_view>

namespace platform {

// One file of assets/ built into the program.
struct EmbeddedFile {
    std::string_view name;  // path relative to assets/, e.g. "pictures/font.bmp"
    std::span<const unsigned char> bytes;
};

std::span<const EmbeddedFile> EmbeddedFiles();

}  // namespace platform
