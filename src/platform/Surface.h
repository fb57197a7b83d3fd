#pragma once
#include <cstdint>
#include <vector>

#include "platform/Rect.h"

namespace platform {

using Pixel = std::uint16_t;  // RGB565, the display's 16-bit format

constexpr Pixel RGB565(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return static_cast<Pixel>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
constexpr std::uint8_t Red565(Pixel p) { return static_cast<std::uint8_t>(((p >> 11) & 31) * 255 / 31); }
constexpr std::uint8_t Green565(Pixel p) { return static_cast<std::uint8_t>(((p >> 5) & 63) * 255 / 63); }
constexpr std::uint8_t Blue565(Pixel p) { return static_cast<std::uint8_t>((p & 31) * 255 / 31); }

// A 16-bit picture in memory. Every drawing of the game lands on one of these, in the real
// program and in the tests alike, so tests read exactly the pixels a player would see.
class Surface {
public:
    Surface() = default;
    Surface(int width, int height) { Resize(width, height); }

    void Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    Rect Bounds() const { return {0, 0, width_, height_}; }

    Pixel* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const Pixel* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    Pixel* Data() { return pixels_.data(); }
    const Pixel* Data() const { return pixels_.data(); }

    Pixel GetPixel(int x, int y) const;  // 0 outside
    void SetPixel(int x, int y, Pixel p);

    void Fill(Pixel p);
    void FillRect(const Rect& r, Pixel p);  // cut at the surface's edges

    // The nearest colour of the surface's format for an RGB value.
    static Pixel MapRGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return RGB565(r, g, b); }

    void Swap(Surface& other) noexcept;

private:
    int width_ = 0, height_ = 0;
    std::vector<Pixel> pixels_;
};

}  // namespace platform
