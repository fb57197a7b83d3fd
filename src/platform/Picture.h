#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Surface.h"

namespace platform {

// One named picture of the picture list, cut into numbered patterns row by row.
class Picture {
public:
    // patternWidth/Height 0 means the whole picture is the one pattern 0.
    Picture(std::string name, Surface pixels, int patternWidth, int patternHeight, bool transparent,
            Pixel colourKey);

    const std::string& Name() const { return name_; }
    const Surface& Pixels() const { return pixels_; }
    int Width() const { return pixels_.Width(); }
    int Height() const { return pixels_.Height(); }
    int PatternWidth() const { return patternWidth_; }
    int PatternHeight() const { return patternHeight_; }
    int PatternCount() const { return columns_ * rows_; }
    bool Transparent() const { return transparent_; }
    Pixel ColourKey() const { return colourKey_; }

    // The pattern's rectangle in the picture; empty for a pattern outside the picture.
    Rect PatternRect(int pattern) const;

    // Every draw honours the transparent flag and colour key, cuts at the destination's clip
    // and at the source pattern's edges, and draws nothing for a pattern outside the picture.
    void Draw(Surface& dst, int x, int y, int pattern) const;
    // The part `part` of the pattern (relative to its top-left) with its top-left at (x, y).
    void DrawPart(Surface& dst, int x, int y, const Rect& part, int pattern) const;
    void StretchDraw(Surface& dst, const Rect& dest, int pattern) const;
    // Drawn width x height with its centre at (centreX, centreY), turned by angle256 in
    // 256ths of a full turn (clockwise on the screen).
    void DrawRotate(Surface& dst, int centreX, int centreY, int width, int height, int pattern,
                    double angle256) const;

private:
    // The pixels of one row that are not the colour key, [start, end) in picture columns.
    struct Run {
        std::uint16_t start, end;
    };

    void MakeRuns();
    // src lies inside a pattern of the given pattern column.
    void Blit(Surface& dst, int x, int y, const Rect& src, int column) const;
    // The transparent rows of a blit, out at the destination's first pixel, sx and sy in the picture.
    void BlitKeyed(Pixel* out, std::ptrdiff_t outStride, int sx, int sy, int w, int rows, int column) const;

    std::string name_;
    // Never changed after construction: the runs below are made from them once.
    Surface pixels_;
    int patternWidth_, patternHeight_;
    int columns_ = 1, rows_ = 1;
    bool transparent_;
    Pixel colourKey_;
    // A transparent picture's runs, cut at the pattern columns' edges and kept column by column,
    // so that the rows of one pattern follow each other in memory. The runs of row y in pattern
    // column c start at runIndex_[c * height + y] and end where the next row's start. Empty when
    // the picture is opaque or too wide for 16-bit columns; such pictures are drawn pixel by pixel.
    std::vector<Run> runs_;
    std::vector<std::uint32_t> runIndex_;
};

// Reads an 8-bit or 24-bit BMP into a 16-bit surface; throws EGameError on a broken file.
Surface DecodeBmp(std::span<const unsigned char> bytes, std::string_view nameForErrors);

// The 25 pictures, found by name ignoring case.
class PictureList {
public:
    void Add(std::unique_ptr<Picture> picture);
    void AddBmp(std::string name, std::span<const unsigned char> bmp, int patternWidth, int patternHeight,
                bool transparent, std::uint8_t keyRed, std::uint8_t keyGreen, std::uint8_t keyBlue);
    // Throws "Image '%s' not found".
    Picture& Find(std::string_view name) const;
    Picture* TryFind(std::string_view name) const;
    std::size_t Count() const { return items_.size(); }

private:
    std::vector<std::unique_ptr<Picture>> items_;
};

}  // namespace platform
