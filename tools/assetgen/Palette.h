#pragma once
#include <cstdint>
#include <vector>

#include "Image.h"

// Median-cut reduction of a set of colours, deterministic for the same input.
struct Reduction {
    std::vector<Rgb8> palette;         // at most maxColours entries
    std::vector<std::uint8_t> index;   // for each input pixel, its palette entry
};

Reduction ReduceColours(const std::vector<Rgb8>& pixels, int maxColours);
