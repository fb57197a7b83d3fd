/*
 * Turns drawn RGBA art into the bytes of a Windows BMP file. StorePicture checks the art against
 * the picture's table entry and flattens each pixel. Each pixel is keyed, kept apart from the key,
 * or multiplied by its alpha over black. It then writes 24-bit pixels directly, or builds a
 * 256-entry palette through ReduceColours and writes 8-bit indices. PutHeaders writes the file and
 * info headers shared by both depths, and WriteFile saves the bytes.
 */
#include "BmpWriter.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "Palette.h"
#include "core/AssetTables.h"

namespace {

// All multi-byte fields are little-endian, low byte first.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutHeaders(std::vector<std::uint8_t>& out, int width, int height, int bpp, std::uint32_t paletteBytes)
{
    // Rows are padded to a multiple of 4 bytes: a 10-pixel 24-bit row is 30 bytes, padded to 32.
    std::uint32_t rowBytes = ((static_cast<std::uint32_t>(width) * bpp / 8) + 3) & ~3u;
    std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(height);
    // A 14-byte file header and a 40-byte info header come first. The palette follows: 1024 bytes
    // (256 entries of 4) for 8-bit, none for 24-bit.
    std::uint32_t offset = 14 + 40 + paletteBytes;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + imageBytes);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);  // BITMAPINFOHEADER
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));  // positive: rows stored bottom-up
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bpp));
    Put32(out, 0);  // BI_RGB
    Put32(out, imageBytes);
    Put32(out, 2835);  // 72 dpi
    Put32(out, 2835);
    // Colours used: all 256 palette entries for 8-bit; 0 for 24-bit, which carries no palette.
    Put32(out, bpp == 8 ? 256 : 0);
    Put32(out, 0);
}

std::vector<std::uint8_t> EncodeBmp8(int width, int height, const std::vector<Rgb8>& palette,
                                     const std::vector<std::uint8_t>& index)
{
    std::vector<std::uint8_t> out;
    PutHeaders(out, width, height, 8, 1024);
    for (int i = 0; i < 256; ++i) {
        // The palette must hold at least 256 entries; each is stored as blue, green, red and a
        // reserved zero.
        Rgb8 c = palette[static_cast<std::size_t>(i)];
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    // The same padding that PutHeaders counts: width 5 gives 3 padding bytes.
    int pad = (4 - width % 4) % 4;
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x)
            out.push_back(index[static_cast<std::size_t>(y) * width + x]);
        for (int p = 0; p < pad; ++p)
            out.push_back(0);
    }
    return out;
}

// Moves a colour out of the key's RGB565 cell, changing it as little as the key allows.
Rgb8 KeptApartFrom(Rgb8 c, Rgb8 key)
{
    if (!SameInRgb565(c, key))
        return c;
    // For a bright key channel, v is clamped below the key's 8-step cell with a margin of 5; for a
    // dark one, above it. With a key channel of 255, (255 & ~7) - 5 = 243, so any v above 243
    // becomes 243.
    auto away = [](int v, int k) {
        return k >= 128 ? std::min(v, (k & ~7) - 5) : std::max(v, (k | 7) + 5);
    };
    bool black = key.r < 128 && key.g < 128 && key.b < 128;
    bool white = key.r >= 128 && key.g >= 128 && key.b >= 128;
    // For a black or white key all three channels are moved; for any other key only red is moved.
    if (black || white) {
        c.r = static_cast<std::uint8_t>(away(c.r, key.r));
        c.g = static_cast<std::uint8_t>(away(c.g, key.g));
        c.b = static_cast<std::uint8_t>(away(c.b, key.b));
    } else {
        c.r = static_cast<std::uint8_t>(away(c.r, key.r));
    }
    return c;
}

}  // namespace

bool SameInRgb565(Rgb8 a, Rgb8 b)
{
    // Truncation compares the top 5, 6 and 5 bits. Rounding treats channels within one step (8, 4,
    // 8) as equal. So 247 and 248 match by rounding, though they truncate to different cells.
    bool truncated = (a.r >> 3) == (b.r >> 3) && (a.g >> 2) == (b.g >> 2) && (a.b >> 3) == (b.b >> 3);
    auto near = [](int p, int q, int step) { return p - q < step && q - p < step; };
    bool rounded = near(a.r, b.r, 8) && near(a.g, b.g, 4) && near(a.b, b.b, 8);
    return truncated || rounded;
}

