/*
 * Implements the float RGBA colour helpers and the Image pixel buffer that the art generators draw
 * into. Colours keep straight, unpremultiplied alpha. Over composites and then divides by the
 * result's alpha, and Blend and Draw go through Over. Paste, FillRect and Crop copy pixels
 * outright, alpha included. Writes outside the image are dropped by Contains checks.
 */
#include "Image.h"

#include <cmath>

Color Rgb(int r, int g, int b, float a)
{
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

Color Lerp(const Color& x, const Color& y, double t)
{
    auto l = [t](float p, float q) { return static_cast<float>(p + (q - p) * t); };
    // Alpha is interpolated too, unlike Scale, which leaves alpha untouched.
    return {l(x.r, y.r), l(x.g, y.g), l(x.b, y.b), l(x.a, y.a)};
}

Color Scale(const Color& c, double f)
{
    return {static_cast<float>(c.r * f), static_cast<float>(c.g * f), static_cast<float>(c.b * f), c.a};
}

Color WithAlpha(Color c, double a)
{
    c.a = static_cast<float>(a);
    return c;
}

Color Over(const Color& top, const Color& bottom)
{
    // Porter-Duff over: with a top alpha of 0.5 over an opaque bottom, a = 1 and each channel is
    // the average of the two colours.
    float a = top.a + bottom.a * (1.0f - top.a);
    if (a <= 0.0f)
        return {};
    auto ch = [&](float t, float b) { return (t * top.a + b * bottom.a * (1.0f - top.a)) / a; };
    return {ch(top.r, bottom.r), ch(top.g, bottom.g), ch(top.b, bottom.b), a};
}

Rgb8 ToRgb8(const Color& c)
{
    auto q = [](float v) {
        // Rounds to nearest and clamps, so 1.2 gives 306 and then 255, and negative values give 0.
        double s = std::nearbyint(static_cast<double>(v) * 255.0);
        return static_cast<std::uint8_t>(s < 0 ? 0 : (s > 255 ? 255 : s));
    };
    return {q(c.r), q(c.g), q(c.b)};
}

Image::Image(int width, int height, Color fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill)
{
}

void Image::Blend(int x, int y, const Color& c)
{
    if (!Contains(x, y) || c.a <= 0.0f)
        return;
    Color& p = At(x, y);
    p = Over(c, p);
}

void Image::Fill(const Color& c)
{
    for (Color& p : pixels_)
        p = c;
}

void Image::FillRect(int x, int y, int w, int h, const Color& c)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (Contains(i, j))
                At(i, j) = c;
}

void Image::Draw(const Image& src, int x, int y)
{
    for (int j = 0; j < src.Height(); ++j)
        for (int i = 0; i < src.Width(); ++i)
            Blend(x + i, y + j, src.At(i, j));
}

void Image::Paste(const Image& src, int x, int y)
{
    for (int j = 0; j < src.Height(); ++j)
        for (int i = 0; i < src.Width(); ++i)
            if (Contains(x + i, y + j))
                At(x + i, y + j) = src.At(i, j);
}

Image Image::Crop(int x, int y, int w, int h) const
{
    Image out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (Contains(x + i, y + j))
                out.At(i, j) = At(x + i, y + j);
    return out;
}
