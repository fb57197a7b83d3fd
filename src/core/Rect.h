#pragma once
#include <cstdint>

// A screen rectangle; the right and bottom edges lie outside it.
struct TRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};
