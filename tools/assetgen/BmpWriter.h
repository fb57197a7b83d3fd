#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Image.h"

struct PictureInfo;

// A picture reduced to what is stored: every pixel's final colour, and which pixels carry the
// colour key.
struct StoredPicture {
    int width = 0, height = 0;
    std::vector<Rgb8> pixels;
    std::vector<bool> keyed;
    std::vector<std::uint8_t> bmp;  // the Windows BMP file
};

// True when two colours become the same 16-bit RGB565 pixel, by truncation or by rounding of
// each channel; what the display cannot tell apart from a colour key.
bool SameInRgb565(Rgb8 a, Rgb8 b);

// Reduces drawn art to the picture's stored form: transparent pictures turn pixels with alpha
// below one half into the exact colour key and keep every other colour apart from the key;
// opaque pictures are laid over black; 8-bit pictures are reduced to a 256-colour palette.
StoredPicture StorePicture(const PictureInfo& info, const Image& art);

// A 24-bit BMP of arbitrary pixels (the contact sheet).
std::vector<std::uint8_t> EncodeBmp24(int width, int height, const std::vector<Rgb8>& pixels);

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
