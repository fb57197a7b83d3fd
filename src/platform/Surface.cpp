#include "platform/Surface.h"

#include <algorithm>
#include <cstring>

namespace platform {

void Surface::Resize(int width, int height)
{
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
}

Pixel Surface::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return Row(y)[x];
}

void Surface::SetPixel(int x, int y, Pixel p)
{
    if (x >= 0 && y >= 0 && x < width_ && y < height_)
        Row(y)[x] = p;
}

namespace {

// Every clear and fill of the frame comes here. A 2-byte store loop is left scalar by the
// compiler, which made the full-screen clear cost several frame copies: black and white (and
// every colour whose two bytes are equal) go to memset, the others in 8-byte stores.
void FillRun(Pixel* out, std::size_t n, Pixel p)
{
    if ((p & 0xFF) == (p >> 8)) {
        std::memset(out, p & 0xFF, n * sizeof(Pixel));
        return;
    }
    const std::uint64_t four = p * 0x0001000100010001ull;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4)
        std::memcpy(out + i, &four, sizeof four);
    for (; i < n; ++i)
        out[i] = p;
}

}  // namespace

void Surface::Fill(Pixel p) { FillRun(pixels_.data(), pixels_.size(), p); }

void Surface::FillRect(const Rect& r, Pixel p)
{
    Rect c = Intersect(r, Bounds());
    if (c.Empty())
        return;
    if (c.left == 0 && c.right == width_) {
        FillRun(Row(c.top), static_cast<std::size_t>(c.Width()) * c.Height(), p);
        return;
    }
    for (int y = c.top; y < c.bottom; ++y)
        FillRun(Row(y) + c.left, static_cast<std::size_t>(c.Width()), p);
}

void Surface::Swap(Surface& other) noexcept
{
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    pixels_.swap(other.pixels_);
}

}  // namespace platform
