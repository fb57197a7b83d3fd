#include "platform/Surface.h"

#include <algorithm>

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

void Surface::Fill(Pixel p) { std::fill(pixels_.begin(), pixels_.end(), p); }

void Surface::FillRect(const Rect& r, Pixel p)
{
    Rect c = Intersect(r, Bounds());
    if (c.Empty())
        return;
    for (int y = c.top; y < c.bottom; ++y)
        std::fill(Row(y) + c.left, Row(y) + c.right, p);
}

void Surface::Swap(Surface& other) noexcept
{
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    pixels_.swap(other.pixels_);
}

}  // namespace platform
