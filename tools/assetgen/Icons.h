#pragma once
#include <cstdint>
#include <vector>

#include "Image.h"

// The desktop's icons for the two programs, at any size: the game's ball on a tile of its
// floor; the editor's adds the editor's grid and a pencil.
inline constexpr int IconSizes[] = {48, 64, 128, 256};

Image DrawGameIcon(int size);
Image DrawEditorIcon(int size);

// Straight-alpha RGBA bytes, row by row from the top.
std::vector<std::uint8_t> ToRgba8(const Image& img);