StoredPicture StorePicture(const PictureInfo& info, const Image& art)
{
    // The art must match the table's measures exactly, or the call throws naming the picture.
    if (art.Width() != info.width || art.Height() != info.height)
        throw std::runtime_error(std::string("art of wrong size for ") + info.name);
    StoredPicture out;
    out.width = info.width;
    out.height = info.height;
    Rgb8 key{info.keyRed, info.keyGreen, info.keyBlue};
    std::size_t n = static_cast<std::size_t>(info.width) * info.height;
    out.pixels.resize(n);
    out.keyed.assign(n, false);
    for (int y = 0; y < info.height; ++y) {
        for (int x = 0; x < info.width; ++x) {
            std::size_t i = static_cast<std::size_t>(y) * info.width + x;
            Color c = art.At(x, y);
            // Alpha below one half becomes the exact key and is marked keyed; the pixel's own
            // colour is dropped.
            if (info.transparent && c.a < 0.5f) {
                out.keyed[i] = true;
                out.pixels[i] = key;
            } else if (info.transparent) {
                out.pixels[i] = KeptApartFrom(ToRgb8(c), key);
            } else {
                // Opaque pictures multiply each colour by its alpha, which lays the pixel over
                // black.
                out.pixels[i] = ToRgb8(Scale(c, std::clamp(c.a, 0.0f, 1.0f)));
            }
        }
    }

    if (info.bitsPerPixel == 24) {
        out.bmp = EncodeBmp24(info.width, info.height, out.pixels);
        return out;
    }

    // 8-bit: the key takes entry 0 of a transparent picture, the drawn colours share the rest.
    std::vector<Rgb8> ink;
    // Only drawn pixels are reduced, so the key never takes a slot among the reduced colours.
    for (std::size_t i = 0; i < n; ++i)
        if (!out.keyed[i])
            ink.push_back(out.pixels[i]);
    // Transparent pictures reserve entry 0 for the key, leaving 255 entries for drawn colours.
    int first = info.transparent ? 1 : 0;
    Reduction red = ReduceColours(ink, 256 - first);
    std::vector<Rgb8> palette(256, Rgb8{0, 0, 0});
    for (std::size_t i = 0; i < red.palette.size(); ++i)
        palette[first + i] = red.palette[i];
    // Unused entries repeat a drawn colour (or stay black in an empty opaque picture).
    Rgb8 filler = red.palette.empty() ? Rgb8{128, 128, 128} : red.palette[0];
    for (std::size_t i = first + red.palette.size(); i < 256; ++i)
        palette[i] = filler;
    // Reduced colours may fall back into the key's cell, so every entry after 0 is pushed away
    // from the key again.
    if (info.transparent) {
        palette[0] = key;
        for (std::size_t i = 1; i < 256; ++i)
            palette[i] = KeptApartFrom(palette[i], key);
    }

    std::vector<std::uint8_t> index(n, 0);
    std::size_t k = 0;
    // red.index has one entry per drawn pixel in scan order, matching ink, and k walks it in step.
    // pixels is rewritten to the palette colour, so it shows what the 8-bit file holds.
    for (std::size_t i = 0; i < n; ++i) {
        if (out.keyed[i])
            continue;
        index[i] = static_cast<std::uint8_t>(first + red.index[k++]);
        out.pixels[i] = palette[index[i]];
    }
    out.bmp = EncodeBmp8(info.width, info.height, palette, index);
    return out;
}

std::vector<std::uint8_t> EncodeBmp24(int width, int height, const std::vector<Rgb8>& pixels)
{
    std::vector<std::uint8_t> out;
    PutHeaders(out, width, height, 24, 0);
    // Rows of 3-byte pixels are padded to 4 bytes: width 5 gives 15 bytes and 1 padding byte.
    int pad = (4 - (width * 3) % 4) % 4;
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            Rgb8 c = pixels[static_cast<std::size_t>(y) * width + x];
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        for (int p = 0; p < pad; ++p)
            out.push_back(0);
    }
    return out;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    // trunc replaces any existing file. Failure to open and failure to write both throw with the
    // path.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f)
        throw std::runtime_error("cannot create " + path);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f)
        throw std::runtime_error("cannot write " + path);
}
