#pragma once
#include <cstdint>
#include <vector>

// A 24-bit BMP showing every picture as stored, at twice its size, each with its name, and a
// small board laid out from the tiles and sprites; colour-keyed pixels show as a dark checker.
std::vector<std::uint8_t> MakeContactSheet();
