#pragma once
#include <cstdint>
#include <vector>

// Art is drawn in floating point with straight (not premultiplied) alpha, then reduced to the
// stored form by the picture writer.

struct Color {
    float r = 0, g = 0, b = 0, a = 0;
};

Color Rgb(int r, int g, int b, float a = 1.0f);  // from 0..255 components
Color Lerp(const Color& x, const Color& y, double t);  // all four channels
Color Scale(const Color& c, double f);                 // colour channels only
Color WithAlpha(Color c, double a);
Color Over(const Color& top, const Color& bottom);     // source-over composition

struct Rgb8 {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb8&) const = default;
};
Rgb8 ToRgb8(const Color& c);  // colour channels rounded to 0..255

class Image {
public:
    Image() = default;
    Image(int width, int height, Color fill = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    Color& At(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    const Color& At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

    void Blend(int x, int y, const Color& c);  // source-over, ignoring points outside
    void Fill(const Color& c);
    void FillRect(int x, int y, int w, int h, const Color& c);  // replaces
    // Copies `src` with its top-left at (x, y), source-over.
    void Draw(const Image& src, int x, int y);
    // Replaces the pixels of the rectangle by `src`.
    void Paste(const Image& src, int x, int y);
    Image Crop(int x, int y, int w, int h) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<Color> pixels_;
};
